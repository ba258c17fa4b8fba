// The loan payment page in the built app's site, in French and in Arabic: 200,000 at 3 % over
// 20 years is 1,109.20 a month and 66,206.43 of interest, the schedule's own figures (the
// unrounded payment times 240 would say 66,206.85); insurance on the initial capital adds
// 56.67 a month; the listing has one line a year; an empty amount asks for it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('finance').find((t) => t.impl === 'loan-payment');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest();

// Figures as ASCII with "." for decimals and no grouping (French groups with a narrow space,
// the Arabic page's Moroccan format with "."; both write a decimal comma).

async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

test('loan payment: the schedule’s figures, the insurance, the yearly listing and the fill-in sentence', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const lead = latin(await page.textContent('#tool .fin-lead'), french);
    if (french) assert.equal(lead, 'Votre mensualité est de 1109.20 € par mois pendant 240 mois.');
    else assert.ok(lead.includes('1109.20') && lead.includes('240'), lead);
    const chiffres = (await page.$$eval('#tool .stat .v', (v) => v.map((x) => x.textContent))).map((v) => latin(v, french));
    assert.deepEqual(chiffres.map((c) => c.match(/\d+\.\d\d/)[0]), ['1109.20', '66206.43', '0.00', '266206.43']);
    const listing = (await page.textContent('#tool .out-table')).split('\n');
    assert.equal(listing.length, 22);
    assert.match(latin(listing.at(-1), french), /^20 .*\|\s+0\.00$/);

    await type(page.locator('#tool input[type=text] >> nth=3'), french ? '0,34' : '0.34');
    const avec = latin(await page.textContent('#tool .fin-lead'), french);
    assert.ok(avec.includes('1165.87'), avec);
    assert.ok(latin(await page.textContent('#tool .fin-sub'), french).includes('56.67'));
    const total = latin((await page.$$eval('#tool .stat .v', (v) => v.map((x) => x.textContent)))[3], french);
    assert.ok(total.includes('279806.43'), total);

    await type(page.locator('#tool input[type=text] >> nth=0'), '');
    assert.equal(await page.locator('#tool .fin-lead').count(), 0);
    if (french) assert.equal(await page.textContent('#tool .calc-result .fill-in'), 'Renseignez le montant, le taux et la durée pour obtenir la mensualité.');
    else assert.equal(await page.locator('#tool .calc-result .fill-in').count(), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
