// The CSS minifier, the colour converter and the contrast checker through the text family's
// WebAssembly module and the pages' own loader: same results as the native engine, the file
// and the refusals crossing the boundary.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { moteurWasm } from '../lib/moteur.mjs';

const engine = () => moteurWasm('text');

const FEUILLE = `/*! Licence MIT */
/* réglages — thème */
.a :hover { color : #FFFFFF ; margin: 0.5rem 0 ; }
#aabbcc { content: "  «  guillemets  »  " }
@media screen and (min-width: 600px) {
  .b { width: calc( 100% - (2px + 3px) ); box-shadow: 0 0 1px rgba(0, 0, 0, 0.06); background: url( img/fond.png ) }
}
`;
const MINIFIEE = '/*! Licence MIT */ .a :hover{color:#FFF;margin:.5rem 0}#aabbcc{content:"  «  guillemets  »  "}'
  + '@media screen and (min-width:600px){.b{width:calc(100% - (2px + 3px));box-shadow:0 0 1px rgba(0,0,0,0.06);background:url(img/fond.png)}}';

test('css-minify: the sheet, the report in UTF-8 bytes and style.min.css', async () => {
  const { moteur } = await engine();
  const { valeur, fichiers } = moteur.appeler('css-minify', { css: FEUILLE, fichier: true });
  assert.equal(valeur.css, MINIFIEE);
  const avant = Buffer.byteLength(FEUILLE), apres = Buffer.byteLength(MINIFIEE);
  assert.equal(valeur.avant, avant);
  assert.equal(valeur.apres, apres);
  assert.equal(valeur.avantKo, Math.round((avant / 1024) * 10) / 10);
  assert.equal(valeur.gain, Math.round((1 - apres / avant) * 100));
  assert.equal(valeur.commentaires, 1);
  assert.equal(fichiers.length, 1);
  assert.equal(fichiers[0].nom, 'style.min.css');
  assert.equal(fichiers[0].type, 'text/css');
  assert.equal(new TextDecoder().decode(fichiers[0].octets), MINIFIEE);

  const brut = moteur.appeler('css-minify', { css: FEUILLE, raccourcir: false }).valeur.css;
  assert.match(brut, /color:#FFFFFF;margin:0\.5rem 0/);
  assert.equal(moteur.appeler('css-minify', { css: FEUILLE }).fichiers.length, 0);
});

test('color-convert and contrast-check: notations, ratios and the nearest fix', async () => {
  const { moteur } = await engine();
  const blanc = moteur.appeler('color-convert', { couleur: { r: 255, g: 255, b: 255 } }).valeur;
  assert.deepEqual([blanc.hex, blanc.rgb, blanc.hsl], ['#ffffff', 'rgb(255, 255, 255)', 'hsl(0, 0%, 100%)']);
  assert.equal(blanc.noir.texte, '21.00:1');
  assert.equal(blanc.noir.conforme, true);
  const vert = moteur.appeler('color-convert', { couleur: { r: 0x16, g: 0xa0, b: 0x7d } }).valeur;
  assert.deepEqual([vert.hex, vert.hsl, vert.blanc.texte, vert.noir.texte], ['#16a07d', 'hsl(165, 76%, 36%)', '3.30:1', '6.36:1']);

  const r = moteur.appeler('contrast-check', { texte: { r: 0x5b, g: 0x8d, b: 0xef }, fond: { r: 255, g: 255, b: 255 } }).valeur;
  assert.ok(Math.abs(r.rapport - 3.23) < 0.005);
  assert.equal(r.teinte, 'ambre');
  assert.deepEqual(r.verdicts.map((v) => [v.cle, v.conforme]), [['aaTexte', false], ['aaGrand', true], ['aaaTexte', false], ['interface', true]]);
  assert.equal(r.css, undefined);
  assert.deepEqual(r.corrections.map((c) => c.cible), ['texte', 'fond']);
  assert.ok(r.corrections.every((c) => c.rapport >= 4.5 && /^#[0-9a-f]{6}$/.test(c.hex)));
});

test('refusals cross with their code', async () => {
  const { moteur, ErreurMoteur } = await engine();
  const cas = [
    ['css-minify', { css: 'a{}', raccourcir: 'oui' }],
    ['color-convert', { couleur: { r: 300, g: 0, b: 0 } }],
    ['color-convert', { couleur: '#fff' }],
    ['contrast-check', { texte: { r: 0, g: 0, b: 0 } }],
  ];
  for (const [nom, args] of cas) {
    assert.throws(() => moteur.appeler(nom, args), (e) => e instanceof ErreurMoteur && e.code === 'argument', nom);
  }
});
