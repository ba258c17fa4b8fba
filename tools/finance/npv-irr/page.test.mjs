// The NPV and IRR page in the built app's site, in French and in Arabic: the worked example
// (10,000 then 3,000 for 4 years at 8 %: npv −63.62, one rate of 7.714 %, a simple payback of
// 3.33 years); two rates for −100, +230, −132, both shown with the warning; the double root of
// −1, 2, −1 at 0 %, which has no sign change to find; only the first n flow fields shown.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('finance').find((t) => t.impl === 'npv-irr');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest();


async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

test('NPV and IRR: one rate, two rates, a double root, and the fields shown', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const champ = (n) => page.locator(`#tool input[type=text] >> nth=${n}`);
    const lead = latin(await page.textContent('#tool .fin-lead'), french);
    if (french) assert.equal(lead, 'Valeur actuelle nette de -63.62 € au taux de 8.00 % : le projet détruit de la valeur à ce coût du capital.');
    else assert.ok(lead.includes('-63.62'), lead);
    assert.ok(latin(await page.textContent('#tool .fin-sub'), french).includes('7.714'));
    assert.ok(latin(await page.textContent('#tool .fin-kv'), french).includes('3.33'));
    assert.equal(await page.locator('#tool form.calc > .field:not([hidden])').count(), 9);
    assert.equal(await page.locator('#tool .fin-table tbody tr').count(), 5);

    // −100, +230, −132: two rates, both shown, and the warning.
    await type(champ(0), '100');
    await type(champ(2), '2');
    await type(champ(3), '230');
    await type(champ(4), '-132');
    assert.equal(await page.locator('#tool form.calc > .field:not([hidden])').count(), 7);
    const deux = latin(await page.textContent('#tool .fin-sub'), french);
    assert.ok(deux.includes('10.00 %') && deux.includes('20.00 %'), deux);
    assert.ok(latin(await page.textContent('#tool .fin-irr-caution'), french).includes('10.00 %'));
    if (french) assert.match(await page.textContent('#tool .fin-irr-caution'), /^Attention : cette séquence change de signe 2 fois et présente 2 taux/);

    // −1, 2, −1: the double root at 0 %, found although the flows never cross zero.
    await type(champ(0), '1');
    await type(champ(3), '2');
    await type(champ(4), '-1');
    const double = latin(await page.textContent('#tool .fin-sub'), french);
    assert.ok(double.includes('0.000 %'), double);
    assert.equal(await page.locator('#tool .note.caution').count(), 3, 'the rate caution, the double-root note, the accounting caution');

    // No flow field shown with a period count out of range: the kit's error, nothing computed.
    await type(champ(2), '25');
    assert.equal(await page.locator('#tool .calc-result .err').count(), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
