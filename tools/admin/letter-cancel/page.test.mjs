// The cancellation letter in the built app's site: sent on 31 January 2026 with one month's
// notice, the letter takes effect on 28 February and says why; without the notice the letter
// carries the fill-in placeholder and the page asks for it; the PDF, read back by pdftotext
// and checked by qpdf, is the text shown, caution included; on the Arabic page an Arabic
// name and the Arabic caution print through the shipped fonts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('courriers').find((t) => t.impl === 'letter-cancel');
const site = siteUnderTest({ acceptDownloads: true, permissions: ['clipboard-read', 'clipboard-write'] }, '#tool .doc-panel');
const ar = moduleStrings('letter-cancel').ar;
const plain = (s) => s.replace(/[\u00a0\u202f]/g, ' ');

async function telecharger(page, dir) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#tool .doc-panel button >> nth=0').click()]);
  const file = path.join(dir, download.suggestedFilename());
  await download.saveAs(file);
  return { name: download.suggestedFilename(), file };
}
// The input of a labelled field (the window's driver has no label locator).
async function champ(page, label) {
  const id = await page.evaluate((l) => [...document.querySelectorAll('#tool label')].find((e) => e.textContent === l)?.htmlFor, label);
  assert.ok(id, label);
  return page.locator(`#${id}`);
}
const pdftotext = (file) => plain(execFileSync('pdftotext', ['-enc', 'UTF-8', file, '-']).toString());

test('cancellation letter: the clamped effective date, the placeholder, the PDF and the copy', async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'quorix-letter-'));
  try {
    const { page, problems } = await site.open(`/${entree.fr.slug}`);
    const preview = () => page.textContent('#tool .doc-preview').then(plain);
    // Nothing built yet: both buttons wait.
    assert.equal(await page.locator('#tool .doc-panel button >> nth=0').isDisabled(), true);
    await (await champ(page, 'Nom et prénom')).fill('Amina Benali');
    await (await champ(page, 'Société')).fill('Télé Connect');
    await (await champ(page, 'Numéro de contrat ou de client')).fill('TC-0042');
    await (await champ(page, 'Date d’envoi')).fill('2026-01-31');

    // No notice typed: the letter says what is missing, the page asks for it.
    assert.ok((await preview()).replace(/\s+/g, ' ').includes('[À COMPLÉTER : indiquez la durée du préavis'), await preview());
    assert.match(await page.textContent('#tool .admin-result'), /Saisissez le préavis prévu par votre contrat/);

    await (await champ(page, 'Préavis prévu au contrat')).fill('1');
    const effect = plain(await page.textContent('#tool .admin-result'));
    assert.ok(effect.includes('Date d’effet : samedi 28 février 2026.'), effect);
    assert.ok(effect.includes('ramené au dernier jour du mois car le 31 n’existe pas dans ce mois'), effect);
    assert.ok(effect.includes('la date a été ramenée au dernier jour de ce mois'), effect);
    const text = await preview();
    // The preview is wrapped at 92 columns: phrases are read with its line breaks as spaces.
    const flat = text.replace(/\s+/g, ' ');
    assert.ok(flat.includes('Compte tenu du préavis de 1 mois prévu au contrat, cette résiliation prendra effet le 28 février 2026.'), text);
    assert.ok(flat.includes('Objet : Résiliation de mon abonnement — référence TC-0042'), text);
    assert.ok(flat.includes('…, le 31 janvier 2026'), text);
    assert.ok(flat.trimEnd().endsWith('faites-le vérifier par un professionnel avant tout envoi ayant des conséquences juridiques ou financières.'), text);
    assert.equal(await page.locator('#tool .doc-lost').isHidden(), true);

    const { name, file } = await telecharger(page, dir);
    assert.equal(name, 'lettre-resiliation-tele-connect-2026-01-31.pdf');
    assert.match(execFileSync('qpdf', ['--check', file]).toString(), /No syntax or stream encoding errors/);
    const printed = pdftotext(file).replace(/\s+/g, ' ');
    for (const phrase of ['cette résiliation prendra effet le 28 février 2026', 'Lettre recommandée avec accusé de réception',
      'Amina Benali — réf. TC-0042', 'Relisez-le intégralement']) assert.ok(printed.includes(phrase), `${phrase}\n${printed}`);

    await page.locator('#tool .doc-panel button >> nth=1').click();
    assert.equal(plain(await site.clipboard(page)).trim(), text.trim());
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('cancellation letter in Arabic: an Arabic name and the caution print through the shipped fonts', async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'quorix-letter-'));
  try {
    const { page, problems } = await site.open(`/ar/${entree.ar.slug}`);
    assert.equal(await page.getAttribute('html', 'dir'), 'rtl');
    await (await champ(page, ar.senderName)).fill('أمينة بنعلي');
    await (await champ(page, ar.company)).fill('Tele Connect');
    await (await champ(page, ar.sendDate)).fill('2026-01-31');
    await (await champ(page, ar.notice)).fill('1');
    const text = (await page.textContent('#tool .doc-preview')).replace(/\s+/g, ' ');
    assert.ok(text.includes('أمينة بنعلي') && text.includes('استشارة قانونية'), text);
    const { file } = await telecharger(page, dir);
    const printed = pdftotext(file);
    assert.ok(!printed.includes('?'), printed);
    for (const word of ['أمينة', 'قانونية', 'نموذج']) assert.ok(printed.includes(word), `${word}\n${printed}`);
    // The shipped fonts cover the letters: nothing is announced as lost.
    assert.equal(await page.locator('#tool .doc-lost').isHidden(), true);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
