// Soil, mulch and gravel: the area of the bed, the layer's thickness and the material's
// bulk density give the volume, the litres, the weight and the bags or big bags to buy.
import { root, el, tr } from './_ui';
import { chargerMoteur } from './_engine';
import { fill, ecrire, fabriqueChamps, calculChantier } from './_chantier';

const T = tr('mulch-soil', {
  materiau: 'Matériau',
  mat_terre: 'Terre végétale',
  mat_terreau: 'Terreau',
  mat_compost: 'Compost',
  mat_ecorce: 'Écorce de pin',
  mat_copeaux: 'Copeaux de bois',
  mat_lin: 'Paillette de lin ou de chanvre',
  mat_pouzzolane: 'Pouzzolane',
  mat_ardoise: "Paillage d'ardoise",
  mat_gravier: 'Gravier',
  mat_galet: 'Galets',
  mat_sable: 'Sable',
  mat_argile: "Billes d'argile",
  forme: 'Forme de la zone',
  rectangle: 'Rectangle',
  cercle: 'Cercle',
  triangle: 'Triangle',
  libre: 'Surface connue',
  longueur: 'Longueur (m)',
  largeur: 'Largeur (m)',
  rayon: 'Rayon (m)',
  base: 'Base (m)',
  hauteur: 'Hauteur du triangle (m)',
  surface: 'Surface (m²)',
  zones: 'Nombre de zones identiques',
  epaisseur: 'Épaisseur de la couche (cm)',
  conditionnement: 'Conditionnement',
  sac: 'Sacs de {size} L',
  vrac: 'En vrac (big bags)',
  tassement: 'Tassement (%)',
  headline: '{volume} m³ à épandre ({material}), soit {litres} L et {weight}.',
  advice: 'Épaisseur conseillée pour ce matériau : {thickness}.',
  bags: '{bags} sacs de {size} L ; au plus juste : {mix}.',
  bulk: "En vrac : {bigbags} big bags d'1 m³.",
  bulkHeavy: "En vrac : {bigbags} big bags d'1 m³ ; charge de {weight}, au-delà de 500 kg : prévoyez un transport adapté.",
  lourd: 'Charge de plus de 500 kg : vérifiez ce que votre véhicule et sa remorque peuvent porter.',
  calcul: 'Calcul pas à pas',
  colEtape: 'Étape',
  colCalcul: 'Calcul',
  prudenceTitre: 'À savoir',
  prudence: "Les masses volumiques sont des valeurs moyennes : un matériau humide pèse nettement plus. Ne paillez pas contre les troncs ni contre les murs de la maison, et vérifiez la charge admise par votre véhicule avant d'aller chercher du vrac.",
  incomplet: 'Saisissez la surface à couvrir et l’épaisseur souhaitée.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  expr_arrondiSuperieur: "arrondi à l'unité supérieure",
  expr_saisie: 'valeur saisie',
  etape_surface: 'Surface',
  etape_volumeNet: 'Volume net',
  etape_volumeTassement: 'Volume avec tassement',
  etape_litres: 'Litres',
  etape_poids: 'Poids',
  etape_litresM2: 'Litres par m²',
  etape_sacsJuste: 'Sacs au plus juste',
  etape_bigBags: "Big bags d'1 m³",
  etape_sacs: 'Sacs de {size} L',
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('building', T);
  const presets = moteur.appeler('mulch-soil.presets').valeur;
  const { nombre, liste } = fabriqueChamps(T, presets.defauts);

  const conseil = el('p', { class: 'hint' });
  const champs = Object.fromEntries([
    liste('materiau', presets.materiaux.map((m) => [m.cle, T(`mat_${m.cle}`)])),
    liste('forme', presets.formes.map((f) => [f, T(f)])),
    nombre('longueur'), nombre('largeur'), nombre('rayon'), nombre('base'), nombre('hauteur'), nombre('surface'),
    nombre('zones'), nombre('epaisseur'),
    liste('conditionnement', [...presets.sacs.map((s) => [s, fill(T('sac'), { size: s })]), ['vrac', T('vrac')]]),
    nombre('tassement'),
  ].map((c) => [c.key, c]));
  champs.epaisseur.node.append(conseil);
  const parForme = { rectangle: ['longueur', 'largeur'], cercle: ['rayon'], triangle: ['base', 'hauteur'], libre: ['surface'] };
  const dimensions = Object.values(parForme).flat();

  const chantier = calculChantier(box, {
    T, moteur, calcul: 'mulch-soil', champs,
    preparer: () => {
      const forme = champs.forme.val();
      for (const k of dimensions) champs[k].node.hidden = !parForme[forme].includes(k);
      const materiau = presets.materiaux.find((m) => m.cle === champs.materiau.val());
      conseil.textContent = materiau ? fill(T('advice'), { thickness: `${ecrire(materiau.epaisseur)} cm` }) : '';
    },
    rendre: (r) => ({
      titre: fill(T('headline'), { ...r.titre.valeurs, material: T(`mat_${r.materiau}`) }),
      ligne: fill(T(r.detail.cle), r.detail.valeurs) + (!r.vrac && r.transportLourd ? ` ${T('lourd')}` : ''),
    }),
  });
  return { update: chantier.update };
}
