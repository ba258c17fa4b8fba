// The text family's WebAssembly module through the pages' own loader: the QR code encoder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { moteurWasm } from '../lib/moteur.mjs';

const engine = () => moteurWasm('text');

const zbar = existsSync('/usr/bin/zbarimg');

test('versions, matrix and files as natively', async () => {
  const { moteur } = await engine();
  const v = moteur.appeler('qrcode', { texte: 'a'.repeat(17), niveau: 'L' }).valeur;
  assert.equal(v.version, 1);
  assert.equal(v.taille, 21);
  assert.equal(v.modules.length, 21);
  assert.equal(v.modules[0].slice(0, 7), '1111111');
  assert.equal(moteur.appeler('qrcode', { texte: 'a'.repeat(17), niveau: 'M' }).valeur.version, 2);
  assert.equal(moteur.appeler('qrcode', { texte: 'x'.repeat(2953), niveau: 'L' }).valeur.version, 40);

  const { valeur, fichiers: [svg] } = moteur.appeler('qrcode', { texte: 'https://quorix.app', format: 'svg' });
  assert.equal(svg.nom, 'qrcode.svg');
  // A download carries the file alone: the page draws from the call without a format.
  assert.equal(valeur.taille, 25);
  assert.equal(valeur.modules, undefined);
  assert.match(new TextDecoder().decode(svg.octets), /^<\?xml[^]*<svg [^>]*width="264" height="264"/);
});

test('the PNG decodes to the exact text', { skip: !zbar && 'zbarimg is not installed' }, async () => {
  const { moteur } = await engine();
  const dossier = mkdtempSync(path.join(tmpdir(), 'qr-wasm-'));
  try {
    for (const texte of ['https://quorix.app', 'Café crème — مرحبا 😀']) {
      const { fichiers: [png] } = moteur.appeler('qrcode', { texte, niveau: 'Q', format: 'png' });
      assert.equal(png.nom, 'qrcode.png');
      const chemin = path.join(dossier, 'qrcode.png');
      writeFileSync(chemin, png.octets);
      const lu = execFileSync('zbarimg', ['--nodbus', '--raw', '-q', '-Sdisable', '-Sqrcode.enable', chemin], { encoding: 'utf8' });
      assert.equal(lu, `${texte}\n`);
    }
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
});

test('refusals cross with their code and French text', async () => {
  const { moteur, ErreurMoteur } = await engine();
  const cas = [
    [{ texte: 'x'.repeat(2954), niveau: 'L' }, 'tropLong', 'Contenu trop long pour un QR code.'],
    [{ texte: 'abc', niveau: 'Z' }, 'invalide', 'Contenu invalide.'],
    [{ texte: 'abc', format: 'gif' }, 'argument', null],
  ];
  for (const [args, code, message] of cas) {
    assert.throws(() => moteur.appeler('qrcode', args), (e) => {
      assert.ok(e instanceof ErreurMoteur);
      assert.equal(e.code, code);
      if (message) assert.equal(e.message, message);
      return true;
    });
  }
});

test('a version 40-H encode, timed', async () => {
  const { moteur } = await engine();
  const texte = 'q'.repeat(1273);
  moteur.appeler('qrcode', { texte, niveau: 'H' });
  const n = 20, debut = performance.now();
  for (let i = 0; i < n; ++i) moteur.appeler('qrcode', { texte, niveau: 'H' });
  // Reported, never asserted: timings belong to benchmarks.
  console.log(`qrcode 40-H in wasm, with the JSON crossing: ${((performance.now() - debut) / n).toFixed(2)} ms`);
});
