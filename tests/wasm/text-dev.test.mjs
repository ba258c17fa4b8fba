// The developer tools' engines in the text family's WebAssembly module, through the pages'
// own loader, with Node's JSON, atob/btoa and URI functions (the platform itself) as the
// oracle: the JSON formatter, Base64 and the URL encoder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { moteurWasm } from '../lib/moteur.mjs';

const engine = () => moteurWasm('text');

const refus = (ErreurMoteur, code, verifier) => (e) => {
  assert.ok(e instanceof ErreurMoteur, String(e));
  assert.equal(e.code, code);
  verifier?.(e);
  return true;
};

test('JSON: both layouts as JSON.stringify writes them, numbers included', async () => {
  const { moteur } = await engine();
  const json = (texte, mode) => moteur.appeler('json-format', { texte, mode }).valeur.sortie;
  // Random doubles of every magnitude: the WebAssembly build reads numbers with its own C
  // library, so this is the proof that it rounds as the platform does.
  const octets = new Uint8Array(8 * 3000);
  for (let i = 0; i < octets.length; ++i) octets[i] = Math.floor(Math.random() * 256);
  const doubles = [...new Float64Array(octets.buffer)].filter(Number.isFinite);
  const litteraux = doubles.flatMap((d) => [d.toPrecision(17), String(d), d.toExponential()]);
  litteraux.push('1.0', '-0', '1e21', '1e-7', '0.000001', '9007199254740993', '1e-400', '5e-324', '123e-20');
  const nombres = `[${litteraux.join(',')}]`;
  assert.equal(json(nombres, 'compacter'), JSON.stringify(JSON.parse(nombres)));

  const documents = [
    '{"b":1,"a":[1,2,{"c":null}],"d":{},"e":[],"f":[[],[{}]]}',
    '{"a":1,"b":2,"a":{"x":[true,false]}}',
    '["\\ud83d\\ude00 \\ud800 \\u0001 \\" \\/ é\u2028", "tab\\t"]',
    ' "seul" ',
  ];
  for (const d of documents) {
    assert.equal(json(d, 'formater'), JSON.stringify(JSON.parse(d), null, 2), d);
    assert.equal(json(d, 'compacter'), JSON.stringify(JSON.parse(d)), d);
    assert.equal(json(d, 'valider'), '');
  }
  // Beyond the largest double the number is kept, where the platform would write null.
  assert.equal(json('[1e400]', 'compacter'), '[1e400]');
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
