// The bill-split page in the built app's site, in French and in Arabic: 100 between three
// is 33.33 each, and the page says who pays the cent left over so that the shares make
// 100.00; by consumption the rounded tips make the table's tip.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('finance').find((t) => t.impl === 'bill-split');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest();

// Digits of any script as ASCII, decimal separators as ".", grouping and direction marks dropped.
const latin = (s) => s.replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660)).replace(/[٫,]/g, '.').replace(/[\u066c\u00a0\u202f\u200e\u200f\u061c]/g, '');

async function type(page, index, value) {
  const field = page.locator('#tool input[type=text]').nth(index);
  await field.fill('');
  await field.type(value);
}

test('the cent left over is paid by the first person, and the tips add up', async () => {
  for (const route of routes) {
    const { page, problems } = await site.open(route);
    await type(page, 0, '100');
    await type(page, 1, '3');
    await type(page, 2, '0');
    const brut = await page.textContent('#tool .calc-result .extra-cent');
    const phrase = latin(brut);
    if (route === routes[0]) {
      assert.equal(brut.replace(/[\u00a0\u202f]/g, ' '), 'Pour que les parts fassent exactement 100,00 €, la première personne paie 33,34 € au lieu de 33,33 €.');
    } else {
      assert.ok(phrase.includes('33.34') && phrase.includes('33.33') && phrase.includes('100.00'), phrase);
    }
    // Between four, a whole share: nobody pays more, nothing is said.
    await type(page, 1, '4');
    assert.equal(await page.locator('#tool .calc-result .extra-cent').count(), 0, route);
    // 10 between six: four people pay 1.67.
    await type(page, 0, '10');
    await type(page, 1, '6');
    const six = latin(await page.textContent('#tool .calc-result .extra-cent'));
    assert.ok(six.includes('1.67') && six.includes('1.66') && /\b4\b/.test(six), six);

    await page.selectOption('#tool select >> nth=0', 'inegal');
    await page.fill('#tool textarea', 'Léa 10,05\nMarc 10,05\nSam 10,05');
    await type(page, 2, '10');
    const detail = latin(await page.textContent('#tool .calc-result .out')).split('\n');
    assert.deepEqual(detail.map((l) => l.match(/11\.0\d/)?.[0]), ['11.06', '11.06', '11.05'], route);
    assert.match(latin(await page.textContent('#tool .calc-result .note')), /3\.02/);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
