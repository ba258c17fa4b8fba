// The working-capital page in the built app's site, in French and in Arabic: the opening balance
// sheet (operating need 120,000 = 43.2 days of 1,000,000 on 360 days, working capital 90,000,
// net cash −30,000 = 20,000 − 50,000, the identity verified); a cash figure that breaks the
// identity; payables large enough to turn the need into a resource; no revenue, no days; a
// negative item refused; the PDF read back by qpdf and pdftotext.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('finance').find((t) => t.impl === 'working-capital');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest({ acceptDownloads: true });

async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

test('working capital: the example and its identity, a mismatch, a resource, no revenue, a refusal and the PDF', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const champ = (n) => page.locator(`#tool form.calc input[type=text] >> nth=${n}`);
    const lead = async () => latin(await page.textContent('#tool .fin-lead'), french);
    if (french) assert.equal(await lead(), 'Besoin en fonds de roulement de 120000.00 €, soit 43.2 jours de chiffre d\'affaires.');
    else assert.ok((await lead()).includes('120000.00') && (await lead()).includes('43.2'), await lead());
    const sous = latin(await page.textContent('#tool .fin-sub'), french);
    assert.ok(sous.includes('90000.00') && sous.includes('30000.00'), sous);
    assert.match(await page.getAttribute('#tool .fin-check-line', 'class'), /fin-ok/);
    if (french) assert.match(await page.textContent('#tool .fin-check-line'), /^Identité vérifiée\. /);
    assert.equal(await page.locator('#tool .fin-table tbody tr').count(), 11);

    const dir = mkdtempSync(path.join(os.tmpdir(), 'bfr-'));
    try {
      const [d] = await Promise.all([page.waitForEvent('download'), page.locator('#tool button.fin-pdf').click()]);
      assert.match(d.suggestedFilename(), /^besoin-fonds-roulement-\d{4}-\d\d-\d\d\.pdf$/);
      const file = path.join(dir, d.suggestedFilename());
      await d.saveAs(file);
      execFileSync('qpdf', ['--check', file]);
      if (french) assert.match(execFileSync('pdftotext', ['-layout', file, '-']).toString(), /concorde avec celle du bilan/);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }

    // Cash at bank of 25,000: net cash no longer matches the balance sheet.
    await type(champ(12), '25000');
    assert.match(await page.getAttribute('#tool .fin-check-line', 'class'), /fin-ko/);
    assert.ok(latin(await page.textContent('#tool .fin-check-line'), french).includes('5000.00'));
    await type(champ(12), '20000');

    // Payables of 300,000: a resource, the cycle releases cash.
    await type(champ(4), '300000');
    if (french) assert.equal(await lead(), 'Ressource en fonds de roulement de 90000.00 € : le cycle d\'exploitation dégage de la trésorerie au lieu d\'en consommer.');
    else assert.ok((await lead()).includes('90000.00'), await lead());
    await type(champ(4), '90000');

    // No revenue: no days part and no days in the table.
    await champ(14).fill('');
    if (french) assert.equal(await lead(), 'Besoin en fonds de roulement de 120000.00 €.');
    await type(champ(14), '1000000');

    await type(champ(0), '-1');
    assert.equal(await page.locator('#tool .calc-result .err').count(), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
