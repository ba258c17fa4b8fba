// The QR code generator as the page calls it: the text family's WebAssembly engine loaded in
// Node, one call from the arguments to the parsed answer (JSON both ways included), for the
// largest symbols: the drawing call the page makes on every keystroke, then the PNG and SVG
// downloads. Prints the median and minimum of several calls; asserts nothing.
//
//   node tests/bench/qrcode.mjs     RUNS=n   QUORIX_WASM_DIR=wasm build dir (default build/wasm)
import { banc } from './_appels.mjs';

const { moteur, chrono, entete, fin } = await banc('text', { runs: 15, decimales: 2 });
entete('qrcode (wasm), version 40');
const cas = [['H', 'a'.repeat(1270)], ['L', 'q'.repeat(2953)]];
for (const [niveau, texte] of cas) {
  for (const format of [undefined, 'png', 'svg'])
    chrono(`40-${niveau}, ${format ?? 'matrix'}`, () => moteur.appeler('qrcode', { texte, niveau, ...(format && { format }) }));
}
fin('build/native/tools/text/qr_bench');
