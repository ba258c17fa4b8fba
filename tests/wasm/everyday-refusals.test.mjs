// The everyday tools' refusals say everything they name: an engine's French message is
// shown as it stands (by the runner, and by a page without a translation), so it holds no
// "{placeholder}"; and each page text of a refusal, in French and in the five other
// locales, only names values the engine gives with that refusal, which the page's loader
// fills in. The refusals are those of the tools' tables of cases (and a few more below),
// run through the family's WebAssembly module; every refusal whose page text names a
// value must be among them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, existsSync, statSync } from 'node:fs';
import path from 'node:path';
import { moteurWasm } from '../lib/moteur.mjs';
import { moduleStrings } from '../lib/catalogue.mjs';
import { frenchTables } from '../lib/view-texts.mjs';

const source = process.env.QUORIX_SOURCE_DIR ?? '.';
const family = path.join(source, 'tools/everyday');
const LOCALES = ['fr', 'en', 'es', 'de', 'pt', 'ar'];
const placeholders = (s) => [...String(s).matchAll(/\{(\w+)\}/g)].map((m) => m[1]);

// The French texts of a view: its first tr('<tool>', { … }) table.
const frenchTexts = (file) => frenchTables(file)[0]?.texts ?? {};

// Refusals with a value that no table of cases of the family meets yet.
const autres = [
  { tool: 'kitchen-convert', about: 'an oven unit it does not know', args: { bloc: 'four', valeur: 180, unite: 'kelvin' } },
];

const tools = readdirSync(family).filter((t) => statSync(path.join(family, t)).isDirectory() && existsSync(path.join(family, t, 'view.js')));

// A tool's text for `key` in each locale: its tool.json strings, else the view's French.
function texts(tool, key) {
  const fr = frenchTexts(path.join(family, tool, 'view.js'));
  const table = moduleStrings(tool);
  return Object.fromEntries(LOCALES.map((loc) => [loc, loc === 'fr' ? fr[key] : table[loc]?.[key] ?? fr[key]]).filter(([, t]) => t !== undefined));
}

// The refusals the engines' sources can throw with a literal French message: code → texts.
function engineMessages() {
  const out = [];
  const walk = (dir) => {
    for (const f of readdirSync(dir)) {
      const p = path.join(dir, f);
      if (statSync(p).isDirectory()) walk(p);
      else if (/\.cpp$/.test(f) && !/_test\.cpp$/.test(f)) {
        for (const m of readFileSync(p, 'utf8').matchAll(/EngineError\(\s*"(\w+)"\s*,\s*"((?:[^"\\]|\\.)*)"/g)) out.push({ file: path.relative(family, p), code: m[1], message: m[2] });
      }
    }
  };
  walk(family);
  return out;
}

test('no engine message of the family holds a placeholder it would print as it stands', () => {
  const messages = engineMessages();
  assert.ok(messages.length > 50, 'the engines\' refusals are found');
  assert.deepEqual(messages.filter((m) => placeholders(m.message).length > 0).map((m) => `${m.file}: ${m.code} "${m.message}"`), []);
});

test('every refusal of the tables of cases fills each placeholder of its page text, in six locales', async () => {
  const { moteur, ErreurMoteur, messageErreur } = await moteurWasm('everyday');
  const problems = [];
  const vus = new Set();
  for (const tool of tools) {
    const file = path.join(family, tool, 'cases.json');
    const cases = existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')) : [];
    for (const c of [...cases, ...autres.filter((a) => a.tool === tool).map((a) => ({ ...a, error: true }))]) {
      if (c.error === undefined) continue;
      let erreur = null;
      try {
        moteur.appeler(c.entry ?? tool, c.args ?? {});
      } catch (e) {
        if (!(e instanceof ErreurMoteur)) throw e;
        erreur = e;
      }
      if (!erreur) continue;  // the tables of cases say so
      vus.add(`${tool} ${erreur.code}`);
      const at = `${tool}: ${c.about}`;
      if (placeholders(erreur.message).length) problems.push(`${at}: the engine says "${erreur.message}"`);
      for (const [loc, texte] of Object.entries(texts(tool, erreur.code))) {
        const manque = placeholders(texte).filter((k) => !(k in erreur.valeurs));
        if (manque.length) problems.push(`${at}: ${loc} "${erreur.code}" names {${manque}}, the engine gives {${Object.keys(erreur.valeurs)}}`);
        // What the page shows: every value in place, nothing left between braces.
        const shown = messageErreur(erreur, (k) => (k === erreur.code ? texte : k));
        if (/\{\w+\}/.test(shown)) problems.push(`${at}: ${loc} shows "${shown}"`);
      }
    }
  }
  // Each page text of a refusal that names a value is met by a case above.
  const codes = new Set(engineMessages().map((m) => m.code));
  for (const tool of tools) {
    for (const [key, fr] of Object.entries(frenchTexts(path.join(family, tool, 'view.js')))) {
      if (codes.has(key) && placeholders(fr).length && !vus.has(`${tool} ${key}`)) problems.push(`${tool}: no case refuses with "${key}", whose text names {${placeholders(fr)}}`);
    }
  }
  assert.deepEqual(problems, []);
});
