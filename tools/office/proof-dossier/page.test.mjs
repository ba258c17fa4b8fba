// The proof dossier page in the built app's site, in French and in Arabic: pieces added by the
// picker (one of a few megabytes) and by a drop, a second file of the same name renamed, the same file skipped; the
// exported archive read by Python's zipfile and its manifest checked with hashlib; the same
// archive verified by the page, then a copy with one piece changed (hash state) and a file
// that is not an archive (refused in the page's language).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash, randomBytes } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('confidentialite').find((t) => t.impl === 'proof-dossier');
const routes = { fr: `/${entree.fr.slug}`, ar: `/ar/${entree.ar.slug}` };
const textes = moduleStrings('proof-dossier');

const site = siteUnderTest({ acceptDownloads: true }, '#tool .drop');

// Python's zipfile and hashlib: the archive's names, its manifest, the digest of each piece.
const LECTEUR = `
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    m = json.loads(z.read("quorix-manifeste.json"))
    print(json.dumps({"names": z.namelist(), "manifest": m,
      "digests": {n: hashlib.sha256(z.read(n)).hexdigest() for n in z.namelist() if n.startswith("pieces/")}}))
`;
// A copy of the archive with one byte of a piece changed and the archive rewritten (its CRC right).
const ALTERER = `
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as a, zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as b:
    for i in a.infolist():
        d = a.read(i)
        if i.filename == sys.argv[3]:
            d = bytes([d[0] ^ 1]) + d[1:]
        b.writestr(i.filename, d)
`;
const python = (script, ...args) => execFileSync('/usr/bin/python3', ['-c', script, ...args], { encoding: 'utf8' });
const sha = (b) => createHash('sha256').update(b).digest('hex');

const premier = Buffer.from('%PDF-1.7 facture de janvier');
const second = Buffer.from('%PDF-1.7 facture de février');
// A few megabytes, read by the page piece by piece behind its progress bar.
const capture = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47]), randomBytes(3 * 1024 * 1024 + 5)]);

test('pieces in, the archive out and read by Python, then verified by the page', async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'dossier-preuve-'));
  try {
    for (const [locale, route] of Object.entries(routes)) {
      const T = locale === 'fr' ? (k) => null : (k) => textes[locale][k];
      const { page, problems } = await site.open(route);
      if (locale === 'ar') assert.equal(await page.evaluate(() => document.documentElement.dir), 'rtl');
      const etat = () => page.textContent('#tool .out-sentence');

      await page.setInputFiles('#tool input[type=file] >> nth=0', [
        { name: 'facture.pdf', mimeType: 'application/pdf', buffer: premier },
        { name: 'capture.png', mimeType: 'image/png', buffer: capture },
      ]);
      await page.waitForFunction(() => document.querySelectorAll('#tool .proof-pieces .proof-piece').length === 2);
      // The second invoice of the same name, and the first one again (skipped), by a drop.
      await page.evaluate(([a, b]) => {
        const dt = new DataTransfer();
        dt.items.add(new File([new TextEncoder().encode(a)], 'facture.pdf', { type: 'application/pdf' }));
        dt.items.add(new File([new TextEncoder().encode(b)], 'facture.pdf', { type: 'application/pdf' }));
        document.querySelector('#tool .drop').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
      }, [second.toString(), premier.toString()]);
      await page.waitForFunction(() => document.querySelectorAll('#tool .proof-pieces .proof-piece').length === 3);
      await page.waitForFunction(() => /1/.test(document.querySelector('#tool .out-sentence').textContent));
      if (locale === 'fr') assert.equal(await etat(), '1 pièce ajoutée. 1 fichier déjà présent n’a pas été ajouté une seconde fois.');
      else assert.equal(await etat(), `${T('addedOne').replace('{n}', '1')} ${T('skippedOne').replace('{n}', '1')}`);
      assert.equal(await page.evaluate(() => document.querySelector('#tool progress').hidden), true);
      const noms = await page.evaluate(() => [...document.querySelectorAll('#tool .proof-piece strong')].map((n) => n.textContent));
      assert.deepEqual(noms, ['facture.pdf', 'capture.png', 'facture-2.pdf']);
      const digests = await page.evaluate(() => [...document.querySelectorAll('#tool .proof-pieces .digest')].map((n) => n.textContent));
      assert.ok(digests[0].endsWith(sha(premier)) && digests[2].endsWith(sha(second)), digests.join());
      await page.locator('#tool .proof-piece textarea >> nth=0').fill('reçue par courriel — وصلت بالبريد');

      const [telechargement] = await Promise.all([page.waitForEvent('download'), page.locator('#tool .actions button').click()]);
      assert.equal(telechargement.suggestedFilename(), locale === 'fr' ? 'quorix-dossier-preuve.zip' : T('archiveName'));
      const zip = path.join(dir, `${locale}.zip`);
      await telechargement.saveAs(zip);
      const lu = JSON.parse(python(LECTEUR, zip));
      assert.deepEqual(lu.names, ['quorix-manifeste.json', 'LISEZ-MOI.txt', 'pieces/facture.pdf', 'pieces/capture.png', 'pieces/facture-2.pdf']);
      assert.deepEqual(Object.keys(lu.manifest), ['schema', 'creeLe', 'avertissement', 'pieces']);
      assert.equal(lu.manifest.schema, 'quorix.dossier-preuve.v1');
      if (locale !== 'fr') assert.equal(lu.manifest.avertissement, T('warning'));
      assert.deepEqual(lu.manifest.pieces.map((p) => [p.nom, p.taille, p.sha256, lu.digests[`pieces/${p.nom}`]]), [
        ['facture.pdf', premier.length, sha(premier), sha(premier)],
        ['capture.png', capture.length, sha(capture), sha(capture)],
        ['facture-2.pdf', second.length, sha(second), sha(second)],
      ]);
      assert.equal(lu.manifest.pieces[0].note, 'reçue par courriel — وصلت بالبريد');
      assert.equal(lu.manifest.pieces[1].type, 'image/png');
      assert.match(lu.manifest.pieces[0].observeeLe, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);

      // The page verifies what it exported…
      await page.setInputFiles('#tool input[type=file] >> nth=1', { name: 'dossier.zip', mimeType: 'application/zip', buffer: readFileSync(zip) });
      await page.waitForFunction(() => document.querySelectorAll('#tool .proof-verification .proof-piece').length === 3);
      const valide = locale === 'fr' ? 'Intégrité interne conforme : toutes les pièces correspondent au manifeste.' : T('valid');
      assert.equal(await page.textContent('#tool h2 ~ .out-sentence'), valide);
      const etats = () => page.evaluate(() => [...document.querySelectorAll('#tool .proof-verification [data-etat]')].map((n) => [n.dataset.etat, n.textContent]));
      assert.deepEqual((await etats()).map(([e]) => e), ['match', 'match', 'match']);

      // …and a copy whose capture lost one bit.
      const altere = path.join(dir, `${locale}-altere.zip`);
      python(ALTERER, zip, altere, 'pieces/capture.png');
      await page.setInputFiles('#tool input[type=file] >> nth=1', { name: 'altere.zip', mimeType: 'application/zip', buffer: readFileSync(altere) });
      await page.waitForFunction(() => document.querySelector('#tool .proof-verification [data-etat="hash"]'));
      assert.equal(await page.textContent('#tool h2 ~ .out-sentence'),
        locale === 'fr' ? 'Intégrité non conforme : au moins une pièce manque, diffère ou reste ambiguë.' : T('invalid'));
      assert.deepEqual(await etats(), [['match', locale === 'fr' ? 'Empreinte et taille conformes' : T('match')],
        ['hash', locale === 'fr' ? 'Empreinte SHA-256 différente' : T('hash')], ['match', locale === 'fr' ? 'Empreinte et taille conformes' : T('match')]]);

      // A file that is not an archive: the engine's refusal in the page's language.
      await page.setInputFiles('#tool input[type=file] >> nth=1', { name: 'faux.zip', mimeType: 'application/zip', buffer: Buffer.from('Pas une archive, seulement une phrase assez longue.') });
      await page.waitForFunction(() => document.querySelector('#tool h2 ~ .out-sentence.err')?.textContent.includes('ZIP'));
      assert.equal(await page.textContent('#tool h2 ~ .out-sentence'),
        locale === 'fr' ? 'Ce fichier n\'est pas une archive ZIP (donc ni .xlsx, ni .docx, ni .pptx).' : T('notZip'));

      // Removing a piece updates the count.
      await page.locator('#tool .proof-piece button >> nth=1').click();
      await page.waitForFunction(() => document.querySelectorAll('#tool .proof-pieces .proof-piece').length === 2);
      assert.deepEqual(problems, [], route);
      await page.close();
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
