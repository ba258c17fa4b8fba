// Every entry of the registry answers the same natively (the runner, `quorix batch`) and in
// its family's WebAssembly module (as the pages call it), on the same argument tables: the
// arguments of every case of every tool, the empty table, and each case with one argument
// taken away or replaced by a text, a null, a negative and a huge number. Answers must be
// identical: the same value, or the same refusal (code, message, values), and the same files.
// Entries whose answer moves from one call to the next (random draws, the clock) are compared
// on their refusals only.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync, readdirSync, existsSync, statSync } from 'node:fs';
import { createHash } from 'node:crypto';
import path from 'node:path';
import { moteurWasm } from '../lib/moteur.mjs';

const source = process.env.QUORIX_SOURCE_DIR ?? '.';
const runner = process.env.QUORIX_RUNNER ?? 'build/native/cli/quorix';
const wasmTools = path.join(process.env.QUORIX_WASM_DIR ?? 'build/wasm', 'tools');
const tools = path.join(source, 'tools');

// Runs calls through one `quorix batch`, answers in order.
function natively(calls) {
  return new Promise((resolve, reject) => {
    const child = spawn(runner, ['batch'], { stdio: ['pipe', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (d) => { out += d; });
    child.on('error', reject);
    child.on('close', (status) => {
      const lines = out.split('\n').filter(Boolean).map((l) => JSON.parse(l));
      if (status !== 0 || lines.length !== calls.length) reject(new Error(`quorix batch: status ${status}, ${lines.length} answers for ${calls.length} calls`));
      else resolve(lines);
    });
    child.stdin.end(calls.map((c) => JSON.stringify({ entry: c.entry, args: c.args,
      files: (c.files ?? []).map((f) => ({ name: f.name, base64: f.base64 ?? Buffer.from(f.text ?? '').toString('base64') })) })).join('\n') + '\n');
  });
}

// The same answer shape from the page's loader.
function inWasm(moteur, ErreurMoteur, c) {
  const files = (c.files ?? []).map((f) => ({ nom: f.name, type: '', octets: f.base64 ? Buffer.from(f.base64, 'base64') : Buffer.from(f.text ?? '') }));
  try {
    const { valeur, fichiers } = moteur.appeler(c.entry, c.args, files);
    const answer = { ok: true, value: valeur };
    if (fichiers.length) {
      answer.files = fichiers.map((f) => ({ name: f.nom, type: f.type, size: f.octets.length,
        sha256: createHash('sha256').update(f.octets).digest('hex') }));
    }
    return answer;
  } catch (e) {
    if (!(e instanceof ErreurMoteur)) throw e;
    return { ok: false, error: { code: e.code, message: e.message, values: e.valeurs } };
  }
}

// Keys sorted, so that member order (which JSON does not fix) is no difference.
const canonical = (v) => JSON.stringify(v, (_, x) => (x && typeof x === 'object' && !Array.isArray(x)
  ? Object.fromEntries(Object.keys(x).sort().map((k) => [k, x[k]])) : x));

// Which family module serves each entry: the family of the tool folder, else the one whose
// module knows it (shared entries).
function familyOfTool() {
  const out = new Map();
  for (const family of readdirSync(tools)) {
    if (!statSync(path.join(tools, family)).isDirectory()) continue;
    for (const tool of readdirSync(path.join(tools, family)))
      if (statSync(path.join(tools, family, tool)).isDirectory()) out.set(tool, family);
  }
  return out;
}

test('every entry answers natively as in WebAssembly', async () => {
  const listed = execFileSync(runner, ['list'], { encoding: 'utf8' }).trim().split('\n').map((l) => l.split('\t'));
  const entries = new Map();  // entry → tool id
  for (const [id, , names] of listed) {
    if (names === '-') continue;
    for (const name of names.split(', ')) entries.set(name, id.split('/')[0]);
  }
  const families = readdirSync(wasmTools).filter((f) => f !== 'core' && existsSync(path.join(wasmTools, f, `_engine-${f}.wasm`)));
  const folders = familyOfTool();

  // The argument tables.
  const calls = [];
  const variants = (args) => {
    const out = [args];
    for (const k of Object.keys(args)) {
      const { [k]: _, ...rest } = args;
      out.push(rest);
      for (const v of ['x', null, -1, 1e300]) out.push({ ...args, [k]: v });
    }
    return out;
  };
  for (const entry of entries.keys()) calls.push({ entry, args: {} });
  for (const family of readdirSync(tools)) {
    if (!statSync(path.join(tools, family)).isDirectory()) continue;
    for (const tool of readdirSync(path.join(tools, family))) {
      const file = path.join(tools, family, tool, 'cases.json');
      if (!existsSync(file)) continue;
      for (const c of JSON.parse(readFileSync(file, 'utf8'))) {
        const entry = c.entry ?? tool;
        if (!entries.has(entry)) continue;
        for (const args of variants(c.args ?? {})) calls.push({ entry, args, files: c.files });
      }
    }
  }

  const [first, second] = [await natively(calls), await natively(calls)];
  const moving = new Set(calls.filter((c, i) => canonical(first[i]) !== canonical(second[i])).map((c) => c.entry));

  const modules = new Map();
  for (const f of families) modules.set(f, await moteurWasm(f));
  const differences = [];
  for (const [i, c] of calls.entries()) {
    const tool = entries.get(c.entry);
    const candidates = [folders.get(tool), ...families].filter((f, j, a) => f && families.includes(f) && a.indexOf(f) === j);
    let answer = null;
    for (const f of candidates) {
      const { moteur, ErreurMoteur } = modules.get(f);
      answer = inWasm(moteur, ErreurMoteur, c);
      if (answer.ok || answer.error.code !== 'inconnu') break;
    }
    const native = first[i];
    if (moving.has(c.entry) && native.ok && answer.ok) continue;
    if (canonical(native) !== canonical(answer)) {
      differences.push(`${c.entry} ${JSON.stringify(c.args)}\n    native: ${canonical(native).slice(0, 300)}\n    wasm:   ${canonical(answer).slice(0, 300)}`);
    }
  }
  assert.ok(calls.length > entries.size);
  assert.deepEqual(differences, [], `${differences.length} of ${calls.length} calls differ:\n${differences.slice(0, 25).join('\n')}`);
});
