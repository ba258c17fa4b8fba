// The late-penalty page in the built app's site, in French and in Arabic: 12,000 due on
// 1 January 2026 and counted on 15 February (45 days); with no rate typed only the overdue
// principal is stated; at 12 % and 40 of indemnity 177.53 and 12,217.53, 180.00 on 360 days;
// an invoice due on the statement date counts 0 days, or 1 when the delay runs from the due
// date; text and negative amounts are refused; the landscape statement and the calculation
// note read back by qpdf and pdftotext.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('finance').find((t) => t.impl === 'late-penalty');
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

const colonne = (page, n, french) => page.$$eval('#tool .fin-table tbody tr', (r, k) => r.map((x) => x.children[k].textContent), n)
  .then((l) => l.map((t) => latin(t, french)));

test('late penalties: the principal alone, the typed rate and indemnity, the start of the delay, refusals and documents', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const texte = (n) => page.locator(`#tool form.calc input[type=text] >> nth=${n}`);
    const date = (n) => page.locator(`#tool form.calc input[type=date] >> nth=${n}`);
    const lead = async () => latin(await page.textContent('#tool .fin-lead'), french);
    await date(0).fill('2026-02-15');
    await date(1).fill('2026-01-01');

    // No rate, no indemnity: the overdue principal and the sentence saying so.
    if (french) assert.equal(await lead(), 'Encours échu de 12000.00 € sur 1 facture.');
    else assert.ok((await lead()).includes('12000.00'), await lead());
    assert.deepEqual(await colonne(page, 3, french), ['45']);

    await type(texte(0), '12');
    await type(texte(1), '40');
    if (french) assert.equal(await lead(), 'Total réclamable au 15/02/2026 : 12217.53 €, dont 177.53 € de pénalités et 40.00 € d\'indemnités.');
    else assert.ok((await lead()).includes('12217.53') && (await lead()).includes('177.53'), await lead());
    assert.ok(latin(await page.textContent('#tool .fin-sub'), french).includes('3.95'));
    await page.selectOption('#tool form.calc select >> nth=1', '360');
    assert.ok((await colonne(page, 4, french))[0].includes('180.00'));
    await page.selectOption('#tool form.calc select >> nth=1', '365');

    // A second invoice due on the statement date: 0 days, then 1 from the due date itself.
    await page.locator('#tool button.compta-ajouter').click();
    assert.equal(await page.locator('#tool .compta-ligne').count(), 2);
    await date(2).fill('2026-02-15');
    assert.deepEqual(await colonne(page, 3, french), ['45', '0']);
    assert.deepEqual((await colonne(page, 5, french)).map((t) => t.includes('40.00')), [true, false], 'no indemnity before the first day late');
    await page.selectOption('#tool form.calc select >> nth=2', 'echeance');
    assert.deepEqual(await colonne(page, 3, french), ['46', '1']);
    await page.selectOption('#tool form.calc select >> nth=2', 'lendemain');

    const dir = mkdtempSync(path.join(os.tmpdir(), 'penalites-'));
    try {
      const releve = await pdf(page, '#tool button.fin-pdf', dir);
      assert.match(releve.name, /^penalites-de-retard-\d{4}-\d\d-\d\d\.pdf$/);
      if (french) {
        assert.match(releve.text, /Ce document est un décompte, pas une mise en demeure/);
        assert.match(releve.text, /ILS N'ONT PAS ÉTÉ VÉRIFIÉS/);
        assert.match(releve.text.replace(/\s/g, ''), /12217,53/);
      }
      const note = await pdf(page, '#tool button.note-button', dir);
      assert.match(note.text, french ? /NOTE DE CALCUL/ : /مذكرة حساب/);
      if (!french) assert.ok(!note.text.includes("?") && !note.text.includes("CALCULATION NOTE"), note.text);
      if (french) assert.match(note.text.replace(/\s+/g, ' '), /aucun taux légal n'est appliqué/);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }

    // Refusals: a rate that is not a number, then a negative amount; the row removed after.
    await type(texte(0), 'douze');
    assert.equal(await page.locator('#tool .calc-result .err').count(), 1);
    await type(texte(0), '12');
    await type(texte(5), '-5');
    const refus = await page.textContent('#tool .calc-result .err');
    if (french) assert.equal(refus, 'Cette valeur ne peut pas être négative : Montant dû, ligne 2.');
    await page.locator('#tool button.compta-retirer >> nth=1').click();
    assert.equal(await page.locator('#tool .compta-ligne').count(), 1);
    assert.ok(await page.locator('#tool button.compta-retirer').isDisabled(), 'the last invoice stays');
    assert.ok((await lead()).includes('12217.53'));
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
