// The desktop window under a virtual display and a private session bus: the first
// instance opens its window on the home page served through the app scheme, later
// launches hand their files over and leave, and the page receives each hand-over once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startProcess, sleep } from '../lib/process.mjs';

const desktop = process.env.QUORIX_DESKTOP && path.resolve(process.env.QUORIX_DESKTOP);
assert.ok(desktop, 'QUORIX_DESKTOP names the executable');

const root = mkdtempSync(path.join(tmpdir(), 'quorix-desktop-'));
const first = path.join(root, 'premier');
const other = path.join(root, 'autre');
mkdirSync(first);
mkdirSync(other);
for (const f of ['a.pdf', 'relatif.pdf']) writeFileSync(path.join(first, f), 'x');
writeFileSync(path.join(other, 'seulement-ici.pdf'), 'x');
const env = {
  ...process.env,
  QUORIX_PROBE: '1',
  XDG_DATA_HOME: path.join(root, 'data'),
  XDG_CACHE_HOME: path.join(root, 'cache'),
};

// Run in the window once the home page has loaded: an engine module's WebAssembly,
// fetch through the scheme, and persistent storage.
const pageChecks = `
  const { default: create } = await import('/tools/_engine-core');
  const engine = await create();
  const bytes = new TextEncoder().encode('abc');
  const i = engine._malloc(3), o = engine._malloc(32);
  engine.HEAPU8.set(bytes, i);
  engine._quorix_sha256(i, 3, o);
  const digest = Array.from(engine.HEAPU8.slice(o, o + 32), (b) => b.toString(16).padStart(2, '0')).join('');
  const wasm = await fetch('/tools/_engine-core.wasm');
  localStorage.setItem('quorix:test', 'gardé');
  return { digest, wasmType: wasm.headers.get('content-type'), secure: window.isSecureContext,
           stored: localStorage.getItem('quorix:test'), indexedDB: typeof indexedDB };
`;

const emitted = (lines) => lines.filter((l) => l.startsWith('probe: emit '));
const received = (lines) => lines.filter((l) => l.includes('probe: dom-event '));

test('one window, its page, and hand-overs from later launches', { timeout: 120000 }, async (t) => {
  const app = startProcess(desktop, ['a.pdf', 'missing.pdf', '-x'], { cwd: first, env: { ...env, QUORIX_PROBE_EVAL: pageChecks } });
  t.after(async () => {
    await app.stop();  // the web processes may still be writing their caches until then
    rmSync(root, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  });

  await app.waitForLine('probe: window main');
  const state = JSON.parse((await app.waitForLine('probe: page ', 60000)).slice('probe: page '.length));
  assert.deepEqual(state, { title: state.title, lang: 'fr-FR', palette: true, csp: 'on' });
  assert.match(state.title, /^Quorix/);
  await app.waitForLine('probe: loaded quorix://localhost/index.html');
  const checks = JSON.parse((await app.waitForLine('probe: eval')).replace(/^.*probe: eval /, ''));
  assert.deepEqual(checks, {
    digest: 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad',
    wasmType: 'application/wasm', secure: true, stored: 'gardé', indexedDB: 'object',
  });
  // The start-up hook forwarded the one existing file, before any page listened.
  assert.deepEqual(emitted(app.lines), ['probe: emit quorix://fichiers-ouverts ["a.pdf"]']);

  // A later launch, from another folder, names a file of that folder: it reaches the page
  // as an absolute path, the one the user meant.
  const second = spawnSync(desktop, ['seulement-ici.pdf', '--option'], { cwd: other, env, encoding: 'utf8', timeout: 20000 });
  assert.equal(second.status, 0, second.stderr);
  assert.doesNotMatch(second.stdout, /probe: window/);
  const ici = JSON.stringify([path.join(other, 'seulement-ici.pdf')]);
  await app.waitForLine(`probe: dom-event ${ici}`);

  // A name that exists only where the first instance runs is looked for where the later
  // launch runs, and so dropped: no event at all (it is not that other file).
  const third = spawnSync(desktop, ['relatif.pdf'], { cwd: other, env, encoding: 'utf8', timeout: 20000 });
  assert.equal(third.status, 0, third.stderr);
  await sleep(1500);
  assert.equal(emitted(app.lines).length, 2);
  assert.deepEqual(received(app.lines).map((l) => l.slice(l.indexOf('probe: dom-event '))), [`probe: dom-event ${ici}`]);
  assert.equal(app.child.exitCode, null, 'the first instance is still running');
});

// Run at every page load: a link from the home page to a tool, Back, Forward, a plain
// file of the scheme, and Back again, one step per load; each load reports its step.
const navigation = `
  const step = Number(sessionStorage.getItem('quorix:pas') ?? 0);
  sessionStorage.setItem('quorix:pas', String(step + 1));
  await new Promise((r) => setTimeout(r, 100));
  const moves = [
    () => document.querySelector('a[href="/calcul-tva"]').click(),
    () => history.back(),
    () => history.forward(),
    () => { location.href = '/robots.txt'; },
    () => history.back(),
  ];
  setTimeout(() => moves[step]?.(), 0);
  return { step, path: location.pathname, tool: document.getElementById('tool')?.dataset.impl ?? null };
`;

// The window as a machine without a GPU starts it, and as a user's environment that turns
// WebKit's DMA-BUF renderer or its compositing off would (with either, WebKitGTK 2.50 dies
// at the first navigation): every way, it keeps running from page to page.
for (const [how, extra] of [
  ['as it starts', {}],
  ['with WEBKIT_DISABLE_DMABUF_RENDERER=1 set', { WEBKIT_DISABLE_DMABUF_RENDERER: '1' }],
  ['with WEBKIT_DISABLE_COMPOSITING_MODE=1 set', { WEBKIT_DISABLE_COMPOSITING_MODE: '1' }],
]) {
  test(`the window goes from page to page, back and forward, ${how}`, { timeout: 120000 }, async (t) => {
    const profile = mkdtempSync(path.join(tmpdir(), 'quorix-navigation-'));
    const app = startProcess(desktop, [], {
      env: { ...env, ...extra, XDG_DATA_HOME: path.join(profile, 'data'), XDG_CACHE_HOME: path.join(profile, 'cache'),
             QUORIX_PROBE_EVAL: navigation },
    });
    t.after(async () => {
      await app.stop();
      rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
    });
    await app.waitForLine('"step":5', 60000);
    const steps = app.lines.filter((l) => l.startsWith('probe: eval ')).map((l) => JSON.parse(l.slice('probe: eval '.length)));
    assert.deepEqual(steps.map((s) => [s.step, s.path]), [
      [0, '/index.html'], [1, '/calcul-tva'], [2, '/index.html'], [3, '/calcul-tva'], [4, '/robots.txt'], [5, '/calcul-tva'],
    ]);
    assert.equal(steps[1].tool, 'vat-calc');
    await sleep(1000);
    assert.equal(app.child.exitCode, null, 'the window is still open');
    assert.equal(app.child.signalCode, null);
    assert.ok(!app.lines.some((l) => l.includes('web-process-terminated')), 'no page process died');
  });
}

test('a failed start says so in French and exits non-zero', () => {
  const bare = { ...env };
  for (const k of ['DISPLAY', 'WAYLAND_DISPLAY', 'DBUS_SESSION_BUS_ADDRESS']) delete bare[k];
  const r = spawnSync(desktop, [], { env: bare, encoding: 'utf8', timeout: 20000 });
  assert.notEqual(r.status, 0);
  assert.match(r.stderr, /^le lancement de Quorix a échoué: .+/m);
});
