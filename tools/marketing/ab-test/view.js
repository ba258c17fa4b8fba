// A/B test significance: the two-proportion test of the statistics core, worded for the
// page: verdict, key figures, the detail of the computation, the traffic a next test
// needs, and a plain-text report to copy.
import { root, el, stats, out, button, copy, tr, fill, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { fixe, entier, pourcent } from './_marketing';

const T = tr('ab-test', {
  visitorsA: 'Visiteurs de la version A',
  conversionsA: 'Conversions de la version A',
  visitorsB: 'Visiteurs de la version B',
  conversionsB: 'Conversions de la version B',
  confidence: 'Niveau de confiance',
  test: 'Test',
  twoSided: 'Bilatéral (recommandé)',
  oneSided: 'Unilatéral',
  fillIn: 'Saisissez le nombre de visiteurs de chaque version.',
  visiteursInvalides: 'Saisissez le nombre de visiteurs de chaque version.',
  conversionsInvalides: 'Il ne peut pas y avoir plus de conversions que de visiteurs.',
  confianceInvalide: 'Choisissez un niveau de confiance entre 50 et 99,9 %.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  identical: 'Les deux taux sont identiques. Il n\'y a rien à conclure.',
  significant: 'Écart significatif au seuil de {confidence} : la version {better} convertit mieux.',
  notSignificant: 'Écart non significatif : aucun gagnant ne peut être désigné.',
  explain: 'Valeur p : {p}, pour un seuil de {alpha}. C\'est la probabilité d\'observer un écart au moins aussi grand si les deux versions convertissaient en réalité de la même façon ; ce n\'est pas la probabilité que l\'une soit meilleure que l\'autre.',
  pBelow: 'moins de {p}',
  rateA: 'taux de A',
  rateB: 'taux de B',
  difference: 'écart absolu',
  relative: 'écart relatif',
  pValue: 'valeur p',
  zScore: 'z',
  points: '{value} pts',
  detail: 'Détail du calcul',
  pooled: 'Proportion commune : {value}',
  pooledSe: 'Erreur type commune (pour le test) : {value}',
  zLine: 'z = {z} ; valeur p ({test}) = {p}',
  twoSidedShort: 'bilatérale',
  oneSidedShort: 'unilatérale',
  chi2: 'Contrôle : χ² de Pearson = {chi2}, z² = {z2}',
  interval: 'Intervalle de l\'écart à {confidence} (erreur type séparée) : de {low} à {high}.',
  containsZero: 'Cet intervalle contient zéro : l\'absence d\'effet reste une explication plausible.',
  excludesZero: 'Cet intervalle exclut zéro.',
  wilsonA: 'Intervalle de Wilson du taux de A : de {low} à {high}',
  wilsonB: 'Intervalle de Wilson du taux de B : de {low} à {high}',
  power: 'Puissance atteinte : {power}',
  peeking: 'Arrêter un test dès qu\'il paraît significatif fausse le résultat : fixez la taille d\'échantillon à l\'avance et allez jusqu\'au bout.',
  planning: 'Préparer le prochain test',
  planningIntro: 'Visiteurs nécessaires par version pour détecter une amélioration relative du taux de A ({base}), au même seuil, avec une puissance de 80 % :',
  planningRow: '+{gain} (taux visé {target}) : {visitors} visiteurs par version',
  planningNone: 'Le calcul des effectifs demande un taux de A strictement compris entre 0 et 100 %.',
  copyReport: 'Copier le rapport',
  reportTitle: 'Rapport de test A/B',
  reportVersion: 'Version {name} : {conversions} conversions sur {visitors} visiteurs, soit {rate}',
  reportDifference: 'Écart absolu : {difference} ; écart relatif : {relative}',
  reportTest: 'Test : comparaison de deux proportions, {test}, seuil {alpha}',
  reportZ: 'z = {z} ; valeur p = {p}',
  reportInterval: 'Intervalle de l\'écart à {confidence} : de {low} à {high}',
  reportConclusion: 'Conclusion : {verdict}',
  reportMeaning1: 'La valeur p mesure à quel point l\'écart observé serait surprenant si les deux versions convertissaient de la même façon.',
  reportMeaning2: 'Elle ne donne pas la probabilité que B soit meilleure, et un écart non significatif ne prouve pas l\'absence d\'effet.',
  past: 'Ce test mesure le passé : il compare les visiteurs déjà reçus par les deux versions et ne prédit pas les résultats à venir.',
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('marketing', T);
  // Four decimals, or two significant digits in scientific notation below 0.0001.
  const pValeur = (p) => (p < 0.0001 ? nombre(p, { notation: 'scientific', minimumSignificantDigits: 2, maximumSignificantDigits: 2 }) : fixe(p, 4));
  const pEnPourcent = (p) => (p < 0.0001 ? fill(T('pBelow'), { p: pourcent(0.0001, 2) }) : pourcent(p, 2));
  const points = (v, signe = true) => fill(T('points'), { value: fixe(v * 100, 2, signe) });

  const calc = calculatrice(box, {
    champs: [
      { key: 'visiteursA', label: T('visitorsA'), value: '1000' },
      { key: 'conversionsA', label: T('conversionsA'), value: '100' },
      { key: 'visiteursB', label: T('visitorsB'), value: '1000' },
      { key: 'conversionsB', label: T('conversionsB'), value: '130' },
      { key: 'confiance', label: T('confidence'), type: 'select', value: '95', options: ['90', '95', '99'].map((c) => [c, pourcent(Number(c) / 100, 0)]) },
      { key: 'test', label: T('test'), type: 'select', value: 'bilateral', options: [['bilateral', T('twoSided')], ['unilateral', T('oneSided')]] },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => ({ ...moteur.appeler('ab-test', { ...v, confiance: Number(v.confiance) }).valeur, saisie: v }),
    rendre: (r, zone) => {
      const v = r.saisie;
      const confiance = pourcent(Number(v.confiance) / 100, 0);
      const alpha = pourcent(r.alpha, 0);
      const verdict = r.verdict === 'identiques' ? T('identical')
        : r.verdict === 'significatif' ? fill(T('significant'), { confidence: confiance, better: r.meilleure }) : T('notSignificant');
      const bornes = { confidence: confiance, low: points(r.intervalle.bas), high: points(r.intervalle.haut) };
      const nomTest = T(v.test === 'bilateral' ? 'twoSidedShort' : 'oneSidedShort');
      const plan = r.plan.map((p) => fill(T('planningRow'), { gain: pourcent(p.amelioration, 0), target: pourcent(p.cible, 2), visitors: entier(p.visiteursParVersion) }));
      const rapport = [
        T('reportTitle'), '',
        fill(T('reportVersion'), { name: 'A', conversions: entier(Math.floor(v.conversionsA)), visitors: entier(Math.floor(v.visiteursA)), rate: pourcent(r.tauxA) }),
        fill(T('reportVersion'), { name: 'B', conversions: entier(Math.floor(v.conversionsB)), visitors: entier(Math.floor(v.visiteursB)), rate: pourcent(r.tauxB) }),
        fill(T('reportDifference'), { difference: points(r.ecart), relative: pourcent(r.ecartRelatif, 1, true) }),
        fill(T('reportTest'), { test: nomTest, alpha }),
        fill(T('reportZ'), { z: fixe(r.z, 3), p: pValeur(r.pValeur) }),
        fill(T('reportInterval'), bornes),
        fill(T('reportConclusion'), { verdict }), '',
        T('reportMeaning1'), T('reportMeaning2'),
      ].join('\n');
      const bouton = button(T('copyReport'), () => copy(rapport, bouton), true);
      zone.append(
        el('p', { class: 'out-sentence verdict' }, el('strong', { text: verdict })),
        el('p', { class: 'explain', text: fill(T('explain'), { p: pEnPourcent(r.pValeur), alpha }) }),
        stats([[pourcent(r.tauxA), T('rateA')], [pourcent(r.tauxB), T('rateB')], [points(r.ecart), T('difference')],
          [pourcent(r.ecartRelatif, 1, true), T('relative')], [pValeur(r.pValeur), T('pValue')], [fixe(r.z, 3), T('zScore')]]),
        el('div', { class: 'calc-block detail' }, [
          el('h2', { text: T('detail') }),
          out([
            fill(T('pooled'), { value: pourcent(r.proportionCommune, 3) }),
            fill(T('pooledSe'), { value: fixe(r.erreurType, 5) }),
            fill(T('zLine'), { z: fixe(r.z, 5), test: nomTest, p: fixe(r.pValeur, 6) }),
            fill(T('chi2'), { chi2: fixe(r.chi2, 5), z2: fixe(r.z2, 5) }),
            fill(T('interval'), bornes),
            T(r.intervalle.contientZero ? 'containsZero' : 'excludesZero'),
            fill(T('wilsonA'), { low: pourcent(r.wilsonA.bas), high: pourcent(r.wilsonA.haut) }),
            fill(T('wilsonB'), { low: pourcent(r.wilsonB.bas), high: pourcent(r.wilsonB.haut) }),
            fill(T('power'), { power: pourcent(r.puissance, 1) }),
          ].join('\n')),
          el('p', { class: 'note caution', text: T('peeking') }),
        ]),
        el('div', { class: 'calc-block planning' }, [
          el('h2', { text: T('planning') }),
          plan.length ? el('p', { text: fill(T('planningIntro'), { base: pourcent(r.tauxA) }) }) : null,
          plan.length ? out(plan.join('\n')) : el('p', { text: T('planningNone') }),
        ]),
        el('div', { class: 'actions' }, bouton),
      );
    },
  });
  box.append(el('p', { class: 'note', text: T('past') }));
  return { update: calc.update };
}
