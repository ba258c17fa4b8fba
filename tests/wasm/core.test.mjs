// The core engine module, loaded as the pages load it, digests like node:crypto.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { createRequire } from 'node:module';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const dir = path.join(process.env.QUORIX_WASM_DIR ?? 'build/wasm', 'tools/core');

async function loadEngine() {
  // The glue's Node branch expects the CommonJS globals, which an ES module lacks.
  globalThis.require ??= createRequire(import.meta.url);
  globalThis.__dirname ??= dir;
  const { default: createCoreEngine } = await import(pathToFileURL(path.join(dir, '_engine-core.js')).href);
  const wasmBinary = await readFile(path.join(dir, '_engine-core.wasm'));
  return createCoreEngine({ wasmBinary });
}

function sha256(engine, bytes) {
  const input = engine._malloc(Math.max(bytes.length, 1));
  const output = engine._malloc(32);
  try {
    engine.HEAPU8.set(bytes, input);
    engine._quorix_sha256(input, bytes.length, output);
    // Re-read the heap after the call: it may have grown.
    return Buffer.from(engine.HEAPU8.slice(output, output + 32)).toString('hex');
  } finally {
    engine._free(input);
    engine._free(output);
  }
}

test('sha256 in wasm equals node:crypto', async () => {
  const engine = await loadEngine();
  for (const size of [0, 1, 55, 56, 63, 64, 65, 1000, 3 * 1024 * 1024]) {
    const bytes = randomBytes(size);
    assert.equal(sha256(engine, bytes), createHash('sha256').update(bytes).digest('hex'), `size ${size}`);
  }
});
