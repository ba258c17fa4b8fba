// The break-even page in the built app's site, in French and in Arabic: 500,000 of revenue,
// 300,000 variable and 150,000 fixed on 360 days (break-even 375,000 after 270 days, a safety
// margin of 25 %, leverage 4: −10 % of revenue removes 40 % of the result); variable costs typed
// as 35 % of 240,000 with 156,000 fixed, a result of exactly 0, leverage undefined and no
// sensitivity percentages; no break-even when variable costs exceed revenue; the fill-in
// sentence; the CSV of the sensitivity table read back by Python's csv module.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('compta').find((t) => t.impl === 'break-even');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest({ acceptDownloads: true });
const lecteur = path.join(import.meta.dirname, '..', 'oracles', 'csv_lu.py');

async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

const colonne = (page, n, french) => page.$$eval('#tool .fin-table tbody tr', (r, k) => r.map((x) => x.children[k].textContent), n)
  .then((l) => l.map((t) => latin(t, french)));

test('break-even: the example, a result of exactly 0, no break-even, the fill-in sentence and the CSV', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const champ = (n) => page.locator(`#tool form.calc input[type=text] >> nth=${n}`);
    const lead = async () => latin(await page.textContent('#tool .fin-lead'), french);
    if (french) assert.equal(await lead(), 'Seuil de rentabilité à 375000.00 € de chiffre d\'affaires, atteint au bout de 270 jours d\'activité.');
    else assert.ok((await lead()).includes('375000.00') && (await lead()).includes('270'), await lead());
    assert.ok(latin(await page.textContent('#tool .fin-sub'), french).includes('25.00'));
    const lecture = latin(await page.textContent('#tool .compta-lecture'), french);
    if (french) assert.equal(lecture, 'Lecture : une baisse de 10 % du chiffre d\'affaires réduit le résultat de 40.00 %.');
    assert.deepEqual((await colonne(page, 4, french)).map((t) => t.replace(/[^\d.+-]/g, '')), ['-120.00', '-80.00', '-40.00', '0.00', '+40.00', '+80.00', '+120.00']);

    const dir = mkdtempSync(path.join(os.tmpdir(), 'seuil-'));
    try {
      const [d] = await Promise.all([page.waitForEvent('download'), page.locator('#tool button.fin-csv').click()]);
      assert.match(d.suggestedFilename(), /^seuil-de-rentabilite-\d{4}-\d\d-\d\d\.csv$/);
      const file = path.join(dir, d.suggestedFilename());
      await d.saveAs(file);
      const lu = JSON.parse(execFileSync('/usr/bin/python3', [lecteur, file]).toString());
      assert.equal(lu.rows.length, 8);
      assert.deepEqual(lu.rows[3].slice(3), ['30000,00', '-40,00'], 'at −10 %: a result of 30,000, 40 % less');
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }

    // Variable costs as 35 % of 240,000 and 156,000 fixed: the result is exactly 0.
    await page.selectOption('#tool form.calc select >> nth=0', 'taux');
    await type(champ(0), '240000');
    await type(champ(1), '35');
    await type(champ(2), '156000');
    await page.selectOption('#tool form.calc select >> nth=1', '365');
    if (french) assert.equal(await page.textContent('#tool .compta-lecture'), 'Levier opérationnel indéfini au point d\'équilibre : le résultat est nul.');
    assert.deepEqual(await colonne(page, 4, french), ['—', '—', '—', '—', '—', '—', '—']);
    assert.ok((await lead()).includes('365'), await lead());

    // Variable costs of 120 % of revenue: no break-even at all.
    await type(champ(1), '120');
    if (french) assert.equal(await lead(), 'Aucun seuil de rentabilité n\'existe avec ces valeurs.');
    else assert.equal(await page.locator('#tool .fin-lead').count(), 1);

    await champ(2).fill('');
    if (french) assert.equal(await page.textContent('#tool .calc-result .fill-in'), 'Renseignez le chiffre d\'affaires, les charges variables et les charges fixes.');
    else assert.equal(await page.locator('#tool .calc-result .fill-in').count(), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
