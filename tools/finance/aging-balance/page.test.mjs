// The aged-balance page in the built app's site, in French and in Arabic: the opening example
// (55,000 outstanding, 47,000 overdue, a weighted age of 81.91 days, Martin 69.09 %), the closing
// check, a 15-day step, a provision typed on the last bucket and one refused above 100 %, a
// nameless client, no statement date, and the landscape PDF read back by qpdf and pdftotext.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('finance').find((t) => t.impl === 'aging-balance');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest({ acceptDownloads: true });

async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

const cellules = (page, n, french) => page.locator('#tool .fin-table').nth(n).locator('tbody tr').evaluateAll((r) => r.map((x) => [...x.children].map((c) => c.textContent)))
  .then((l) => l.map((r) => r.map((t) => latin(t, french))));

test('aged balance: the example, its check and concentration, buckets, provisions, refusals and the PDF', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const texte = (n) => page.locator(`#tool form.calc input[type=text] >> nth=${n}`);
    const lead = latin(await page.textContent('#tool .fin-lead'), french);
    assert.ok(lead.includes('55000.00') && lead.includes('47000.00'), lead);
    const kv = latin(await page.textContent('#tool .fin-kv'), french);
    assert.ok(kv.includes('81.91') && kv.includes('69.09') && kv.includes('Martin'), kv);
    assert.match(await page.getAttribute('#tool .fin-check-line', 'class'), /fin-ok/);
    if (french) assert.match(await page.textContent('#tool .fin-check-line'), /^Contrôle de bouclage : réussi\. /);
    const clients = await cellules(page, 0, french);
    assert.equal(clients[0][0], 'Martin');
    assert.ok(clients[0][1].includes('8000.00') && clients[0][5].includes('30000.00'), clients[0].join('|'));
    assert.ok(clients[1][2].includes('5000.00') && clients[1][3].includes('12000.00'), clients[1].join('|'));

    // 15-day buckets: 26 days late moves to 16…30, 45 to 31…45.
    await page.selectOption('#tool form.calc select >> nth=0', '15');
    const quinze = await cellules(page, 0, french);
    assert.ok(quinze[1][3].includes('5000.00') && quinze[1][4].includes('12000.00'), quinze[1].join('|'));
    await page.selectOption('#tool form.calc select >> nth=0', '30');

    // A provision of 50 % on the last bucket; 150 % refused.
    await type(texte(4), '50');
    const tranches = await cellules(page, 1, french);
    assert.ok(tranches[4][4].includes('15000.00'), tranches[4].join('|'));
    await type(texte(4), '150');
    if (french) assert.equal(await page.textContent('#tool .calc-result .err'), 'Un taux de provision va de 0 à 100 %.');
    else assert.equal(await page.locator('#tool .calc-result .err').count(), 1);
    await type(texte(4), '50');

    const dir = mkdtempSync(path.join(os.tmpdir(), 'balance-'));
    try {
      const [d] = await Promise.all([page.waitForEvent('download'), page.locator('#tool button.fin-pdf').click()]);
      assert.match(d.suggestedFilename(), /^balance-agee-clients-\d{4}-\d\d-\d\d\.pdf$/);
      const file = path.join(dir, d.suggestedFilename());
      await d.saveAs(file);
      execFileSync('qpdf', ['--check', file]);
      const pdf = execFileSync('pdftotext', ['-layout', file, '-']).toString();
      assert.match(pdf, /Martin/);
      if (french) assert.match(pdf, /Contrôle de bouclage : réussi/);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }

    // A nameless client is worded by the page; no statement date gives its sentence.
    await texte(5).fill('');
    await texte(8).fill('');
    const sansNom = (await cellules(page, 0, french)).map((r) => r[0]);
    if (french) assert.ok(sansNom.includes('(client non renseigné)'), sansNom.join('|'));
    await page.fill('#tool form.calc input[type=date] >> nth=0', '');
    if (french) assert.equal(await page.textContent('#tool .calc-result .fill-in'), 'Renseignez une date d\'arrêté valide.');
    else assert.equal(await page.locator('#tool .calc-result .fill-in').count(), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
