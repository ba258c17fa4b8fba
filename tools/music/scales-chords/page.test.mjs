// The scales and chords page in French, English and Arabic: F♯ major spelt by degree with
// its frequencies, the seven chords of A harmonic minor read from their intervals, the
// fretboard of the chosen tuning, a chord with its inversions, and an out-of-range
// reference pitch refused in the page's language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('musique').find((t) => t.impl === 'scales-chords');
const routes = { fr: `/${entree.fr.slug}`, en: `/en/${entree.en.slug}`, ar: `/ar/${entree.ar.slug}` };
const site = siteUnderTest();

const texte = (page, sel) => page.textContent(`#tool ${sel}`);
const cellules = (page, sel) => page.$$eval(`#tool ${sel}`, (es) => es.map((e) => e.textContent));

test('French page: F♯ major holds Mi♯, A harmonic minor has C aug and E7, the fretboard and a chord', async () => {
  const { page, problems } = await site.open(routes.fr);
  assert.equal(await texte(page, 'h2'), 'Gamme de Do — Majeure (ionien)');
  await page.selectOption('#tool select >> nth=1', '8');
  await page.waitForFunction(() => document.querySelector('#tool h2')?.textContent === 'Gamme de Fa♯ — Majeure (ionien)');
  assert.equal(await texte(page, '.scale-notes'), 'Fa♯  Sol♯  La♯  Si  Do♯  Ré♯  Mi♯');
  // The tonic sits in the octave of middle Do: Fa♯3 = 369.99 Hz, in the page's number format.
  const premiere = await cellules(page, 'table >> nth=0 >> tbody tr >> nth=0 >> td');
  assert.deepEqual(premiere, ['Fa♯', 'degré 1', '0 demi-tons', 'unisson', '369,99 Hz']);

  await page.selectOption('#tool select >> nth=1', '13');
  await page.selectOption('#tool select >> nth=2', 'mineure-harmonique');
  await page.waitForFunction(() => document.querySelector('#tool h2')?.textContent === 'Gamme de La — Mineure harmonique');
  const lignes = await page.evaluate(() => [...document.querySelectorAll('#tool table')[1].querySelectorAll('tbody tr')]
    .map((tr) => [...tr.children].slice(0, 4).map((td) => td.textContent)));
  assert.deepEqual(lignes[2], ['III', 'Doaug', 'augmenté', 'Domaj7♯5']);
  assert.deepEqual(lignes[4], ['V', 'Mi', 'majeur', 'Mi7']);
  assert.deepEqual(lignes[6], ['VII°', 'Sol♯dim', 'diminué', 'Sol♯dim7']);

  // The fretboard of the standard guitar, highest string on top, and its text lines: on E,
  // the frets of E F G♯ A B C D.
  assert.equal(await page.$$eval('#tool table.fretboard tbody tr', (es) => es.length), 6);
  const cordes = (await texte(page, '.strings-text')).split('\n');
  assert.equal(cordes[0], 'Corde de Mi3 : cases 0, 1, 4, 5, 7, 8, 10, 12, 13');
  assert.equal(cordes[5], 'Corde de Mi1 : cases 0, 1, 4, 5, 7, 8, 10, 12, 13');
  await page.selectOption('#tool select >> nth=3', 'basse-4');
  await page.waitForFunction(() => document.querySelectorAll('#tool table.fretboard tbody tr').length === 4);

  // A C major seventh chord and its inversions.
  await page.selectOption('#tool select >> nth=4', '0');
  await page.selectOption('#tool select >> nth=5', 'maj7');
  await page.waitForFunction(() => /Accord de Domaj7 — Majeur septième/.test(document.querySelector('#tool')?.textContent));
  assert.equal(await texte(page, '.chord-notes'), 'Do  Mi  Sol  Si');
  assert.deepEqual(await cellules(page, '.inversions li'),
    ['position fondamentale — Domaj7', 'renversement 1 — Domaj7/Mi', 'renversement 2 — Domaj7/Sol', 'renversement 3 — Domaj7/Si']);
  assert.deepEqual(problems, []);
  await page.close();
});

test('English page: letters and A4; a reference pitch out of range is refused, an empty one asks for it', async () => {
  const { page, problems } = await site.open(routes.en);
  assert.equal(await texte(page, 'h2'), 'C Major (Ionian) scale');
  await page.selectOption('#tool select >> nth=1', '2');
  await page.selectOption('#tool select >> nth=2', 'mineure-harmonique');
  await page.waitForFunction(() => /^C♯ /.test(document.querySelector('#tool h2')?.textContent));
  assert.equal(await texte(page, '.scale-notes'), 'C♯  D♯  E  F♯  G♯  A  B♯');
  const cordes = (await texte(page, '.strings-text')).split('\n');
  assert.match(cordes[0], /^E4 string: frets /);
  await page.fill('#tool input >> nth=0', '470');
  await page.waitForSelector('#tool .err');
  assert.equal(await texte(page, '.err'), 'Choose a reference pitch between 415 and 466 Hz.');
  await page.fill('#tool input >> nth=0', '');
  await page.waitForSelector('#tool .fill-in');
  assert.match(await texte(page, '.fill-in'), /^Enter a reference pitch/);
  await page.fill('#tool input >> nth=0', '442');
  await page.waitForSelector('#tool .scale-notes');
  assert.deepEqual(problems, []);
  await page.close();
});

test('Arabic page: right to left, notes in its syllables, no French left', async () => {
  const { page, problems } = await site.open(routes.ar);
  assert.equal(await page.evaluate(() => document.documentElement.dir), 'rtl');
  assert.equal(await texte(page, '.scale-notes'), 'دو  ري  مي  فا  صول  لا  سي');
  const tout = await texte(page, '.calc-result');
  assert.ok(!/Gamme|degré|Corde/.test(tout), tout.slice(0, 200));
  assert.deepEqual(problems, []);
  await page.close();
});
