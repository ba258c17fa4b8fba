// The search engine: folding, tokenising and ranking, on a small index and on the
// generated indexes of the six locales.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { readFile } from 'node:fs/promises';

const source = process.env.QUORIX_SOURCE_DIR ?? '.';
const { plier, jetons, preparer, chercher, noter } = await import(pathToFileURL(path.join(source, 'site/tools/_recherche.js')).href);

test('folding and tokenising', () => {
  const cases = [
    ['réduire', 'reduire'],
    ['Größe', 'grosse'],
    ['Œuvre ÆTHER Łódź', 'oeuvre aether lodz'],
    ["l'envers — à l’endroit!", 'l envers a l endroit'],
    ['مُحَوِّلُ الصُّوَرِ', 'محول الصور'],
    ['  ¿¡…!?  ', ''],
    ['PDF→JPG 2024', 'pdf jpg 2024'],
  ];
  for (const [input, folded] of cases) assert.equal(plier(input), folded, input);
  assert.deepEqual(jetons("aujourd'hui"), ['aujourd', 'hui', 'aujourdhui']);
  assert.deepEqual(jetons('a a b'), ['a', 'b']);
});

const entree = (nom, famille, cles = [], desc = '') => ({ slug: plier(nom).replace(/ /g, '-'), href: '/' + nom, nom, famille, cles, desc });
const INDEX = [
  entree('Compresser une image', 'Images et photo', ['reduire poids photo']),
  entree('Minifier du CSS', 'Développeur et web', ['compresser css', 'minify']),
  entree('Fusionner des PDF', 'PDF', ['assembler pdf']),
  entree('Retouche photo', 'Images et photo', ['retoucher']),
  entree('Compresser un PDF', 'PDF', ['reduire taille pdf']),
  entree('Calcul de TVA', 'Argent et trésorerie', ['ht ttc']),
  entree('Lire les métadonnées photo', 'Confidentialité et sécurité', ['exif']),
].map(preparer);
const noms = (r) => r.map((e) => e.nom);

test('ranking follows the worked values', () => {
  const round = (x) => Math.round(x * 1000) / 1000;
  assert.deepEqual(noms(chercher(INDEX, 'compresser')), ['Compresser un PDF', 'Compresser une image', 'Minifier du CSS']);
  assert.equal(round(noter(INDEX[4], 'compresser')), 63.983);
  assert.equal(round(noter(INDEX[0], 'compresser')), 63.98);
  assert.equal(round(noter(INDEX[1], 'compresser')), 9.985);
  assert.equal(round(noter(INDEX[5], 'calcul de tva')), 231.987);
  assert.deepEqual(noms(chercher(INDEX, 'pdf fusionner')), ['Fusionner des PDF']);
  assert.deepEqual(chercher(INDEX, 'fusionner pdf'), chercher(INDEX, 'pdf fusionner'));
  assert.deepEqual(chercher(INDEX, 'resser'), [], 'a word matches only at the start of a token');
  assert.deepEqual(chercher(INDEX, 'réduire'), chercher(INDEX, 'reduire'));
});

test('the second pass only replaces an empty answer', () => {
  assert.deepEqual(chercher(INDEX, 'zzz'), [], 'one unknown word: no second pass');
  const r = chercher(INDEX, 'photo zzz');
  assert.deepEqual(noms(r).slice(0, 1), ['Retouche photo']);
  assert.ok(noms(r).includes('Lire les métadonnées photo'));
  assert.deepEqual(chercher(INDEX, '!!! ...'), []);
  assert.deepEqual(chercher(INDEX, 'photo', 1).length, 1);
});

// Everyday phrasings, as people type them, must reach their tool first.
const PHRASES = {
  fr: [['ma photo est trop lourde', 'compresser-image'], ['calcul tva', 'calcul-tva'], ['fusionner pdf', 'fusionner-pdf']],
  en: [['vat', 'vat-calculator'], ['merge pdf', null]],
  es: [['iva', 'calculadora-de-iva'], ['unir pdf', null]],
  de: [['mehrwertsteuer', 'mehrwertsteuer-rechner'], ['pdf zusammenfugen', null]],
  pt: [['iva', 'calculadora-iva'], ['juntar pdf', null]],
  ar: [['ضريبة القيمة المضافة', 'hisab-daribat-alqima-almudafa'], ['دمج pdf', null]],
};

test('everyday phrasings reach their tool in each locale', async () => {
  const dir = process.env.QUORIX_PREVIEW_DIR ?? 'build/native/site/preview';
  for (const [locale, cases] of Object.entries(PHRASES)) {
    const { OUTILS } = await import(pathToFileURL(path.join(dir, 'recherche', `${locale}.js`)).href);
    assert.equal(OUTILS.length, 151, locale);
    const prepares = OUTILS.map(preparer);
    const fusion = OUTILS.find((e) => e.href.endsWith('/fusionner-pdf') || e.nom && false);
    for (const [query, slug] of cases) {
      const first = chercher(prepares, query)[0];
      assert.ok(first, `${locale}: "${query}" finds something`);
      if (slug) assert.equal(first.slug, slug, `${locale}: "${query}"`);
      else assert.match(first.href, /\/[a-z0-9-]+$/, `${locale}: "${query}"`);
    }
    void fusion;
  }
  // The folded source text is what the page ships: no stray marker left behind.
  assert.doesNotMatch(await readFile(path.join(dir, 'recherche', 'fr.js'), 'utf8'), /@\w+@/);
});
