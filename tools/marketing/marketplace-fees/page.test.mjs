// The marketplace-fees page in the built app's site, in French and in Arabic: a sale at 100
// with 15 % + 0.30 of commission and 1.4 % + 0.25 of payment fee, a product of 40 and 6 of
// shipping leaves 83.05 received and 37.05 of profit (37.05 %); a target profit of 37.05
// asks for 100 again; a rate above 100 % shows the refusal in the page's language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';
import { latin as latinDe, saisir } from '../essai.mjs';

const entree = catalogue('marketing').find((t) => t.impl === 'marketplace-fees');
const site = siteUnderTest();
const ar = moduleStrings('marketplace-fees').ar;

let arabe = false;
const latin = (s) => latinDe(s, arabe);

test('the worked example, the reverse price and a refusal', async () => {
  for (const route of [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`]) {
    arabe = route !== `/${entree.fr.slug}`;
    const { page, problems } = await site.open(route);
    const chiffres = (await page.locator('#tool .calc-result .stat .v').allTextContents()).map(latin);
    ['15.30', '1.65', '83.05', '46.00', '37.05'].forEach((attendu, i) => assert.ok(chiffres[i].includes(attendu) && chiffres[i].includes('€'), `${chiffres[i]} ≠ ${attendu}`));
    assert.equal(chiffres[5], '37.05%', route);

    await saisir(page, 9, arabe ? '37.05' : '37,05');
    assert.match(latin(await page.textContent('#tool .calc-result .target-price')), /\(46\.00.*37\.05.*0\.55.*16\.40%.*100\.00/s, route);

    await saisir(page, 1, '115');
    assert.equal(await page.textContent('#tool .calc-result .err'),
      arabe ? ar.tauxInvalide : 'Un taux de frais doit être compris entre 0 et 100 %.', route);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
