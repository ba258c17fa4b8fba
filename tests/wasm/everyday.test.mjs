// The everyday family's WebAssembly module through the pages' own loader.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const wasmDir = path.join(process.env.QUORIX_WASM_DIR ?? 'build/wasm', 'tools/everyday');
const source = process.env.QUORIX_SOURCE_DIR ?? '.';

async function engine() {
  // The glue's Node branch expects the CommonJS globals, which an ES module lacks.
  globalThis.require ??= createRequire(import.meta.url);
  globalThis.__dirname ??= wasmDir;
  const { default: create } = await import(pathToFileURL(path.join(wasmDir, '_engine-everyday.js')).href);
  const { lier, ErreurMoteur, messageErreur } = await import(pathToFileURL(path.join(source, 'site/tools/_engine.js')).href);
  const m = await create({ wasmBinary: await readFile(path.join(wasmDir, '_engine-everyday.wasm')) });
  return { moteur: lier(m), ErreurMoteur, messageErreur };
}

test('entry points answer as natively', async () => {
  const { moteur } = await engine();
  assert.deepEqual(moteur.appeler('vat-calc', { montant: 1000, taux: 20 }).valeur, { ht: 1000, tva: 200, ttc: 1200 });
  assert.deepEqual(moteur.appeler('vat-calc', { montant: 120, taux: 20, sens: 'retirer' }).valeur, { ht: 100, tva: 20, ttc: 120 });
  assert.deepEqual(moteur.appeler('bmi', { poids: 70, taille: 1.75 }).valeur, { imc: 22.9, classe: 'normal', poidsMin: 56.7, poidsMax: 76.6 });
  assert.equal(moteur.appeler('vat-calc.presets').valeur.taux.length, 16);
  assert.deepEqual(moteur.appeler('vat-calc', { montant: 1, taux: 20 }).fichiers, []);
});

test('errors cross as ErreurMoteur with code, French text and translation', async () => {
  const { moteur, ErreurMoteur, messageErreur } = await engine();
  const cases = [
    [['percent', { bloc: 'ratio', a: 1, b: 0 }], 'totalNul', 'Le total ne peut pas être nul.'],
    [['bmi', { poids: 70, taille: 0 }], 'tailleInvalide', 'Saisissez une taille supérieure à zéro.'],
    [['vat-calc', { montant: 'mille', taux: 20 }], 'argument', null],
    [['nope', {}], 'inconnu', null],
  ];
  for (const [[name, args], code, message] of cases) {
    assert.throws(() => moteur.appeler(name, args), (e) => {
      assert.ok(e instanceof ErreurMoteur);
      assert.equal(e.code, code);
      if (message) assert.equal(e.message, message);
      return true;
    });
  }
  // Memory is given back: a long run of calls does not grow the heap without end.
  for (let i = 0; i < 20000; ++i) moteur.appeler('vat-calc', { montant: i, taux: 20 });
  const T = (k) => ({ totalNul: 'The total cannot be zero.' })[k] ?? k;
  try { moteur.appeler('percent', { bloc: 'ratio', a: 1, b: 0 }); } catch (e) { assert.equal(messageErreur(e, T), 'The total cannot be zero.'); }
  assert.throws(() => moteur.appeler('vat-calc', null), TypeError);
});
