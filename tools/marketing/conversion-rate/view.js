// Conversion rate: the rate with its Wilson interval (and the Wald interval it replaces),
// the value per visitor, the traffic a test of a target rate needs, and a funnel's steps.
import { root, el, stats, out, tr, fill } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { fixe, entier, pourcent, argent, champDevise } from './_marketing';

const T = tr('conversion-rate', {
  visitors: 'Visiteurs',
  conversions: 'Conversions',
  value: 'Valeur d\'une conversion (facultatif)',
  currency: 'Devise',
  confidence: 'Niveau de confiance',
  target: 'Taux cible en % (facultatif)',
  funnel: 'Entonnoir (facultatif)',
  step0: 'Impressions',
  step1: 'Clics',
  step2: 'Pages produit',
  step3: 'Paniers',
  step4: 'Commandes payées',
  fillIn: 'Saisissez le nombre de visiteurs de chaque version.',
  visiteursInvalides: 'Saisissez le nombre de visiteurs de chaque version.',
  conversionsInvalides: 'Il ne peut pas y avoir plus de conversions que de visiteurs.',
  confianceInvalide: 'Choisissez un niveau de confiance entre 50 et 99,9 %.',
  entonnoirTropLong: 'L\'entonnoir compte au plus cinq étapes.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  headline: '{conversions} conversions sur {visitors} visiteurs soit un taux de {rate}.',
  intervalSentence: 'Intervalle de confiance à {confidence} (Wilson) : le taux réel se situe vraisemblablement entre {low} et {high}.',
  rate: 'taux de conversion',
  interval: 'intervalle à {confidence}',
  range: '{low} – {high}',
  precision: 'précision',
  plusMinus: '± {value} pts',
  perConversion: 'visiteurs par conversion',
  perVisitor: 'valeur par visiteur',
  total: 'valeur totale',
  detail: 'Détail du calcul',
  stepZ: 'z = {z} (quantile de la loi normale pour {confidence})',
  stepP: 'p = {conversions} ÷ {visitors} = {p}',
  stepDenom: 'dénominateur = 1 + z²/n = {value}',
  stepCentre: 'centre = (p + z²/2n) ÷ dénominateur = {value}',
  stepHalf: 'demi-largeur = z ÷ dénominateur × √(p(1 − p)/n + z²/4n²) = {value}',
  stepBounds: 'bornes = centre ± demi-largeur : de {low} à {high}',
  wald: 'Pour comparaison, l\'intervalle de Wald p ± z√(p(1 − p)/n) : de {low} à {high}.',
  waldDiscard: 'À écarter ici : avec moins de 10 conversions ou n·p(1 − p) sous 9, il est trop étroit et peut même sortir de 0…100 %.',
  waldFine: 'Avec ces effectifs, les deux intervalles sont proches.',
  targetTitle: 'Objectif',
  targetInvalid: 'Objectif : saisissez un taux cible différent du taux actuel strictement entre 0 et 100 %.',
  targetNoRate: 'Objectif : le taux actuel doit être strictement compris entre 0 et 100 % pour servir de point de départ.',
  targetResult: 'Pour montrer par un test A/B un passage de {rate} à {target} (seuil {alpha}, puissance 80 %) : {perArm} visiteurs par version, {total} au total, soit {periods} fois le trafic saisi.',
  funnelTitle: 'Entonnoir',
  funnelTooShort: 'Entonnoir : saisissez au moins deux étapes positives.',
  funnelFirst: '{step} : {count}',
  funnelRow: '{step} : {count} — {stepRate} de l\'étape précédente, {cumulative} du début, {loss} perdus',
  funnelWeakest: 'Étape la plus faible : le passage à « {step} » ({rate}).',
  past: 'Ce taux mesure le passé : il décrit les visiteurs déjà reçus et ne prédit pas ceux à venir.',
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('marketing', T);
  const points = (v) => fixe(v * 100, 2);
  const etapes = [0, 1, 2, 3, 4];

  const calc = calculatrice(box, {
    champs: [
      { key: 'visiteurs', label: T('visitors'), value: '8000' },
      { key: 'conversions', label: T('conversions'), value: '250' },
      { key: 'valeur', label: T('value'), optional: true },
      champDevise(T('currency')),
      { key: 'confiance', label: T('confidence'), type: 'select', value: '95', options: ['90', '95', '99'].map((c) => [c, pourcent(Number(c) / 100, 0)]) },
      { key: 'cible', label: T('target'), optional: true },
      ...etapes.map((i) => ({ key: `etape${i}`, label: `${T('funnel')} — ${T(`step${i}`)}`, optional: true })),
    ],
    incomplet: T('fillIn'),
    calculer: (v) => ({
      ...moteur.appeler('conversion-rate', {
        visiteurs: v.visiteurs, conversions: v.conversions, valeur: v.valeur, confiance: Number(v.confiance), cible: v.cible,
        entonnoir: etapes.map((i) => v[`etape${i}`]),
      }).valeur,
      saisie: v,
    }),
    rendre: (r, zone) => {
      const v = r.saisie;
      const w = r.wilson;
      const confiance = pourcent(Number(v.confiance) / 100, 0);
      const n = Math.floor(v.visiteurs), c = Math.floor(v.conversions);
      const chiffres = [[pourcent(r.taux), T('rate')], [fill(T('range'), { low: pourcent(w.bas), high: pourcent(w.haut) }), fill(T('interval'), { confidence: confiance })],
        [fill(T('plusMinus'), { value: points(w.demiLargeur) }), T('precision')], [fixe(r.visiteursParConversion, 1), T('perConversion')]];
      if (r.total !== null) chiffres.push([argent(r.valeurParVisiteur, v.devise), T('perVisitor')], [argent(r.total, v.devise), T('total')]);
      zone.append(
        el('p', { class: 'out-sentence' }, el('strong', { text: fill(T('headline'), { conversions: entier(c), visitors: entier(n), rate: pourcent(r.taux) }) })),
        el('p', { class: 'interval-sentence', text: fill(T('intervalSentence'), { confidence: confiance, low: pourcent(w.bas), high: pourcent(w.haut) }) }),
        stats(chiffres),
        el('div', { class: 'calc-block detail' }, [
          el('h2', { text: T('detail') }),
          out([
            fill(T('stepZ'), { z: fixe(w.z, 4), confidence: confiance }),
            fill(T('stepP'), { conversions: entier(c), visitors: entier(n), p: fixe(r.taux, 6) }),
            fill(T('stepDenom'), { value: fixe(w.denominateur, 6) }),
            fill(T('stepCentre'), { value: fixe(w.centre, 6) }),
            fill(T('stepHalf'), { value: fixe(w.demiLargeur, 6) }),
            fill(T('stepBounds'), { low: pourcent(w.bas, 4), high: pourcent(w.haut, 4) }),
          ].join('\n')),
          el('p', { class: 'wald', text: fill(T('wald'), { low: pourcent(r.wald.bas), high: pourcent(r.wald.haut) }) }),
          el('p', { class: r.wald.aEcarter ? 'note caution' : 'note', text: T(r.wald.aEcarter ? 'waldDiscard' : 'waldFine') }),
        ]),
      );
      if (r.objectif) {
        const o = r.objectif;
        const texte = o.probleme === 'cible' ? T('targetInvalid') : o.probleme === 'tauxActuel' ? T('targetNoRate')
          : fill(T('targetResult'), { rate: pourcent(r.taux), target: pourcent(v.cible / 100), alpha: pourcent(1 - Number(v.confiance) / 100, 0),
            perArm: entier(o.visiteursParVersion), total: entier(o.total), periods: fixe(o.periodes, 1) });
        zone.append(el('div', { class: 'calc-block target' }, [el('h2', { text: T('targetTitle') }), el('p', { class: o.probleme ? 'err' : 'target-result', text: texte })]));
      }
      if (r.entonnoir) {
        const e = r.entonnoir;
        const bloc = el('div', { class: 'calc-block funnel' }, el('h2', { text: T('funnelTitle') }));
        if (e.plusFaible === null) bloc.append(el('p', { class: 'err', text: T('funnelTooShort') }));
        else {
          bloc.append(out(e.etapes.map((s, i) => (i === 0 ? fill(T('funnelFirst'), { step: T(`step${s.rang}`), count: entier(s.effectif) })
            : fill(T('funnelRow'), { step: T(`step${s.rang}`), count: entier(s.effectif), stepRate: pourcent(s.tauxEtape, 1),
              cumulative: pourcent(s.tauxCumule, 2), loss: entier(s.perte) }))).join('\n')));
          const faible = e.etapes[e.plusFaible];
          bloc.append(el('p', { class: 'weakest', text: fill(T('funnelWeakest'), { step: T(`step${faible.rang}`), rate: pourcent(faible.tauxEtape, 1) }) }));
        }
        zone.append(bloc);
      }
    },
  });
  box.append(el('p', { class: 'note', text: T('past') }));
  return { update: calc.update };
}
