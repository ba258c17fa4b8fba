// The study pages in the built app's site: weighted average, revision plan with its CSV,
// and the grade needed at the next exam, each in French and in Arabic, without a console
// error; the CSV is read back by an independent parser (Python's csv module).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue } from '../lib/calculators.mjs';

const arabic = (impl, op) => `/ar/${catalogue('quotidien').find((t) => t.impl === impl && (t.op ?? null) === (op ?? null)).ar.slug}`;

const site = siteUnderTest({ acceptDownloads: true });
const open = site.open;

async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

// Digits of any script as ASCII, decimal separators as ".", grouping dropped.
const latin = (s) => s.replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660)).replace(/[٫,]/g, '.').replace(/[\u066c\u00a0\u202f]/g, '');

test('weighted average: 63 / 6 = 10.50 and 16.50 needed for 12', async () => {
  for (const route of ['/moyenne-notes', arabic('grade-average')]) {
    const { page, problems } = await open(route);
    const area = page.locator('#tool textarea');
    await type(area, 'Devoir maison 12 2\nInterrogation 15 1\nContrôle 8 3');
    const v = await page.$$eval('#tool .stat .v', (x) => x.map((e) => e.textContent));
    assert.equal(latin(v[0]), '10.50', route);
    assert.equal(latin(v[2]), '15');
    assert.equal(latin(v[3]), '8');
    assert.match(latin(await page.textContent('#tool .out')), /63 .* 6 = 10\.50/);
    assert.match(latin(await page.textContent('#tool .needed')), /16\.50/);
    // A decimal comma and a coefficient after it.
    await type(area, 'Oral 8,5 3');
    assert.equal(latin((await page.$$eval('#tool .stat .v', (x) => x.map((e) => e.textContent)))[0]), '8.50');
    // Out of reach: still shown, in the error style.
    await type(page.locator('#tool input[type=text] >> nth=1'), '20');
    assert.equal(await page.locator('#tool .needed.err').count(), 1);
    // Nothing typed: the fill-in sentence; a grade above the scale: a refusal in the page's language.
    await type(area, 'rien');
    assert.equal(await page.locator('#tool .fill-in').count(), 1);
    await type(area, 'Écrit 25');
    const refusal = await page.textContent('#tool .calc-result .err');
    if (route === '/moyenne-notes') assert.equal(refusal, 'Une note dépasse le barème : 25 pour un barème de 20.');
    else assert.ok(!/barème/.test(refusal) && refusal.length > 5, refusal);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('revision plan: staggered sessions, refusals, and a CSV a spreadsheet reads', async () => {
  for (const route of ['/planifier-revisions', arabic('study-ui', 'plan')]) {
    const { page, problems } = await open(route);
    const plan = page.locator('#tool section[data-mode=plan]');
    assert.equal(await page.locator('#tool section[data-mode=final]').isHidden(), true);
    assert.equal(await plan.locator('.fill-in').count(), 1, 'empty list: the starting sentence');
    assert.equal(await plan.locator('button').isDisabled(), true);
    await plan.locator('input[type=date] >> nth=0').fill('2026-03-01');
    await plan.locator('input[type=date] >> nth=1').fill('2026-03-11');
    await type(plan.locator('textarea'), 'Algèbre\nBiologie\n=HYPERLIEN("x")');
    assert.equal(await plan.locator('ol li').count(), 12);
    assert.equal(latin(await plan.locator('.stat .v >> nth=0').textContent()), '12');

    const dir = mkdtempSync(path.join(os.tmpdir(), 'etudes-'));
    try {
      const [download] = await Promise.all([page.waitForEvent('download'), plan.locator('button').click()]);
      assert.equal(download.suggestedFilename(), 'planning-revisions.csv');
      const file = path.join(dir, 'plan.csv');
      await download.saveAs(file);
      const rows = JSON.parse(execFileSync('python3', ['-c', `
import csv, json, sys
raw = open(sys.argv[1], 'rb').read()
assert raw.startswith(b'\\xef\\xbb\\xbf') and raw.endswith(b'\\r\\n')
with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:
    print(json.dumps(list(csv.reader(f, delimiter=';'))))`, file]).toString());
      assert.equal(rows.length, 13);
      assert.equal(rows[1].join('|'), '2026-03-01|Algèbre|1|30');
      // The third chapter's sessions on days 2, 3, 5 and 9, guarded against formulas.
      assert.deepEqual(rows.filter((r) => r[1] === '\'=HYPERLIEN("x")').map((r) => r[0]), ['2026-03-03', '2026-03-04', '2026-03-06', '2026-03-10']);
      if (route === '/planifier-revisions') assert.deepEqual(rows[0], ['Date', 'Chapitre', 'Séance', 'Durée (min)']);
      else assert.ok(/[\u0600-\u06ff]/.test(rows[0].join('')), 'Arabic header');
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }

    await plan.locator('input[type=date] >> nth=1').fill('2026-02-20');
    const refusal = await plan.locator('.calc-result .err').textContent();
    if (route === '/planifier-revisions') assert.equal(refusal, 'La date d’examen doit suivre le début des révisions.');
    else assert.ok(refusal.length > 5 && !/révisions/.test(refusal));
    assert.equal(await plan.locator('button').isDisabled(), true, 'no CSV offered after a refusal');
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('grade needed at the next exam, and the mode switch', async () => {
  for (const route of ['/calculer-note-finale', arabic('study-ui', 'final')]) {
    const { page, problems } = await open(route);
    const final = page.locator('#tool section[data-mode=final]');
    assert.equal(await page.locator('#tool section[data-mode=plan]').isHidden(), true);
    const fields = final.locator('input[type=text]');
    await type(fields.nth(0), '8');
    await type(fields.nth(1), '3');
    await type(fields.nth(2), '1');
    await type(fields.nth(3), '12');
    assert.match(latin(await final.locator('.stat .v').textContent()), /^24 \/ 20$/);
    assert.equal(await final.locator('.calc-result .err').count(), 1, 'beyond the scale');
    await type(fields.nth(0), '9,5');
    await type(fields.nth(3), '11');
    assert.match(latin(await final.locator('.stat .v').textContent()), /^15.5 \/ 20$/);
    await type(fields.nth(0), '16');
    if (route === '/calculer-note-finale') assert.equal(await final.locator('.out-sentence').textContent(), 'L’objectif est déjà atteint avant la prochaine note.');
    await type(fields.nth(0), '');
    assert.equal(await final.locator('.fill-in').count(), 1);
    await type(fields.nth(0), '25');
    const refusal = await final.locator('.calc-result .err').textContent();
    if (route === '/calculer-note-finale') assert.equal(refusal, 'Les valeurs doivent rester dans le barème.');
    else assert.ok(refusal.length > 5 && !/barème/.test(refusal));
    await page.selectOption('#study-mode', 'plan');
    assert.equal(await final.isHidden(), true);
    assert.equal(await page.locator('#tool section[data-mode=plan]').isVisible(), true);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('video size: 8 Mbit/s for 1 000 s, the card at full share, and the bit-rate mode', async () => {
  const arabicVideo = `/ar/${catalogue('image').find((t) => t.impl === 'video-bitrate').ar.slug}`;
  for (const route of ['/calcul-poids-video', arabicVideo]) {
    const { page, problems } = await open(route);
    const inputs = page.locator('#tool input[type=text]');
    const tiles = () => page.$$eval('#tool .stat .v', (x) => x.map((e) => e.textContent));
    // Text fields in order: width, height, video, audio, h, m, s, target, custom card, share.
    await type(inputs.nth(2), '8');
    await type(inputs.nth(3), '0');
    await type(inputs.nth(5), '16');
    await type(inputs.nth(6), '40');
    let v = await tiles();
    assert.match(latin(v[0]), /^1\.00 /, route);
    assert.match(latin(v[1]), /^0\.93 /);
    assert.equal(latin(v[2]), '0.154');
    // Card mode: 100 Mbit/s on 128 GB, whole card usable.
    await page.selectOption('#tool select >> nth=0', 'carte');
    await type(inputs.nth(2), '100');
    await type(inputs.nth(9), '100');
    assert.equal(latin((await tiles())[0]), '02:50:40');
    // Bit-rate mode: a target smaller than the audio stream leaves no video.
    await page.selectOption('#tool select >> nth=0', 'debit');
    await type(inputs.nth(3), '256');
    await type(inputs.nth(7), '0,01');
    v = await tiles();
    assert.match(latin(v[0]), /^0 /);
    assert.equal(latin(await inputs.nth(2).inputValue()), '0');
    // Empty duration: the fill-in sentence; a zero one: a refusal in the page's language.
    for (const i of [4, 5, 6]) await type(inputs.nth(i), '');
    assert.equal(await page.locator('#tool .fill-in').count(), 1);
    await type(inputs.nth(4), '0');
    await type(inputs.nth(5), '0');
    await type(inputs.nth(6), '0');
    const refusal = await page.textContent('#tool .calc-result .err');
    if (route === '/calcul-poids-video') assert.equal(refusal, 'Indiquez une durée supérieure à zéro.');
    else assert.ok(refusal.length > 5 && !/durée/.test(refusal));
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('print size: 6000 × 4000 px at 300 ppi, A4 pixels, and the verdict by distance', async () => {
  const arabicPrint = `/ar/${catalogue('image').find((t) => t.impl === 'print-size').ar.slug}`;
  for (const route of ['/taille-impression-dpi', arabicPrint]) {
    const { page, problems } = await open(route);
    // Text fields in order: pixel width, pixel height, ppi, format width, format height, distance, bleed.
    const inputs = page.locator('#tool input[type=text]');
    const tiles = () => page.$$eval('#tool .stat .v', (x) => x.map((e) => e.textContent));
    await type(inputs.nth(0), '6000');
    await type(inputs.nth(1), '4000');
    await type(inputs.nth(2), '300');
    assert.match(latin((await tiles())[0]), /50\.8 × 33\.87/, route);
    // One foot away: 286 ppi are useful.
    await type(inputs.nth(5), '0,3048');
    assert.match(latin((await tiles())[1]), /286/);
    await page.selectOption('#tool select >> nth=0', 'pixels');
    await page.selectOption('#tool select >> nth=1', 'a4');
    assert.match(latin((await tiles())[0]), /2\D?481 × 3\D?508/);
    // Far too few pixels per inch for a hand-held print: the insufficient verdict.
    await type(inputs.nth(2), '40');
    assert.equal(await page.locator('#tool .verdict-insuffisant.err').count(), 1);
    await type(inputs.nth(2), '');
    assert.equal(await page.locator('#tool .fill-in').count(), 1);
    await type(inputs.nth(2), '5');
    const refusal = await page.textContent('#tool .calc-result .err');
    if (route === '/taille-impression-dpi') assert.equal(refusal, 'La résolution doit être comprise entre 10 et 2 400 ppp.');
    else assert.ok(refusal.length > 5 && !/résolution/.test(refusal));
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
