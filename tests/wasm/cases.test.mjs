// Every tool's table of cases (tools/<family>/<tool-id>/cases.json) through its family's
// WebAssembly module and the pages' own loader: the same tables, and the same rules, as the
// native run (tests/cases/cases_test.cpp). `expect` and an error's `values` are subsets of
// the answer; numbers agree to within 1e-9 of their magnitude; arrays are compared whole.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, existsSync, statSync } from 'node:fs';
import path from 'node:path';
import { moteurWasm } from '../lib/moteur.mjs';

const source = process.env.QUORIX_SOURCE_DIR ?? '.';
const tools = path.join(source, 'tools');

function compare(actual, expected, at, out) {
  if (expected !== null && typeof expected === 'object' && !Array.isArray(expected)) {
    if (actual === null || typeof actual !== 'object' || Array.isArray(actual)) return out.push(`${at}: an object expected, got ${JSON.stringify(actual)}`);
    for (const [k, v] of Object.entries(expected)) {
      if (!(k in actual)) out.push(`${at}.${k}: missing`);
      else compare(actual[k], v, `${at}.${k}`, out);
    }
  } else if (Array.isArray(expected)) {
    if (!Array.isArray(actual) || actual.length !== expected.length) return out.push(`${at}: ${JSON.stringify(expected)} expected, got ${JSON.stringify(actual)}`);
    expected.forEach((v, i) => compare(actual[i], v, `${at}[${i}]`, out));
  } else if (typeof expected === 'number' && typeof actual === 'number') {
    if (!(Math.abs(actual - expected) <= 1e-9 * Math.max(1, Math.abs(expected)))) out.push(`${at}: ${expected} expected, got ${actual}`);
  } else if (actual !== expected) {
    out.push(`${at}: ${JSON.stringify(expected)} expected, got ${JSON.stringify(actual)}`);
  }
}

for (const family of readdirSync(tools)) {
  if (!statSync(path.join(tools, family)).isDirectory()) continue;
  for (const tool of readdirSync(path.join(tools, family))) {
    const file = path.join(tools, family, tool, 'cases.json');
    if (!existsSync(file)) continue;
    test(`${family}/${tool}: its cases in WebAssembly`, async () => {
      const { moteur, ErreurMoteur } = await moteurWasm(family);
      const problems = [];
      for (const c of JSON.parse(readFileSync(file, 'utf8'))) {
        assert.ok(c.about, `${file}: every case says what it is about`);
        const out = [];
        try {
          const fichiers = (c.files ?? []).map((f) => ({ nom: f.name ?? '', type: f.type ?? '',
            octets: f.text !== undefined ? new TextEncoder().encode(f.text) : Buffer.from(f.base64 ?? '', 'base64') }));
          const { valeur } = moteur.appeler(c.entry ?? tool, c.args ?? {}, fichiers);
          if (c.error !== undefined) out.push(`accepted, ${JSON.stringify(c.error)} expected`);
          else compare(valeur, c.expect, 'value', out);
        } catch (e) {
          if (!(e instanceof ErreurMoteur)) throw e;
          if (c.error === undefined) out.push(`refused: ${e.code} ${e.message}`);
          else compare({ code: e.code, message: e.message, values: e.valeurs }, typeof c.error === 'string' ? { code: c.error } : c.error, 'error', out);
        }
        for (const d of out) problems.push(`${c.about} — ${d}`);
      }
      assert.deepEqual(problems, []);
    });
  }
}
