// The home page through the loopback server, in Chromium: it renders, its scripts run
// under the policy, the style nonce matches the header, and engine modules load.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, watchedPage } from '../lib/serve.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

test('home page: scripts run, nonce matches, no policy violation', async () => {
  const { page, problems } = await watchedPage(browser);
  const response = await page.goto(server.origin + '/');
  assert.equal(response.status(), 200);
  const headers = response.headers();
  assert.equal(headers['content-type'], 'text/html');
  assert.equal(headers['access-control-allow-origin'], server.origin);
  // The bootstrap ran: it built the search palette.
  await page.waitForSelector('dialog.palette', { state: 'attached' });
  assert.equal(await page.getAttribute('html', 'lang'), 'fr-FR');

  const nonce = await page.evaluate(() => document.querySelector('style').nonce);
  assert.match(nonce, /^[0-9a-f]{32}$/);
  assert.ok(headers['content-security-policy'].includes(`'nonce-${nonce}'`));
  // The style element applied: the page is laid out by it.
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).display), 'flex');
  assert.deepEqual(problems, []);

  // The policy is enforced: an inline script that no hash admits does not run.
  const outcome = await page.evaluate(() => new Promise((resolve) => {
    document.addEventListener('securitypolicyviolation', (e) => resolve({ ran: window.injected === 1, directive: e.violatedDirective }), { once: true });
    const s = document.createElement('script');
    s.textContent = 'window.injected = 1;';
    document.body.append(s);
  }));
  assert.deepEqual(outcome, { ran: false, directive: 'script-src-elem' });
});

test('an engine module runs its WebAssembly under the page policy', async () => {
  const { page, problems } = await watchedPage(browser);
  await page.goto(server.origin + '/');
  const digest = await page.evaluate(async () => {
    const { default: create } = await import('/tools/_engine-core');
    const engine = await create();
    const bytes = new TextEncoder().encode('abc');
    const input = engine._malloc(bytes.length), output = engine._malloc(32);
    engine.HEAPU8.set(bytes, input);
    engine._quorix_sha256(input, bytes.length, output);
    const hex = Array.from(engine.HEAPU8.slice(output, output + 32), (b) => b.toString(16).padStart(2, '0')).join('');
    engine._free(input);
    engine._free(output);
    return hex;
  });
  assert.equal(digest, 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
  assert.deepEqual(problems, []);
});

test('responses over HTTP: types, fresh nonces, methods', async () => {
  const get = (p, init) => fetch(server.origin + p, init);
  const wasm = await get('/tools/_engine-core.wasm');
  assert.equal(wasm.headers.get('content-type'), 'application/wasm');
  const module = await get('/tools/_engine-core?v=36');
  assert.equal(module.headers.get('content-type'), 'text/javascript');
  assert.equal(module.headers.get('content-security-policy'), null);

  const nonceOf = async (r) => (await r.text()).match(/nonce="([0-9a-f]{32})"/)[1];
  const [a, b] = [await nonceOf(await get('/')), await nonceOf(await get('/index.html'))];
  assert.notEqual(a, b);

  const missing = await get('/image.png');
  assert.equal(missing.headers.get('content-type'), 'text/html');
  assert.match(await missing.text(), /<title>Quorix — /);

  const head = await get('/', { method: 'HEAD' });
  assert.equal(head.status, 200);
  assert.equal(await head.text(), '');
  const post = await get('/', { method: 'POST', body: 'x' });
  assert.equal(post.status, 405);

  const rules = await get('/_headers');
  assert.match(await rules.text(), /^# Generated from the site's security source/);
  assert.equal(rules.headers.get('permissions-policy'), null);
  // Every answer, refusals included, forbids type sniffing and sends no referrer.
  for (const r of [rules, wasm, missing, post]) {
    assert.equal(r.headers.get('x-content-type-options'), 'nosniff');
    assert.equal(r.headers.get('referrer-policy'), 'no-referrer');
  }
});
