// Locale formatting: the runner (ICU) and the page (Intl, through the wasm import) write
// the same text for the same figures, in the six locales.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const wasmDir = path.join(process.env.QUORIX_WASM_DIR ?? 'build/wasm', 'tools/everyday');
const source = process.env.QUORIX_SOURCE_DIR ?? '.';
const runner = process.env.QUORIX_RUNNER ?? 'build/native/cli/quorix';

test('runner and page agree', async () => {
  globalThis.require ??= createRequire(import.meta.url);
  globalThis.__dirname ??= wasmDir;
  const { default: create } = await import(pathToFileURL(path.join(wasmDir, '_engine-everyday.js')).href);
  const { lier } = await import(pathToFileURL(path.join(source, 'site/tools/_engine.js')).href);
  const moteur = lier(await create({ wasmBinary: await readFile(path.join(wasmDir, '_engine-everyday.wasm')) }));
  const locales = ['fr-FR', 'en', 'es-ES', 'de-DE', 'pt-PT', 'ar'];
  const cases = [
    { type: 'monnaie', valeur: 1234.56, devise: 'EUR' },
    { type: 'monnaie', valeur: -0.005, devise: 'CHF' },
    { type: 'nombre', valeur: 1234.5, min: 2, max: 2 },
    { type: 'nombre', valeur: 98765.4321, min: 0, max: 3 },
    { type: 'pourcentage', valeur: 0.055, decimales: 1 },
    { type: 'date', annee: 2026, mois: 4, jour: 5, valeur: 0 },
    { type: 'mois', mois: 7, valeur: 0 },
  ];
  const differences = [];
  for (const locale of locales) {
    for (const c of cases) {
      const args = { ...c, locale };
      const page = moteur.appeler('format', args).valeur.texte;
      const native = JSON.parse(execFileSync(runner, ['format', '--json', JSON.stringify(args)], { encoding: 'utf8' })).texte;
      if (page !== native) differences.push(`${locale} ${c.type}: page ${JSON.stringify(page)} runner ${JSON.stringify(native)}`);
    }
  }
  assert.deepEqual(differences, []);
  assert.equal(moteur.appeler('format', { type: 'monnaie', valeur: 1234.56, devise: 'EUR', locale: 'fr-FR' }).valeur.texte, '1\u202f234,56\u00a0€');
});

test('every family module carries the common entries', async () => {
  globalThis.require ??= createRequire(import.meta.url);
  const { lier } = await import(pathToFileURL(path.join(source, 'site/tools/_engine.js')).href);
  const tools = path.join(process.env.QUORIX_WASM_DIR ?? 'build/wasm', 'tools');
  const { readdir } = await import('node:fs/promises');
  const { existsSync } = await import('node:fs');
  const families = (await readdir(tools, { withFileTypes: true }))
    .filter((d) => d.isDirectory() && d.name !== 'core' && existsSync(path.join(tools, d.name, `_engine-${d.name}.wasm`))).map((d) => d.name);
  assert.ok(families.includes('pdf'), families.join(','));
  for (const family of families) {
    const dir = path.join(tools, family);
    globalThis.__dirname = dir;
    const { default: create } = await import(pathToFileURL(path.join(dir, `_engine-${family}.js`)).href);
    const moteur = lier(await create({ wasmBinary: await readFile(path.join(dir, `_engine-${family}.wasm`)) }));
    assert.equal(moteur.appeler('format', { type: 'nombre', valeur: 1234.5, min: 1, max: 1, locale: 'en' }).valeur.texte, '1,234.5', family);
  }
});
