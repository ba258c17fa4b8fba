// The whole site (every tool page, as the preview build writes it) in Chromium: search
// palette by keyboard, home filter, family ordering by keyboard in both directions,
// and a page that opens offline once visited.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, watchedPage } from '../lib/serve.mjs';

const image = process.env.QUORIX_PREVIEW_IMAGE ?? 'build/native/site/preview.qxa';
let server, browser;
before(async () => {
  server = await startServer(['--assets', image]);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

test('home pages in six locales render without a console error', async () => {
  for (const home of ['/', '/en/', '/es/', '/de/', '/pt/', '/ar/']) {
    const { page, problems } = await watchedPage(browser);
    await page.goto(server.origin + home);
    await page.waitForSelector('dialog.palette', { state: 'attached' });
    assert.equal(await page.locator('.fam-card').count(), 15, home);
    assert.deepEqual(problems, [], home);
    await page.close();
  }
});

test('the palette finds a tool by keyboard', async () => {
  const { page, problems } = await watchedPage(browser);
  await page.goto(server.origin + '/c/finance');
  await page.waitForSelector('dialog.palette', { state: 'attached' });
  await page.keyboard.press('Control+K');
  await page.waitForSelector('dialog.palette[open]');
  await page.keyboard.type('calcul tva');
  await page.waitForSelector('.palette-liste li.sel');
  assert.equal(await page.textContent('.palette-liste li.sel strong'), 'Calcul de TVA');
  await page.keyboard.press('ArrowUp');  // wraps to the last result
  const count = await page.locator('.palette-liste li').count();
  assert.equal(await page.locator('.palette-liste li').nth(count - 1).getAttribute('class'), 'sel');
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(problems, []);
  // (The preview has tool pages whose module is not written yet: their load errors
  // after this navigation are expected.)
  await Promise.all([page.waitForURL('**/calcul-tva'), page.keyboard.press('Enter')]);
  assert.equal(await page.getAttribute('#tool', 'data-impl'), 'vat-calc');

  // "/" in a field types the character.
  await page.goto(server.origin + '/');
  await page.waitForSelector('dialog.palette', { state: 'attached' });
  await page.click('#q');
  await page.keyboard.type('a/b');
  assert.equal(await page.inputValue('#q'), 'a/b');
  assert.equal(await page.locator('dialog.palette[open]').count(), 0);
  await page.close();
});

test('a query no tool answers shows the no-result text, and Enter stays put', async () => {
  const cases = [['/', 'convertir une vidéo', 'Aucun outil ne correspond à cette recherche.'],
    ['/ar/', 'ترجمة نص', 'لا توجد أداة تطابق هذا البحث.']];
  for (const [route, query, nothing] of cases) {
    const { page, problems } = await watchedPage(browser);
    await page.goto(server.origin + route);
    await page.waitForSelector('dialog.palette', { state: 'attached' });
    await page.keyboard.press('Control+K');
    await page.waitForSelector('dialog.palette[open]');
    await page.keyboard.type(query);
    await page.waitForFunction((t) => document.querySelector('.palette-aide').textContent === t, nothing);
    assert.equal(await page.locator('.palette-liste li').count(), 0, query);
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
    assert.equal(new URL(page.url()).pathname, route, `${query}: Enter opens nothing`);
    // A phrasing of a real tool still finds it.
    await page.fill('.palette-champ', route === '/' ? 'quelle heure est il a tokyo' : 'كم الساعة الان في طوكيو');
    await page.waitForSelector('.palette-liste li.sel');
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("the search shortcut is written as the machine's keyboard has it", async () => {
  const apple = () => {
    Object.defineProperty(Navigator.prototype, 'platform', { get: () => 'MacIntel' });
    Object.defineProperty(Navigator.prototype, 'userAgentData', { get: () => ({ platform: 'macOS', mobile: false, brands: [] }) });
  };
  for (const [mac, label, keys] of [[false, 'Ctrl K', 'Control+K'], [true, '⌘ K', 'Meta+K']]) {
    const context = await browser.newContext();
    if (mac) await context.addInitScript(apple);
    const page = await context.newPage();
    await page.goto(server.origin + '/');
    await page.waitForSelector('dialog.palette', { state: 'attached' });
    // Both places: the header's search button and the home's search field.
    assert.deepEqual(await page.$$eval('.search-open kbd, .key-hint kbd', (k) => k.map((x) => x.textContent)), [label, label]);
    assert.equal(await page.getAttribute('.search-open', 'aria-keyshortcuts'), keys);
    // The all-tools page's lead names the same keys, in every locale.
    for (const route of ['/tous-les-outils', '/en/tous-les-outils', '/de/tous-les-outils', '/ar/tous-les-outils']) {
      await page.goto(server.origin + route);
      await page.waitForSelector('dialog.palette', { state: 'attached' });
      const lead = await page.textContent('main .lead');
      assert.equal(await page.textContent('main .lead kbd'), label, route);
      assert.doesNotMatch(lead, mac ? /Ctrl|Strg/ : /⌘|Strg|\+K/, `${route}: ${lead}`);
    }
    await context.close();
  }
});

test('the home filter shows matching cards and the no-result message', async () => {
  const { page } = await watchedPage(browser);
  await page.goto(server.origin + '/');
  await page.waitForSelector('dialog.palette', { state: 'attached' });
  await page.fill('#q', 'json');
  await page.waitForFunction(() => [...document.querySelectorAll('#gratuits .tool-card')].some((c) => c.hidden));
  const visible = await page.$$eval('.tool-card:not([hidden]) .n', (n) => n.map((x) => x.textContent));
  assert.ok(visible.length >= 1 && visible.length < 10, visible.join(', '));
  assert.equal(await page.isVisible('#gratuits .cat-sub'), false);
  await page.fill('#q', 'qqqqzzzz');
  await page.waitForSelector('#empty', { state: 'visible' });
  await page.fill('#q', '');
  await page.waitForSelector('#empty', { state: 'hidden' });
  await page.close();
});

async function order(page) {
  return page.$$eval('[data-reorder-grid] > [data-reorder-item]', (t) => t.map((x) => x.dataset.fam));
}

test('family order by keyboard persists, mirrored on the Arabic home', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.origin + '/');
  await page.waitForSelector('dialog.palette', { state: 'attached' });
  const before = await order(page);
  await page.click('[data-reorder-toggle]');
  assert.equal(await page.getAttribute('[data-reorder-toggle]', 'aria-pressed'), 'true');
  await page.focus(`[data-fam="${before[0]}"].fam-card`);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  const moved = await order(page);
  assert.deepEqual(moved.slice(0, 3), [before[1], before[2], before[0]]);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.fam), before[0]);
  await page.keyboard.press('End');
  assert.equal((await order(page)).at(-1), before[0]);
  await page.reload();
  await page.waitForFunction(() => document.querySelector('[data-reorder-grid]'));
  await page.waitForFunction((f) => document.querySelector('[data-reorder-grid] > [data-reorder-item]:last-child').dataset.fam === f, before[0]);
  assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('quorix:families-order:v1'))), await order(page));

  // Arabic: Arrow Left moves a tile forward. The saved order is shared by all homes.
  await page.goto(server.origin + '/ar/');
  await page.waitForFunction((f) => document.querySelector('[data-reorder-grid] > [data-reorder-item]:last-child')?.dataset.fam === f, before[0]);
  const ar = await order(page);
  await page.click('[data-reorder-toggle]');
  await page.focus(`[data-fam="${ar[0]}"].fam-card`);
  await page.keyboard.press('ArrowLeft');
  assert.deepEqual((await order(page)).slice(0, 2), [ar[1], ar[0]]);
  await context.close();
});

test('a page visited once opens offline', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.origin + '/en/vat-calculator');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();  // now under the worker's control, the page is cached
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const title = await page.textContent('h1');
  await context.setOffline(true);
  await page.reload();
  assert.equal(await page.textContent('h1'), title);
  // Never visited: the cached home page stands in.
  await page.goto(server.origin + '/de/c/musique');
  assert.ok(await page.locator('#home-search-title').count() === 1);
  await context.setOffline(false);

  // Account traffic and other methods pass through untouched and are never cached.
  const kept = await page.evaluate(async () => {
    await fetch('/api/v1/essai').catch(() => {});
    await fetch('/tous-les-outils', { method: 'POST', body: 'x' }).catch(() => {});
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    return { names, urls: (await cache.keys()).map((r) => new URL(r.url).pathname) };
  });
  assert.equal(kept.names.length, 1);
  assert.match(kept.names[0], /^quorix-v17-[0-9a-f]{10}$/);
  assert.ok(kept.urls.includes('/tools/_amorce'), kept.urls.join(' '));
  assert.ok(!kept.urls.some((u) => u.startsWith('/api/')), kept.urls.join(' '));
  await context.close();
});

test('a saved order naming three families puts them first', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.origin + '/');
  const pageOrder = await order(page);
  await page.evaluate(() => localStorage.setItem('quorix:families-order:v1', JSON.stringify(['sante', 'inconnue', 'pdf', 'sante', 7, 'dev'])));
  await page.reload();
  await page.waitForFunction(() => document.querySelector('[data-reorder-grid] > [data-reorder-item]').dataset.fam === 'sante');
  const rest = pageOrder.filter((f) => !['sante', 'pdf', 'dev'].includes(f));
  assert.deepEqual(await order(page), ['sante', 'pdf', 'dev', ...rest]);
  await context.close();
});
