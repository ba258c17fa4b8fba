// The building family's WebAssembly module through the pages' own loader.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { moteurWasm } from '../lib/moteur.mjs';

const engine = () => moteurWasm('building');

test('calculators answer their worked examples, texts formatted by the page', async () => {
  const { moteur } = await engine();
  const beton = moteur.appeler('concrete-mix', { marge: 0 }).valeur;
  assert.equal(beton.sacs, 24);
  assert.equal(beton.sacsPrets, 142);
  assert.equal(beton.titre.texte, '2,40 m³ de béton à préparer, soit 24 sacs de ciment de 35 kg.');

  const cable = moteur.appeler('cable-section', { circuit: 'libre', intensite: 32, section: 1.5, longueur: 5, protection: 32 }).valeur;
  assert.equal(cable.conformeChute, true);
  assert.equal(cable.conformeProtection, false);
  assert.equal(cable.sectionRequise, 6);

  const surfaces = moteur.appeler('living-area', {}).valeur;
  assert.equal(surfaces.habitable, 51);
  assert.equal(surfaces.carrez, 60);
  assert.equal(surfaces.note.resultat.valeur, '51,00 / 60,00');
  // Thousands are grouped by Intl exactly as ICU groups them natively (narrow no-break space).
  assert.equal(moteur.appeler('car-cost-km', {}).valeur.titre.texte,
    '0,345 € par kilomètre, soit 430,83\u00a0€ par mois et 25\u202f850,00\u00a0€ sur 5 ans.');
  assert.equal(moteur.appeler('tire-size', { locale: 'en' }).valeur.titre.texte,
    '205/55 R16 : diamètre 631.90\u00a0mm, circonférence 1,985.17\u00a0mm, 503.73 tours par kilomètre.');

  const presets = moteur.appeler('cable-section.presets').valeur;
  assert.equal(presets.circuits.length, 8);
  assert.deepEqual(presets.protections.slice(0, 4).map((p) => [p.section, p.disjoncteur, p.fusible]),
    [[1.5, 16, 10], [2.5, 20, 16], [4, 25, 20], [6, 32, 25]]);
});

test('incomplete input and bad values cross as ErreurMoteur', async () => {
  const { moteur, ErreurMoteur, messageErreur } = await engine();
  const cases = [
    [['stair-calc', { mode: 'reculement', reculement: 0 }], 'reculement', 'Renseignez le reculement disponible.', true],
    [['tile-calc', { longueur: null }], 'incomplet', 'Renseignez la surface et les dimensions du carreau.', true],
    [['paint-calc', { largeur: 'trois' }], 'argument', null, false],
    [['mulch-soil', { surface: 1e30, forme: 'libre' }], 'horsLimites', 'Les valeurs saisies sont trop grandes pour être calculées.', false],
    [['concrete-mix', { forme: 'sphere' }], 'choixInconnu', null, false],
  ];
  for (const [[name, args], code, message, incomplet] of cases) {
    assert.throws(() => moteur.appeler(name, args), (e) => {
      assert.ok(e instanceof ErreurMoteur);
      assert.equal(e.code, code);
      if (message) assert.equal(e.message, message);
      assert.equal(e.valeurs.incomplet === true, incomplet);
      return true;
    });
  }
  const T = (k) => ({ reculement: 'Enter the available run.' })[k] ?? k;
  try { moteur.appeler('stair-calc', { mode: 'reculement', reculement: 0 }); } catch (e) { assert.equal(messageErreur(e, T), 'Enter the available run.'); }
});
