// Timing of engine calls for the wasm benchmarks: a family's engine loaded in Node,
// each call timed from the arguments to the parsed answer. Prints rows of median and minimum;
// asserts nothing.
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
process.env.QUORIX_SOURCE_DIR ??= root;
process.env.QUORIX_WASM_DIR ??= path.join(root, 'build/wasm');
const { moteurWasm } = await import('../lib/moteur.mjs');

export const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The family's engine and a timer printing one row per call, `decimales` places in ms.
// RUNS=n overrides the number of timed calls.
export async function banc(famille, { runs: defaut, decimales }) {
  const { moteur } = await moteurWasm(famille);
  const runs = Math.max(1, Number(process.env.RUNS ?? defaut));
  const chrono = (nom, appel) => {
    appel();  // the first call grows the engine's memory; it is not counted
    const fois = [];
    for (let i = 0; i < runs; ++i) {
      const t = performance.now();
      appel();
      fois.push(performance.now() - t);
    }
    const ms = (x) => x.toFixed(decimales).padStart(8);
    console.log(`${nom.padEnd(34)} ${ms(median(fois))} ms ${ms(Math.min(...fois))} ms`);
  };
  const entete = (titre) => {
    console.log(`${titre}, ${runs} calls each`);
    console.log(`${''.padEnd(34)} ${'median'.padStart(11)} ${'min'.padStart(11)}`);
  };
  const fin = (natif) => {
    const load = os.loadavg().map((x) => x.toFixed(2)).join(' ');
    console.log(`load average: ${load}; ${os.cpus().length} CPUs. The native figures: ${natif}.`);
  };
  return { moteur, chrono, entete, fin };
}
