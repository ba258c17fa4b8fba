// The CAC and LTV page in the built app's site, in French and in Arabic: 15,000 for 150
// customers is a CAC of 100, the margin of a 60 basket at 50 %, 4 orders a year for 2.5
// years an LTV of 300, a ratio of 3.00 repaid in 10.0 months; the money follows the currency
// picked, and no new customer shows the refusal in the page's language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';
import { latin as latinDe, saisir } from '../essai.mjs';

const entree = catalogue('marketing').find((t) => t.impl === 'cac-ltv');
const site = siteUnderTest();
const ar = moduleStrings('cac-ltv').ar;

let arabe = false;
const latin = (s) => latinDe(s, arabe);
const espaces = (s) => s.replace(/[\u00a0\u202f]/g, ' ');

test('the worked example, another currency and a refusal', async () => {
  for (const route of [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`]) {
    arabe = route !== `/${entree.fr.slug}`;
    const { page, problems } = await site.open(route);
    const titre = await page.textContent('#tool .calc-result .out-sentence');
    if (!arabe) assert.equal(espaces(titre), 'Un client coûte 100,00 € à acquérir et rapporte 300,00 € de marge sur sa durée de vie.');
    else assert.ok(latin(titre).includes('100.00') && latin(titre).includes('300.00') && titre.includes('€'), titre);
    const chiffres = (await page.locator('#tool .calc-result .stat .v').allTextContents()).map(latin);
    assert.deepEqual(chiffres.slice(2), ['3.00', '10.0'], route);
    assert.match(latin(await page.textContent('#tool .calc-result .detail')), /600\.00/, 'the revenue LTV, for information');

    await page.selectOption('#tool select >> nth=0', 'GBP');
    assert.ok((await page.textContent('#tool .calc-result .stat .v')).includes('£'), route);

    await saisir(page, 2, '0');
    assert.equal(await page.textContent('#tool .calc-result .err'),
      arabe ? ar.clientsInvalides : 'Saisissez un nombre de nouveaux clients supérieur à zéro.', route);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
