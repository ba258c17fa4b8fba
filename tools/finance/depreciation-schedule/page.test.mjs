// The depreciation page in the built app's site, in French and in Arabic: 12,000 over 5 years
// in straight line from 1 April 2026 (1,808.22 then 2,400 four times and 591.78), the declining
// plan at 1.75 with its switch, the coefficient asked for the declining method only, a residual
// at the value refused, and the landscape PDF and the calculation note read back by qpdf and
// pdftotext.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('compta').find((t) => t.impl === 'depreciation-schedule');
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
  return { name: d.suggestedFilename(), text: execFileSync('pdftotext', ['-layout', file, '-']).toString(),
    // In reading order, without the embedding controls pdftotext puts around the runs it
    // turned back: what an Arabic document says; and the fonts pdffonts lists.
    lu: execFileSync('pdftotext', ['-enc', 'UTF-8', file, '-']).toString().replace(/[\u202a-\u202c]/g, '').replace(/\s+/g, ' '),
    polices: execFileSync('pdffonts', [file]).toString() };
}
const sousEnsembles = (polices) => polices.match(/[A-Z]{6}\+DejaVuSans(Bold)?\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes/g) ?? [];
const textes = moduleStrings('depreciation-schedule').ar;

const annuites = (page, french) => page.$$eval('#tool .fin-table tbody tr', (r) => r.map((x) => x.children[3].textContent))
  .then((l) => l.map((t) => latin(t, french).match(/\d+\.\d\d/)[0]));

test('depreciation: straight line with its prorata, declining with its switch, the refusals and the documents', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    await page.fill('#tool input[type=date]', '2026-04-01');
    const lead = latin(await page.textContent('#tool .fin-lead'), french);
    if (french) assert.equal(lead, 'Annuité pleine de 2400.00 €, répartie sur 6 exercices comptables.');
    else assert.ok(lead.includes('2400.00') && lead.includes('6'), lead);
    assert.deepEqual(await annuites(page, french), ['1808.22', '2400.00', '2400.00', '2400.00', '2400.00', '591.78']);
    assert.match(await page.getAttribute('#tool .fin-check-line', 'class'), /fin-ok/);
    assert.equal(await page.locator('#tool form.calc > .field:not([hidden])').count(), 7, 'no coefficient in straight line');

    const dir = mkdtempSync(path.join(os.tmpdir(), 'amortissement-'));
    try {
      const plan = await pdf(page, '#tool button.fin-pdf', dir);
      assert.match(plan.name, /^amortissement-immobilisation-\d{4}-\d{2}-\d{2}\.pdf$/);
      if (french) {
        assert.match(plan.text, /Plan d'amortissement de l'immobilisation/);
        assert.match(plan.text, /1 808,22 €/);
        assert.match(plan.text, /Aucun taux de cotisation/, 'the scale caution in the footer');
      } else {
        // In Arabic, the shipped fonts embedded as subsets, nothing printed as "?".
        for (const mot of [textes.exportTitle, '1,808.22']) assert.ok(plan.lu.includes(mot), `${mot}\n${plan.lu}`);
        assert.match(plan.lu, /صفحة \d+ \/ \d+/);
        assert.ok(!plan.lu.includes('?'), plan.lu);
        assert.equal(sousEnsembles(plan.polices).length, 2, plan.polices);
        assert.equal((await page.textContent('#tool .fin-status')).trim(), '');
      }
      const note = await pdf(page, '#tool button.note-button', dir);
      assert.match(note.name, /^note-de-calcul-/);
      if (french) assert.match(note.text, /NOTE DE CALCUL/);
      else {
        // The Arabic page's note is Arabic from end to end.
        for (const mot of ['مذكرة حساب', textes.noteTool]) assert.ok(note.lu.includes(mot), `${mot}\n${note.lu}`);
        assert.ok(!note.lu.includes('?') && !note.lu.includes('CALCULATION NOTE'), note.lu);
        assert.equal(sousEnsembles(note.polices).length, 2, note.polices);
      }
      if (french) assert.match(note.text, /Aucun texte fiscal national n'est appliqué/);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }

    await page.fill('#tool input[type=date]', '2026-01-01');
    await page.selectOption('#tool select >> nth=1', 'degressif');
    assert.equal(await page.locator('#tool form.calc > .field:not([hidden])').count(), 8);
    assert.deepEqual(await annuites(page, french), ['4200.00', '2730.00', '1774.50', '1647.75', '1647.75']);
    const methodes = await page.$$eval('#tool .fin-table tbody tr', (r) => r.map((x) => x.children[6].textContent));
    if (french) assert.equal(methodes[3], 'linéaire résiduel 50,00 % (bascule)');

    await type(page.locator('#tool input[type=text] >> nth=1'), '12000');
    assert.equal(await page.locator('#tool .calc-result .err').count(), 1);
    if (french) assert.match(await page.textContent('#tool .calc-result .err'), /La valeur résiduelle doit être inférieure à la valeur d'acquisition\./);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
