// The APR page in the built app's site, in French and in Arabic: 10,000 over 12 monthly
// payments at 10 % is an actuarial rate of 10.471 % and a proportional one of 10 %; 200 of
// fees withheld raise it above 14 %; fees larger than the capital leave no rate to find, and
// the page says so rather than inventing one; the table's CSV keeps negative flows as numbers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('finance').find((t) => t.impl === 'apr-calc');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest({ acceptDownloads: true });


async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

test('APR: both conventions, the fees in the rate, the discounted flows and the no-rate case', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const champ = (n) => page.locator(`#tool input[type=text] >> nth=${n}`);
    const lead = latin(await page.textContent('#tool .fin-lead'), french);
    if (french) assert.equal(lead, 'TAEG de 10.471 % en équivalence actuarielle annuelle, pour un taux nominal de 10.000 %.');
    else assert.ok(lead.includes('10.471') && lead.includes('10.000'), lead);
    assert.ok(latin(await page.textContent('#tool .fin-sub'), french).includes('879.16'));
    assert.equal(await page.locator('#tool .fin-table tbody tr').count(), 13);

    const dir = mkdtempSync(path.join(os.tmpdir(), 'taeg-'));
    try {
      const [d] = await Promise.all([page.waitForEvent('download'), page.locator('#tool button.fin-csv').click()]);
      const file = path.join(dir, d.suggestedFilename());
      await d.saveAs(file);
      assert.match(d.suggestedFilename(), /^taeg-cout-credit-\d{4}-\d{2}-\d{2}\.csv$/);
      const lu = JSON.parse(execFileSync('python3', ['tools/finance/oracles/csv_lu.py', file]).toString());
      // A negative flow is the number -879,16, never the guarded text "'-879,16".
      assert.deepEqual(lu.rows[2], ['1', '-879,16', '0,99173554', '-871,89']);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }

    await type(champ(4), '200');
    const frais = latin(await page.textContent('#tool .fin-lead'), french);
    assert.ok(frais.includes('14.748'), frais);

    await type(champ(4), '15000');
    if (french) assert.equal(await page.textContent('#tool .fin-lead'), 'Aucun taux effectif ne peut être déterminé sur cette suite de flux.');
    assert.equal(await page.locator('#tool .fin-table').count(), 0);
    assert.equal(await page.locator('#tool .fin-export').count(), 0);

    await type(champ(4), '0');
    await type(champ(2), '12,5');
    assert.equal(await page.locator('#tool .calc-result .err').count(), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
