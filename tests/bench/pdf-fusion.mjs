// Merging two 500-page documents written by Ghostscript, in one run: qpdf
// (qpdf --empty --pages a.pdf b.pdf -- out.pdf) as the reference, our command-line tool
// (quorix pdf merge) and the pdf family's WebAssembly engine ("pdf-merge") loaded in Node.
// Prints the median and minimum of several runs each, their ratios to qpdf, and the memory
// each needed against the size of the input. Targets: native within 2× of qpdf, wasm within
// 4×, memory under 3× the input size. Times are printed, never asserted: the script fails
// only when a tool is missing or a merge does not give a sound 1000-page file, so a broken
// merge is never timed.
//
//   node tests/bench/pdf-fusion.mjs        RUNS=n   QUORIX_BIN=path/to/quorix   PHOTOS=1
//   QUORIX_WASM_DIR=wasm build dir (default build/wasm)
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// The engine loader finds the pages' own binding through these; defaults point at this tree.
process.env.QUORIX_SOURCE_DIR ??= root;
process.env.QUORIX_WASM_DIR ??= path.join(root, 'build/wasm');
const { moteurWasm } = await import('../lib/moteur.mjs');

const runs = Math.max(1, Number(process.env.RUNS ?? 7));
const quorixBin = process.env.QUORIX_BIN ? path.resolve(process.env.QUORIX_BIN) : path.join(root, 'build/native/cli/quorix');
const timeBin = '/usr/bin/time';
const PAGES = 500;

class Refus extends Error {}

const mb = (n) => `${(n / 1048576).toFixed(Math.abs(n) < 10485760 ? 2 : 1)} MB`;
const ms = (n) => `${n.toFixed(0)} ms`;
const median = (xs) => {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const now = () => Number(process.hrtime.bigint()) / 1e6;

function onPath(command) {
  return spawnSync('sh', ['-c', `command -v "$1"`, 'sh', command], { stdio: 'ignore' }).status === 0;
}

// Runs a command to its end; a failure names the command and shows what it printed.
function run(command, args, what) {
  const r = spawnSync(command, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
  if (r.error) throw new Refus(`${what}: ${r.error.message}`);
  if (r.status !== 0) throw new Refus(`${what} failed (exit ${r.status ?? r.signal}):\n${(r.stderr + r.stdout).trim()}`);
  return r.stdout;
}

// The same PostScript as the native merge benchmark: 500 pages of 42 lines, one document
// per standard font, so both benchmarks time the same files. With PHOTOS=1 each page also
// shows a picture of noise (its own, so nothing is shared), which makes inputs of megabytes
// where the fixed memory of a process or of the engine no longer hides the share of the data.
const PHOTOS = process.env.PHOTOS === '1';
function makeDocument(dir, font, out) {
  const ps = path.join(dir, `${path.basename(out, '.pdf')}.ps`);
  const photo = PHOTOS
    ? '  gsave 300 40 translate 240 240 scale /s 43200 string def 0 1 43199 { s exch rand -13 bitshift 256 mod put } for\n' +
      '  120 120 8 [120 0 0 -120 0 120] { s } false 3 colorimage grestore\n'
    : '';
  writeFileSync(ps, `%!PS\n/${font} findfont 11 scalefont setfont\n` +
    `1 1 ${PAGES} { /n exch def\n` + photo +
    '  72 760 moveto (Page ) show n 8 string cvs show\n' +
    '  0 1 40 { /l exch def 72 730 l 16 mul sub moveto\n' +
    '    (Ligne de texte du document de test pour la fusion, ) show l 8 string cvs show } for\n' +
    '  showpage } for\n');
  run('ps2pdf', [ps, out], 'ps2pdf');
  rmSync(ps);
}

// A merged file must open cleanly in qpdf and hold every page of both documents.
function checkMerge(file, who) {
  const check = spawnSync('qpdf', ['--check', file], { encoding: 'utf8', maxBuffer: 64 << 20 });
  if (check.status !== 0) {
    throw new Refus(`${who}: qpdf --check found ${check.status === 3 ? 'warnings' : 'errors'} in the merged file:\n` +
      (check.stdout + check.stderr).trim().split('\n').slice(-10).join('\n'));
  }
  const pages = Number(run('qpdf', ['--show-npages', file], `${who}: qpdf --show-npages`).trim());
  if (pages !== 2 * PAGES) throw new Refus(`${who}: the merged file has ${pages} pages instead of ${2 * PAGES}`);
}

// Peak resident memory of a command, in bytes: from GNU time when installed, else from the
// kernel's high-water mark (VmHWM) read while the process runs, which may miss a last spike.
async function peakMemory(command, args) {
  if (existsSync(timeBin)) {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'quorix-time-'));
    try {
      const out = path.join(dir, 'kb');
      run(timeBin, ['-f', '%M', '-o', out, command, ...args], path.basename(command));
      return { bytes: Number(readFileSync(out, 'utf8').trim().split('\n').pop()) * 1024, how: 'GNU time' };
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }
  if (!existsSync('/proc/self/status')) return { bytes: NaN, how: 'n/a' };
  const child = spawn(command, args, { stdio: 'ignore' });
  let peak = 0;
  const poll = () => {
    try {
      const m = /VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${child.pid}/status`, 'utf8'));
      if (m) peak = Math.max(peak, Number(m[1]) * 1024);
    } catch { /* the process has just ended */ }
  };
  const timer = setInterval(poll, 2);
  const code = await new Promise((resolve) => child.on('exit', (c, s) => resolve(c ?? s)));
  clearInterval(timer);
  if (code !== 0) throw new Refus(`${path.basename(command)} failed (exit ${code}) while its memory was measured`);
  return { bytes: peak || NaN, how: 'polled /proc, at least' };
}

// Captures the linear memory of the engine as the glue instantiates it: the loader keeps the
// module to itself, and the memory object is what the engine's heap views are taken from.
function captureWasmMemory() {
  const original = WebAssembly.instantiate;
  const held = { memory: null };
  WebAssembly.instantiate = async function (...args) {
    const result = await original.apply(this, args);
    const instance = result instanceof WebAssembly.Instance ? result : result.instance;
    held.memory ??= Object.values(instance?.exports ?? {}).find((e) => e instanceof WebAssembly.Memory) ?? null;
    return result;
  };
  return { held, restore: () => { WebAssembly.instantiate = original; } };
}

const dir = mkdtempSync(path.join(os.tmpdir(), 'quorix-fusion-'));
const cleanup = () => rmSync(dir, { recursive: true, force: true });
process.on('SIGINT', () => { cleanup(); process.exit(130); });

try {
  for (const tool of ['ps2pdf', 'qpdf']) {
    if (!onPath(tool)) throw new Refus(`${tool} is not installed (Debian packages: ghostscript, qpdf)`);
  }
  if (!existsSync(quorixBin)) throw new Refus(`the command-line tool is missing: ${quorixBin} (build target quorix, or set QUORIX_BIN)`);
  const glue = path.join(process.env.QUORIX_WASM_DIR, 'tools/pdf/_engine-pdf.js');
  if (!existsSync(glue)) throw new Refus(`the pdf engine is missing: ${glue} (build target engine_pdf, or set QUORIX_WASM_DIR)`);

  const load0 = os.loadavg();
  const a = path.join(dir, 'a.pdf'), b = path.join(dir, 'b.pdf');
  makeDocument(dir, 'Helvetica', a);
  makeDocument(dir, 'Times-Roman', b);
  const input = statSync(a).size + statSync(b).size;

  const outQpdf = path.join(dir, 'qpdf.pdf'), outNative = path.join(dir, 'quorix.pdf'), outWasm = path.join(dir, 'wasm.pdf');
  const qpdfArgs = ['--empty', '--pages', a, b, '--', outQpdf];
  const nativeArgs = ['pdf', 'merge', '-o', outNative, a, b];

  const capture = captureWasmMemory();
  let moteur;
  try {
    ({ moteur } = await moteurWasm('pdf'));
  } finally {
    capture.restore();
  }
  const wasmMemoryLoaded = capture.held.memory?.buffer.byteLength ?? NaN;
  // The inputs are read once, before any timing: the wasm figure is the call alone.
  const fichiers = [a, b].map((f) => ({ nom: path.basename(f), type: 'application/pdf', octets: new Uint8Array(readFileSync(f)) }));
  const wasmMerge = () => {
    let produits;
    try {
      ({ fichiers: produits } = moteur.appeler('pdf-merge', {}, fichiers));
    } catch (e) {
      throw new Refus(`wasm: "pdf-merge" failed: ${e.message}`);
    }
    if (produits.length !== 1) throw new Refus(`wasm: "pdf-merge" gave ${produits.length} files instead of one`);
    return produits[0].octets;
  };

  // One checked merge each before timing; it also warms the page cache and the wasm code.
  const rssBefore = process.memoryUsage().rss;
  const maxRssBefore = process.resourceUsage().maxRSS * 1024;
  const wasmOut = wasmMerge();
  const wasmMemoryFirst = capture.held.memory?.buffer.byteLength ?? NaN;
  writeFileSync(outWasm, wasmOut);
  run('qpdf', qpdfArgs, 'qpdf merge');
  run(quorixBin, nativeArgs, 'quorix pdf merge');
  checkMerge(outQpdf, 'qpdf');
  checkMerge(outNative, 'native');
  checkMerge(outWasm, 'wasm');
  const sizes = { qpdf: statSync(outQpdf).size, native: statSync(outNative).size, wasm: wasmOut.length };

  // Interleaved runs, so a change of machine load falls on all three alike.
  const times = { qpdf: [], native: [], wasm: [] };
  for (let i = 0; i < runs; ++i) {
    let t = now();
    run('qpdf', qpdfArgs, 'qpdf merge');
    times.qpdf.push(now() - t);
    t = now();
    run(quorixBin, nativeArgs, 'quorix pdf merge');
    times.native.push(now() - t);
    t = now();
    wasmMerge();
    times.wasm.push(now() - t);
  }
  const wasmMemory = capture.held.memory?.buffer.byteLength ?? NaN;
  const rssDelta = process.memoryUsage().rss - rssBefore;
  // The peak is known only when the merges raised it above the process's earlier peak.
  const maxRssAfter = process.resourceUsage().maxRSS * 1024;
  const peakRssDelta = maxRssAfter > maxRssBefore ? maxRssAfter - rssBefore : NaN;

  const memQpdf = await peakMemory('qpdf', qpdfArgs);
  const memNative = await peakMemory(quorixBin, nativeArgs);
  // What each process costs before any PDF work, so the merge's own share can be read off.
  const startTimes = { qpdf: [], native: [] };
  for (let i = 0; i < runs; ++i) {
    let t = now();
    run('qpdf', ['--version'], 'qpdf --version');
    startTimes.qpdf.push(now() - t);
    t = now();
    run(quorixBin, ['list'], 'quorix list');
    startTimes.native.push(now() - t);
  }
  const startQpdf = await peakMemory('qpdf', ['--version']);
  const startNative = await peakMemory(quorixBin, ['list']);
  // The memory runs wrote the files again: they must still be sound.
  checkMerge(outQpdf, 'qpdf');
  checkMerge(outNative, 'native');
  const load1 = os.loadavg();

  const ratio = (x) => (Number.isFinite(x) ? `${(x / input).toFixed(2)}×` : 'n/a');
  const size = (x) => (Number.isFinite(x) ? mb(x) : 'n/a');
  const rows = [
    ['', 'median', 'min', 'median/qpdf', 'min/qpdf', 'memory', 'memory/input', 'output'],
    ['qpdf', ms(median(times.qpdf)), ms(Math.min(...times.qpdf)), '1.00×', '1.00×', size(memQpdf.bytes), ratio(memQpdf.bytes), mb(sizes.qpdf)],
    ...[['native', 'quorix (native)', memNative.bytes], ['wasm', 'quorix (wasm)', wasmMemory]].map(([k, label, mem]) => [
      label, ms(median(times[k])), ms(Math.min(...times[k])),
      `${(median(times[k]) / median(times.qpdf)).toFixed(2)}×`, `${(Math.min(...times[k]) / Math.min(...times.qpdf)).toFixed(2)}×`,
      size(mem), ratio(mem), mb(sizes[k])]),
  ];
  const widths = rows[0].map((_, c) => Math.max(...rows.map((r) => r[c].length)));
  console.log(`PDF merge, two ${PAGES}-page documents: ${mb(statSync(a).size)} + ${mb(statSync(b).size)} = ${mb(input)} of input, ${runs} runs each`);
  for (const r of rows) console.log(r.map((cell, c) => (c ? cell.padStart(widths[c]) : cell.padEnd(widths[c]))).join('  '));
  console.log('qpdf and native: whole process (start, read both files, merge, write), memory = peak RSS (' +
    `${memQpdf.how === memNative.how ? memQpdf.how : `${memQpdf.how} / ${memNative.how}`}).`);
  console.log('wasm: the engine call alone (files already in memory), memory = the engine\'s linear memory after the merges; ' +
    `Node RSS +${mb(rssDelta)} (${ratio(rssDelta)} the input), peak RSS ${Number.isFinite(peakRssDelta) ? `+${mb(peakRssDelta)} (${ratio(peakRssDelta)})` : 'not above its earlier peak'}.`);
  console.log(`start-up alone (qpdf --version, quorix list): qpdf ${ms(median(startTimes.qpdf))}, ${size(startQpdf.bytes)}; ` +
    `native ${ms(median(startTimes.native))}, ${size(startNative.bytes)}. Memory above start-up: ` +
    `qpdf +${size(memQpdf.bytes - startQpdf.bytes)} (${ratio(memQpdf.bytes - startQpdf.bytes)} the input), ` +
    `native +${size(memNative.bytes - startNative.bytes)} (${ratio(memNative.bytes - startNative.bytes)}), ` +
    `wasm linear memory +${size(wasmMemory - wasmMemoryLoaded)} over the ${size(wasmMemoryLoaded)} it starts with.`);
  if (wasmMemory > wasmMemoryFirst) {
    console.log(`wasm: linear memory grew from ${mb(wasmMemoryFirst)} after the first merge to ${mb(wasmMemory)} after ${runs + 1}.`);
  }
  console.log('targets: native within 2× of qpdf, wasm within 4×, memory under 3× the input size.');
  console.log(`load average: ${load0.map((x) => x.toFixed(2)).join(' ')} at the start, ${load1.map((x) => x.toFixed(2)).join(' ')} at the end; ${os.cpus().length} CPUs.`);
} catch (e) {
  console.error(`pdf-fusion: ${e instanceof Refus ? e.message : e?.stack ?? e}`);
  process.exitCode = 1;
} finally {
  cleanup();
}
