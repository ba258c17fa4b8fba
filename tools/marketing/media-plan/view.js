// Media plan: impressions, frequency and GRP from a budget, a CPM and a reach; the budget
// a target frequency needs; clicks, CPC and CPA; and the spread of exposures over the
// people reached, by a Poisson law labelled as the optimistic bound it is.
import { root, el, stats, out, tr, fill } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { fixe, entier, pourcent, argent, champDevise } from './_marketing';

const T = tr('media-plan', {
  currency: 'Devise',
  budget: 'Budget',
  cpm: 'CPM (coût pour mille impressions)',
  reach: 'Portée : personnes différentes atteintes',
  population: 'Population de la cible (facultatif, pour les GRP)',
  targetFrequency: 'Fréquence visée (expositions par personne)',
  ctr: 'Taux de clic en % (facultatif)',
  conversionRate: 'Taux de conversion des clics en % (facultatif)',
  fillIn: 'Saisissez le budget, le CPM, la portée et la fréquence visée.',
  cpmInvalide: 'Saisissez un CPM supérieur à zéro.',
  porteeInvalide: 'Saisissez une portée supérieure à zéro.',
  valeurNegative: 'Le budget ne peut pas être négatif.',
  populationTropPetite: 'La population visée ne peut pas être plus petite que la portée.',
  tauxInvalide: 'Un taux doit être compris entre 0 et 100 %.',
  frequenceInvalide: 'Saisissez une fréquence visée entre 1 et 100 expositions.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  headline: '{impressions} impressions, soit {frequency} expositions en moyenne pour chacune des {reach} personnes atteintes.',
  unreachable: 'Le budget achète moins d\'impressions que de personnes à atteindre : la portée saisie est hors d\'atteinte.',
  impressions: 'impressions',
  frequency: 'fréquence moyenne',
  grp: 'GRP',
  budgetNeeded: 'budget pour {k} expositions par personne',
  clicks: 'clics',
  cpc: 'CPC',
  cpa: 'CPA',
  detail: 'Détail du calcul',
  lineImpressions: 'Impressions = {budget} ÷ {cpm} × 1 000 = {impressions}',
  lineFrequency: 'Fréquence = {impressions} ÷ {reach} = {frequency}',
  lineGrp: 'GRP = {reach} ÷ {population} × 100 × {frequency} = {grp}',
  lineBudget: 'Budget nécessaire = {reach} × {k} × {cpm} ÷ 1 000 = {budget}',
  lineClicks: 'Clics = {impressions} × {ctr} = {clicks} ; CPC = {cpc}',
  lineCpa: 'CPA = budget ÷ (clics × taux de conversion) = {cpa}',
  spread: 'Répartition des expositions (estimation optimiste)',
  p0: 'Loi de Poisson de moyenne {lambda} : P(0) = {p0}, la part de la cible théorique qui ne verrait rien.',
  spreadRow: '{k} : exactement {share} des personnes atteintes ; au moins {k} fois : {people} personnes',
  effective: 'Portée effective à {k} expositions ou plus : {people} personnes.',
  optimistic: 'Cette répartition suppose des expositions indépendantes : c\'est une borne optimiste, les audiences réelles se recoupent davantage et moins de personnes voient le message plusieurs fois.',
  typed: 'Ces chiffres suivent le budget, le CPM et les taux saisis : ils ne garantissent ni la diffusion ni les clics qu\'une régie obtiendra.',
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('marketing', T);

  const calc = calculatrice(box, {
    champs: [
      champDevise(T('currency')),
      { key: 'budget', label: T('budget'), value: '5000' },
      { key: 'cpm', label: T('cpm'), value: '8' },
      { key: 'portee', label: T('reach'), value: '100000' },
      { key: 'population', label: T('population'), optional: true },
      { key: 'frequenceCible', label: T('targetFrequency'), value: '3' },
      { key: 'ctr', label: T('ctr'), value: fixe(0.8, 2), optional: true },
      { key: 'tauxConversion', label: T('conversionRate'), value: '2', optional: true },
    ],
    incomplet: T('fillIn'),
    calculer: ({ devise, ...v }) => ({ ...moteur.appeler('media-plan', v).valeur, saisie: v, devise }),
    rendre: (r, zone) => {
      const v = r.saisie;
      const m = (x) => argent(x, r.devise);
      const k = Math.floor(v.frequenceCible);
      const chiffres = [[entier(r.impressions), T('impressions')], [fixe(r.frequence, 2), T('frequency')]];
      if (r.grp !== null) chiffres.push([fixe(r.grp, 1), T('grp')]);
      chiffres.push([m(r.budgetNecessaire), fill(T('budgetNeeded'), { k })]);
      if (r.clics !== null) chiffres.push([entier(r.clics), T('clicks')], [m(r.cpc), T('cpc')]);
      if (r.cpa !== null) chiffres.push([m(r.cpa), T('cpa')]);
      const lignes = [
        fill(T('lineImpressions'), { budget: m(v.budget), cpm: m(v.cpm), impressions: entier(r.impressions) }),
        fill(T('lineFrequency'), { impressions: entier(r.impressions), reach: entier(v.portee), frequency: fixe(r.frequence, 2) }),
      ];
      if (r.grp !== null) lignes.push(fill(T('lineGrp'), { reach: entier(v.portee), population: entier(v.population), frequency: fixe(r.frequence, 2), grp: fixe(r.grp, 1) }));
      lignes.push(fill(T('lineBudget'), { reach: entier(v.portee), k, cpm: m(v.cpm), budget: m(r.budgetNecessaire) }));
      if (r.clics !== null) lignes.push(fill(T('lineClicks'), { impressions: entier(r.impressions), ctr: pourcent(v.ctr / 100, 2), clicks: entier(r.clics), cpc: m(r.cpc) }));
      if (r.cpa !== null) lignes.push(fill(T('lineCpa'), { cpa: m(r.cpa) }));
      zone.append(
        el('p', { class: 'out-sentence' }, el('strong', { text: fill(T('headline'), { impressions: entier(r.impressions), frequency: fixe(r.frequence, 2), reach: entier(v.portee) }) })),
      );
      if (r.porteeImpossible) zone.append(el('p', { class: 'note caution unreachable', text: T('unreachable') }));
      zone.append(
        stats(chiffres),
        el('div', { class: 'calc-block detail' }, [el('h2', { text: T('detail') }), out(lignes.join('\n'))]),
        el('div', { class: 'calc-block spread' }, [
          el('h2', { text: T('spread') }),
          el('p', { text: fill(T('p0'), { lambda: fixe(r.frequence, 2), p0: fixe(r.p0, 7) }) }),
          out(r.repartition.map((x) => fill(T('spreadRow'), { k: x.k, share: pourcent(x.part, 1), people: entier(x.auMoins) })).join('\n')),
          el('p', { class: 'effective', text: fill(T('effective'), { k, people: entier(r.porteeEffective) }) }),
          el('p', { class: 'note caution', text: T('optimistic') }),
        ]),
      );
    },
  });
  box.append(el('p', { class: 'note', text: T('typed') }));
  return { update: calc.update };
}
