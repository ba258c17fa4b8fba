// The tuner page: its strings as reference buttons in the page's language and notation, the
// clear message when the microphone is refused or missing, and — in Chromium, whose fake
// capture device can play a file — a 110 Hz tone synthesised by sox read as La1 / A2 on the
// A string, in tune, then the microphone turned off.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue, inWindow, moduleStrings } from '../../../tests/lib/calculators.mjs';
import { startServer, watchedPage } from '../../../tests/lib/serve.mjs';
import { chromium } from 'playwright-core';

const entree = catalogue('musique').find((t) => t.impl === 'tuner');
const routes = { fr: `/${entree.fr.slug}`, en: `/en/${entree.en.slug}`, ar: `/ar/${entree.ar.slug}` };
const site = siteUnderTest({}, '#tool .tuner-state');
const REFUS = ['denied', 'noDevice', 'busy', 'unavailable'];

test('the strings of the tuning are reference buttons, in the page language and notation', async () => {
  const { page, problems } = await site.open(routes.fr);
  assert.equal(await page.textContent('#tool .tuner-state'), 'En attente du microphone.');
  const boutons = await page.$$eval('#tool .tuner-strings button', (es) => es.map((e) => e.textContent));
  assert.deepEqual(boutons, ['Mi1 · 82,41 Hz', 'La1 · 110,00 Hz', 'Ré2 · 146,83 Hz', 'Sol2 · 196,00 Hz', 'Si2 · 246,94 Hz', 'Mi3 · 329,63 Hz']);
  await page.selectOption('#tool select >> nth=1', 'int');
  await page.waitForFunction(() => document.querySelector('#tool .tuner-strings button')?.textContent === 'E2 · 82,41 Hz');
  await page.fill('#tool input', '442');
  await page.waitForFunction(() => /^A2 · 110,50 Hz$/.test(document.querySelectorAll('#tool .tuner-strings button')[1]?.textContent));
  await page.selectOption('#tool select >> nth=0', 'chromatique');
  await page.waitForFunction(() => document.querySelectorAll('#tool .tuner-strings button').length === 0);
  assert.deepEqual(problems, []);
  await page.close();

  const ar = await site.open(routes.ar);
  assert.equal(await ar.page.evaluate(() => document.documentElement.dir), 'rtl');
  assert.equal(await ar.page.textContent('#tool .tuner-strings button'), 'مي1 · 82.41 هرتز');
  assert.deepEqual(ar.problems, []);
  await ar.page.close();
});

test('without a microphone or its permission, a clear message in the page language', async () => {
  for (const locale of ['fr', 'en']) {
    const { page, problems } = await site.open(routes[locale]);
    await page.click('#tool button >> nth=0');
    await page.waitForSelector('#tool .tuner-error .err');
    const message = await page.textContent('#tool .tuner-error .err');
    const textes = REFUS.map((k) => (locale === 'fr' ? null : moduleStrings('tuner')[locale][k]));
    if (locale === 'fr') {
      // The window grants the tuner's page the microphone (a refusal would read "Accès au
      // microphone refusé", a request left unanswered would never end): under the virtual
      // display there is no capture device. Chromium here has none either.
      if (inWindow) assert.ok(['Aucun microphone n\'a été détecté sur cet appareil.', 'Le microphone n\'est pas disponible sur cet appareil ou dans ce navigateur.'].includes(message), message);
      else assert.equal(message, 'Aucun microphone n\'a été détecté sur cet appareil.', 'Chromium without a capture device');
    } else {
      assert.ok(textes.includes(message), message);
    }
    assert.equal(await page.textContent('#tool .tuner-note'), '—');
    assert.equal(await page.isDisabled('#tool button >> nth=0'), false, 'the start button can be tried again');
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test('a page refused the microphone says so; a 110 Hz tone through a fake microphone reads La1 on the A string, in tune', { skip: inWindow || !existsSync('/usr/bin/sox') }, async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'tuner-'));
  const wav = path.join(dir, 'la110.wav');
  execFileSync('sox', ['-n', '-r', '48000', '-c', '1', '-b', '16', wav, 'synth', '20', 'sine', '110', 'vol', '0.5']);
  const server = await startServer();
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run',
      '--use-fake-device-for-media-stream', `--use-file-for-fake-audio-capture=${wav}`],
  });
  try {
    // A page that was not granted the microphone says so, in its language.
    const refuse = await watchedPage(browser, {});
    await refuse.page.goto(server.origin + routes.fr);
    await refuse.page.waitForSelector('#tool .tuner-state');
    await refuse.page.click('#tool button >> nth=0');
    await refuse.page.waitForSelector('#tool .tuner-error .err');
    assert.equal(await refuse.page.textContent('#tool .tuner-error .err'),
      'Accès au microphone refusé. Autorisez-le dans les réglages du navigateur, puis réessayez.');
    await refuse.page.close();

    const { page, problems } = await watchedPage(browser, { permissions: ['microphone'] });
    await page.goto(server.origin + routes.fr);
    await page.waitForSelector('#tool .tuner-state');
    await page.click('#tool button >> nth=0');
    // The first frames after the start still hold the capture's onset: the reading settles
    // within a second or two, to a deviation below one cent.
    await page.waitForFunction(() => document.querySelector('#tool .tuner-note')?.textContent === 'La1'
      && /^[+−]0,\d cents$/.test(document.querySelector('#tool .tuner-cents')?.textContent), null, { timeout: 15000 });
    assert.match(await page.textContent('#tool .tuner-hz'), /^1(09|10),\d\d Hz mesurés — cible 110,00 Hz$/);
    const cents = await page.textContent('#tool .tuner-cents');
    assert.match(cents, /^[+−]\d+,\d cents$/);
    assert.ok(Math.abs(Number(cents.replace('−', '-').replace(',', '.').replace(' cents', ''))) <= 1, cents);
    assert.equal(await page.getAttribute('#tool .tuner-strings button >> nth=1', 'aria-pressed'), 'true');
    assert.match(await page.textContent('#tool .tuner-clarity'), /^Indice de clarté : 0,9\d sur 1 — son très clair$|^Indice de clarté : 1,00 sur 1 — son très clair$/);
    // Stopping turns the microphone off.
    await page.click('#tool button >> nth=1');
    assert.equal(await page.textContent('#tool .tuner-state'), 'Microphone arrêté.');
    assert.equal(await page.textContent('#tool .tuner-note'), '—');
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await browser.close();
    server.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});
