// Calculator pages: recompute time from an input event to the updated result, and the
// first load of a calculator page to interactive, served by `quorix-desktop --serve`.
// Prints medians; asserts nothing.
import { statSync } from 'node:fs';
import { brotliCompressSync, constants } from 'node:zlib';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { startServer, launchBrowser } from '../lib/serve.mjs';

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const server = await startServer();
const browser = await launchBrowser();
try {
  const loads = [];
  for (let i = 0; i < 9; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(server.origin + '/calcul-tva');
    await page.waitForSelector('#tool .stat');
    loads.push(await page.evaluate(() => performance.now()));
    await context.close();
  }
  const page = await browser.newPage();
  await page.goto(server.origin + '/calcul-tva');
  await page.waitForSelector('#tool .stat');
  const recomputes = await page.evaluate(() => {
    const input = document.querySelector('#tool input[type=text]');
    const times = [];
    for (let i = 0; i < 300; ++i) {
      input.value = String(1000 + i);
      const t0 = performance.now();
      input.dispatchEvent(new Event('input', { bubbles: true }));
      times.push(performance.now() - t0);
    }
    return times;
  });
  console.log(`calculator recompute (VAT page, input event to result): median ${median(recomputes).toFixed(3)} ms over ${recomputes.length}`);
  console.log(`calculator page first load to interactive (fresh profile): median ${median(loads).toFixed(0)} ms`);
} finally {
  await browser.close();
  server.stop();
}
const wasmRoot = process.env.QUORIX_WASM_DIR ?? 'build/wasm';
for (const fam of readdirSync(path.join(wasmRoot, 'tools'))) {
  for (const f of readdirSync(path.join(wasmRoot, 'tools', fam)).filter((n) => n.startsWith('_engine-'))) {
    const bytes = readFileSync(path.join(wasmRoot, 'tools', fam, f));
    const br = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    console.log(`engine ${f}: ${statSync(path.join(wasmRoot, 'tools', fam, f)).size} bytes, ${br} bytes with Brotli`);
  }
}
