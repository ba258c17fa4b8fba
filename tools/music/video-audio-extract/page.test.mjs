// The sound-track extraction page: a track decoded by the platform (a stereo WAV made by sox
// stands for the decoded track; no video encoder is at hand here), the whole track by
// default with its fields disabled, a part once unticked, mono halving the size, the WAV
// read back by soxi; a file whose track cannot be decoded shows the error and its hint, and
// nothing to export.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('musique').find((t) => t.impl === 'video-audio-extract');
const routes = { fr: `/${entree.fr.slug}`, en: `/en/${entree.en.slug}`, ar: `/ar/${entree.ar.slug}` };
const site = siteUnderTest({ acceptDownloads: true }, '#tool .drop');
const dir = mkdtempSync(path.join(os.tmpdir(), 'video-audio-'));
const piste = path.join(dir, 'tournage.wav');
// At the rate of the page's audio context here (44.1 kHz), which the platform decodes to.
execFileSync('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', piste, 'synth', '2', 'sine', '300', 'sine', '500', 'vol', '0.3']);
const soxi = (f, opt) => execFileSync('soxi', [opt, f], { encoding: 'utf8' }).trim();
const resume = (page, i) => page.textContent(`#tool .audio-summary .summary-${i}`);

test('French page: the whole track, then a part in mono, written as WAV', async () => {
  const { page, problems } = await site.open(routes.fr);
  await page.locator('#tool input[type=file]').setInputFiles(piste);
  await page.waitForSelector('#tool .audio-summary .summary-0');
  assert.equal(await resume(page, 0), 'Extrait : de 00:00,000 à 00:02,000 — durée 2,000 s');
  assert.equal(await page.isDisabled('#tool .audio-controls input[type=text] >> nth=0'), true);
  assert.match(await resume(page, 2), /^Fichier produit : WAV 16 bits, 2 canaux, 44\s100 Hz — 344\.6 Ko \(352\s844 octets\)$/);

  await page.uncheck('#tool .audio-controls input[type=checkbox] >> nth=0');
  await page.fill('#tool .audio-controls input[type=text] >> nth=0', '0.5');
  await page.fill('#tool .audio-controls input[type=text] >> nth=1', '1.5');
  await page.check('#tool .audio-controls input[type=checkbox] >> nth=2');
  await page.waitForFunction(() => /1 000,000|1\u202f000|durée 1,000 s/.test(document.querySelector('#tool .summary-0')?.textContent));
  assert.match(await resume(page, 2), /^Fichier produit : WAV 16 bits, mono, 44\s100 Hz — 86\.2 Ko \(88\s244 octets\)$/);
  const [telechargement] = await Promise.all([page.waitForEvent('download'), page.click('#tool .audio-controls .row:last-child button >> nth=1')]);
  assert.equal(telechargement.suggestedFilename(), 'tournage.wav');
  const sortie = path.join(dir, 'sortie.wav');
  await telechargement.saveAs(sortie);
  assert.equal(statSync(sortie).size, 88244);
  assert.equal(soxi(sortie, '-s'), '44100');
  assert.equal(soxi(sortie, '-c'), '1');
  assert.deepEqual(problems, []);
  await page.close();
});

test('an undecodable track: the error and its hint, nothing to export; the English page', async () => {
  const faux = path.join(dir, 'film.mp4');
  execFileSync('sh', ['-c', `head -c 5000 /dev/urandom > "${faux}"`]);
  const { page, problems } = await site.open(routes.fr);
  await page.locator('#tool input[type=file]').setInputFiles(faux);
  await page.waitForSelector('#tool .audio-error .err');
  assert.equal(await page.textContent('#tool .audio-error .err'), 'La piste audio de cette vidéo n\'a pas pu être décodée sur cet appareil.');
  assert.match(await page.textContent('#tool .audio-error .hint'), /codec audio.*mémoire.*sans piste audio/);
  assert.equal(await page.isVisible('#tool .audio-controls'), false);
  assert.deepEqual(problems, []);
  await page.close();

  const en = await site.open(routes.en);
  await en.page.locator('#tool input[type=file]').setInputFiles(piste);
  await en.page.waitForSelector('#tool .audio-summary .summary-0');
  assert.equal(await resume(en.page, 0), 'Clip: from 00:00,000 to 00:02,000 — duration 2.000 s');
  assert.deepEqual(en.problems, []);
  await en.page.close();
});

test.after(() => rmSync(dir, { recursive: true, force: true }));
