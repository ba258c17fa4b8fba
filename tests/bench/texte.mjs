// The text tools as the pages call them: the text family's WebAssembly engine loaded in Node,
// one call from the arguments to the parsed answer (JSON both ways included), on 1 MB of text:
// word count, and the line difference (with word detail) of two versions of a document of
// about 2,750 lines, one line in 100, in 10 or in every line rewritten, then two unrelated
// documents. Prints the median and minimum of several calls; asserts nothing.
//
//   node tests/bench/texte.mjs     RUNS=n   QUORIX_WASM_DIR=wasm build dir (default build/wasm)
import { banc } from './_appels.mjs';

const { moteur, chrono, entete, fin } = await banc('text', { runs: 9, decimales: 1 });

// The same French-looking prose as the native benchmark: words drawn by a seeded generator,
// lines of about `longueur` bytes, up to `octets` bytes.
const MOTS = ['le', 'délai', 'de', 'livraison', 'est', 'fixé', 'à', 'quinze', 'jours', 'ouvrés', 'après',
  'réception', 'commande', 'pénalité', 'retard', 'paiement', 'été', 'Noël'];
function alea(graine) {
  let s = graine >>> 0;
  return () => ((s = (Math.imul(s, 1664525) + 1013904223) >>> 0) >>> 8);
}
function document(octets, graine, longueur = 380) {
  const r = alea(graine);
  let out = '', ligne = 0;
  while (Buffer.byteLength(out) < octets) {
    const mot = MOTS[r() % MOTS.length];
    out += mot;
    ligne += mot.length + 1;
    if (ligne > longueur) { out += '.\n'; ligne = 0; } else out += ' ';
  }
  return out;
}
function modifier(texte, pas, graine) {
  const r = alea(graine);
  return texte.split('\n').map((ligne, i) => {
    if ((i + 1) % pas) return ligne;
    const at = ligne.indexOf(' ', r() % (ligne.length / 2 + 1));
    const neuve = at < 0 ? ligne : ligne.slice(0, at) + ' trente' + ligne.slice(at);
    return (i + 1) % (30 * pas) ? neuve : 'Ligne ajoutée.\n' + neuve;
  }).join('\n');
}

const a = document(1 << 20, 3);
entete(`text engine (wasm), 1 MB a side (${a.split('\n').length} lines)`);
chrono('word count', () => moteur.appeler('word-count', { texte: a }));
for (const pas of [100, 10, 1]) {
  const b = modifier(a, pas, 4);
  chrono(`difference, 1 line in ${pas} changed`, () => moteur.appeler('text-diff', { texteA: a, texteB: b }));
}
const c = document(1 << 20, 5), d = document(1 << 20, 6);
chrono('difference, unrelated texts', () => moteur.appeler('text-diff', { texteA: c, texteB: d }));
fin('build/native/tools/text/texte_bench');
