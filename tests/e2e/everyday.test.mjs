// The everyday calculators in the built app's site: each page loads in French and in
// Arabic without a console error, computes its check value from typed input, and asks
// for what is missing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue } from '../lib/calculators.mjs';

// Arabic routes come from the catalogue, the same data the generator reads.
const arabicSlug = (family, impl) => catalogue(family).find((t) => t.impl === impl).ar.slug;

const site = siteUnderTest();
const open = site.open;

// Types into the n-th text field of the tool, as a user would.
async function type(page, index, value) {
  const field = page.locator('#tool input[type=text]').nth(index);
  await field.fill('');
  await field.type(value);
}

const text = (page) => page.textContent('#tool');

// A refusal's text with the page's grouping spaces as plain ones.
const refusal = async (page, nth = 0) => (await page.textContent(`#tool .calc-result >> nth=${nth}`)).replace(/[\u202f\u00a0]/g, ' ');

test('VAT: 1 000 at 20 % and the removal from 120', async () => {
  for (const path of ['/calcul-tva', '/ar/hisab-daribat-alqima-almudafa']) {
    const { page, problems } = await open(path);
    await type(page, 0, '1000');
    await type(page, 1, '20');
    assert.match(await text(page), /1[\s\u202f\u00a0.,]?200[.,]00/);
    await page.selectOption('#tool select >> nth=0', 'retirer');
    await type(page, 0, '120');
    const stats = await page.$$eval('#tool .stat .v', (v) => v.map((x) => x.textContent));
    assert.equal(stats.length, 3);
    assert.match(stats[0], /100[.,]00/);
    assert.match(stats[1], /20[.,]00/);
    await type(page, 0, '');
    assert.ok(await page.locator('#tool .fill-in').count() === 1, 'incomplete input shows the fill-in sentence');
    assert.equal(await page.locator('#tool .stat').count(), 0);
    // A rate shortcut fills the rate field.
    await page.selectOption('#tool select >> nth=1', { index: 3 });
    assert.match(await page.inputValue('#tool input[type=text] >> nth=1'), /^5[.,]5$/);
    assert.deepEqual(problems, [], path);
    await page.close();
  }
});

test('BMI: 70 kg, 175 cm', async () => {
  for (const [path, heightRefusal] of [['/calcul-imc', 'Saisissez une taille supérieure à zéro.'], [`/ar/${arabicSlug('sante', 'bmi')}`, null]]) {
    const { page, problems } = await open(path);
    await type(page, 0, '70');
    await type(page, 1, '175');
    const v = await page.$$eval('#tool .stat .v', (x) => x.map((e) => e.textContent));
    assert.match(v[0], /22[.,٫]9/);
    assert.match(await text(page), /56[.,]7/);
    assert.match(await text(page), /76[.,]6/);
    await type(page, 1, '0');
    const refusal = await page.textContent('#tool .calc-result .err');
    if (heightRefusal) assert.equal(refusal, heightRefusal);
    else assert.ok(refusal.length > 5);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test('percentages: five blocks and their refusals', async () => {
  const { page, problems } = await open('/calcul-pourcentage');
  const results = () => page.$$eval('#tool .calc-result', (x) => x.map((e) => e.textContent));
  const initial = await results();
  assert.equal(initial.length, 5);
  assert.match(initial[0], /= 12$/);
  assert.match(initial[1], /25 %/);
  await type(page, 3, '0');  // total B
  assert.equal((await results())[1], 'Le total ne peut pas être nul.');
  await type(page, 9, '100');  // discount before
  assert.equal((await results())[4], 'La remise doit être inférieure à 100 %.');
  assert.deepEqual(problems, []);
  await page.close();
});

// Values past a plausible range are refused in the page's language with the bounds written
// as the page writes numbers; text that is not a number is named, never read as nothing.
test('VAT, BMI and percentages: absurd values and unreadable text are refused, never computed', async () => {
  const tools = [
    ['vat-calc', [
      [[[0, '99999999999999999999999']], 'Saisissez un montant entre −1 000 000 000 000 et 1 000 000 000 000.', '1,000,000,000,000'],
      [[[0, '1000'], [1, '150']], 'Le taux de TVA ne peut pas dépasser 100 %.', '100'],
      [[[1, 'vingt']], '« Taux de TVA (%) » : saisissez un nombre.', null],
    ]],
    ['bmi', [
      [[[1, '175'], [0, '1e308']], 'Saisissez un poids entre 10 et 650 kg.', '650'],
      [[[0, '70'], [1, '12']], 'Saisissez une taille entre 50 et 280 cm.', '280'],
      [[[1, 'abc']], '« Taille (cm) » : saisissez un nombre.', null],
    ]],
    ['percent', [
      [[[1, '1e308']], 'Saisissez un nombre entre −1 000 000 000 000 et 1 000 000 000 000.', '1,000,000,000,000'],
      [[[1, '80'], [0, '10000,01']], 'Saisissez un pourcentage entre −10 000 et 10 000 %.', '10,000'],
    ]],
  ];
  for (const [impl, cases] of tools) {
    const entry = catalogue().find((t) => t.impl === impl);
    for (const route of [`/${entry.fr.slug}`, `/ar/${entry.ar.slug}`]) {
      const french = !route.startsWith('/ar/');
      const { page, problems } = await open(route);
      for (const [typed, message, arabicBound] of cases) {
        for (const [i, v] of typed) await type(page, i, v);
        const shown = await refusal(page);
        if (french) assert.equal(shown, message, route);
        else {
          assert.ok(/[\u0600-\u06ff]/.test(shown), shown);
          if (arabicBound) assert.ok(shown.includes(arabicBound), shown);
        }
        assert.equal(await page.locator('#tool .calc-result [role=alert]').count(), 1, shown);
        assert.equal(await page.locator('#tool .stat').count(), 0, shown);
      }
      assert.deepEqual(problems, [], route);
      await page.close();
    }
  }
});

test('BMI in pounds and inches: the bounds are given in pounds and inches', async () => {
  const { page, problems } = await open('/calcul-imc');
  await page.selectOption('#tool select >> nth=0', 'imperiales');
  await type(page, 1, '69');
  await type(page, 0, '1431');
  assert.equal(await refusal(page), 'Saisissez un poids entre 22 et 1 430 lb.');
  await type(page, 0, '1430');
  await type(page, 1, '110');
  assert.match(await page.textContent('#tool .stat .v'), /^83,1$/);
  await type(page, 1, '12');
  assert.equal(await refusal(page), 'Saisissez une taille entre 20 et 110 pouces.');
  assert.deepEqual(problems, []);
  await page.close();
});

