// The media-plan page in the built app's site, in French and in Arabic: 5,000 at a CPM of 8
// for 100,000 people is 625,000 impressions at a frequency of 6.25; 3 exposures each need
// 2,400; a CTR of 0.80 % brings 5,000 clicks at 1.00 and a 2 % conversion a CPA of 50;
// P(0) = 0.0019305 heads the spread, labelled optimistic; a zero CPM is refused.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';
import { latin as latinDe, saisir } from '../essai.mjs';

const entree = catalogue('marketing').find((t) => t.impl === 'media-plan');
const site = siteUnderTest();
const ar = moduleStrings('media-plan').ar;

let arabe = false;
const latin = (s) => latinDe(s, arabe);

test('the worked example, the spread of exposures and a refusal', async () => {
  for (const route of [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`]) {
    arabe = route !== `/${entree.fr.slug}`;
    const { page, problems } = await site.open(route);
    const chiffres = (await page.locator('#tool .calc-result .stat .v').allTextContents()).map(latin);
    assert.deepEqual([chiffres[0], chiffres[1], chiffres[3]], ['625000', '6.25', '5000'], route);
    for (const [i, attendu] of [[2, '2400.00'], [4, '1.00'], [5, '50.00']]) assert.ok(chiffres[i].includes(attendu) && chiffres[i].includes('€'), `${chiffres[i]} ≠ ${attendu}`);
    const repartition = latin(await page.textContent('#tool .calc-result .spread'));
    assert.ok(repartition.includes('0.0019305') && repartition.includes('95013'), repartition);

    await saisir(page, 1, '0');
    assert.equal(await page.textContent('#tool .calc-result .err'), arabe ? ar.cpmInvalide : 'Saisissez un CPM supérieur à zéro.', route);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
