// The churn page in the built app's site, in French and in Arabic: 5 % a month keeps 95 %,
// lasts 20.0 months and compounds to 45.9640 % a year; a 40 margin is worth 800 and 100
// new customers a month level off at 2,000; 10 % a month is 71.7570 % a year, never 120 %.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';
import { latin as latinDe, saisir } from '../essai.mjs';

const entree = catalogue('marketing').find((t) => t.impl === 'churn-calc');
const site = siteUnderTest();
const ar = moduleStrings('churn-calc').ar;

let arabe = false;
const latin = (s) => latinDe(s, arabe);
const espaces = (s) => s.replace(/[\u00a0\u202f]/g, ' ');

test('the worked example, compounding and a refusal', async () => {
  for (const route of [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`]) {
    arabe = route !== `/${entree.fr.slug}`;
    const { page, problems } = await site.open(route);
    const titre = await page.textContent('#tool .calc-result .out-sentence');
    if (!arabe) assert.equal(espaces(titre), 'Churn de 5,00 % par mois : 95,00 % des clients restent d\'un mois sur l\'autre.');
    else assert.ok(latin(titre).includes('5.00%') && latin(titre).includes('95.00%'), titre);
    const chiffres = async () => (await page.locator('#tool .calc-result .stat .v').allTextContents()).map(latin);
    const [churn, retention, vie, annuel, ltv, plafond, croissance] = await chiffres();
    assert.deepEqual([churn, retention, vie, annuel, plafond, croissance], ['5.00%', '95.00%', '20.0', '45.9640%', '2000', '+50.0'], route);
    assert.ok(ltv.includes('800.00') && ltv.includes('€'), ltv);

    await saisir(page, 1, '100');
    assert.equal((await chiffres())[3], '71.7570%', '10 % a month compounds');

    await saisir(page, 1, '1500');
    assert.equal(await page.textContent('#tool .calc-result .err'),
      arabe ? ar.perdusInvalides : 'Les clients perdus ne peuvent pas dépasser les clients du début de période.', route);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
