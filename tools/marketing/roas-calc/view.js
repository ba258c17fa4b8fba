// Advertising return: ROAS and ACOS, the margin and profit behind them, the break-even
// ROAS, and the costs per order, click and thousand impressions.
import { root, el, stats, out, tr, fill } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { fixe, pourcent, argent, champDevise } from './_marketing';

const T = tr('roas-calc', {
  currency: 'Devise',
  spend: 'Dépense publicitaire',
  revenue: 'Chiffre d\'affaires attribué',
  marginRate: 'Taux de marge brute (%)',
  basket: 'Panier moyen (facultatif)',
  orders: 'Commandes (facultatif)',
  clicks: 'Clics (facultatif)',
  impressions: 'Impressions (facultatif)',
  fillIn: 'Saisissez la dépense, le chiffre d\'affaires attribué et le taux de marge.',
  depenseInvalide: 'Saisissez une dépense publicitaire supérieure à zéro.',
  valeurNegative: 'Le chiffre d\'affaires, le panier et les volumes ne peuvent pas être négatifs.',
  tauxMargeInvalide: 'Le taux de marge brute doit être compris entre 0 et 100 %.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  profitable: 'ROAS de {roas} pour un seuil de rentabilité de {breakEven} : la campagne dégage {profit} de marge après publicité.',
  unprofitable: 'ROAS de {roas} pour un seuil de rentabilité de {breakEven} : la campagne perd {loss} une fois la marge comparée à la dépense.',
  noBreakEven: 'Sans marge, aucun ROAS ne rend la campagne rentable.',
  roas: 'ROAS',
  acos: 'ACOS',
  margin: 'marge brute',
  profit: 'profit après publicité',
  poas: 'POAS',
  breakEven: 'ROAS de rentabilité',
  cpa: 'CPA',
  cpaMax: 'CPA maximal',
  cpc: 'CPC',
  cpm: 'CPM',
  detail: 'Détail du calcul',
  lineRoas: 'ROAS = {revenue} ÷ {spend} = {roas} ; ACOS = {spend} ÷ {revenue} = {acos}',
  lineMargin: 'Marge brute = {revenue} × {rate} = {margin} ; profit = {margin} − {spend} = {profit}',
  linePoas: 'POAS = marge ÷ dépense = {poas} ; ROAS de rentabilité = 1 ÷ {rate} = {breakEven}',
  lineCpa: 'CPA = dépense ÷ commandes = {cpa}',
  lineCpaMax: 'CPA maximal = panier × taux de marge = {cpaMax} : au-delà, chaque commande coûte plus qu\'elle ne rapporte.',
  trap: 'Un ROAS supérieur à 1 ne veut pas dire rentable : c\'est la marge, pas le chiffre d\'affaires, qui doit couvrir la dépense.',
  past: 'Ces chiffres mesurent le passé : ils suivent la dépense et le chiffre d\'affaires saisis, tels que votre outil de suivi les attribue.',
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('marketing', T);

  const calc = calculatrice(box, {
    champs: [
      champDevise(T('currency')),
      { key: 'depense', label: T('spend'), value: '2000' },
      { key: 'chiffreAffaires', label: T('revenue'), value: '8000' },
      { key: 'tauxMarge', label: T('marginRate'), value: '40' },
      { key: 'panier', label: T('basket'), value: '80', optional: true },
      { key: 'commandes', label: T('orders'), value: '100', optional: true },
      { key: 'clics', label: T('clicks'), optional: true },
      { key: 'impressions', label: T('impressions'), optional: true },
    ],
    incomplet: T('fillIn'),
    calculer: ({ devise, ...v }) => ({ ...moteur.appeler('roas-calc', v).valeur, saisie: v, devise }),
    rendre: (r, zone) => {
      const v = r.saisie;
      const m = (x) => argent(x, r.devise);
      const taux = pourcent(v.tauxMarge / 100, 1);
      const phrase = r.roasEquilibre === null ? T('noBreakEven')
        : fill(T(r.profit >= 0 ? 'profitable' : 'unprofitable'), { roas: fixe(r.roas, 2), breakEven: fixe(r.roasEquilibre, 2), profit: m(r.profit), loss: m(-r.profit) });
      const chiffres = [[fixe(r.roas, 2), T('roas')], [pourcent(r.acos, 2), T('acos')], [m(r.marge), T('margin')], [m(r.profit), T('profit')],
        [fixe(r.poas, 2), T('poas')], [fixe(r.roasEquilibre, 2), T('breakEven')]];
      for (const [cle, x] of [['cpa', r.cpa], ['cpaMax', r.cpaMax], ['cpc', r.cpc], ['cpm', r.cpm]]) if (x !== null) chiffres.push([m(x), T(cle)]);
      const lignes = [
        fill(T('lineRoas'), { revenue: m(v.chiffreAffaires), spend: m(v.depense), roas: fixe(r.roas, 2), acos: pourcent(r.acos, 2) }),
        fill(T('lineMargin'), { revenue: m(v.chiffreAffaires), rate: taux, margin: m(r.marge), spend: m(v.depense), profit: m(r.profit) }),
        fill(T('linePoas'), { poas: fixe(r.poas, 2), rate: taux, breakEven: fixe(r.roasEquilibre, 2) }),
      ];
      if (r.cpa !== null) lignes.push(fill(T('lineCpa'), { cpa: m(r.cpa) }));
      if (r.cpaMax !== null) lignes.push(fill(T('lineCpaMax'), { cpaMax: m(r.cpaMax) }));
      zone.append(
        el('p', { class: 'out-sentence' }, el('strong', { text: phrase })),
        stats(chiffres),
        el('div', { class: 'calc-block detail' }, [el('h2', { text: T('detail') }), out(lignes.join('\n'))]),
        el('p', { class: 'note caution', text: T('trap') }),
      );
    },
  });
  box.append(el('p', { class: 'note', text: T('past') }));
  return { update: calc.update };
}
