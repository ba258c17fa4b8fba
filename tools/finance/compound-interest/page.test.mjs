// The compound-interest page in the built app's site, in French and in Arabic: 10,000 and
// 100 a month at 4 % for 10 years reach about 29,633; without the contributions 14,908 (the
// monthly convention, not the 14,802 of yearly compounding); at 0 % the sums paid in; neither
// a capital nor a contribution asks for one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('finance').find((t) => t.impl === 'compound-interest');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest();


async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

test('compound interest: monthly compounding, contributions, 0 % and the fill-in sentence', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const champ = (n) => page.locator(`#tool input[type=text] >> nth=${n}`);
    const lead = latin(await page.textContent('#tool .fin-lead'), french);
    if (french) assert.equal(lead, 'Au bout de 10 ans, votre épargne atteindrait environ 29633 €.');
    else assert.ok(lead.includes('29633'), lead);
    const listing = (await page.textContent('#tool .calc-block .out-table')).split('\n');
    assert.equal(listing.length, 12);
    if (french) assert.equal(listing[0], 'Année | Versé cumulé | Intérêts cumulés | Capital atteint');
    assert.match(latin(listing.at(-1), french), /^10 .*22000 .*7633 .*29633$/);

    await type(champ(1), '0');
    assert.ok(latin(await page.textContent('#tool .fin-lead'), french).includes('14908'));
    await type(champ(2), '0');
    await type(champ(1), '50');
    assert.ok(latin(await page.textContent('#tool .fin-lead'), french).includes('16000'));
    await type(champ(0), '0');
    await type(champ(1), '0');
    assert.equal(await page.locator('#tool .fin-lead').count(), 0);
    if (french) assert.equal(await page.textContent('#tool .calc-result .fill-in'), 'Renseignez un capital de départ ou un versement mensuel, un taux et une durée.');
    await type(champ(1), '-5');
    assert.equal(await page.locator('#tool .calc-result .err').count(), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
