// Every tool view's French texts have their translation in the five other locales, with
// the same placeholders: a missing key would show French in the middle of an Arabic page,
// and a dropped "{montant}" would print a sentence without its number.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, existsSync, statSync } from 'node:fs';
import path from 'node:path';
import { moduleStrings } from '../lib/catalogue.mjs';
import { objectLiteral, frenchTables } from '../lib/view-texts.mjs';

const source = process.env.QUORIX_SOURCE_DIR ?? '.';
const LOCALES = ['en', 'es', 'de', 'pt', 'ar'];

const placeholders = (s) => [...String(s).matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort();

// Every tool's view: tools/<family>/<tool-id>/view.js.
function views() {
  const tools = path.join(source, 'tools');
  const out = [];
  for (const family of readdirSync(tools)) {
    if (!statSync(path.join(tools, family)).isDirectory()) continue;
    for (const tool of readdirSync(path.join(tools, family))) {
      const view = path.join(tools, family, tool, 'view.js');
      if (existsSync(view)) out.push(view);
    }
  }
  return out;
}

test('every view text is translated in five locales with the same placeholders', () => {
  const problems = [];
  const files = views();
  assert.ok(files.length > 0, 'no tool view found');
  for (const file of files) {
    for (const { module, texts } of frenchTables(file)) {
      const table = moduleStrings(module);
      if (Object.keys(table).length === 0) {
        problems.push(`${module}: no module strings in its tool.json`);
        continue;
      }
      for (const loc of LOCALES) {
        const t = table[loc] ?? {};
        for (const [key, fr] of Object.entries(texts)) {
          if (typeof fr !== 'string') continue;
          if (typeof t[key] !== 'string' || t[key].trim() === '') problems.push(`${module} ${loc}: "${key}" missing`);
          else if (placeholders(t[key]).join() !== placeholders(fr).join())
            problems.push(`${module} ${loc}: "${key}" has {${placeholders(t[key])}} instead of {${placeholders(fr)}}`);
        }
        for (const key of Object.keys(t)) if (!(key in texts)) problems.push(`${module} ${loc}: "${key}" is not a text of the view`);
      }
    }
  }
  assert.deepEqual(problems, []);
});

test('the reader of a view finds texts with braces and comments', () => {
  const sample = "x; tr('m', { a: 'Total {n} } fin', // { commentaire\n b: \"{x}\" /* } */, c: `y` });";
  const literal = objectLiteral(sample, sample.indexOf('{'));
  assert.deepEqual(Function(`return (${literal});`)(), { a: 'Total {n} } fin', b: '{x}', c: 'y' });
});
