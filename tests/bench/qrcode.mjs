// The QR code generator as the page calls it: the text family's WebAssembly engine loaded in
// Node, one call from the arguments to the parsed answer (JSON both ways included), for the
// largest symbols: the drawing call the page makes on every keystroke, then the PNG and SVG
// downloads. Prints the median and minimum of several calls; asserts nothing.
//
//   node tests/bench/qrcode.mjs     RUNS=n   QUORIX_WASM_DIR=wasm build dir (default build/wasm)
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
process.env.QUORIX_SOURCE_DIR ??= root;
process.env.QUORIX_WASM_DIR ??= path.join(root, 'build/wasm');
const { moteurWasm } = await import('../lib/moteur.mjs');
const { moteur } = await moteurWasm('text');

const runs = Math.max(1, Number(process.env.RUNS ?? 15));
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function chrono(nom, appel) {
  appel();  // the first call grows the engine's memory; it is not counted
  const fois = [];
  for (let i = 0; i < runs; ++i) {
    const t = performance.now();
    appel();
    fois.push(performance.now() - t);
  }
  console.log(`${nom.padEnd(34)} ${median(fois).toFixed(2).padStart(8)} ms ${Math.min(...fois).toFixed(2).padStart(8)} ms`);
}

console.log(`qrcode (wasm), version 40, ${runs} calls each`);
console.log(`${''.padEnd(34)} ${'median'.padStart(11)} ${'min'.padStart(11)}`);
const cas = [['H', 'a'.repeat(1270)], ['L', 'q'.repeat(2953)]];
for (const [niveau, texte] of cas) {
  for (const format of [undefined, 'png', 'svg'])
    chrono(`40-${niveau}, ${format ?? 'matrix'}`, () => moteur.appeler('qrcode', { texte, niveau, ...(format && { format }) }));
}
const load = os.loadavg().map((x) => x.toFixed(2)).join(' ');
console.log(`load average: ${load}; ${os.cpus().length} CPUs. The native figures: build/native/tools/text/qr_bench.`);
