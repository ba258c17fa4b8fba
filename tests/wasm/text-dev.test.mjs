// The developer tools' engines in the text family's WebAssembly module, through the pages'
// own loader: the JSON formatter against Python's json module (names kept in pairs, numbers
// kept as literals), Base64 and the URL encoder against Node's atob/btoa and URI functions.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { moteurWasm } from '../lib/moteur.mjs';

const engine = () => moteurWasm('text');

const refus = (ErreurMoteur, code, verifier) => (e) => {
  assert.ok(e instanceof ErreurMoteur, String(e));
  assert.equal(e.code, code);
  verifier?.(e);
  return true;
};

// Python's json module writing each document with both layouts, every name kept (repeated
// ones included) and every number as its literal: [indented, compact] per document.
const PYTHON = String.raw`
import json, re, sys
class Paires(dict):
    def __init__(self, paires):
        super().__init__(paires)
        self.paires = paires
    def items(self):
        return self.paires
reponses = []
for texte in json.load(sys.stdin):
    litteraux = []
    def nombre(s):
        litteraux.append(s)
        return '\ue000%d\ue001' % (len(litteraux) - 1)
    valeur = json.loads(texte, object_pairs_hook=Paires, parse_int=nombre, parse_float=nombre)
    def ecrire(**options):
        t = json.dumps(valeur, ensure_ascii=False, **options)
        t = re.sub('"\ue000(\\d+)\ue001"', lambda m: litteraux[int(m.group(1))], t)
        return re.sub('[\ud800-\udfff]', lambda m: '\\u%04x' % ord(m.group()), t)
    reponses.append([ecrire(indent=2, separators=(',', ': ')), ecrire(separators=(',', ':'))])
sys.stdout.write(json.dumps(reponses))
`;
const python = (documents) =>
  JSON.parse(execFileSync('/usr/bin/python3', ['-c', PYTHON], { input: JSON.stringify(documents), maxBuffer: 1 << 28, env: { ...process.env, PYTHONIOENCODING: 'utf-8' } }).toString());

test('JSON: both layouts as Python writes them, numbers as typed and every member kept', async () => {
  const { moteur } = await engine();
  const json = (texte, mode) => moteur.appeler('json-format', { texte, mode }).valeur;
  // Random doubles of every magnitude in three spellings: the WebAssembly build must copy
  // them, never read them back through its C library.
  const octets = new Uint8Array(8 * 3000);
  for (let i = 0; i < octets.length; ++i) octets[i] = Math.floor(Math.random() * 256);
  const doubles = [...new Float64Array(octets.buffer)].filter(Number.isFinite);
  const litteraux = doubles.flatMap((d) => [d.toPrecision(17), String(d), d.toExponential()]);
  litteraux.push('1.0', '-0', '1e21', '1e-7', '0.000001', '9007199254740993', '1e-400', '5e-324', '123e-20', '1234567890123456789');
  const nombres = `[${litteraux.join(',')}]`;
  assert.equal(json(nombres, 'compacter').sortie, nombres);

  const documents = [
    '{"b":1,"a":[1,2,{"c":null}],"d":{},"e":[],"f":[[],[{}]]}',
    '{"a":1,"b":2,"a":{"x":[true,false]}}',
    '["\\ud83d\\ude00 \\ud800 \\u0001 \\" \\/ é\u2028", "tab\\t"]',
    ' "seul" ',
    '[1.0, -0.0, 1E+2, {"n": 1e400}]',
  ];
  const attendus = python(documents);
  documents.forEach((d, i) => {
    assert.equal(json(d, 'formater').sortie, attendus[i][0], d);
    assert.equal(json(d, 'compacter').sortie, attendus[i][1], d);
    assert.equal(json(d, 'valider').sortie, '');
  });
  // The repetition crosses with its path and both places.
  const { doublons, nombreDoublons } = json(documents[1], 'valider');
  assert.equal(nombreDoublons, 1);
  assert.deepEqual(doublons, [{ cle: 'a', chemin: '/a', position: 13, ligne: 1, colonne: 14,
    premier: { position: 1, ligne: 1, colonne: 2 } }]);
});

test('JSON: refusals carry a UTF-16 position, its line and its column', async () => {
  const { moteur, ErreurMoteur } = await engine();
  // [text, code, the faulty character's index as the page's own strings count it]
  const t1 = '{\n  "a": 1,\n  "b": 2,,\n}', t2 = '[\n"é😀",\n  x]', t3 = '{"😀😀":1 "b":2}', t4 = '[1,2,]';
  const cas = [
    [t1, 'jsonCle', t1.indexOf(',,') + 1],
    [t2, 'jsonMot', t2.indexOf('x')],
    [t3, 'jsonObjet', t3.indexOf('"b')],
    [t4, 'jsonVirgule', t4.lastIndexOf(',')],
  ];
  for (const [texte, code, position] of cas) {
    const avant = texte.slice(0, position);
    const ligne = avant.split('\n').length;
    const colonne = position - avant.lastIndexOf('\n');
    assert.throws(() => moteur.appeler('json-format', { texte, mode: 'formater' }), refus(ErreurMoteur, code, (e) => {
      assert.deepEqual([e.valeurs.position, e.valeurs.ligne, e.valeurs.colonne], [position, ligne, colonne], texte);
      assert.match(e.message, new RegExp(`position ${position}\\b`));
    }));
  }
  // Deep nesting is refused, not a crash of the module; the module still answers after.
  assert.throws(() => moteur.appeler('json-format', { texte: '['.repeat(200000), mode: 'formater' }),
    refus(ErreurMoteur, 'jsonProfondeur', (e) => assert.equal(e.valeurs.position, 1000)));
  assert.equal(moteur.appeler('json-format', { texte: '[]', mode: 'formater' }).valeur.sortie, '[]');
});

test('JSON: a document of several megabytes, timed', async () => {
  const { moteur } = await engine();
  const lignes = Array.from({ length: 40000 }, (_, k) => ({
    id: k, nom: `Client n°${k} « é »`, solde: Math.round(Math.random() * 1e7) / 100, actif: k % 3 !== 0,
    tags: ['a', 'b\n', null], adresse: { ville: 'Lyon', cp: '69001' },
  }));
  const texte = JSON.stringify(lignes);
  const debut = performance.now();
  const { sortie } = moteur.appeler('json-format', { texte, mode: 'formater' }).valeur;
  const duree = performance.now() - debut;
  // Integers and the shortest spellings JSON.stringify writes come back unchanged.
  assert.equal(sortie, JSON.stringify(lignes, null, 2));
  // Reported, never asserted: timings belong to benchmarks.
  console.log(`json-format of ${(texte.length / 1048576).toFixed(1)} MB in wasm, with the JSON crossing: ${duree.toFixed(0)} ms`);
});

test('Base64: check values and refusals as atob', async () => {
  const { moteur, ErreurMoteur } = await engine();
  const b64 = (texte, sens) => moteur.appeler('base64', { texte, sens }).valeur.texte;
  assert.equal(b64('é', 'encoder'), 'w6k=');
  assert.equal(b64('w6k=', 'decoder'), 'é');
  for (const texte of ['', 'Man', 'Café crème — 😀 مرحبا']) {
    assert.equal(b64(texte, 'encoder'), Buffer.from(texte, 'utf8').toString('base64'));
    assert.equal(b64(b64(texte, 'encoder'), 'decoder'), texte);
  }
  // Bytes that are not UTF-8 read as U+FFFD, as the platform's decoder reads them.
  for (const s of ['/w==', 'w6', '7aCA', '8J+Y']) {
    assert.equal(b64(s, 'decoder'), new TextDecoder().decode(Uint8Array.from(atob(s), (c) => c.charCodeAt(0))), s);
  }
  for (const s of ['w6k==', 'a', 'w6-_', '=w6k']) {
    assert.throws(() => atob(s));
    assert.throws(() => b64(s, 'decoder'), refus(ErreurMoteur, 'base64Invalide',
      (e) => assert.equal(e.message, "Ce n'est pas du Base64 valide.")));
  }
});

test('URL: the two encodings and the decoding as the platform', async () => {
  const { moteur, ErreurMoteur } = await engine();
  const url = (texte, mode) => moteur.appeler('url-encode', { texte, mode }).valeur.texte;
  let ascii = '';
  for (let c = 1; c < 128; ++c) ascii += String.fromCharCode(c);
  for (const texte of [ascii, 'https://exemple.fr/a b?q=crème&x=1#s', 'é😀€']) {
    assert.equal(url(texte, 'url'), encodeURI(texte));
    assert.equal(url(texte, 'parametre'), encodeURIComponent(texte));
    assert.equal(url(encodeURIComponent(texte), 'decoder'), texte);
  }
  for (const s of ['100%', '%E9', '%C3%28', '%ED%A0%80']) {
    assert.throws(() => decodeURIComponent(s));
    assert.throws(() => url(s, 'decoder'), refus(ErreurMoteur, 'invalide', (e) => assert.equal(e.message, 'Entrée invalide.')));
  }
});
