// The chord transposition page in French, English and Arabic: the sample chart moved up two
// semitones with its lyrics and spacing untouched, a transposing instrument and a wanted key
// setting the shift, lyric lines with capitalised French roots left alone, the capo, and the
// chart kept left to right on the Arabic page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('musique').find((t) => t.impl === 'chord-transpose');
const routes = { fr: `/${entree.fr.slug}`, en: `/en/${entree.en.slug}`, ar: `/ar/${entree.ar.slug}` };
const site = siteUnderTest();
const resultat = (page) => page.textContent('#tool .out.transposed');
const attendre = (page, attendu) => page.waitForFunction((a) => document.querySelector('#tool .out.transposed')?.textContent === a, attendu);

test('French page: the sample up two, an instrument, a wanted key, lyrics left alone, the capo', async () => {
  const { page, problems } = await site.open(routes.fr);
  // Only the chord words change: the white space after each stays as it was.
  assert.equal(await resultat(page), '[Couplet]\nD        A/C♯       Bm\nA la claire fontaine\nG          A        D\nm\'en allant promener');
  const stats = await page.$$eval('#tool .stat .v', (es) => es.map((e) => e.textContent));
  assert.deepEqual(stats, ['+2 demi-tons', '6', 'Do', 'Ré', '2 ♯']);

  await page.fill('#tool textarea', 'La nuit tombe\nSi tu veux\nLam  Ré7  Sol\n| C  G |');
  await attendre(page, 'La nuit tombe\nSi tu veux\nSim  Mi7  La\n| D  A |');
  await page.selectOption('#tool select >> nth=5', 'fr');
  await attendre(page, 'La nuit tombe\nSi tu veux\nSim  Mi7  La\n| Ré  La |');

  // An alto saxophone part: nine semitones up, A major (three sharps).
  await page.selectOption('#tool select >> nth=5', 'int');
  await page.fill('#tool textarea', 'C  F  G7');
  await page.selectOption('#tool select >> nth=3', 'sax-alto');
  await attendre(page, 'A  D  E7');
  assert.equal(await page.inputValue('#tool select >> nth=1'), '9');
  // A wanted key: from C to E♭ is three up.
  await page.selectOption('#tool select >> nth=2', '3');
  await attendre(page, 'E♭  A♭  B♭7');
  assert.equal(await page.inputValue('#tool select >> nth=1'), '3');

  // The capo: D sounding with C shapes.
  assert.equal(await page.textContent('#tool .capo-line'), 'Capodastre à la case 2 — jouez les positions de Do, cela sonnera en Ré.');
  assert.equal(await page.textContent('#tool .capo-shift'), 'Pour réécrire la grille dans la tonalité des positions : −2 demi-tons.');
  await page.selectOption('#tool .capo select >> nth=1', '2');
  await page.waitForFunction(() => /^Aucun capodastre/.test(document.querySelector('#tool .capo-line')?.textContent));
  assert.deepEqual(problems, []);
  await page.close();
});

test('English page: an empty chart asks for one; the Arabic page keeps the chart left to right', async () => {
  const { page, problems } = await site.open(routes.en);
  await page.fill('#tool textarea', '   ');
  await page.waitForSelector('#tool .fill-in');
  assert.equal(await page.textContent('#tool .fill-in'), 'Paste a chord chart to transpose it.');
  await page.fill('#tool textarea', 'Bb7');
  await page.selectOption('#tool select >> nth=0', '10');
  await page.selectOption('#tool select >> nth=1', '5');
  await attendre(page, 'E♭7');
  assert.deepEqual(problems, []);
  await page.close();

  const ar = await site.open(routes.ar);
  assert.equal(await ar.page.evaluate(() => document.documentElement.dir), 'rtl');
  assert.equal(await ar.page.$eval('#tool .out.transposed', (e) => getComputedStyle(e).direction), 'ltr');
  assert.match(await ar.page.textContent('#tool .capo-line'), /الكابو على الدستان 2/);
  assert.deepEqual(ar.problems, []);
  await ar.page.close();
});
