// The conversion-rate page in the built app's site, in French and in Arabic: 250 of 8,000
// is 3.13 % within [2.77 %; 3.53 %] by Wilson, a value per conversion gives money in the
// currency picked, a 4 % target needs 7,043 visitors per version, and a funnel names its
// weakest step.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';
import { latin as latinDe, saisir } from '../essai.mjs';

const entree = catalogue('marketing').find((t) => t.impl === 'conversion-rate');
const site = siteUnderTest();
const ar = moduleStrings('conversion-rate').ar;

// Figures as ASCII: the French page groups with narrow spaces and writes a decimal comma,
// the Arabic one groups with commas and writes a decimal point; direction marks dropped.
let arabe = false;
const latin = (s) => latinDe(s, arabe);
const espaces = (s) => s.replace(/[\u00a0\u202f]/g, ' ');

test('the worked example, money, a target and a funnel', async () => {
  for (const route of [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`]) {
    const francais = route === `/${entree.fr.slug}`;
    arabe = !francais;
    const { page, problems } = await site.open(route);
    const titre = await page.textContent('#tool .calc-result .out-sentence');
    if (francais) assert.equal(espaces(titre), '250 conversions sur 8 000 visiteurs soit un taux de 3,13 %.');
    else assert.ok(latin(titre).includes('3.13%') && latin(titre).includes('8000'), titre);
    const chiffres = async () => (await page.locator('#tool .calc-result .stat .v').allTextContents()).map(latin);
    assert.deepEqual((await chiffres()).slice(0, 2), ['3.13%', '2.77% – 3.53%'], route);
    assert.match(latin(await page.textContent('#tool .calc-result .detail')), /2\.7657%.*3\.5293%/s);

    // A value per conversion, in the currency picked: US dollars.
    await saisir(page, 2, '40');
    await page.selectOption('#tool select >> nth=0', 'USD');
    const argent = (await chiffres()).slice(4);
    assert.equal(argent.length, 2);
    assert.ok(argent[0].includes('1.25') && argent[1].includes('10000.00') && argent.every((a) => /\$|US/.test(a)), argent.join(' | '));

    await saisir(page, 3, '4');
    assert.match(latin(await page.textContent('#tool .calc-result .target-result')), /7043.*14086/s);
    await saisir(page, 3, '150');
    assert.equal(await page.textContent('#tool .calc-result .target .err'),
      francais ? 'Objectif : saisissez un taux cible différent du taux actuel strictement entre 0 et 100 %.' : ar.targetInvalid);

    for (const [i, v] of [[4, '10000'], [5, '2000'], [6, '800'], [7, '200'], [8, '100']]) await saisir(page, i, v);
    const faible = await page.textContent('#tool .calc-result .weakest');
    const clics = francais ? 'Clics' : ar.step1;
    assert.ok(faible.includes(clics) && latin(faible).includes('20.0%'), faible);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
