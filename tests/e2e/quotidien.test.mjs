// The everyday calculators in the built app's site: each page loads in
// French and in Arabic without a console error, computes its check value from typed
// input, asks for what is missing, and shows refusals in the page's language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue, moduleStrings } from '../lib/calculators.mjs';

const routes = (family, impl) => {
  const t = catalogue(family).find((x) => x.impl === impl);
  return [`/${t.fr.slug}`, `/ar/${t.ar.slug}`];
};

const site = siteUnderTest();
const open = site.open;

// Types into a field of the tool, found by its position among the text fields.
async function type(page, index, value) {
  const field = page.locator('#tool input[type=text]').nth(index);
  await field.fill('');
  await field.type(value);
}

// The tool's text with Arabic-Indic digits read as Western ones and every separator
// (spaces, thousands marks, Arabic decimal sign) kept as typed, for number matching.
async function text(page, selector = '#tool') {
  const t = await page.textContent(selector);
  return t.replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660)).replace(/[\u066b]/g, ',').replace(/[\u066c\u202f\u00a0]/g, ' ');
}

const isArabic = (route) => route.startsWith('/ar/');

// A long date as the page's platform writes it in the page's language (Arabic pages
// write Western digits, whatever digits the engine's own Arabic default has).
const longDate = (page, y, m, d) => page.evaluate(([y, m, d]) => {
  const lang = document.documentElement.lang;
  return new Intl.DateTimeFormat(lang.startsWith('ar') ? `${lang}-u-nu-latn` : lang, { dateStyle: 'long', timeZone: 'UTC' })
    .format(new Date(Date.UTC(y, m, d)));
}, [y, m, d]);

async function fillInShown(page) {
  assert.equal(await page.locator('#tool .fill-in').count(), 1, 'incomplete input shows the fill-in sentence');
  assert.equal(await page.locator('#tool .calc-result .stat').count(), 0);
}

async function refusal(page, route, impl, code) {
  const shown = await page.textContent('#tool .calc-result .err');
  const expected = isArabic(route) ? moduleStrings(impl).ar[code] : null;
  if (expected) assert.equal(shown, expected, `${code} in Arabic`);
  return shown;
}

test('bill split: 87.50 + 10 % for 4, rounded up, then by consumption', async () => {
  for (const route of routes('finance', 'bill-split')) {
    const { page, problems } = await open(route);
    await type(page, 0, '87,50');
    await type(page, 1, '4');
    await type(page, 2, '10');
    let t = await text(page, '#tool .calc-result');
    assert.match(t, /24[.,]06/, route);
    assert.match(t, /8[.,]75/);
    assert.match(t, /96[.,]25/);
    await page.check('#tool input[type=checkbox]');
    t = await text(page, '#tool .calc-result');
    assert.match(t, /25[.,]00/);
    assert.match(t, /3[.,]75/);
    assert.match(t, /12[.,]50/);
    await type(page, 1, '0');
    const shown = await refusal(page, route, 'bill-split', 'personnesInvalide');
    if (!isArabic(route)) assert.equal(shown, 'Le nombre de convives doit être un nombre entier d’au moins 1.');
    await type(page, 0, '');
    await fillInShown(page);

    await page.selectOption('#tool select >> nth=0', 'inegal');
    await page.fill('#tool textarea', 'Léa 20\nMarc 30,50');
    t = await text(page, '#tool .calc-result');
    assert.match(t, /22[.,]00/);
    assert.match(t, /33[.,]55/);
    assert.match(t, /55[.,]55/);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('age: years, months and days with the borrowed month, then the totals', async () => {
  for (const route of routes('quotidien', 'age-calc')) {
    const { page, problems } = await open(route);
    await fillInShown(page);
    await page.fill('#tool input[type=date] >> nth=0', '2000-01-30');
    await page.fill('#tool input[type=date] >> nth=1', '2026-03-05');
    const v = await page.$$eval('#tool .stat .v', (x) => x.map((e) => e.textContent));
    assert.deepEqual(v.slice(0, 3).map((s) => s.replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660))), ['26', '1', '3'], route);
    assert.match(await text(page, '#tool .calc-result'), /9[ .,]?531/);
    assert.equal(await page.locator('#tool .calc-result .note').count(), 0);
    // Reversed dates give the same gap and say so.
    await page.fill('#tool input[type=date] >> nth=0', '2030-01-01');
    await page.fill('#tool input[type=date] >> nth=1', '2029-12-31');
    assert.match(await text(page, '#tool .calc-result'), /24/);  // one day, 24 hours
    assert.equal(await page.locator('#tool .calc-result .note').count(), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('units: inches, knots and a temperature below absolute zero', async () => {
  for (const route of routes('quotidien', 'unit-convert')) {
    const { page, problems } = await open(route);
    await type(page, 0, '1');
    assert.match(await text(page, '#tool .stat .v'), /^2[.,]54$/, route);
    await page.selectOption('#tool select >> nth=0', 'vitesse');
    await page.selectOption('#tool select >> nth=1', 'kn');
    await page.selectOption('#tool select >> nth=2', 'ms');
    assert.match(await text(page, '#tool .stat .v'), /^0[.,]51444444$/);
    await page.selectOption('#tool select >> nth=2', 'kmh');
    assert.match(await text(page, '#tool .stat .v'), /^1[.,]852$/);
    await page.selectOption('#tool select >> nth=0', 'temperature');
    await page.selectOption('#tool select >> nth=1', 'k');
    await type(page, 0, '-1');
    const shown = await refusal(page, route, 'unit-convert', 'zeroAbsolu');
    if (!isArabic(route)) assert.equal(shown, 'Une température ne peut pas être inférieure au zéro absolu (−273,15 °C).');
    await type(page, 0, '');
    await fillInShown(page);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('kitchen: a cup of flour, the oven thermostat and a negative quantity', async () => {
  for (const route of routes('batiment', 'kitchen-convert')) {
    const { page, problems } = await open(route);
    const results = async () => (await page.$$eval('#tool .calc-result', (x) => x.map((e) => e.textContent)))
      .map((s) => s.replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660)).replace(/\u066b/g, ','));
    // Block 2: volume → weight; block 3: oven.
    await type(page, 1, '1');
    assert.match((await results())[1], /125[.,]4/, route);
    await type(page, 2, '180');
    const oven = (await results())[2];
    const figures = (await page.locator('#tool .calc-result').nth(2).locator('.stat .v').allTextContents())
      .map((x) => x.replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660)));
    assert.deepEqual(figures.map((x) => x.replace(/[^\d.,]/g, '')), ['180', '356', '6']);
    const thermostat = isArabic(route) ? moduleStrings('kitchen-convert').ar.thermostat : 'thermostat (four français)';
    assert.ok(oven.includes(thermostat), 'the thermostat is named for the French oven scale');
    // Block 1: a US cup is sixteen US tablespoons.
    await page.selectOption('#tool select >> nth=1', 'cuillereSoupeUs');
    assert.match((await results())[0], /16/);
    await type(page, 1, '-1');
    assert.equal(await page.locator('#tool .calc-result >> nth=1').locator('.err').count(), 1);
    if (isArabic(route)) assert.equal((await results())[1], moduleStrings('kitchen-convert').ar.quantiteNegative);
    else assert.equal((await results())[1], 'La quantité ne peut pas être négative.');
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('fuel: 45 L for 620 km, a 500 km trip at 1.75', async () => {
  for (const route of routes('quotidien', 'fuel-cost')) {
    const { page, problems } = await open(route);
    await type(page, 0, '45');
    await type(page, 1, '620');
    await type(page, 2, '500');
    await type(page, 3, '1,75');
    const t = await text(page, '#tool .calc-result');
    assert.match(t, /7[.,]2581/, route);
    assert.match(t, /32[.,]4/);
    assert.match(t, /63[.,]51/);
    await type(page, 1, '0');
    const shown = await refusal(page, route, 'fuel-cost', 'distanceInvalide');
    if (!isArabic(route)) assert.equal(shown, 'Saisissez une distance parcourue supérieure à zéro.');
    await type(page, 0, '');
    await fillInShown(page);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('calories: woman, 30, 65 kg, 165 cm, light activity', async () => {
  for (const route of routes('sante', 'calories')) {
    const { page, problems } = await open(route);
    await page.selectOption('#tool select >> nth=0', 'femme');
    await type(page, 0, '30');
    await type(page, 1, '65');
    await type(page, 2, '165');
    await page.selectOption('#tool select >> nth=1', '1');
    const v = await text(page, '#tool .calc-result .stat');
    assert.match(v, /1[ .,]?370[.,]25/, route);
    assert.match(v, /1[ .,]?884[.,]1/);
    assert.equal(await page.locator('#tool .note.caution').count(), 1);
    await type(page, 0, '8');
    await refusal(page, route, 'calories', 'ageInvalide');
    await type(page, 1, '');
    await fillInShown(page);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('due date: last period on 1 January 2026 with a 28-day cycle', async () => {
  for (const route of routes('sante', 'due-date')) {
    const { page, problems } = await open(route);
    await fillInShown(page);
    await page.fill('#tool input[type=date]', '2026-01-01');
    await type(page, 0, '28');
    const attendu = await longDate(page, 2026, 9, 8);
    if (!isArabic(route)) assert.equal(attendu, '8 octobre 2026');
    assert.equal(await page.textContent('#tool .stat .v'), attendu, route);
    await type(page, 0, '32');
    assert.equal(await page.textContent('#tool .stat .v'), await longDate(page, 2026, 9, 12));
    await page.fill('#tool input[type=date]', '2999-01-01');
    const shown = await refusal(page, route, 'due-date', 'dateFuture');
    if (!isArabic(route)) assert.equal(shown, 'Cette date est dans le futur : saisissez une date passée ou celle d’aujourd’hui.');
    assert.equal(await page.locator('#tool .note.caution').count(), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
