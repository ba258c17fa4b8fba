// Marketplace fees: the commission, the payment fee and your costs taken from a sale
// price, what is left, and the price to ask for a target profit.
import { root, el, stats, out, tr, fill } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { fixe, pourcent, argent, champDevise } from './_marketing';

const T = tr('marketplace-fees', {
  currency: 'Devise',
  price: 'Prix de vente payé par l\'acheteur',
  commissionRate: 'Commission de la plateforme (%)',
  commissionFixed: 'Commission fixe par vente',
  paymentRate: 'Frais de paiement (%)',
  paymentFixed: 'Frais de paiement fixes par vente',
  product: 'Coût du produit',
  shipping: 'Frais de port à votre charge',
  packaging: 'Emballage (facultatif)',
  advertising: 'Publicité par vente (facultatif)',
  target: 'Bénéfice visé par vente (facultatif)',
  ratesHint: 'Taux proposés : des ordres de grandeur observés, à remplacer par ceux de votre contrat.',
  fillIn: 'Saisissez le prix de vente.',
  valeurNegative: 'Le prix, les frais et les coûts ne peuvent pas être négatifs.',
  tauxInvalide: 'Un taux de frais doit être compris entre 0 et 100 %.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  headline: 'Sur une vente à {price}, il vous reste {profit} de bénéfice, soit {margin} du prix.',
  headlineLoss: 'Sur une vente à {price}, vous perdez {loss} une fois les frais et les coûts payés.',
  commission: 'commission',
  payment: 'frais de paiement',
  net: 'net encaissé',
  costs: 'vos coûts',
  profit: 'bénéfice',
  netMargin: 'marge nette',
  detail: 'Détail du calcul',
  lineCommission: 'Commission = {price} × {rate} + {fixed} = {commission}',
  linePayment: 'Frais de paiement = {price} × {rate} + {fixed} = {payment}',
  lineNet: 'Net encaissé = {price} − {commission} − {payment} = {net}',
  lineProfit: 'Bénéfice = {net} − {costs} de coûts = {profit}',
  targetLine: 'Pour gagner {target} par vente : ({costs} + {target} + {fixed} de frais fixes) ÷ (1 − {rates}) = {price} à afficher.',
  targetImpossible: 'Les taux de frais prennent le prix entier : aucun prix ne donne le bénéfice visé.',
  typed: 'Ces chiffres suivent les taux et les coûts saisis : vérifiez les barèmes de votre plateforme, qui changent selon la catégorie et le pays.',
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('marketing', T);

  const calc = calculatrice(box, {
    champs: [
      champDevise(T('currency')),
      { key: 'prix', label: T('price'), value: '100' },
      { key: 'commissionTaux', label: T('commissionRate'), value: '15', optional: true, hint: T('ratesHint') },
      { key: 'commissionFixe', label: T('commissionFixed'), value: fixe(0.3, 2), optional: true },
      { key: 'paiementTaux', label: T('paymentRate'), value: fixe(1.4, 1), optional: true },
      { key: 'paiementFixe', label: T('paymentFixed'), value: fixe(0.25, 2), optional: true },
      { key: 'produit', label: T('product'), value: '40', optional: true },
      { key: 'livraison', label: T('shipping'), value: '6', optional: true },
      { key: 'emballage', label: T('packaging'), optional: true },
      { key: 'publicite', label: T('advertising'), optional: true },
      { key: 'profitCible', label: T('target'), optional: true },
    ],
    incomplet: T('fillIn'),
    calculer: ({ devise, ...v }) => ({ ...moteur.appeler('marketplace-fees', v).valeur, saisie: v, devise }),
    rendre: (r, zone) => {
      const v = r.saisie;
      const m = (x) => argent(x, r.devise);
      const taux = (x) => pourcent((x ?? 0) / 100, 2);
      const lignes = [
        fill(T('lineCommission'), { price: m(v.prix), rate: taux(v.commissionTaux), fixed: m(v.commissionFixe ?? 0), commission: m(r.commission) }),
        fill(T('linePayment'), { price: m(v.prix), rate: taux(v.paiementTaux), fixed: m(v.paiementFixe ?? 0), payment: m(r.paiement) }),
        fill(T('lineNet'), { price: m(v.prix), commission: m(r.commission), payment: m(r.paiement), net: m(r.net) }),
        fill(T('lineProfit'), { net: m(r.net), costs: m(r.couts), profit: m(r.profit) }),
      ];
      zone.append(
        el('p', { class: 'out-sentence' }, el('strong', { text: r.profit >= 0
          ? fill(T('headline'), { price: m(v.prix), profit: m(r.profit), margin: pourcent(r.margeNette) })
          : fill(T('headlineLoss'), { price: m(v.prix), loss: m(-r.profit) }) })),
        stats([[m(r.commission), T('commission')], [m(r.paiement), T('payment')], [m(r.net), T('net')], [m(r.couts), T('costs')],
          [m(r.profit), T('profit')], [pourcent(r.margeNette), T('netMargin')]]),
        el('div', { class: 'calc-block detail' }, [el('h2', { text: T('detail') }), out(lignes.join('\n'))]),
      );
      if (v.profitCible !== null) {
        zone.append(el('p', { class: r.prixCible === null ? 'err' : 'target-price', text: r.prixCible === null ? T('targetImpossible')
          : fill(T('targetLine'), { target: m(v.profitCible), costs: m(r.couts), fixed: m((v.commissionFixe ?? 0) + (v.paiementFixe ?? 0)),
            rates: pourcent(r.tauxCumules, 2), price: m(r.prixCible) }) }));
      }
    },
  });
  box.append(el('p', { class: 'note', text: T('typed') }));
  return { update: calc.update };
}
