// The audio cutting page on a stereo tone made by sox: the file's figures, a selection typed
// and dragged (either way), fades, normalisation, 24 bits and resampling, and the WAV
// downloaded as announced — read back by soxi and measured by sox; the same tone compressed
// by ffmpeg in five formats, decoded by the page and cut; an undecodable file and an empty
// selection refused in the page's language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue, inWindow } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('musique').find((t) => t.impl === 'audio-trim');
const routes = { fr: `/${entree.fr.slug}`, en: `/en/${entree.en.slug}`, ar: `/ar/${entree.ar.slug}` };
const site = siteUnderTest({ acceptDownloads: true }, '#tool .drop');
const dir = mkdtempSync(path.join(os.tmpdir(), 'audio-trim-'));
const source = path.join(dir, 'concert.wav');
execFileSync('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', source, 'synth', '3', 'sine', '440', 'sine', '660', 'vol', '0.5']);
const soxi = (f, opt) => execFileSync('soxi', [opt, f], { encoding: 'utf8' }).trim();
const resume = (page, i) => page.textContent(`#tool .audio-summary .summary-${i}`);

async function charger(page, fichier) {
  await page.locator('#tool input[type=file]').setInputFiles(fichier);
  await page.waitForSelector('#tool .audio-summary .summary-0');
}

// A drag on the waveform from one fraction of its width to another.
const glisser = (page, de, a) => page.$eval('#tool canvas.wave', (c, [x0, x1]) => {
  const r = c.getBoundingClientRect();
  const ev = (type, f) => c.dispatchEvent(new PointerEvent(type, { bubbles: true, clientX: r.left + f * r.width, clientY: r.top + r.height / 2, pointerId: 1 }));
  ev('pointerdown', x0);
  ev('pointermove', (x0 + x1) / 2);
  ev('pointerup', x1);
}, [de, a]);

test('French page: figures, selection, settings and the WAV as announced', async () => {
  const { page, problems } = await site.open(routes.fr);
  await charger(page, source);
  const stats = await page.$$eval('#tool .audio-stats .stat .v', (es) => es.map((e) => e.textContent));
  assert.equal(stats[0], '00:03,000');
  assert.match(stats[1], /^44\s100 Hz$/);
  assert.equal(stats[2], '2 canaux');
  assert.match(stats[3], /^−?-?\d,\d\d dBFS$/);
  assert.equal(await resume(page, 0), 'Sélection de 00:00,000 à 00:03,000 — durée 3,000 s');
  assert.equal(await resume(page, 2), 'Normalisation désactivée ; niveau d\'origine conservé');

  // Dragging right to left selects the same interval as left to right.
  await glisser(page, 0.2, 0.6);
  const gaucheDroite = [await page.inputValue('#tool input >> nth=1'), await page.inputValue('#tool input >> nth=2')];
  await glisser(page, 0.6, 0.2);
  assert.deepEqual([await page.inputValue('#tool input >> nth=1'), await page.inputValue('#tool input >> nth=2')], gaucheDroite);
  // 20 % and 60 % of three seconds, to the pixel.
  assert.ok(Math.abs(Number(gaucheDroite[0]) - 0.6) < 0.01 && Math.abs(Number(gaucheDroite[1]) - 1.8) < 0.01, gaucheDroite.join());

  await page.fill('#tool input >> nth=1', '0.5');
  await page.fill('#tool input >> nth=2', '2');
  await page.fill('#tool input >> nth=3', '100');
  await page.fill('#tool input >> nth=4', '200');
  await page.check('#tool input[type=checkbox] >> nth=0');
  await page.selectOption('#tool select >> nth=0', '24');
  await page.selectOption('#tool select >> nth=1', '48000');
  await page.waitForFunction(() => /^Normalisation active ; gain \d,\d\d dB vers −?-?1 dBFS$/.test(document.querySelector('#tool .summary-2')?.textContent));
  assert.equal(await resume(page, 0), 'Sélection de 00:00,500 à 00:02,000 — durée 1,500 s');
  const annonce = await resume(page, 3);
  assert.match(annonce, /^Fichier produit WAV 24 bits, 2 canaux, 48\s000 Hz — 432\s044 octets$/);

  const [telechargement] = await Promise.all([page.waitForEvent('download'), page.click('#tool .audio-controls .row:last-child button >> nth=1')]);
  assert.equal(telechargement.suggestedFilename(), 'concert-extrait.wav');
  const sortie = path.join(dir, 'extrait.wav');
  await telechargement.saveAs(sortie);
  assert.equal(statSync(sortie).size, 432044);
  assert.equal(soxi(sortie, '-s'), '72000');
  assert.equal(soxi(sortie, '-r'), '48000');
  assert.equal(soxi(sortie, '-b'), '24');
  assert.equal(soxi(sortie, '-c'), '2');
  // The peak as sox measures it: −1 dBFS.
  const mesure = execFileSync('sh', ['-c', `sox "${sortie}" -n stat 2>&1`], { encoding: 'utf8' });
  const crete = Number(/Maximum amplitude:\s+([\d.]+)/.exec(mesure)[1]);
  assert.ok(Math.abs(crete - 10 ** (-1 / 20)) < 2e-3, String(crete));
  // The fade-in: the file starts from silence (within the resampler's few taps).
  const octets = readFileSync(sortie);
  for (let i = 0; i < 8; i++) {
    const v = octets.readIntLE(44 + 3 * i, 3);
    assert.ok(Math.abs(v) < 8388607 * 0.002, `sample ${i}: ${v}`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test('an undecodable file and an empty selection are refused in the page language', async () => {
  const faux = path.join(dir, 'faux.mp3');
  execFileSync('sh', ['-c', `head -c 3000 /dev/urandom > "${faux}"`]);
  for (const [locale, attendus] of [['fr', ['Ce fichier n\'a pas pu être décodé. Essayez un WAV ou un MP3 depuis le logiciel qui l\'a produit.', 'Sélectionnez d\'abord un intervalle non vide.']],
    ['en', ['This file could not be decoded. Try a WAV or an MP3 from the software that made it.', 'Select a non-empty interval first.']]]) {
    const { page, problems } = await site.open(routes[locale]);
    await page.locator('#tool input[type=file]').setInputFiles(faux);
    await page.waitForSelector('#tool .audio-error .err');
    assert.equal(await page.textContent('#tool .audio-error .err'), attendus[0]);
    assert.equal(await page.isVisible('#tool .audio-controls'), false);
    await charger(page, source);
    await page.fill('#tool input >> nth=1', '1');
    await page.fill('#tool input >> nth=2', '1');
    await page.click('#tool .audio-controls .row:last-child button >> nth=1');
    await page.waitForSelector('#tool .audio-error .err');
    assert.equal(await page.textContent('#tool .audio-error .err'), attendus[1]);
    assert.deepEqual(problems, []);
    await page.close();
  }
  const ar = await site.open(routes.ar);
  assert.equal(await ar.page.evaluate(() => document.documentElement.dir), 'rtl');
  await charger(ar.page, source);
  assert.match(await resume(ar.page, 0), /^التحديد من 00:00,000 إلى 00:03,000/);
  assert.deepEqual(ar.problems, []);
  await ar.page.close();
});

// The same tone, 440 Hz left and 660 Hz right, compressed by ffmpeg: what the platform's
// decoder reads of each. The desktop window decodes through the system's media framework,
// whose base and good plugin sets read Vorbis, Opus, FLAC and MP3 but hold no AAC decoder:
// there the m4a file must get the page's decoding error, with nothing left to export.
const ton = path.join(dir, 'ton.wav');
// (Faded in and out over 50 ms: a lossy coder overshoots an abrupt onset by several dB.)
execFileSync('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', ton, 'synth', '2', 'sine', '440', 'sine', '660', 'vol', '0.5', 'fade', '0.05', '2', '0.05']);
const formats = [
  ['mp3', []], ['ogg', ['-c:a', 'libvorbis']], ['opus', ['-c:a', 'libopus']], ['m4a', ['-c:a', 'aac']], ['flac', []],
];
const nonDecodesParLaFenetre = new Set(['m4a']);
for (const [ext, options] of formats) execFileSync('ffmpeg', ['-v', 'error', '-y', '-i', ton, ...options, path.join(dir, `ton.${ext}`)]);

// sox's measurement of one channel of a WAV file: its peak and its rough frequency.
const canal = (f, n) => {
  const m = execFileSync('sh', ['-c', `sox "${f}" -n remix ${n} stat 2>&1`], { encoding: 'utf8' });
  return { crete: Number(/Maximum amplitude:\s+([\d.]+)/.exec(m)[1]), hz: Number(/Rough\s+frequency:\s+(\d+)/.exec(m)[1]) };
};

test('files compressed by ffmpeg are decoded by the page and cut', async () => {
  const { page, problems } = await site.open(routes.fr);
  for (const [ext] of formats) {
    const fichier = path.join(dir, `ton.${ext}`);
    // What the previous file left is taken away, so that only this file's outcome is awaited.
    await page.$$eval('#tool .audio-summary p, #tool .audio-error .err', (es) => es.forEach((e) => e.remove()));
    await page.locator('#tool input[type=file]').setInputFiles(fichier);
    await page.waitForSelector('#tool .audio-summary .summary-0, #tool .audio-error .err');
    if (inWindow && nonDecodesParLaFenetre.has(ext)) {
      assert.equal(await page.textContent('#tool .audio-error .err'), 'Ce fichier n\'a pas pu être décodé. Essayez un WAV ou un MP3 depuis le logiciel qui l\'a produit.', ext);
      assert.equal(await page.isVisible('#tool .audio-controls'), false, ext);
      continue;
    }
    assert.equal(await page.$$eval('#tool .audio-error .err', (es) => es.length), 0, ext);
    const stats = await page.$$eval('#tool .audio-stats .stat .v', (es) => es.map((e) => e.textContent));
    // Two seconds, give or take the codec's padding; both channels; the tone's −6 dBFS peak
    // within what a lossy coder moves it.
    const [, mm, ss, ms] = /^(\d\d):(\d\d),(\d\d\d)$/.exec(stats[0]);
    const duree = Number(mm) * 60 + Number(ss) + Number(ms) / 1000;
    assert.ok(Math.abs(duree - 2) < 0.08, `${ext}: ${stats[0]}`);
    assert.equal(stats[2], '2 canaux', ext);
    const dB = Number(stats[3].replace('−', '-').replace(',', '.').replace(' dBFS', ''));
    assert.ok(Math.abs(dB - 20 * Math.log10(0.5)) < 1, `${ext}: ${stats[3]}`);
    const taux = Number(stats[1].replace(/\D/g, ''));

    // One second out of the middle, written at the decoded rate.
    await page.fill('#tool input >> nth=1', '0.5');
    await page.fill('#tool input >> nth=2', '1.5');
    await page.waitForFunction(() => document.querySelector('#tool .summary-0')?.textContent.startsWith('Sélection de 00:00,500 à 00:01,500'));
    const octetsAttendus = 44 + taux * 2 * 2;
    assert.equal((await resume(page, 3)).replace(/\s/g, ' '), `Fichier produit WAV 16 bits, 2 canaux, ${stats[1].replace(/\s/g, ' ')} — ${nombreFr(octetsAttendus)} octets`, ext);
    const [telechargement] = await Promise.all([page.waitForEvent('download'), page.click('#tool .audio-controls .row:last-child button >> nth=1')]);
    assert.equal(telechargement.suggestedFilename(), 'ton-extrait.wav');
    const sortie = path.join(dir, `extrait-${ext}.wav`);
    await telechargement.saveAs(sortie);
    assert.equal(statSync(sortie).size, octetsAttendus, ext);
    assert.equal(soxi(sortie, '-s'), String(taux), ext);
    assert.equal(soxi(sortie, '-c'), '2', ext);
    // The decoded sound itself, as sox hears it: each channel its own tone, in order.
    for (const [n, hz] of [[1, 440], [2, 660]]) {
      const m = canal(sortie, n);
      assert.ok(Math.abs(m.hz - hz) < hz * 0.02, `${ext}, channel ${n}: ${m.hz} Hz`);
      assert.ok(m.crete > 0.45 && m.crete < 0.56, `${ext}, channel ${n}: peak ${m.crete}`);
    }
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// A whole number grouped by threes as the French page writes it (spaces compared as plain spaces).
const nombreFr = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ' ');

test.after(() => rmSync(dir, { recursive: true, force: true }));
