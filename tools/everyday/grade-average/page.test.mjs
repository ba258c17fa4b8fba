// The weighted average page in the built app's site, in French and in Arabic: a label
// with a number, grades over 20 and over 10, and a coefficient of 0 are read as written
// and shown in the working; a negative grade is refused in the page's language, naming
// the grade and its line.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('quotidien').find((t) => t.impl === 'grade-average');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest();

// Digits of any script as ASCII, decimal separators as ".", grouping and direction marks dropped.
const latin = (s) => s.replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660)).replace(/[٫,]/g, '.').replace(/[\u066c\u00a0\u202f\u200e\u061c]/g, '');

async function type(page, value) {
  const area = page.locator('#tool textarea');
  await area.fill('');
  await area.fill(value);
}

test('the last two numbers, fractions of a scale and a coefficient of 0', async () => {
  for (const route of routes) {
    const { page, problems } = await site.open(route);
    // 14 × 2 + 12 × 2 + 15 × 1 = 67 over 5: 13.40; the grade of coefficient 0 left out.
    await type(page, 'Contrôle n°2 14 2\nDS 12/20 2\nInterro 7,5/10\nOral 4 0');
    const tuiles = await page.$$eval('#tool .stat .v', (x) => x.map((e) => e.textContent));
    assert.equal(latin(tuiles[0]), '13.40', route);
    assert.equal(latin(tuiles[3]), '12', 'the lowest grade counted, not the 4 of coefficient 0');
    const detail = latin(await page.textContent('#tool .out'));
    assert.match(detail, /n°2.*14 × 2 = 28/);
    assert.match(detail, /7\.5\/10.*15\/20.*× 1 = 15/);
    assert.match(detail, /67 .* 5 = 13\.40/);
    const exclue = await page.textContent('#tool .calc-result .excluded');
    if (route === routes[0]) {
      assert.match(await page.textContent('#tool .out'), /Oral : 4 × 0, non comptée/);
      assert.equal(exclue, 'Une note a un coefficient de 0 : elle n’est pas comptée dans la moyenne.');
    } else {
      assert.equal(exclue, moduleStrings('grade-average').ar.excludedOne);
    }
    // A negative grade: refused, not read as 2.
    await type(page, 'Oral 12 1\nDS -2 1');
    const refus = latin(await page.textContent('#tool .calc-result .err'));
    if (route === routes[0]) assert.equal(refus, 'Une note ne peut pas être négative : -2 à la ligne 2.');
    else assert.equal(refus, latin(moduleStrings('grade-average').ar.noteNegative.replace('{note}', '-2').replace('{ligne}', '2')));
    assert.equal(await page.locator('#tool .stat').count(), 0);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
