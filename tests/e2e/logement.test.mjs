// The home, vehicle and property calculators in the built app's site, each in French and in
// Arabic without a console error: values computed from typed input, the fill-in sentence on
// incomplete input, and the living-area calculation note read back by qpdf and pdftotext.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue } from '../lib/calculators.mjs';

const entry = (impl) => catalogue('quotidien').find((t) => t.impl === impl);
const routes = (impl) => [`/${entry(impl).fr.slug}`, `/ar/${entry(impl).ar.slug}`];

const site = siteUnderTest({ acceptDownloads: true });

async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

// Numbers as ASCII with "." for decimals and no grouping, whatever the page's language
// (French groups with a narrow space and writes a comma; Arabic pages group with ","),
// the no-break space before a unit as a plain space, bidirectional marks dropped.
function latin(s, french = true) {
  const t = french ? s.replace(/\u202f/g, '').replace(/,/g, '.')
    : s.replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660)).replace(/[\u066c,]/g, '').replace(/٫/g, '.');
  return t.replace(/\u00a0/g, ' ').replace(/[\u061c\u200e\u200f]/g, '').replace(/\u2212/g, '-');
}
const tiles = async (page, french) => (await page.$$eval('#tool .stat .v', (x) => x.map((e) => e.textContent))).map((v) => latin(v, french));

// Clicks the note button and returns the file name and the text pdftotext reads from it,
// after qpdf has checked the file's structure.
async function noteText(page) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'note-'));
  try {
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#tool button.note-button').click()]);
    const file = path.join(dir, 'note.pdf');
    await download.saveAs(file);
    execFileSync('qpdf', ['--check', file]);
    return { name: download.suggestedFilename(), text: execFileSync('pdftotext', ['-layout', file, '-']).toString() };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('living area: typed rooms, the lot rule, the note, and an empty list', async () => {
  for (const route of routes('living-area')) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const rooms = page.locator('#tool fieldset.room');
    assert.equal(await rooms.count(), 7, 'the worked example');
    // The worked example under the lot rule: 51 m² of living area, 60 m² Carrez.
    assert.deepEqual((await tiles(page, french)).slice(0, 2), ['51.00 m²', '60.00 m²'], route);
    // Living room 20, shower room 7,99: a small room still counts in the Carrez area.
    await type(rooms.nth(0).locator('input[type=text] >> nth=1'), '20');
    await type(rooms.nth(3).locator('input[type=text] >> nth=1'), '7,99');
    assert.deepEqual((await tiles(page, french)).slice(0, 2), ['48.99 m²', '57.99 m²'], route);
    if (french) {
      assert.equal(await page.textContent('#tool .out-sentence'), 'Surface habitable 48,99\u00a0m² — surface Carrez 57,99\u00a0m².');
      assert.match(await page.textContent('#tool .lot-rule'), /lot entier/);
      assert.match(await page.textContent('#tool .exclusions'), /Chambre mansardée : 6,00\u00a0m² sous 1,80 m/);
    } else {
      assert.ok(/[\u0600-\u06ff]/.test(await page.textContent('#tool .lot-rule')));
    }

    const { name, text } = await noteText(page);
    assert.match(name, /^note-de-calcul-[a-z0-9-]+-\d{8}\.pdf$/);
    if (french) {
      assert.match(name, /^note-de-calcul-surface-habitable-et-carrez-/);
      assert.match(text, /48,99 \/ 57,99 m²/);
      // The two typed areas are entered values; the others are the tool's proposals.
      assert.match(text, /Valeurs saisies[\s\S]*Séjour — surface au sol\s+20,00[\s\S]*Valeurs proposées/);
    } else {
      // The Arabic page's note is in Arabic; its file name keeps the Latin letters of the
      // tool's name, and an Arabic name has none.
      assert.match(name, /^note-de-calcul-note-\d{8}\.pdf$/);
      assert.doesNotMatch(text, /CALCULATION NOTE/);
      assert.match(text, /[\u0621-\u064a]/);
      assert.match(latin(text, false), /48\.99/);
      assert.match(latin(text, false), /57\.99/);
    }

    // A lot of 7.5 m² on its own is outside the area statement.
    for (let i = 6; i >= 1; i--) await rooms.nth(i).locator('button').click();
    await type(rooms.nth(0).locator('input[type=text] >> nth=1'), '7.5');
    await type(rooms.nth(0).locator('input[type=text] >> nth=2'), '0');
    assert.deepEqual((await tiles(page, french)).slice(0, 2), ['7.50 m²', '7.50 m²']);
    if (french) assert.match(await page.textContent('#tool .exclusions'), /moins de 8 m²/);
    // No room left: the fill-in sentence, no result.
    await rooms.nth(0).locator('button').click();
    const fill = await page.textContent('#tool .fill-in');
    if (french) assert.equal(fill, 'Ajoutez les locaux du logement pour obtenir les deux surfaces.');
    else assert.ok(/[\u0600-\u06ff]/.test(fill), fill);
    assert.equal(await page.locator('#tool .stat').count(), 0);
    // A room added again computes at once.
    await page.locator('#tool .row button:not(.note-button) >> nth=0').click();
    await type(rooms.nth(0).locator('input[type=text] >> nth=1'), '12');
    assert.deepEqual((await tiles(page, french)).slice(0, 2), ['12.00 m²', '12.00 m²']);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('rental yield: the worked example typed in, a negative cash flow, and a missing rent', async () => {
  for (const route of routes('rental-yield')) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    // Fields: price, costs, agency, works, furniture, rent, vacancy, tax, insurance,
    // co-ownership, management, reserve, loan payment.
    const fields = page.locator('#tool .calc input[type=text]');
    await type(fields.nth(6), '0');
    await type(fields.nth(11), '0');
    await type(fields.nth(12), '1109,20');
    assert.deepEqual(await tiles(page, french), ['7.00 %', '5.07 %', '-602.70 €', '19.7'], route);
    if (french) {
      assert.equal(await page.textContent('#tool .out-sentence'), 'Rendement brut 7,00 %, rendement net 5,07 %.');
      assert.equal(await page.textContent('#tool .detail'), 'Flux de trésorerie négatif de 602,70\u00a0€ par mois, crédit déduit.');
    }
    assert.equal(await page.locator('#tool .note.caution').count(), 1);
    // Charges above the rent: no payback.
    await type(fields.nth(7), '20000');
    assert.equal((await tiles(page, french))[3], '—');
    await type(fields.nth(5), '');
    const fill = await page.textContent('#tool .fill-in');
    if (french) assert.equal(fill, 'Renseignez le prix d\'achat et le loyer mensuel pour obtenir le rendement.');
    else assert.ok(/[\u0600-\u06ff]/.test(fill), fill);
    assert.equal(await page.locator('#tool .stat').count(), 0);
    // A negative amount is refused in the page's language.
    await type(fields.nth(5), '700');
    await type(fields.nth(8), '-5');
    const refusal = await page.textContent('#tool .calc-result .err');
    if (french) assert.equal(refusal, 'Les montants saisis ne peuvent pas être négatifs.');
    else assert.ok(/[\u0600-\u06ff]/.test(refusal), refusal);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('rental yield: an emptied or unreadable price, unreadable charges and rates past 100 % are never computed', async () => {
  for (const route of routes('rental-yield')) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const fields = page.locator('#tool .calc input[type=text]');
    const shown = async (selector) => {
      const t = await page.textContent(`#tool .calc-result ${selector}`);
      if (!french) assert.ok(/[\u0600-\u06ff]/.test(t), t);
      return t;
    };
    // [field, typed, the French text shown and where, or the total cost computed]: price,
    // costs, management fee; an emptied cost counts as nothing (100,000 + 12,000 of works).
    const cases = [
      [0, '', 'Renseignez le prix d\'achat et le loyer mensuel pour obtenir le rendement.', '.fill-in'],
      [0, 'abc', '« Prix d\'achat (€) » : saisissez un nombre.', '.err'],
      [0, '100000', null, null, '120000.00 €'],
      [1, 'abc', '« Frais d\'acquisition, notaire compris (€) » : saisissez un nombre.', '.err'],
      [1, '', null, null, '112000.00 €'],
      [10, '150', 'Saisissez un pourcentage entre 0 et 100.', '.err'],
    ];
    for (const [i, typed, message, where, cost] of cases) {
      await type(fields.nth(i), typed);
      if (message === null) {
        assert.equal((await tiles(page, french)).length, 4, typed);
        assert.ok(latin(await page.textContent('#tool .calc-result table.tableau'), french).includes(cost), cost);
        continue;
      }
      const t = await shown(where);
      if (french) assert.equal(t, message);
      assert.equal(await page.locator('#tool .stat').count(), 0, typed);
    }
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('cost per kilometre: typed distance, resale above price, electric drive, missing distance', async () => {
  for (const route of routes('car-cost-km')) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    // Fields: price, resale, years, km a year, consumption, energy price, insurance,
    // servicing, taxes, parking, tolls, tyre set, tyre life, interest.
    const fields = page.locator('#tool .calc input[type=text]');
    await type(fields.nth(3), '20000');
    // 100 000 km: depreciation 12 000, fuel 10 800, insurance 3 000, servicing 2 000, tyres 1 000.
    assert.deepEqual(await tiles(page, french), ['0.288 €', '480.00 €', '5760.00 €', '28800.00 €'], route);
    if (french) {
      assert.equal(await page.textContent('#tool .out-sentence'),
        '0,288 € par kilomètre, soit 480,00\u00a0€ par mois et 28\u202f800,00\u00a0€ sur 5 ans.');
      assert.equal(await page.textContent('#tool .detail'), 'Le carburant représente 37,5 % du coût total et la décote 41,7 %.');
    }
    // A resale above the price is no gain: depreciation 0.
    await type(fields.nth(1), '25000');
    assert.equal((await tiles(page, french))[3], '16800.00 €');
    await type(fields.nth(1), '8000');
    await page.selectOption('#tool select', 'electrique');
    await type(fields.nth(4), '17');
    await type(fields.nth(5), '0,20');
    // Electricity 1 000 × 17 × 0.20 = 3 400: 21 400 over 100 000 km.
    assert.deepEqual((await tiles(page, french)).slice(0, 2), ['0.214 €', '356.67 €']);
    if (french) assert.equal(await page.textContent('#tool .calc .field:nth-child(6) label'), 'Consommation (kWh/100 km)');
    await type(fields.nth(3), '');
    const fill = await page.textContent('#tool .fill-in');
    if (french) assert.equal(fill, 'Renseignez la durée de détention et le kilométrage annuel.');
    else assert.ok(/[\u0600-\u06ff]/.test(fill), fill);
    assert.equal(await page.locator('#tool .stat').count(), 0);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('tyre sizes: typed sizes, tolerance verdicts, the real speed, and a missing rim', async () => {
  for (const route of routes('tire-size')) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    // Fields: width, series, rim, load index, then the other size's width, series, rim
    // and the speedometer reading.
    const fields = page.locator('#tool .calc input[type=text]');
    await type(fields.nth(0), '205');
    await type(fields.nth(1), '55');
    await type(fields.nth(2), '16');
    assert.deepEqual(await tiles(page, french), ['112.75 mm', '631.90 mm', '1985.17 mm', '503.73'], route);
    if (french) {
      assert.equal(await page.textContent('#tool .detail'),
        'Indice de charge 91 : 615\u00a0kg par pneu, 2\u202f460\u00a0kg pour quatre pneus. Indice de vitesse V : jusqu\'à 240 km/h.');
    }
    await type(fields.nth(5), '60');
    await type(fields.nth(6), '16');
    const beyond = latin(await page.textContent('#tool .verdict'), french);
    assert.match(beyond, /\+7\.04/, route);
    assert.match(beyond, /139\.2/);
    assert.equal(await page.locator('#tool .verdict.err').count(), 1);
    if (french) assert.match(await page.textContent('#tool .verdict'), /au-delà de la tolérance usuelle de 3 %/);
    await type(fields.nth(5), '45');
    await type(fields.nth(6), '17');
    assert.match(latin(await page.textContent('#tool .verdict'), french), /\+0\.38/);
    assert.equal(await page.locator('#tool .verdict.err').count(), 0);
    // Without another size, only the fitted one is read.
    await type(fields.nth(4), '');
    assert.equal(await page.locator('#tool .verdict').count(), 0);
    await type(fields.nth(2), '');
    const fill = await page.textContent('#tool .fill-in');
    if (french) assert.equal(fill, 'Renseignez la monte d\'origine : largeur, série et diamètre de jante.');
    else assert.ok(/[\u0600-\u06ff]/.test(fill), fill);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
