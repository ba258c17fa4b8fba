// A family's engine module loaded in Node from the wasm build and bound by the pages' own
// loader (site/tools/_engine.js), once per family and test file.
import { createRequire } from 'node:module';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const source = process.env.QUORIX_SOURCE_DIR ?? '.';
const charges = new Map();

// → { moteur, ErreurMoteur, messageErreur } for "/tools/_engine-<family>".
export function moteurWasm(family) {
  if (!charges.has(family)) {
    charges.set(family, (async () => {
      const dir = path.join(process.env.QUORIX_WASM_DIR ?? 'build/wasm', 'tools', family);
      // The glue's Node branch expects the CommonJS globals, which an ES module lacks.
      globalThis.require ??= createRequire(import.meta.url);
      globalThis.__dirname ??= dir;
      const { default: create } = await import(pathToFileURL(path.join(dir, `_engine-${family}.js`)).href);
      const { lier, ErreurMoteur, messageErreur } = await import(pathToFileURL(path.resolve(source, 'site/tools/_engine.js')).href);
      const m = await create({ wasmBinary: await readFile(path.join(dir, `_engine-${family}.wasm`)) });
      return { moteur: lier(m), ErreurMoteur, messageErreur };
    })());
  }
  return charges.get(family);
}
