// A walk through every page of the site in the real window, as a user goes: from each
// locale's home, every link to a page not seen yet is clicked, the page is checked, its
// own links are followed the same way, and the back button returns to the page the link
// was on. Then a tool of each family is opened from the search palette by keyboard
// (Ctrl+K, its name, Enter) and left with the back button. On each page: the page
// bootstrap ran, a tool page's container is built by its module, nothing went wrong in
// the page (console errors, uncaught errors, policy violations), and the window is still
// alive. Finally every page the build wrote has been reached by a link.
//
// Each locale is walked on its own (a link into another locale is left for that locale's
// walk, but for the language links of the home, followed and back). QUORIX_WALK_LOCALES
// restricts the walk to some locales ("fr,en"), so that two halves can run side by side.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { launchWindow, ORIGIN } from '../lib/window.mjs';
import { catalogue } from '../lib/catalogue.mjs';

const source = process.env.QUORIX_SOURCE_DIR ?? '.';
const siteRoot = process.env.QUORIX_SITE_ROOT ?? path.join(source, 'build/native/site/root');
const LOCALES = ['fr', 'en', 'es', 'de', 'pt', 'ar'];
const walked = (process.env.QUORIX_WALK_LOCALES ?? LOCALES.join(',')).split(',');
const localeOf = (p) => (/^\/(en|es|de|pt|ar)(\/|$)/.exec(p)?.[1] ?? 'fr');
const homeOf = (locale) => (locale === 'fr' ? '/' : `/${locale}/`);

// The pages the build wrote, as the window addresses them: "/", "/ar/", "/calcul-tva".
function writtenPages(dir, prefix = '') {
  const pages = [];
  for (const name of readdirSync(dir)) {
    const full = path.join(dir, name);
    if (statSync(full).isDirectory()) pages.push(...writtenPages(full, `${prefix}/${name}`));
    else if (name === 'index.html') pages.push(prefix === '' || LOCALES.includes(prefix.slice(1)) ? `${prefix}/` : prefix);
  }
  return pages;
}

let window;
before(async () => {
  window = await launchWindow();
});
after(async () => {
  await window?.close();
});

// Everything the walk checks on the page the window shows now.
async function checkPage(page, problems, expected, how) {
  await page.waitForFunction(() => document.readyState === 'complete' && document.querySelector('dialog.palette') !== null,
    undefined, { timeout: 15000 }).catch(() => {
    throw new Error(`${expected} (${how}): the page bootstrap did not run`);
  });
  // The page-to-page transition ends before the page is used.
  await page.waitForFunction(() => !document.getAnimations().some((a) => a.effect?.pseudoElement?.startsWith('::view-transition')),
    undefined, { timeout: 5000 });
  const url = decodeURIComponent(await page.currentUrl());
  assert.equal(url, ORIGIN + expected, how);
  const tool = await page.evaluate(() => document.getElementById('tool')?.dataset.impl ?? null);
  if (tool) {
    await page.waitForFunction(() => [...document.getElementById('tool').children].some((c) => c.localName !== 'noscript'),
      undefined, { timeout: 15000 }).catch(() => {
      throw new Error(`${expected} (${how}): the container of "${tool}" was not built`);
    });
    const failed = await page.evaluate(() => document.querySelector('#tool > .err:not(noscript .err)')?.textContent ?? null);
    assert.equal(failed, null, `${expected}: the tool's safety net caught a failure`);
  }
  assert.deepEqual(problems.splice(0), [], `${expected} (${how})`);
  assert.ok(window.alive(), `the window died at ${expected} (${how})`);
  return tool;
}

// The same-origin page links of the page shown, as { path, index, shown, menu }: `index`
// among the page's links, `menu` when the link sits in a closed menu to be opened first.
async function links(page) {
  return page.script(`
    const out = [];
    [...document.querySelectorAll('a[href]')].forEach((a, index) => {
      const u = new URL(a.href, location.href);
      if (u.origin !== location.origin || u.hash && u.pathname === location.pathname) return;
      if (/\\.[a-z0-9]+$/i.test(u.pathname) && !u.pathname.endsWith('.html')) return;  // files, not pages
      const r = a.getBoundingClientRect();
      const menu = a.closest('details:not([open])') !== null;
      const shown = !menu && r.width > 0 && r.height > 0 && getComputedStyle(a).visibility !== 'hidden';
      out.push({ path: decodeURIComponent(u.pathname), index, shown, menu });
    });
    return out;`);
}

// Clicks a WebDriver element, waiting while the page is in the middle of a page
// transition or a menu is unfolding (the element takes no clicks until then).
async function click(page, element) {
  for (let i = 0; ; ++i) {
    try {
      // In view at once: the page scrolls smoothly, and a click sent while it glides lands
      // where the element was.
      await page.script(`arguments[0].scrollIntoView({ block: 'center', inline: 'nearest', behavior: 'instant' });
        return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))));`, element);
      return await element.click();
    } catch (e) {
      if (!/ElementNotInteractable|ElementClickIntercepted/.test(e.name) || i >= 100) throw e;
      await new Promise((r) => setTimeout(r, 50));
    }
  }
}

// Follows a link of the page shown, as a user would: a shown link is clicked; a link
// inside a closed menu is reached by opening the menu first (its summary toggles it: it is
// clicked until the menu is open, never once more).
async function follow(page, link, here) {
  const [element, summary] = await page.script(`const a = document.querySelectorAll('a[href]')[arguments[0]];
    return [a, a.closest('details')?.querySelector('summary') ?? null];`, link.index);
  try {
    for (let i = 0; link.menu && summary && i < 20; ++i) {
      if (await page.script('return arguments[0].parentElement.open;', summary)) break;
      await click(page, summary).catch(() => {});
      await new Promise((r) => setTimeout(r, 50));
    }
    await click(page, element);
  } catch (e) {
    throw new Error(`${here}: the link to ${link.path} cannot be clicked (${e.name} ${e.message})`);
  }
}

for (const locale of walked) {
  test(`every page of the ${locale} site, by its links and back`, { timeout: 900000 }, async () => {
    const { page, problems } = await window.watchedPage();
    const seen = new Set();
    const within = (p) => localeOf(p) === locale;
    const start = homeOf(locale);
    await page.goto(start);
    await checkPage(page, problems, start, 'opened');
    seen.add(start);

    // Depth first: a page's unseen links are followed one by one, each visit ending with
    // the back button on the page the link was on.
    // The trail stays well inside the window's history (WebKit keeps the last 100 entries,
    // dropping the oldest, after which the back button could not bring the walk home): a page
    // that deep follows no link, and its links are followed from a page nearer the start.
    const visit = async (here, trail) => {
      if (trail.length >= 60) return;
      for (;;) {
        const all = (await links(page)).filter((l) => within(l.path) && !seen.has(l.path) && (l.shown || l.menu));
        if (all.length === 0) return;
        // The first page not seen yet, by a link in view where the page has one.
        const next = all.find((l) => l.path === all[0].path && l.shown) ?? all[0];
        seen.add(next.path);
        await follow(page, next, here);
        await page.waitForURL(ORIGIN + next.path, { timeout: 15000 });
        await checkPage(page, problems, next.path, `link from ${here}`);
        await visit(next.path, [...trail, next.path]);
        await page.goBack();
        await checkPage(page, problems, here, `back from ${next.path}`);
      }
    };
    await visit(start, [start]);

    // The language links of the home, to the other locales' homes and back.
    await page.goto(start);
    await checkPage(page, problems, start, 'opened');
    for (const other of LOCALES.filter((l) => l !== locale).map(homeOf)) {
      const link = (await links(page)).find((l) => l.path === other && (l.shown || l.menu));
      assert.ok(link, `${start}: no link to ${other}`);
      await follow(page, link, start);
      await page.waitForURL(ORIGIN + other, { timeout: 15000 });
      await checkPage(page, problems, other, `language link from ${start}`);
      await page.goBack();
      await checkPage(page, problems, start, `back from ${other}`);
    }

    const expected = writtenPages(siteRoot).filter((p) => localeOf(p) === locale);
    assert.deepEqual(expected.filter((p) => !seen.has(p)), [], 'pages no link leads to');
  });

  test(`a tool of every ${locale} family from the search palette, by keyboard`, { timeout: 900000 }, async () => {
    const { page, problems } = await window.watchedPage();
    const start = homeOf(locale);
    await page.goto(start);
    await checkPage(page, problems, start, 'opened');
    const tools = catalogue();
    const pages = new Set(writtenPages(siteRoot));
    // One tool of each family, its first with a page (the links walk has opened them all).
    const families = new Set();
    for (const t of tools) {
      const target = `${locale === 'fr' ? '' : `/${locale}`}/${t[locale].slug}`;
      if (!pages.has(target) || families.has(t.family)) continue;  // a page not written yet, or a family done
      families.add(t.family);
      await page.keyboard.press('Control+K');
      await page.waitForSelector('dialog.palette[open]');
      await page.keyboard.type(t[locale].nom);
      await page.waitForFunction((slug) => [...document.querySelectorAll('.palette-liste li.sel a, .palette-liste li.sel')]
        .some((e) => (e.getAttribute('href') ?? e.querySelector('a')?.getAttribute('href') ?? '').endsWith(`/${slug}`)), t[locale].slug)
        .catch(() => { throw new Error(`the palette does not put "${t[locale].nom}" first`); });
      await page.keyboard.press('Enter');
      await page.waitForURL(ORIGIN + target, { timeout: 15000 });
      await checkPage(page, problems, target, 'from the palette');
      await page.goBack();
      await checkPage(page, problems, start, `back from ${target}`);
    }
  });
}
