// The borrowing capacity page in the built app's site, in French and in Arabic: 3,000 of
// income at 35 %, 3.5 % over 25 years without insurance is about 209,738; charges that take
// the whole admissible payment leave no capacity and say so; a ratio of 80 % is refused.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('finance').find((t) => t.impl === 'borrow-capacity');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest();


async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

test('borrowing capacity: the worked example, no capacity left, and a refused ratio', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const champ = (n) => page.locator(`#tool input[type=text] >> nth=${n}`);
    await type(champ(5), '0');
    const lead = latin(await page.textContent('#tool .fin-lead'), french);
    if (french) assert.equal(lead, 'Vous pourriez emprunter environ 209738 € sur 25 ans.');
    else assert.ok(lead.includes('209738') && lead.includes('25'), lead);
    const calcul = latin(await page.textContent('#tool .calc-block .out'), french);
    assert.ok(calcul.includes('0.0050062') && calcul.includes('1050.00'), calcul);

    await type(champ(6), '20000');
    assert.ok(latin(await page.textContent('#tool .fin-sub'), french).includes('229738'));

    await type(champ(1), '1200');
    if (french) assert.equal(await page.textContent('#tool .fin-lead'), 'Vos charges actuelles absorbent déjà la totalité de la mensualité admissible.');
    assert.equal(await page.locator('#tool .stat').count(), 0);
    assert.ok(latin(await page.textContent('#tool .calc-result .out'), french).includes('-150.00'));

    await type(champ(1), '0');
    await type(champ(2), '80');
    assert.equal(await page.locator('#tool .calc-result .err').count(), 1);
    if (french) assert.equal(await page.textContent('#tool .calc-result .err'), 'Saisissez un taux d\'endettement entre 1 et 60 %.');
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
