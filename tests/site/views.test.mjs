// A tool's view mounts into a container (its default export, async mount), and what it may reach: the site's base modules (site/tools/_*.js: the kit, the
// calculator helper, the engine loader…) and the shared modules of its own family
// (tools/<family>/_*.js), never another tool's view nor another family's modules, so a
// tool can be changed without opening a second family, and nothing crosses the network.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, existsSync, statSync } from 'node:fs';
import path from 'node:path';

const source = process.env.QUORIX_SOURCE_DIR ?? '.';
const tools = path.join(source, 'tools');
const base = new Set(readdirSync(path.join(source, 'site/tools')).filter((f) => f.endsWith('.js')).map((f) => f.slice(0, -3)));

const familyModules = (family) => new Set(readdirSync(path.join(tools, family))
  .filter((f) => f.startsWith('_') && f.endsWith('.js')).map((f) => f.slice(0, -3)));

// Every module a script names: static imports and exports, dynamic imports, workers.
function specifiers(text) {
  const out = [];
  for (const m of text.matchAll(/^\s*(?:import|export)\s[^'"`;]*?from\s*['"]([^'"]+)['"]/gm)) out.push(m[1]);
  for (const m of text.matchAll(/^\s*import\s*['"]([^'"]+)['"]/gm)) out.push(m[1]);
  for (const m of text.matchAll(/\bimport\(\s*['"`]([^'"`]+)['"`]/g)) out.push(m[1]);
  for (const m of text.matchAll(/new URL\(\s*['"]([^'"]+)['"]\s*,\s*import\.meta\.url/g)) out.push(m[1]);
  return out;
}

function problemsOf(family, file, text, view = false) {
  const own = familyModules(family);
  const problems = [];
  if (view && !/^export default async function mount\(/m.test(text)) problems.push(`${file}: no default export "async function mount(container, …)"`);
  for (const s of specifiers(text)) {
    const m = /^\.\/(_[a-z0-9-]+)$/.exec(s);
    if (!m) problems.push(`${file}: "${s}" is not a module of the site or of the family`);
    else if (!base.has(m[1]) && !own.has(m[1])) problems.push(`${file}: "${s}" is neither a base module nor one of ${family}'s`);
  }
  return problems;
}

test('views mount, and import only the kit, the base modules and their own family’s modules', () => {
  const problems = [];
  let views = 0;
  for (const family of readdirSync(tools)) {
    const dir = path.join(tools, family);
    if (!statSync(dir).isDirectory()) continue;
    const scripts = [];
    for (const tool of readdirSync(dir)) {
      const view = path.join(dir, tool, 'view.js');
      if (existsSync(view)) { scripts.push([view, true]); views += 1; }
    }
    for (const f of readdirSync(dir)) if (f.startsWith('_') && f.endsWith('.js')) scripts.push([path.join(dir, f), false]);
    for (const [file, view] of scripts) problems.push(...problemsOf(family, path.relative(source, file), readFileSync(file, 'utf8'), view));
  }
  assert.ok(views > 0, 'no view found');
  assert.deepEqual(problems, []);
});

test('the lint sees every way a script names a module', () => {
  const sample = `import { a } from './_ui';\nexport { b } from './_calc';\nimport './_couleur';\n` +
    "const w = new Worker(new URL('./_regex', import.meta.url));\nawait import('./age-calc');\nimport x from 'https://cdn.example/x.js';\n";
  assert.deepEqual(specifiers(sample), ['./_ui', './_calc', 'https://cdn.example/x.js', './_couleur', './age-calc', './_regex']);
  assert.deepEqual(problemsOf('text', 'v.js', "import { c } from './_chantier';"),
    ['v.js: "./_chantier" is neither a base module nor one of text\'s']);
});
