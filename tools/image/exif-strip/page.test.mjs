// The metadata stripping page on the family's fixtures: the phone photo cleaned in French,
// its report and the file downloaded under its announced name — read back by exiftool (no
// GPS, orientation kept) and compared pixel for pixel by ImageMagick; a batch with a refused
// file, its summary and its ZIP checked by unzip; the English refusal; the Arabic page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';

const fixtures = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'fixtures');
const entree = catalogue('confidentialite').find((t) => t.impl === 'exif-strip');
const routes = { fr: `/${entree.fr.slug}`, en: `/en/${entree.en.slug}`, ar: `/ar/${entree.ar.slug}` };
const site = siteUnderTest({ acceptDownloads: true }, '#tool .drop');
const dir = mkdtempSync(path.join(os.tmpdir(), 'exif-strip-'));
const texte = path.join(dir, 'notes.txt');
writeFileSync(texte, 'pas une image');
const telephone = path.join(fixtures, 'telephone.jpg');

test('French page: one photo cleaned, reported and downloaded as announced', async () => {
  const { page, problems } = await site.open(routes.fr);
  await page.locator('#tool input[type=file]').setInputFiles(telephone);
  await page.waitForSelector('#tool .strip-report');
  assert.match(await page.textContent('#tool .strip-count'), /^4 blocs de métadonnées supprimés, 4[,.]\d [kK]o en moins\.$/);
  const blocs = await page.$$eval('#tool .strip-blocks li', (ls) => ls.map((l) => l.textContent));
  assert.equal(blocs.length, 4);
  assert.match(blocs[0], /^EXIF — appareil, réglages, date, position GPS — 884 o$/);
  assert.match(blocs[3], /^Données après la fin de l’image \(autre image, vidéo…\) — 500 o$/);
  assert.match(await page.textContent('#tool .strip-orientation'), /\(6\)/);
  assert.match(await page.textContent('#tool .strip-sizes'), /^Original 4[,.]8 [kK]o — nettoyé 348 o\. Les pixels n’ont pas été recompressés\.$/);

  const bouton = page.locator('#tool .actions button');
  assert.equal(await bouton.textContent(), 'Télécharger l’image nettoyée');
  const [telechargement] = await Promise.all([page.waitForEvent('download'), bouton.click()]);
  assert.equal(telechargement.suggestedFilename(), 'telephone-sans-metadonnees.jpg');
  const sortie = path.join(dir, 'propre.jpg');
  await telechargement.saveAs(sortie);
  const lu = execFileSync('exiftool', ['-a', '-s', '-n', '-GPS:all', '-Orientation', '-Make', sortie], { encoding: 'utf8' });
  assert.match(lu, /^Orientation\s+: 6\n$/);
  const ae = spawnSync('compare', ['-quiet', '-metric', 'AE', telephone, sortie, 'null:'], { encoding: 'utf8' });
  assert.equal(ae.stderr.trim(), '0');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a batch with a refused file: summary, failure named, ZIP of the cleaned ones', async () => {
  const { page, problems } = await site.open(routes.fr);
  await page.locator('#tool input[type=file]').setInputFiles([telephone, path.join(fixtures, 'texte.png'), texte]);
  await page.waitForSelector('#tool .strip-summary');
  assert.equal(await page.textContent('#tool .strip-summary'), 'Images nettoyées : 2 ; blocs de métadonnées supprimés : 9.');
  assert.equal(await page.textContent('#tool .strip-results .err'), 'Impossible de nettoyer notes.txt : Format non reconnu. Formats acceptés : JPEG, PNG et WebP.');
  const bouton = page.locator('#tool .actions button');
  assert.equal(await bouton.textContent(), 'Télécharger les images nettoyées en ZIP');
  const [telechargement] = await Promise.all([page.waitForEvent('download'), bouton.click()]);
  assert.equal(telechargement.suggestedFilename(), 'quorix-images-sans-metadonnees.zip');
  const zip = path.join(dir, 'lot.zip');
  await telechargement.saveAs(zip);
  assert.match(execFileSync('unzip', ['-t', zip], { encoding: 'utf8' }), /No errors detected/);
  const noms = execFileSync('unzip', ['-Z1', zip], { encoding: 'utf8' }).trim().split('\n');
  assert.deepEqual(noms, ['1-telephone-sans-metadonnees.jpg', '2-texte-sans-metadonnees.png']);
  assert.deepEqual(problems, []);
  await page.close();
});

test('English refusal and the Arabic page', async () => {
  const en = await site.open(routes.en);
  await en.page.locator('#tool input[type=file]').setInputFiles(texte);
  await en.page.waitForSelector('#tool .strip-results .err');
  assert.equal(await en.page.textContent('#tool .strip-results .err'), 'Could not clean notes.txt: Format not recognised. Accepted formats: JPEG, PNG and WebP.');
  assert.equal(await en.page.isDisabled('#tool .actions button'), true);
  assert.deepEqual(en.problems, []);
  await en.page.close();

  const ar = await site.open(routes.ar);
  assert.equal(await ar.page.evaluate(() => document.documentElement.dir), 'rtl');
  await ar.page.locator('#tool input[type=file]').setInputFiles(path.join(fixtures, 'photo.webp'));
  await ar.page.waitForSelector('#tool .strip-report');
  assert.match(await ar.page.textContent('#tool .strip-count'), /^حُذفت 2 كتل بيانات وصفية/);
  assert.deepEqual(ar.problems, []);
  await ar.page.close();
});

test.after(() => rmSync(dir, { recursive: true, force: true }));
