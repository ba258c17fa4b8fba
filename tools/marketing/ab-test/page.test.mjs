// The A/B test page in the built app's site, in French and in Arabic: the worked example
// 100/1,000 against 130/1,000 is significant at 95 % (p = 0.0355, z = 2.103) and not at
// 99 %, 110 conversions name no winner, the copied report carries the figures, and an
// impossible count shows the refusal in the page's language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';
import { latin as latinDe, saisir } from '../essai.mjs';

const entree = catalogue('marketing').find((t) => t.impl === 'ab-test');
const site = siteUnderTest({ permissions: ['clipboard-read', 'clipboard-write'] });
const ar = moduleStrings('ab-test').ar;

// Figures as ASCII: the French page groups with narrow spaces and writes a decimal comma,
// the Arabic one groups with commas and writes a decimal point; direction marks dropped.
let arabe = false;
const latin = (s) => latinDe(s, arabe);
const espaces = (s) => s.replace(/[\u00a0\u202f]/g, ' ');

test('the worked example, the counter-case, the report and a refusal', async () => {
  for (const route of [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`]) {
    const francais = route === `/${entree.fr.slug}`;
    arabe = !francais;
    const { page, problems } = await site.open(route);
    const verdict = () => page.textContent('#tool .calc-result .verdict');
    const chiffres = async () => (await page.locator('#tool .calc-result .stat .v').allTextContents()).map(latin);
    if (francais) assert.equal(espaces(await verdict()), 'Écart significatif au seuil de 95 % : la version B convertit mieux.');
    else assert.equal(latin(await verdict()), latin(ar.significant.replace('{confidence}', '95%').replace('{better}', 'B')), route);
    const [tauxA, tauxB, ecart, relatif, p, z] = await chiffres();
    assert.deepEqual([tauxA, tauxB, p, z], ['10.00%', '13.00%', '0.0355', '2.103'], route);
    assert.match(ecart, /^\+3\.00/);
    assert.equal(relatif, '+30.0%');
    assert.match(latin(await page.textContent('#tool .calc-result .planning')), /3841/, 'a 20 % gain from 10 % needs 3,841 per version');

    await page.locator('#tool .calc-result .actions button').click();
    const rapport = latin(await site.clipboard(page));
    assert.ok(rapport.includes('z = 2.103') && rapport.includes('0.0355') && rapport.includes('1000'), rapport);

    await page.selectOption('#tool select >> nth=0', '99');
    const nonSignificatif = francais ? 'Écart non significatif : aucun gagnant ne peut être désigné.' : ar.notSignificant;
    assert.equal(await verdict(), nonSignificatif, route);
    await page.selectOption('#tool select >> nth=0', '95');
    await saisir(page, 3, '110');
    assert.equal(await verdict(), nonSignificatif, route);
    assert.deepEqual((await chiffres()).slice(4), ['0.4657', '0.729'], route);

    await saisir(page, 3, '1200');
    const refus = francais ? 'Il ne peut pas y avoir plus de conversions que de visiteurs.' : ar.conversionsInvalides;
    assert.equal(await page.textContent('#tool .calc-result .err'), refus, route);
    assert.equal(await page.locator('#tool .calc-result .stat').count(), 0, 'the figures are cleared');
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
