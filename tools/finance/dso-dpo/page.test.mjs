// The payment-periods page in the built app's site, in French and in Arabic: 150,000 of
// receivables against 100,000 of sales this month and 80,000 the month before (their real
// lengths), and 54.75 days by ratio on 1,000,000 a year; receivables beyond twelve months of
// sales stated with their remainder and no count-back cycle; negative sales refused; the CSV of
// the count-back steps read back by Python's csv module.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('finance').find((t) => t.impl === 'dso-dpo');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest({ acceptDownloads: true });
const lecteur = path.join(import.meta.dirname, '..', 'oracles', 'csv_lu.py');

async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

// This month's and last month's lengths, as the page labels them.
const maintenant = new Date();
const longueur = (decalage) => new Date(maintenant.getFullYear(), maintenant.getMonth() - decalage + 1, 0).getDate();
const attendu = (longueur(0) + 0.625 * longueur(1)).toFixed(1);

test('payment periods: both methods, receivables beyond the months entered, a refusal and the CSV', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const champ = (n) => page.locator(`#tool form.calc input[type=text] >> nth=${n}`);
    const lead = async () => latin(await page.textContent('#tool .fin-lead'), french);
    if (french) assert.equal(await lead(), `Délai clients : ${attendu} jours par épuisement du chiffre d'affaires, 54.8 jours par le ratio de bilan.`);
    else assert.ok((await lead()).includes(attendu) && (await lead()).includes('54.8'), await lead());
    assert.equal(await page.locator('#tool .fin-table tbody tr').count(), 2);
    assert.ok(latin(await page.textContent('#tool .fin-kv'), french).includes('54.8'));

    const dir = mkdtempSync(path.join(os.tmpdir(), 'delais-'));
    try {
      const [d] = await Promise.all([page.waitForEvent('download'), page.locator('#tool button.fin-csv').click()]);
      const file = path.join(dir, d.suggestedFilename());
      await d.saveAs(file);
      const lu = JSON.parse(execFileSync('/usr/bin/python3', [lecteur, file]).toString());
      assert.equal(lu.rows.length, 4, 'header, two months, the total');
      assert.equal(lu.rows[2][4], '62,5', 'the share of the second month');
      assert.equal(lu.rows[3][6], '0,00', 'nothing left');
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }

    // 2,000,000 of receivables: twelve months of sales explain 880,000 only.
    await type(champ(0), '2000000');
    if (french) assert.equal(await lead(), 'Les créances clients dépassent les revenus saisis.');
    assert.ok(latin(await page.textContent('#tool .fin-sub'), french).includes('1120000.00'));
    assert.equal(await page.locator('#tool .fin-table tbody tr').count(), 12);
    await type(champ(0), '150000');

    await type(champ(7), '-5');
    assert.equal(await page.locator('#tool .calc-result .err').count(), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
