// Depth of field: the sharp zone around the focus distance, the hyperfocal distance,
// diffraction against the circle of confusion, the field of view and the star-trail rules.
import { root, el, stats, out, tr, fill, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('dof-calc', {
  sensor: 'Capteur',
  sensor_ff: 'Plein format (24 × 36)',
  'sensor_apsc-canon': 'APS-C Canon',
  sensor_apsc: 'APS-C (Sony / Nikon / Fuji)',
  sensor_mft: 'Micro 4/3',
  'sensor_un-pouce': '1 pouce',
  sensor_mf: 'Moyen format 44 × 33',
  sensor_super35: 'Super 35',
  sensor_s16: 'Super 16',
  sensor_tel: 'Téléphone (1/1,7 pouce)',
  sensorSize: '{nom} — {l} × {h} mm',
  custom: 'Personnalisé…',
  width: 'Largeur du capteur (mm)',
  height: 'Hauteur du capteur (mm)',
  focal: 'Focale (mm)',
  aperture: 'Ouverture',
  distance: 'Distance de mise au point (m)',
  cocAuto: 'Cercle de confusion automatique (diagonale / 1500)',
  coc: 'Cercle de confusion (mm)',
  cocHint: 'Le plus grand flou encore perçu comme net sur un tirage regardé normalement. Décochez la case pour saisir votre propre tolérance.',
  megapixels: 'Définition du capteur (mégapixels)',
  megapixelsHint: 'Sert à la règle NPF, qui dépend de la taille des pixels.',
  near: 'net à partir de',
  far: 'net jusqu’à',
  total: 'profondeur de champ',
  hyperfocal: 'hyperfocale',
  infinity: '∞',
  metres: '{v} m',
  centimetres: '{v} cm',
  millimetres: '{v} mm',
  sentence: 'Net de {proche} à {lointain} : {avant} devant le sujet, {arriere} derrière.',
  sentenceInfinite: 'Net de {proche} à l’infini : la mise au point est au-delà de l’hyperfocale.',
  invalid: 'La mise au point doit se faire au-delà de la focale ({f} mm) : seule l’hyperfocale est donnée.',
  detailHyperfocal: 'Hyperfocale : {h}. Mise au point à cette distance, tout est net de {demi} à l’infini.',
  detailAiry: 'Tache d’Airy à f/{n} : {airy} mm, pour un cercle de confusion de {coc} mm.',
  diffractionYes: 'À cette ouverture, la diffraction adoucit déjà l’image : ouvrez davantage si vous cherchez le piqué.',
  diffractionNo: 'La diffraction ne limite pas encore la netteté à cette ouverture.',
  detailLimit: 'Ouverture limite de diffraction : f/{n}',
  detailAngles: 'Angle de champ : {h}° en horizontal, {v}° en vertical, {d}° en diagonale',
  detailCoverage: 'Champ couvert à {d} : {l} × {h}',
  detailCrop: 'Facteur de recadrage : × {c}',
  detailMagnification: 'Grandissement : 1:{g}',
  detailStars: 'Étoiles sans filé : {a} s selon la règle des 500, {b} s selon la règle NPF (pixels de {p} µm)',
  cocZeiss: 'Cercle de confusion retenu : {coc} mm (convention de Zeiss : diagonale / 1500)',
  cocTyped: 'Cercle de confusion retenu : {coc} mm (valeur saisie)',
  cocRaised: 'Cercle de confusion retenu : {coc} mm (valeur saisie, relevée au minimum de 0,0005 mm)',
  fillIn: 'Complétez le capteur, la focale, la distance et le cercle de confusion pour obtenir la zone de netteté.',
  capteurInvalide: 'La largeur et la hauteur du capteur doivent être comprises entre 1 et 200 mm.',
  focaleInvalide: 'La focale doit être comprise entre 1 et 2 000 mm.',
  ouvertureInvalide: 'L’ouverture doit être comprise entre f/1 et f/32.',
  distanceInvalide: 'La distance de mise au point doit être comprise entre 0,05 et 10 000 m.',
  cocInvalide: 'Le cercle de confusion doit être supérieur à 0 et au plus égal à 1 mm.',
  definitionInvalide: 'La définition du capteur doit être comprise entre 0,1 et 1 000 mégapixels.',
});

const n = (v, max = 2, min = 0) => nombre(v, { maximumFractionDigits: max, minimumFractionDigits: min });
// A length in metres, in the unit that keeps its figures readable.
const longueur = (m) => (m >= 1 ? fill(T('metres'), { v: n(m, 2, 2) })
  : m >= 0.01 ? fill(T('centimetres'), { v: n(m * 100, 1) }) : fill(T('millimetres'), { v: n(m * 1000, 1) }));

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const { capteurs, ouvertures } = moteur.appeler('dof-calc.presets').valeur;

  const calc = calculatrice(box, {
    champs: [
      { key: 'capteur', label: T('sensor'), type: 'select', value: 'ff',
        options: [...capteurs.map((c) => [c.id, fill(T('sensorSize'), { nom: T(`sensor_${c.id}`), l: n(c.largeur), h: n(c.hauteur) })]), ['perso', T('custom')]] },
      { key: 'largeur', label: T('width'), value: '36', optional: true },
      { key: 'hauteur', label: T('height'), value: '24', optional: true },
      { key: 'focale', label: T('focal'), value: '50' },
      { key: 'ouverture', label: T('aperture'), type: 'select', value: '8', options: ouvertures.map((o) => [String(o), `f/${n(o, 1)}`]) },
      { key: 'distance', label: T('distance'), value: '3' },
      { key: 'cocAuto', label: T('cocAuto'), type: 'checkbox', value: true },
      { key: 'coc', label: T('coc'), value: n(0.029, 4), optional: true, hint: T('cocHint') },
      { key: 'megapixels', label: T('megapixels'), value: '24', optional: true, hint: T('megapixelsHint') },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      const perso = v.capteur === 'perso';
      if ((perso && (v.largeur === null || v.hauteur === null)) || (!v.cocAuto && v.coc === null)) return null;
      const args = { capteur: v.capteur, focale: v.focale, ouverture: Number(v.ouverture), distance: v.distance, cocAuto: v.cocAuto,
        megapixels: v.megapixels ?? 24 };
      if (perso) Object.assign(args, { largeur: v.largeur, hauteur: v.hauteur });
      if (!v.cocAuto) args.coc = v.coc;
      return { ...moteur.appeler('dof-calc', args).valeur, entree: v };
    },
    rendre: (r, zone) => {
      const e = r.entree;
      // The automatic circle is shown in its field, which stays locked while it is automatic.
      if (r.cocAuto) calc.inputs.coc.value = n(r.coc, 4);
      const ligneCoc = el('p', { class: 'note coc-used',
        text: fill(T(r.cocAuto ? 'cocZeiss' : r.cocRelevee ? 'cocRaised' : 'cocTyped'), { coc: n(r.coc, 4) }) });
      const hyper = longueur(r.hyperfocale);
      if (!r.valide) {
        zone.append(stats([[hyper, T('hyperfocal')]]),
          el('p', { class: 'out-sentence err', text: fill(T('invalid'), { f: n(e.focale) }) }), ligneCoc);
        return;
      }
      const loin = r.infini ? T('infinity') : longueur(r.lointain);
      zone.append(
        stats([[longueur(r.proche), T('near')], [loin, T('far')], [r.infini ? T('infinity') : longueur(r.total), T('total')], [hyper, T('hyperfocal')]]),
        el('p', { class: 'out-sentence', text: r.infini
          ? fill(T('sentenceInfinite'), { proche: longueur(r.proche) })
          : fill(T('sentence'), { proche: longueur(r.proche), lointain: loin, avant: longueur(r.avant), arriere: longueur(r.arriere) }) }),
        out([
          fill(T('detailHyperfocal'), { h: hyper, demi: longueur(r.hyperfocale / 2) }),
          `${fill(T('detailAiry'), { n: n(e.ouverture, 1), airy: n(r.airy, 4), coc: n(r.coc, 4) })} ${T(r.diffraction ? 'diffractionYes' : 'diffractionNo')}`,
          fill(T('detailLimit'), { n: n(r.ouvertureLimite, 1) }),
          fill(T('detailAngles'), { h: n(r.angleH, 1), v: n(r.angleV, 1), d: n(r.angleD, 1) }),
          fill(T('detailCoverage'), { d: longueur(e.distance), l: longueur(r.couvertureL), h: longueur(r.couvertureH) }),
          fill(T('detailCrop'), { c: n(r.recadrage) }),
          fill(T('detailMagnification'), { g: n(1 / r.grandissement, 1) }),
          fill(T('detailStars'), { a: n(r.regle500, 1), b: n(r.regleNpf, 1), p: n(r.pasUm) }),
        ].join('\n')),
        ligneCoc,
      );
    },
  });

  const champ = (key) => calc.inputs[key].closest('.field');
  const montrer = () => {
    const perso = calc.inputs.capteur.value === 'perso';
    for (const k of ['largeur', 'hauteur']) champ(k).hidden = !perso;
    calc.inputs.coc.disabled = calc.inputs.cocAuto.checked;
  };
  for (const k of ['capteur', 'cocAuto']) calc.inputs[k].addEventListener('change', montrer);
  montrer();
  calc.update();
  return { update: calc.update };
}
