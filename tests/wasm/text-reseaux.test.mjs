// The social character counter and the keyword density through the text family's
// WebAssembly module and the pages' own loader, with the platform's segmenter and collation
// playing the page's part.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { moteurWasm } from '../lib/moteur.mjs';

const engine = () => moteurWasm('text');

const segmenteur = new Intl.Segmenter('fr', { granularity: 'grapheme' });
const debuts = (s) => Array.from(segmenteur.segment(s), (x) => x.index);
const compter = (moteur, texte, limite, lien = 0) =>
  moteur.appeler('social-char-count', { texte, limite, lien, graphemes: debuts(texte) }).valeur;

test('social counter: graphemes, links, SMS and the headline', async () => {
  const { moteur } = await engine();
  const famille = '\u{1F468}\u200D\u{1F469}\u200D\u{1F467}';
  const f = compter(moteur, famille, 280);
  assert.deepEqual([f.compte, f.utf16, f.pointsCode, f.composes, f.approximation], [1, 8, 5, 1, false]);
  assert.equal(moteur.appeler('social-char-count', { texte: famille, limite: 280 }).valeur.approximation, true);

  const url = `https://exemple.fr/${'p'.repeat(41)}`;
  assert.equal(url.length, 60);
  const x = compter(moteur, url, 280, 23);
  assert.equal(x.compte, 23);
  assert.deepEqual(x.liens, [{ lien: url, reelle: 60, comptee: 23 }]);

  const sms = (t) => compter(moteur, t, 500).sms;
  assert.deepEqual(sms('a'.repeat(161)), { encodage: 'gsm', unites: 161, segments: 2, capacite: 153, concatene: true, restant: 145 });
  assert.equal(sms(`€${'a'.repeat(160)}`).unites, 162);
  assert.deepEqual(sms('😀'), { encodage: 'ucs2', unites: 2, segments: 1, capacite: 70, concatene: false, restant: 68 });

  const juste = compter(moteur, 'x'.repeat(90), 100);
  assert.deepEqual([juste.titre.style, juste.barre.teinte], ['succes', 'accent']);
  const proche = compter(moteur, 'x'.repeat(91), 100);
  assert.deepEqual([proche.titre.style, proche.barre.teinte, proche.titre.texte], ['neutre', 'ambre', '91 sur 100 — il reste 9 caractère(s).']);
  const trop = compter(moteur, `${'x'.repeat(100)}${'é'.repeat(130)}`, 100);
  assert.deepEqual([trop.titre.style, trop.barre.teinte, trop.barre.remplissage], ['erreur', 'rouge', 1]);
  assert.equal(trop.extrait, 'é'.repeat(120));
  assert.equal(trop.coupe, 'x'.repeat(100));
});

test('social counter: refusals cross with their code', async () => {
  const { moteur, ErreurMoteur } = await engine();
  assert.throws(() => moteur.appeler('social-char-count', { texte: 'a', limite: 0 }),
    (e) => e instanceof ErreurMoteur && e.code === 'limite' && /au moins 1/.test(e.message));
  assert.throws(() => moteur.appeler('social-char-count', { texte: '😀', limite: 5, graphemes: [0, 1] }),
    (e) => e instanceof ErreurMoteur && e.code === 'argument');
});

test('keyword density: rankings, ties left to the collation, CSV bytes', async () => {
  const { moteur, ErreurMoteur } = await engine();
  const texte = 'Éclair zèbre. Zèbre éclair abricot ! Abricot ÉCLAIR zèbre';
  const prepare = texte.toLocaleLowerCase('fr');
  const r = moteur.appeler('keyword-density', { texte, prepare, motsOutils: [] }).valeur;
  assert.equal(r.total, 8);
  assert.equal(r.phrases, 3);
  // Three and three: both come back, the page orders them.
  const collation = new Intl.Collator('fr');
  const ordre = [...r.mots.termes].sort((a, b) => b.occurrences - a.occurrences || collation.compare(a.terme, b.terme));
  assert.deepEqual(ordre.map((t) => [t.terme, t.occurrences]), [['éclair', 3], ['zèbre', 3], ['abricot', 2]]);

  const { fichiers: [csv] } = moteur.appeler('keyword-density', { texte, prepare, motsOutils: [], csv: true, ordre: ordre.map((t) => t.terme) });
  assert.equal(csv.nom, 'densite-mots-cles.csv');
  assert.equal(new TextDecoder('utf-8', { ignoreBOM: true }).decode(csv.octets),
    '\uFEFFterme;occurrences;densite_pourcent\r\néclair;3;37,5000\r\nzèbre;3;37,5000\r\nabricot;2;25,0000\r\n');

  assert.throws(() => moteur.appeler('keyword-density', { texte, prepare, nombre: 101 }),
    (e) => e instanceof ErreurMoteur && e.code === 'nombre');
});
