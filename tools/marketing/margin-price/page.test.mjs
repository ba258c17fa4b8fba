// The margin and price page in the built app's site, in French and in Arabic: a cost of 40
// sold 100 is a 60 % mark rate and a 150 % markup, a coefficient of 2.500, 120 with 20 %
// VAT and 200 units to cover 12,000 of fixed costs; the mistaken 40 × 1.60 = 64 is shown
// with its real 37.50 % mark; a 60 % mark gives back 100, and 100 % is refused.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';
import { latin as latinDe, saisir } from '../essai.mjs';

const entree = catalogue('marketing').find((t) => t.impl === 'margin-price');
const site = siteUnderTest();
const ar = moduleStrings('margin-price').ar;

let arabe = false;
const latin = (s) => latinDe(s, arabe);

test('the worked example, the mark-rate mistake, another mode and a refusal', async () => {
  for (const route of [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`]) {
    arabe = route !== `/${entree.fr.slug}`;
    const { page, problems } = await site.open(route);
    const chiffres = async () => (await page.locator('#tool .calc-result .stat .v').allTextContents()).map(latin);
    const [prix, marge, marque, taux, coefficient, ttc, unites] = await chiffres();
    assert.deepEqual([marque, taux, coefficient, unites], ['60.00%', '150.00%', '2.500', '200'], route);
    assert.ok(prix.includes('100.00') && marge.includes('60.00') && ttc.includes('120.00'), [prix, marge, ttc].join(' | '));
    const confusion = latin(await page.textContent('#tool .calc-result .confusion'));
    assert.ok(confusion.includes('64.00') && confusion.includes('37.50%') && confusion.includes('1.60'), confusion);

    await page.selectOption('#tool select >> nth=1', 'marque');
    assert.equal(await page.textContent('#tool .field:nth-child(4) label'), arabe ? ar.valueMarque : 'Taux de marque (%)');
    await saisir(page, 1, '60');
    assert.ok((await chiffres())[0].includes('100.00'), 'a 60 % mark on 40 is 100');
    await saisir(page, 1, '100');
    assert.equal(await page.textContent('#tool .calc-result .err'),
      arabe ? ar.marqueTropHaute : 'Un taux de marque de 100 % ou plus ne donne aucun prix : la marge ne peut pas égaler le prix.', route);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
