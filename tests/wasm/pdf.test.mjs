// The pdf family's WebAssembly module through the pages' own loader: a calculation note,
// checked by qpdf and compared with the note the native runner writes for the same request.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { moteurWasm } from '../lib/moteur.mjs';

const engine = async () => (await moteurWasm('pdf')).moteur;

const demande = {
  outil: 'Calcul peinture', objet: 'Litres de peinture pour une pièce de 12 m².', locale: 'fr', date: '2026-12-15',
  hypotheses: [{ libelle: 'Surface', valeur: '12', unite: 'm²', saisie: true }, { libelle: 'Couches', valeur: '2', saisie: false }],
  etapes: [{ libelle: 'Litres', expression: '12 × 2 / 10', resultat: '2,4', unite: 'L' }],
  resultat: { libelle: 'Peinture', valeur: '2,4', unite: 'L' },
};

test('a calculation note from the page engine opens in qpdf and matches the runner', async () => {
  const moteur = await engine();
  const { valeur, fichiers } = moteur.appeler('calc-note', demande);
  assert.equal(fichiers.length, 1);
  assert.equal(fichiers[0].nom, 'note-de-calcul-calcul-peinture-20261215.pdf');
  assert.equal(fichiers[0].type, 'application/pdf');
  const dir = mkdtempSync(path.join(os.tmpdir(), 'note-'));
  try {
    const file = path.join(dir, 'page.pdf');
    writeFileSync(file, fichiers[0].octets);
    execFileSync('qpdf', ['--check', file]);
    assert.match(execFileSync('pdftotext', [file, '-']).toString(), /12 × 2 \/ 10 = 2,4 L/);
    if (process.env.QUORIX_RUNNER) {
      const out = execFileSync(process.env.QUORIX_RUNNER, ['calc-note', '--json', JSON.stringify(demande), '-o', dir]).toString();
      assert.equal(JSON.parse(out.slice(0, out.lastIndexOf('}') + 1)).empreinte, valeur.empreinte);
      // Same document apart from the random file identifier.
      const strip = (b) => Buffer.from(b).toString('latin1').replace(/\/ID \[<[0-9a-f]+> <[0-9a-f]+>\]/, '').replace(/\/(CreationDate|ModDate) <[0-9a-f]+>/g, '');
      assert.equal(strip(readFileSync(path.join(dir, fichiers[0].nom))), strip(fichiers[0].octets));
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a malformed request is refused with a message', async () => {
  const moteur = await engine();
  assert.throws(() => moteur.appeler('calc-note', { outil: 'x' }), (e) => e.code === 'argument' && /objet/.test(e.message));
});
