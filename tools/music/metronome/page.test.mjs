// The metronome page: the figures and delay times of the tempo in the page's number format,
// clicks running on the audio clock with the beat dots lit in turn (the first beat amber),
// the tempo found from taps, and an out-of-range tempo brought back within 20 to 300.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('musique').find((t) => t.impl === 'metronome');
const routes = { fr: `/${entree.fr.slug}`, en: `/en/${entree.en.slug}`, ar: `/ar/${entree.ar.slug}` };
const site = siteUnderTest({}, '#tool .metronome-figures .stat');
const valeurs = (page) => page.$$eval('#tool .metronome-figures .stat .v', (es) => es.map((e) => e.textContent));
const ligne = (page, nom) => page.evaluate((n) => [...document.querySelectorAll('#tool table tbody tr')]
  .map((tr) => [...tr.children].map((td) => td.textContent)).find((l) => l[0] === n), nom);

test('French page: figures at 120 and 60, delay times, a tempo out of range', async () => {
  const { page, problems } = await site.open(routes.fr);
  assert.deepEqual(await valeurs(page), ['120', '500,0 ms', '2,00 s', '500,0 ms']);
  assert.equal(await page.textContent('#tool .tempo-mark'), 'Indication de tempo usuelle : Allegro');
  assert.deepEqual(await ligne(page, 'Croche pointée'), ['Croche pointée', '375,00 ms', '2,667 Hz']);
  assert.deepEqual(await ligne(page, 'Croche de triolet'), ['Croche de triolet', '166,67 ms', '6,000 Hz']);
  await page.selectOption('#tool select >> nth=1', '4');
  await page.waitForFunction(() => document.querySelectorAll('#tool .metronome-figures .stat .v')[3]?.textContent === '125,0 ms');
  await page.fill('#tool input >> nth=0', '60');
  await page.waitForFunction(() => document.querySelector('#tool .tempo-mark')?.textContent.endsWith('Larghetto'));
  assert.match((await valeurs(page))[1], /^1\s000,0 ms$/);
  await page.fill('#tool input >> nth=0', '450');
  await page.waitForFunction(() => document.querySelector('#tool .metronome-figures .stat .v')?.textContent === '300');
  await page.fill('#tool input >> nth=0', '');
  await page.waitForFunction(() => document.querySelector('#tool .metronome-figures .stat .v')?.textContent === '120');
  assert.deepEqual(problems, []);
  await page.close();
});

test('started, the clicks light the beat dots in turn; stopped, they go dark', async () => {
  const { page, problems } = await site.open(routes.fr);
  await page.selectOption('#tool select >> nth=0', '3');
  await page.fill('#tool input >> nth=0', '240');
  await page.click('#tool .metronome-toggle');
  assert.equal(await page.textContent('#tool .metronome-toggle'), 'Arrêter');
  // Three beats at 240: each lit for 250 ms; both the first (amber) and another are seen lit.
  const vus = new Set();
  for (let i = 0; i < 60 && vus.size < 3; i++) {
    const lit = await page.evaluate(() => document.querySelector('#tool .beats .dot.lit')?.dataset.index ?? null);
    if (lit !== null) vus.add(lit);
    await page.waitForTimeout(50);
  }
  assert.deepEqual([...vus].sort(), ['0', '1', '2']);
  await page.click('#tool .metronome-toggle');
  assert.equal(await page.textContent('#tool .metronome-toggle'), 'Démarrer');
  assert.equal(await page.$$eval('#tool .beats .dot.lit', (es) => es.length), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test('tapping four times sets the tempo; the English and Arabic pages speak their language', async () => {
  const { page, problems } = await site.open(routes.en);
  await page.click('#tool .tap');
  assert.equal(await page.textContent('#tool .tap-message'), 'Keep going — 1 tap(s) out of at least 3.');
  for (let i = 0; i < 3; i++) {
    await page.waitForTimeout(400);
    await page.click('#tool .tap');
  }
  assert.match(await page.textContent('#tool .tap-message'), /^4 taps kept — average interval of \d+ ms\.$/);
  const tempo = Number(await page.inputValue('#tool input >> nth=0'));
  assert.ok(tempo >= 100 && tempo <= 150, String(tempo));
  assert.equal((await valeurs(page))[0], String(tempo));
  assert.deepEqual(problems, []);
  await page.close();

  const ar = await site.open(routes.ar);
  assert.equal(await ar.page.evaluate(() => document.documentElement.dir), 'rtl');
  assert.equal(await ar.page.textContent('#tool .tempo-mark'), 'التسمية المعتادة للسرعة: Allegro');
  assert.deepEqual(ar.problems, []);
  await ar.page.close();
});
