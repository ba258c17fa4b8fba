// The ROAS page in the built app's site, in French and in Arabic: 2,000 spent for 8,000 at
// 40 % margin is a ROAS of 4.00 (ACOS 25 %), a profit of 1,200, a POAS of 1.60 against a
// break-even of 2.50, a CPA of 20 for a maximum of 32; at 4,000 of revenue the same spend
// loses money, and no spend shows the refusal in the page's language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';
import { latin as latinDe, saisir } from '../essai.mjs';

const entree = catalogue('marketing').find((t) => t.impl === 'roas-calc');
const site = siteUnderTest();
const ar = moduleStrings('roas-calc').ar;

let arabe = false;
const latin = (s) => latinDe(s, arabe);

test('the worked example, a losing campaign and a refusal', async () => {
  for (const route of [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`]) {
    arabe = route !== `/${entree.fr.slug}`;
    const { page, problems } = await site.open(route);
    const chiffres = async () => (await page.locator('#tool .calc-result .stat .v').allTextContents()).map(latin);
    const [roas, acos, marge, profit, poas, seuil, cpa, cpaMax] = await chiffres();
    assert.deepEqual([roas, acos, poas, seuil], ['4.00', '25.00%', '1.60', '2.50'], route);
    for (const [texte, attendu] of [[marge, '3200.00'], [profit, '1200.00'], [cpa, '20.00'], [cpaMax, '32.00']])
      assert.ok(texte.includes(attendu) && texte.includes('€'), `${texte} ≠ ${attendu}`);

    await saisir(page, 1, '4000');
    const phrase = await page.textContent('#tool .calc-result .out-sentence');
    // The losing sentence (its words between the figures), with the 400 lost.
    const mots = (arabe ? ar.unprofitable : 'ROAS de {roas} pour un seuil de rentabilité de {breakEven} : la campagne perd {loss} une fois')
      .split(/\{\w+\}/).map((m) => m.trim()).filter(Boolean);
    assert.ok(mots.every((m) => phrase.replace(/[\u00a0\u202f]/g, ' ').includes(m)) && latin(phrase).includes('400.00'), phrase);

    await saisir(page, 0, '0');
    assert.equal(await page.textContent('#tool .calc-result .err'),
      arabe ? ar.depenseInvalide : 'Saisissez une dépense publicitaire supérieure à zéro.', route);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
