// Tyre sizes: sidewall, diameter, circumference and turns per kilometre of the fitted size,
// its load and speed ratings, and the comparison with another size (diameter gap, ground
// clearance, real speed behind the speedometer).
import { root, el, stats, out, tr, LANGUE, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { tableau } from './_tableau';
import { fill, nf, resultatOuIncomplet } from './_chantier';

const T = tr('tire-size', {
  largeur: 'Largeur d\'origine (mm)',
  serie: 'Série d\'origine (hauteur du flanc en % de la largeur)',
  jante: 'Diamètre de jante d\'origine (pouces)',
  indiceCharge: 'Indice de charge',
  indiceChargeHint: 'Le nombre après la dimension, par exemple 91 dans « 205/55 R16 91V ».',
  indiceVitesse: 'Indice de vitesse',
  noSpeed: 'Aucun ou inconnu',
  speedOption: '{symbol} (jusqu\'à {kmh} km/h)',
  largeur2: 'Autre dimension : largeur (mm)',
  serie2: 'Autre dimension : série',
  jante2: 'Autre dimension : jante (pouces)',
  candidateHint: 'Laissez vide pour ne lire que la monte d\'origine.',
  compteur: 'Vitesse lue au compteur (km/h)',
  headline: '{mark} : diamètre {diameter}, circonférence {circumference}, {turns} tours par kilomètre.',
  load: 'Indice de charge {index} : {kg} par pneu, {total} pour quatre pneus.',
  speed: 'Indice de vitesse {symbol} : jusqu\'à {kmh} km/h.',
  withinTolerance: 'Écart de diamètre de {gap} % : dans la tolérance usuelle de {tolerance} %. Reste à vérifier que cette dimension figure bien parmi les montes autorisées par le constructeur.',
  beyondTolerance: 'Écart de diamètre de {gap} % : au-delà de la tolérance usuelle de {tolerance} %. À {read} km/h lus au compteur, vous rouleriez en réalité à {actual} km/h. Cette monte n\'est pas interchangeable.',
  beyondToleranceNoReading: 'Écart de diamètre de {gap} % : au-delà de la tolérance usuelle de {tolerance} %. Cette monte n\'est pas interchangeable.',
  statSidewall: 'flanc',
  statDiameter: 'diamètre',
  statCircumference: 'circonférence',
  statTurns: 'tours par km',
  compareTitle: 'Comparaison des deux montes',
  colQuantity: 'Grandeur',
  colGap: 'Écart',
  rowSidewall: 'Flanc (mm)',
  rowDiameter: 'Diamètre (mm)',
  rowCircumference: 'Circonférence (mm)',
  rowTurns: 'Tours par km',
  clearance: 'Garde au sol : {mm} mm (la moitié de l\'écart de diamètre).',
  realSpeed: 'À {read} km/h lus au compteur, vitesse réelle {actual} km/h.',
  formulas: 'Flanc = largeur × série ÷ 100 ; diamètre = jante × 25,4 + 2 × flanc ; circonférence = π × diamètre.',
  caution: 'Ne montez que des dimensions autorisées pour votre véhicule (certificat d\'immatriculation, documentation du constructeur) ; les indices de charge et de vitesse doivent être au moins ceux d\'origine.',
  incomplet: 'Renseignez la monte d\'origine : largeur, série et diamètre de jante.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const NOMBRES = ['largeur', 'serie', 'jante', 'indiceCharge', 'largeur2', 'serie2', 'jante2', 'compteur'];
const texte = (t) => (t ? fill(T(t.cle), t.valeurs) : '');
const signe = (v, d = 2) => `${v > 0 ? '+' : ''}${nf(v, d)}`;
const champ = (v) => nombre(v, { numberingSystem: 'latn', useGrouping: false, maximumFractionDigits: 2 });

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('building', T);
  const { defauts, vitesses } = moteur.appeler('tire-size.presets').valeur;
  const touches = new Set();
  const hints = { indiceCharge: 'indiceChargeHint', largeur2: 'candidateHint' };
  const numero = (k) => ({ key: k, label: T(k), value: champ(defauts[k]), optional: true, hint: hints[k] ? T(hints[k]) : undefined });

  const calc = calculatrice(box, {
    champs: [
      ...['largeur', 'serie', 'jante', 'indiceCharge'].map(numero),
      { key: 'indiceVitesse', label: T('indiceVitesse'), type: 'select', value: defauts.indiceVitesse,
        options: [['', T('noSpeed')], ...vitesses.map((v) => [v.symbole, fill(T('speedOption'), { symbol: v.symbole, kmh: nf(v.kmh, 0) })])] },
      ...['largeur2', 'serie2', 'jante2', 'compteur'].map(numero),
    ],
    incomplet: T('incomplet'),
    calculer: (v) => resultatOuIncomplet(moteur, 'tire-size', { ...v, saisis: [...touches], locale: LANGUE }),
    rendre: (r, zone) => {
      const o = r.origine;
      zone.append(
        el('p', { class: 'out-sentence' }, el('strong', { text: texte(r.titre) })),
        stats([[`${nf(o.flanc)} mm`, T('statSidewall')], [`${nf(o.diametre)} mm`, T('statDiameter')],
          [`${nf(o.circonference)} mm`, T('statCircumference')], [nf(o.toursParKm), T('statTurns')]]),
      );
      const indices = [r.chargeTexte, r.vitesseTexte].filter(Boolean).map(texte);
      if (indices.length) zone.append(el('p', { class: 'detail', text: indices.join(' ') }));
      if (r.candidat) {
        const ROWS = { flanc: 'rowSidewall', diametre: 'rowDiameter', circonference: 'rowCircumference', toursParKm: 'rowTurns' };
        const lignes = [[T('colQuantity'), r.marque, r.marqueCandidat, T('colGap')],
          ...r.comparaison.map((x) => [T(ROWS[x.cle]), nf(x.origine), nf(x.candidat), `${signe(x.ecart)} %`])];
        const extra = [fill(T('clearance'), { mm: signe(r.garde, 1) })];
        if (r.vitesseReelle !== null) extra.push(fill(T('realSpeed'), { read: r.verdict.valeurs.read, actual: nf(r.vitesseReelle, 1) }));
        zone.append(
          el('p', { class: `verdict${r.dansTolerance ? '' : ' err'}`, text: texte(r.verdict) }),
          el('div', { class: 'calc-block' }, [
            el('h2', { text: T('compareTitle') }),
            tableau({ caption: T('compareTitle'), columns: lignes[0].map((label, i) => (i ? { label, align: 'n' } : { label })), rows: lignes.slice(1) },
              { legendeMasquee: true }),
            out([...extra, T('formulas')].join('\n')),
          ]),
        );
      } else {
        zone.append(out(T('formulas')));
      }
    },
  });
  for (const k of [...NOMBRES, 'indiceVitesse']) for (const ev of ['input', 'change']) calc.inputs[k].addEventListener(ev, () => touches.add(k));
  box.append(el('p', { class: 'note caution', text: T('caution') }));
  return { update: calc.update };
}
