// The employer-cost page in the built app's site, in French and in Arabic: no contribution at
// opening (net = gross, said so); gross 3,000 with lines of 22 % and 42 % and 10 % withheld on the
// net before tax (660.00, 2,106.00 paid, 4,260.00 of cost, 28.09 an hour, 51,120.00 a year); a
// fixed-amount employer line still gives an apparent rate; a line removed; no gross; the
// landscape table and the calculation note read back by qpdf and pdftotext.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('compta').find((t) => t.impl === 'payroll-cost');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest({ acceptDownloads: true });

async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

async function pdf(page, selector, dir) {
  const [d] = await Promise.all([page.waitForEvent('download'), page.locator(selector).click()]);
  const file = path.join(dir, d.suggestedFilename());
  await d.saveAs(file);
  execFileSync('qpdf', ['--check', file]);
  return { name: d.suggestedFilename(), text: execFileSync('pdftotext', ['-layout', file, '-']).toString() };
}

test('employer cost: no line, the typed lines, a fixed amount, a removal, no gross and the documents', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const champ = (n) => page.locator(`#tool form.calc input[type=text] >> nth=${n}`);
    const lead = async () => latin(await page.textContent('#tool .fin-lead'), french);
    const kv = async () => latin(await page.textContent('#tool .fin-kv'), french);
    if (french) {
      assert.equal(await lead(), 'Coût total employeur : 3000.00 € par mois, pour un net versé de 3000.00 €.');
      assert.match(await page.textContent('#tool .fin-sub'), /^Aucune cotisation n'a été saisie/);
    } else assert.ok((await lead()).includes('3000.00'), await lead());

    await type(champ(6), '22');
    await type(champ(8), '42');
    await type(champ(2), '10');
    if (french) assert.equal(await lead(), 'Coût total employeur : 4260.00 € par mois, pour un net versé de 2106.00 €.');
    else assert.ok((await lead()).includes('4260.00') && (await lead()).includes('2106.00'), await lead());
    const chiffres = await kv();
    for (const x of ['660.00', '2340.00', '234.00', '42.00', '28.09', '51120.00']) assert.ok(chiffres.includes(x), `${x} in ${chiffres}`);

    const dir = mkdtempSync(path.join(os.tmpdir(), 'cout-employeur-'));
    try {
      const tableau = await pdf(page, '#tool button.fin-pdf', dir);
      assert.match(tableau.name, /^cout-employeur-\d{4}-\d\d-\d\d\.pdf$/);
      if (french) assert.match(tableau.text, /AUCUN BARÈME N'EST APPLIQUÉ/);
      const note = await pdf(page, '#tool button.note-button', dir);
      assert.match(note.text, french ? /NOTE DE CALCUL/ : /مذكرة حساب/);
      if (!french) assert.ok(!note.text.includes("?") && !note.text.includes("CALCULATION NOTE"), note.text);
      if (french) assert.match(note.text.replace(/\s+/g, ' '), /Aucun barème social ni fiscal n'est appliqué/);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }

    // The employer line as a fixed amount of 1,260: the apparent rate follows from it.
    await page.selectOption('#tool form.calc select >> nth=3', 'montant');
    await type(champ(8), '1260');
    assert.ok((await kv()).includes('42.00'));
    await page.locator('#tool .compta-employeur button.compta-retirer').click();
    assert.equal(await page.locator('#tool .compta-employeur').count(), 0);
    assert.ok((await lead()).includes('3000.00'), 'no employer line: the cost is the gross');

    await champ(0).fill('');
    if (french) assert.equal(await page.textContent('#tool .calc-result .fill-in'), 'Saisissez le salaire brut, puis ajoutez les lignes de cotisation applicables.');
    else assert.equal(await page.locator('#tool .calc-result .fill-in').count(), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
