// The site as the public web host publishes it: the static copy served with exactly the
// headers its "/_headers" names, in Chromium. Its tools must run under that policy: the
// pages' inline style and speculation rules admitted by digest, the engines' WebAssembly
// compiled, the scripts served as scripts, the offline worker registered.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { launchBrowser, watchedPage } from '../lib/serve.mjs';
import { startStaticHost } from '../lib/static-host.mjs';

const root = path.resolve(process.env.QUORIX_WEB_DIR ?? 'build/native/site/web');
let host, browser;
before(async () => {
  host = await startStaticHost(root);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  host?.stop();
});

async function type(page, index, value) {
  const field = page.locator('#tool input[type=text]').nth(index);
  await field.fill('');
  await field.type(value);
}

test('a tool computes under the web policy, in French and in Arabic', async () => {
  for (const route of ['/calcul-tva', '/ar/hisab-daribat-alqima-almudafa']) {
    const { page, problems } = await watchedPage(browser);
    const response = await page.goto(host.origin + route);
    assert.equal(response.status(), 200);
    const policy = response.headers()['content-security-policy'];
    assert.match(policy, /script-src 'self' 'wasm-unsafe-eval' 'sha256-/);
    assert.doesNotMatch(policy, /nonce-|unsafe-inline/);
    await page.waitForSelector('#tool .calc', { state: 'attached' });
    await type(page, 0, '1000');
    await type(page, 1, '20');
    assert.match(await page.textContent('#tool'), /1[\s\u202f\u00a0.,]?200[.,]00/);
    // The inline style applied (the page is laid out by it) and carries no placeholder.
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).display), 'flex');
    assert.equal(await page.evaluate(() => document.querySelector('style').hasAttribute('nonce')), false);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('the policy still refuses what it does not know', async () => {
  const { page } = await watchedPage(browser);
  await page.goto(host.origin + '/');
  await page.waitForSelector('dialog.palette', { state: 'attached' });
  const refused = await page.evaluate(() => new Promise((resolve) => {
    const seen = [];
    document.addEventListener('securitypolicyviolation', (e) => {
      seen.push(e.violatedDirective);
      if (seen.length === 2) resolve(seen.sort());
    });
    const s = document.createElement('script');
    s.textContent = 'window.injected = 1;';
    document.body.append(s);
    const st = document.createElement('style');
    st.textContent = 'body{color:red}';
    document.head.append(st);
  }));
  assert.deepEqual(refused, ['script-src-elem', 'style-src-elem']);
  assert.equal(await page.evaluate(() => window.injected), undefined);
  await page.close();
});

test('the offline worker registers and the scripts are served as scripts', async () => {
  const { page, problems } = await watchedPage(browser);
  await page.goto(host.origin + '/');
  const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
  assert.equal(scope, host.origin + '/');
  for (const p of ['/sw', '/tools/_ui', '/recherche/fr', '/i18n-modules/ar', '/tools/_engine-everyday']) {
    const r = await fetch(host.origin + p);
    assert.equal(r.status, 200, p);
    assert.equal(r.headers.get('content-type'), 'text/javascript', p);
  }
  assert.equal((await fetch(host.origin + '/tools/_engine-everyday.wasm')).headers.get('content-type'), 'application/wasm');
  assert.deepEqual(problems, []);
  await page.close();
});
