// The circle of fifths in French, English and Arabic: twelve keys drawn and focusable, a key
// picked by click or by keyboard gives its sheet — relative minor, key signature in staff
// order, scales, chords, neighbours and progressions written out in the key.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('musique').find((t) => t.impl === 'circle-of-fifths');
const routes = { fr: `/${entree.fr.slug}`, en: `/en/${entree.en.slug}`, ar: `/ar/${entree.ar.slug}` };
const site = siteUnderTest({}, '#tool svg.circle');
const texte = (page, sel) => page.textContent(`#tool ${sel}`);

test('French page: C major first, E major by a click, D♭ major from the keyboard', async () => {
  const { page, problems } = await site.open(routes.fr);
  assert.equal(await page.$$eval('#tool svg g.key', (es) => es.length), 12);
  assert.equal(await page.getAttribute('#tool svg g.key >> nth=0', 'aria-label'), 'Tonalité de Do majeur');
  assert.equal(await texte(page, '.key-detail'), 'Tonalité : Do majeur — relatif mineur La mineur');
  assert.equal(await texte(page, '.key-signature'), 'Armure : aucune altération');

  await page.click('#tool svg g.key >> nth=4 >> text >> nth=0');
  await page.waitForFunction(() => /Mi majeur/.test(document.querySelector('#tool .key-detail')?.textContent));
  assert.equal(await texte(page, '.key-detail'), 'Tonalité : Mi majeur — relatif mineur Do♯ mineur');
  assert.equal(await texte(page, '.key-signature'), 'Armure : 4 dièses (Fa♯ Do♯ Sol♯ Ré♯)');
  assert.equal(await texte(page, '.major-scale'), 'Gamme majeure : Mi Fa♯ Sol♯ La Si Do♯ Ré♯');
  assert.equal(await texte(page, '.neighbours'), 'Dominante : Si majeur — sous-dominante : La majeur');
  assert.equal(await page.getAttribute('#tool svg g.key >> nth=4', 'aria-pressed'), 'true');
  const progressions = await page.$$eval('#tool .progressions li', (es) => es.map((e) => e.textContent));
  assert.equal(progressions[0], 'I – V – vi – IV : Mi – Si – Do♯m – La');

  await page.focus('#tool svg g.key >> nth=7');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /Ré♭ majeur/.test(document.querySelector('#tool .key-detail')?.textContent));
  assert.equal(await texte(page, '.key-signature'), 'Armure : 5 bémols (Si♭ Mi♭ La♭ Ré♭ Sol♭)');
  assert.equal(await texte(page, '.minor-scale'), 'Gamme mineure naturelle relative : Si♭ Do Ré♭ Mi♭ Fa Sol♭ La♭');
  assert.deepEqual(problems, []);
  await page.close();
});

test('English page in letters, Arabic page right to left in its syllables', async () => {
  const { page, problems } = await site.open(routes.en);
  await page.click('#tool svg g.key >> nth=11 >> text >> nth=0');
  await page.waitForFunction(() => /F major/.test(document.querySelector('#tool .key-detail')?.textContent));
  assert.equal(await texte(page, '.key-signature'), 'Key signature: 1 flat (B♭)');
  assert.equal(await texte(page, '.neighbours'), 'Dominant: C major — subdominant: B♭ major');
  assert.deepEqual(problems, []);
  await page.close();

  const ar = await site.open(routes.ar);
  assert.equal(await ar.page.evaluate(() => document.documentElement.dir), 'rtl');
  assert.equal(await ar.page.getAttribute('#tool svg g.key >> nth=1', 'aria-label'), 'مقام صول الكبير');
  assert.ok(!/Tonalité|Armure/.test(await texte(ar.page, '.key-sheet')));
  assert.deepEqual(ar.problems, []);
  await ar.page.close();
});
