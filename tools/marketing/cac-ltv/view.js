// Acquisition cost and lifetime value: the cost of a new customer against the margin their
// orders bring back, the ratio and the months of payback, and a subscription's value.
import { root, el, stats, out, tr, fill } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { fixe, argent, pourcent, champDevise } from './_marketing';

const T = tr('cac-ltv', {
  currency: 'Devise',
  adSpend: 'Dépenses publicitaires de la période',
  salesCosts: 'Coûts commerciaux de la période',
  newCustomers: 'Nouveaux clients acquis',
  basket: 'Panier moyen',
  marginRate: 'Taux de marge brute (%)',
  frequency: 'Commandes par client et par an',
  lifetime: 'Durée de vie d\'un client (années)',
  monthlyMargin: 'Abonnement : marge récurrente mensuelle par client (facultatif)',
  monthlyChurn: 'Abonnement : churn mensuel en % (facultatif)',
  fillIn: 'Saisissez les dépenses, le nombre de nouveaux clients, le panier, la marge, la fréquence et la durée de vie.',
  clientsInvalides: 'Saisissez un nombre de nouveaux clients supérieur à zéro.',
  valeurNegative: 'Les montants, fréquences et durées ne peuvent pas être négatifs.',
  tauxMargeInvalide: 'Le taux de marge brute doit être compris entre 0 et 100 %.',
  churnInvalide: 'Le churn mensuel doit être supérieur à 0 et au plus 100 %.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  headline: 'Un client coûte {cac} à acquérir et rapporte {ltv} de marge sur sa durée de vie.',
  ratioSentence: 'Rapport LTV ÷ CAC : {ratio}. Le coût d\'acquisition est remboursé par la marge en {months} mois.',
  noRatio: 'Sans coût d\'acquisition, le rapport LTV ÷ CAC n\'a pas de valeur.',
  noPayback: 'Sans marge, le coût d\'acquisition n\'est jamais remboursé.',
  cac: 'CAC',
  ltv: 'LTV (en marge)',
  ratio: 'LTV ÷ CAC',
  payback: 'mois pour rembourser le CAC',
  detail: 'Détail du calcul',
  lineCac: 'CAC = ({adSpend} + {salesCosts}) ÷ {customers} = {cac}',
  lineMargin: 'Marge par commande = {basket} × {rate} = {margin}',
  lineOrders: 'Commandes sur la durée de vie = {frequency} × {years} = {orders}',
  lineLtv: 'LTV = {margin} × {orders} = {ltv}',
  lineRevenue: 'LTV en chiffre d\'affaires, pour information seulement : {revenue}',
  linePayback: 'Retour = CAC ÷ (marge par commande × commandes par an ÷ 12) = {months} mois',
  subscription: 'Abonnement : LTV = marge mensuelle ÷ churn mensuel = {ltv}',
  trap: 'La LTV se compare au CAC en marge, jamais en chiffre d\'affaires : le chiffre d\'affaires d\'un client n\'est pas ce qu\'il vous rapporte.',
  past: 'Ces chiffres suivent les valeurs saisies : ils décrivent vos clients passés et ne prédisent pas le comportement des prochains.',
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('marketing', T);

  const calc = calculatrice(box, {
    champs: [
      champDevise(T('currency')),
      { key: 'depensesPub', label: T('adSpend'), value: '10000' },
      { key: 'coutsCommerciaux', label: T('salesCosts'), value: '5000' },
      { key: 'nouveauxClients', label: T('newCustomers'), value: '150' },
      { key: 'panier', label: T('basket'), value: '60' },
      { key: 'tauxMarge', label: T('marginRate'), value: '50' },
      { key: 'frequenceAn', label: T('frequency'), value: '4' },
      { key: 'dureeAns', label: T('lifetime'), value: fixe(2.5, 1) },
      { key: 'margeMensuelle', label: T('monthlyMargin'), optional: true },
      { key: 'churnMensuel', label: T('monthlyChurn'), optional: true },
    ],
    incomplet: T('fillIn'),
    calculer: ({ devise, ...v }) => ({ ...moteur.appeler('cac-ltv', v).valeur, saisie: v, devise }),
    rendre: (r, zone) => {
      const v = r.saisie;
      const m = (x) => argent(x, r.devise);
      zone.append(
        el('p', { class: 'out-sentence' }, el('strong', { text: fill(T('headline'), { cac: m(r.cac), ltv: m(r.ltv) }) })),
        el('p', { class: 'ratio-sentence', text: r.ratio === null ? T('noRatio') : r.moisRetour === null ? T('noPayback')
          : fill(T('ratioSentence'), { ratio: fixe(r.ratio, 2), months: fixe(r.moisRetour, 1) }) }),
        stats([[m(r.cac), T('cac')], [m(r.ltv), T('ltv')], [fixe(r.ratio, 2), T('ratio')], [fixe(r.moisRetour, 1), T('payback')]]),
        el('div', { class: 'calc-block detail' }, [
          el('h2', { text: T('detail') }),
          out([
            fill(T('lineCac'), { adSpend: m(v.depensesPub), salesCosts: m(v.coutsCommerciaux), customers: fixe(v.nouveauxClients, 0), cac: m(r.cac) }),
            fill(T('lineMargin'), { basket: m(v.panier), rate: pourcent(v.tauxMarge / 100, 1), margin: m(r.margeParCommande) }),
            fill(T('lineOrders'), { frequency: fixe(v.frequenceAn, 1), years: fixe(v.dureeAns, 1), orders: fixe(r.commandesVie, 1) }),
            fill(T('lineLtv'), { margin: m(r.margeParCommande), orders: fixe(r.commandesVie, 1), ltv: m(r.ltv) }),
            fill(T('lineRevenue'), { revenue: m(r.ltvChiffreAffaires) }),
            fill(T('linePayback'), { months: fixe(r.moisRetour, 1) }),
            r.ltvAbonnement === null ? null : fill(T('subscription'), { ltv: m(r.ltvAbonnement) }),
          ].filter((l) => l !== null).join('\n')),
        ]),
        el('p', { class: 'note caution', text: T('trap') }),
      );
    },
  });
  box.append(el('p', { class: 'note', text: T('past') }));
  return { update: calc.update };
}
