// The loan schedule page in the built app's site, in French and in Arabic: the worked example
// (200,000 at 3 % over 20 years: 1,109.20 a month, 66,206.43 of interest, 240 rows closing at
// 0.00), the grouping by year, the currency chosen, the fill-in sentence, a refused text, and
// the three exports read back by independent readers (Python's csv module, qpdf, pdftotext).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('finance').find((t) => t.impl === 'loan-schedule');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest({ acceptDownloads: true, permissions: ['clipboard-read', 'clipboard-write'] });

// Figures as ASCII with "." for decimals and no grouping (French groups with a narrow space,
// the Arabic page's Moroccan format with "."; both write a decimal comma), spaces as plain
// spaces, marks dropped.

async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

async function telecharger(page, selector, dir) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator(selector).click()]);
  const file = path.join(dir, download.suggestedFilename());
  await download.saveAs(file);
  return { name: download.suggestedFilename(), file };
}

// An Arabic document as pdftotext reads it in reading order (without the embedding controls it
// puts around the runs it turned back) and the fonts pdffonts lists.
const lireArabe = (file) => ({
  texte: execFileSync('pdftotext', ['-enc', 'UTF-8', file, '-']).toString().replace(/[\u202a-\u202c]/g, '').replace(/\s+/g, ' '),
  polices: execFileSync('pdffonts', [file]).toString(),
});
const sousEnsembles = (polices) => polices.match(/[A-Z]{6}\+DejaVuSans(Bold)?\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes/g) ?? [];
const textes = moduleStrings('loan-schedule').ar;

const aujourdhui = () => { const d = new Date(); return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`; };

test('loan schedule: the worked example, its exports, the grouping, the currency and the refusals', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route, undefined, '#tool .fin-lead');
    const lead = latin(await page.textContent('#tool .fin-lead'), french);
    assert.ok(lead.includes('1109.20') && lead.includes('240') && lead.includes('66206.43'), lead);
    if (french) assert.equal(lead, 'Paiement de 1109.20 €, 240 fois, pour 66206.43 € en intérêts totaux.');
    assert.equal(await page.locator('#tool .fin-table tbody tr').count(), 240);
    assert.match(await page.getAttribute('#tool .fin-table thead th >> nth=0', 'scope'), /^col$/);
    const dernier = await page.$$eval('#tool .fin-table tbody tr:last-child td', (t) => t.map((c) => c.textContent));
    assert.ok(latin(dernier[2], french).includes('1107.63') && latin(dernier.at(-1), french).includes('0.00'), dernier.join(' | '));
    assert.match(await page.getAttribute('#tool .fin-check-line', 'class'), /fin-ok/);

    const dir = mkdtempSync(path.join(os.tmpdir(), 'amortissement-'));
    try {
      // CSV: a byte-order mark, ";" and CR LF, the amounts as numbers with a decimal comma.
      const csv = await telecharger(page, '#tool button.fin-csv', dir);
      assert.equal(csv.name, `amortissement-emprunt-${aujourdhui()}.csv`);
      const lu = JSON.parse(execFileSync('python3', ['tools/finance/oracles/csv_lu.py', csv.file]).toString());
      assert.ok(lu.bom && lu.crlf);
      assert.equal(lu.rows.length, 242);
      assert.deepEqual([lu.rows[1][0], ...lu.rows[1].slice(2)], ['1', '1109,20', '500,00', '609,20', '199390,80']);
      assert.deepEqual(lu.rows[241].slice(2), ['266206,43', '66206,43', '200000,00', '0,00']);
      // PDF: checked by qpdf, its text by pdftotext.
      const pdf = await telecharger(page, '#tool button.fin-pdf', dir);
      assert.equal(pdf.name, `amortissement-emprunt-${aujourdhui()}.pdf`);
      execFileSync('qpdf', ['--check', pdf.file]);
      const texte = execFileSync('pdftotext', ['-layout', pdf.file, '-']).toString();
      if (french) {
        assert.match(texte, /Calendrier d'amortissement du prêt/);
        assert.match(texte, /199 390,80 €/);
        assert.match(texte, /Page 1 \/ \d+/);
      } else {
        // In Arabic, with the shipped fonts embedded as subsets: nothing prints as "?", and the
        // status has nothing to announce.
        const lu = lireArabe(pdf.file);
        assert.ok(readFileSync(pdf.file).subarray(0, 8).toString() === '%PDF-1.7');
        for (const mot of [textes.exportTitle, '1,109.20', '199,390.80']) assert.ok(lu.texte.includes(mot), `${mot}\n${lu.texte}`);
        assert.match(lu.texte, /صفحة \d+ \/ \d+/);
        assert.ok(!lu.texte.includes('?'), lu.texte);
        assert.doesNotMatch(lu.texte, /Page \d|[\u0660-\u0669]/);
        assert.equal(sousEnsembles(lu.polices).length, 2, lu.polices);
        assert.equal((await page.textContent('#tool .fin-status')).trim(), '');
      }
      // The calculation note: the steps and the three closing checks.
      const [n] = await Promise.all([page.waitForEvent('download'), page.locator('#tool button.note-button').click()]);
      const noteFile = path.join(dir, n.suggestedFilename());
      await n.saveAs(noteFile);
      execFileSync('qpdf', ['--check', noteFile]);
      const note = execFileSync('pdftotext', ['-layout', noteFile, '-']).toString();
      if (french) assert.match(note, /NOTE DE CALCUL/);
      else {
        // The Arabic page's note is Arabic from end to end.
        const lu = lireArabe(noteFile);
        for (const mot of ['مذكرة حساب', textes.noteTool, '1,109.20']) assert.ok(lu.texte.includes(mot), `${mot}\n${lu.texte}`);
        assert.ok(!lu.texte.includes('?') && !lu.texte.includes('CALCULATION NOTE'), lu.texte);
        assert.equal(sousEnsembles(lu.polices).length, 2, lu.polices);
      }
      if (french) {
        assert.match(note, /Paiement constant/);
        assert.match(note, /1 109,20 €/);
        assert.equal(note.match(/Contrôle : /g)?.length, 3, note);
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    // Copy: tabs between cells, one line per row.
    await page.locator('#tool button.fin-copy').click();
    const copie = (await site.clipboard(page)).split('\n');
    assert.equal(copie.length, 242);
    assert.equal(copie[1].split('\t').length, 6);

    // By year: twenty lines of twelve payments.
    await page.locator('#tool input[type=checkbox]').check();
    assert.equal(await page.locator('#tool .fin-table tbody tr').count(), 20);
    // Another currency is formatted as the page's locale writes it.
    await page.selectOption('#tool select >> nth=0', 'USD');
    assert.match(await page.textContent('#tool .fin-lead'), french ? /\$/ : /US\$|\$/);
    // No capital: the fill-in sentence, and nothing else.
    const capital = page.locator('#tool input[type=text] >> nth=0');
    await type(capital, '0');
    assert.equal(await page.locator('#tool .fin-lead').count(), 0);
    assert.equal(await page.locator('#tool .calc-result .fill-in').count(), 1);
    if (french) assert.equal(await page.textContent('#tool .calc-result .fill-in'), 'Entrez le capital, le taux et la durée pour obtenir le barème complet.');
    // Text that is not a number is named, not read as 0.
    await type(capital, 'abc');
    assert.equal(await page.locator('#tool .calc-result .err').count(), 1);
    await type(capital, '1000');
    await type(page.locator('#tool input[type=text] >> nth=1'), '0');
    await type(page.locator('#tool input[type=text] >> nth=2'), '0,25');
    await page.locator('#tool input[type=checkbox]').uncheck();
    const lignes = await page.$$eval('#tool .fin-table tbody tr', (r) => r.map((x) => x.children[2].textContent));
    assert.deepEqual(lignes.map((l) => latin(l, french).match(/\d+\.\d\d/)?.[0]), ['333.33', '333.33', '333.34']);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
