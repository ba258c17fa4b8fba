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

test('a match that leaves words out must still answer the query', () => {
  assert.deepEqual(chercher(INDEX, 'zzz'), [], 'one unknown word: no second pass');
  const cases = [
    ['retouche photo zzz', ['Retouche photo']],  // a word no entry knows may be left out
    ['compresser mon pdf', ['Compresser un PDF']],
    ['calcul tva 2024', ['Calcul de TVA']],  // a number is a value, not a word of a name
    ['photo zzz', []],  // what is left says too little
    ['minify une image', []],  // "image" belongs to another tool
    ['assembler css', []],  // each entry misses a word the other has
  ];
  for (const [query, expected] of cases) assert.deepEqual(noms(chercher(INDEX, query)), expected, query);
  assert.deepEqual(chercher(INDEX, '!!! ...'), []);
  assert.deepEqual(chercher(INDEX, 'photo', 1).length, 1);
});

// Phrasings as people type them, per locale, and the tool each must open first (Enter takes
// the first), or null where no tool answers it and the page says so. A tool that is planned
// but has no page yet is in the preview's index (the whole catalogue) and not in the built
// site's: there the phrasing must find nothing rather than a stranger.
const PHRASES = {
  fr: [
    ['calcul tva', 'calcul-tva'], ['calculer la tva de 20%', 'calcul-tva'], ['quelle heure est il a tokyo', 'heure-dans-le-monde'],
    ['combien de peinture pour une chambre', 'calcul-peinture'], ['quel age ai je', 'calculer-age'],
    ['combien de carrelage pour 20 m2', 'calcul-carrelage'], ['signature mail outlook', 'signature-email'],
    ['ma photo est trop lourde', 'compresser-image'], ['fusionner des pdf', 'fusionner-pdf'], ['fusionner pdf', 'fusionner-pdf'],
    ['compresser une image', 'compresser-image'],
    ['convertir une vidéo', null], ['traduire un texte', null], ['calculer mon salaire net', null], ['qqqqzzzz', null],
  ],
  en: [
    ['vat', 'vat-calculator'], ['what time is it in tokyo', 'world-clock-time-zone-converter'],
    ['how much paint do i need for a room', 'paint-calculator'], ['split bill with tip', 'split-the-bill-calculator'],
    ['merge pdf', 'merge-pdf'], ['merge pdf files', 'merge-pdf'], ['compress an image', 'compress-image'],
    ['convert video to mp4', null], ['translate text', null], ['remove background from photo', null],
  ],
  es: [
    ['iva', 'calculadora-de-iva'], ['calcular iva 21', 'calculadora-de-iva'], ['que hora es en tokio', 'hora-mundial-zonas-horarias'],
    ['cuanta pintura necesito para una habitacion', 'calculadora-de-pintura'],
    ['unir pdf', 'unir-pdf'], ['comprimir una imagen', 'comprimir-imagen'],
    ['quitar fondo de una foto', null], ['traducir un texto', null],
  ],
  de: [
    ['mehrwertsteuer', 'mehrwertsteuer-rechner'], ['wie alt bin ich', 'altersrechner'], ['wie spät ist es in tokio', 'weltzeituhr-zeitzonen'],
    ['wie viel farbe brauche ich', 'farbbedarf-rechner'],
    ['pdf zusammenfügen', 'pdf-zusammenfuegen'], ['pdf zusammenfugen', 'pdf-zusammenfuegen'], ['bild komprimieren', 'bild-komprimieren'],
    ['hintergrund entfernen', null], ['text übersetzen', null],
  ],
  pt: [
    ['iva', 'calculadora-iva'], ['quantos anos tenho', 'calculadora-idade'], ['que horas sao em toquio', 'hora-mundial-fusos-horarios'],
    ['quanta tinta preciso para um quarto', 'calculadora-de-tinta'],
    ['juntar pdf', 'juntar-pdf'], ['comprimir uma imagem', 'comprimir-imagem'],
    ['remover fundo de foto', null], ['traduzir um texto', null],
  ],
  ar: [
    ['ضريبة القيمة المضافة', 'hisab-daribat-alqima-almudafa'], ['كم عمري', 'hisab-alumr'],
    ['كم الساعة الان في طوكيو', 'alsaa-alalamiya'], ['كم لتر دهان احتاج لغرفة', 'hisab-kamiyat-aldihan'],
    ['دمج pdf', 'damj-milaffat-pdf'], ['ضغط صورة', 'daght-alsura'],
    ['ترجمة نص', null],
  ],
};

const previewDir = process.env.QUORIX_PREVIEW_DIR ?? 'build/native/site/preview';
const siteDir = process.env.QUORIX_SITE_ROOT ?? 'build/native/site/root';
const index = async (dir, locale) => (await import(pathToFileURL(path.join(dir, 'recherche', `${locale}.js`)).href)).OUTILS;

test('everyday phrasings reach their tool in each locale, or nothing', async () => {
  for (const [locale, cases] of Object.entries(PHRASES)) {
    const catalogue = await index(previewDir, locale);
    const site = await index(siteDir, locale);
    assert.equal(catalogue.length, 151, locale);
    assert.ok(site.length > 0 && site.length < catalogue.length, `${locale}: the built site indexes its pages only`);
    for (const [query, slug] of cases) {
      if (slug) assert.ok(catalogue.some((e) => e.slug === slug), `${locale}: "${slug}" is a page of the catalogue`);
      for (const [name, entries] of [['catalogue', catalogue], ['site', site]]) {
        const found = chercher(entries.map(preparer), query).map((e) => e.slug);
        const expected = slug && entries.some((e) => e.slug === slug) ? slug : null;
        if (expected) assert.equal(found[0], expected, `${locale} ${name}: "${query}" gives ${found.join(', ')}`);
        else assert.deepEqual(found, [], `${locale} ${name}: "${query}" offers nothing`);
      }
    }
  }
  // The folded source text is what the page ships: no stray marker left behind.
  assert.doesNotMatch(await readFile(path.join(previewDir, 'recherche', 'fr.js'), 'utf8'), /@\w+@/);
});

test("every page of the built site comes first for its own name", async () => {
  for (const locale of Object.keys(PHRASES)) {
    const entries = await index(siteDir, locale);
    const prepares = entries.map(preparer);
    const missed = entries.filter((e) => chercher(prepares, e.nom)[0] !== e).map((e) => e.nom);
    assert.deepEqual(missed, [], locale);
  }
});
