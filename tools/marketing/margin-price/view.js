// Margin and selling price: from a cost and a price, a mark rate, a markup rate or a
// coefficient, the price and its margin stated three ways, kept apart, with the price
// including VAT, the break-even volume and the cost of mistaking one rate for the other.
import { root, el, stats, out, tr, fill } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { fixe, entier, pourcent, argent, champDevise } from './_marketing';

const T = tr('margin-price', {
  currency: 'Devise',
  cost: 'Coût de revient unitaire HT',
  mode: 'Je connais',
  modePrix: 'le prix de vente HT',
  modeMarque: 'le taux de marque (marge ÷ prix)',
  modeMarge: 'le taux de marge (marge ÷ coût)',
  modeCoefficient: 'le coefficient multiplicateur',
  valuePrix: 'Prix de vente HT',
  valueMarque: 'Taux de marque (%)',
  valueMarge: 'Taux de marge (%)',
  valueCoefficient: 'Coefficient multiplicateur',
  vat: 'Taux de TVA en % (facultatif)',
  fixedCosts: 'Charges fixes de la période (facultatif)',
  fillIn: 'Saisissez le coût de revient et la valeur connue.',
  coutInvalide: 'Saisissez un coût de revient supérieur à zéro.',
  prixInvalide: 'Saisissez un prix de vente supérieur à zéro.',
  marqueTropHaute: 'Un taux de marque de 100 % ou plus ne donne aucun prix : la marge ne peut pas égaler le prix.',
  margeTropBasse: 'Un taux de marge de −100 % ou moins donne un prix nul ou négatif.',
  coefficientInvalide: 'Saisissez un coefficient supérieur à zéro.',
  tvaInvalide: 'Le taux de TVA doit être compris entre 0 et 100 %.',
  chargesNegatives: 'Les charges fixes ne peuvent pas être négatives.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  headline: 'Prix de vente de {price} HT pour un coût de {cost} : {margin} de marge par unité.',
  loss: 'Prix de vente de {price} HT pour un coût de {cost} : chaque unité est vendue à perte.',
  price: 'prix de vente HT',
  margin: 'marge unitaire',
  markRate: 'taux de marque',
  markupRate: 'taux de marge',
  coefficient: 'coefficient',
  priceVat: 'prix TTC',
  breakEven: 'unités pour couvrir les charges fixes',
  detail: 'Détail du calcul',
  lineMark: 'Taux de marque = marge ÷ prix = {margin} ÷ {price} = {rate}',
  lineMarkup: 'Taux de marge = marge ÷ coût = {margin} ÷ {cost} = {rate}',
  lineCoefficient: 'Coefficient = prix ÷ coût = {coefficient}',
  lineVat: 'Prix TTC = {price} × (1 + {vat}) = {priceVat}',
  lineBreakEven: 'Volume d\'équilibre = charges fixes ÷ marge unitaire = {fixed} ÷ {margin} = {volume}, soit {units} unités',
  noBreakEven: 'Sans marge positive, aucun volume ne couvre les charges fixes.',
  confusion: 'Erreur fréquente : appliquer le taux de marque de {mark} comme un taux de marge donne {cost} × {factor} = {wrong}, soit un taux de marque réel de {real} seulement, au lieu du prix de {price}.',
  typed: 'Ces chiffres suivent les valeurs saisies : ils ne tiennent compte ni des remises, ni des invendus, ni des frais de vente.',
});

const MODES = ['prix', 'marque', 'marge', 'coefficient'];
const majuscule = (m) => m[0].toUpperCase() + m.slice(1);

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('marketing', T);

  const calc = calculatrice(box, {
    champs: [
      champDevise(T('currency')),
      { key: 'cout', label: T('cost'), value: '40' },
      { key: 'mode', label: T('mode'), type: 'select', value: 'prix', options: MODES.map((m) => [m, T(`mode${majuscule(m)}`)]) },
      { key: 'valeur', label: T('valuePrix'), value: '100' },
      { key: 'tva', label: T('vat'), value: '20', optional: true },
      { key: 'chargesFixes', label: T('fixedCosts'), value: '12000', optional: true },
    ],
    incomplet: T('fillIn'),
    calculer: ({ devise, ...v }) => ({ ...moteur.appeler('margin-price', v).valeur, saisie: v, devise }),
    rendre: (r, zone) => {
      const v = r.saisie;
      const m = (x) => argent(x, r.devise);
      const chiffres = [[m(r.prix), T('price')], [m(r.marge), T('margin')], [pourcent(r.tauxMarque), T('markRate')],
        [pourcent(r.tauxMarge), T('markupRate')], [fixe(r.coefficient, 3), T('coefficient')]];
      if (r.prixTtc !== null) chiffres.push([m(r.prixTtc), T('priceVat')]);
      if (r.unitesEquilibre !== null) chiffres.push([entier(r.unitesEquilibre), T('breakEven')]);
      const lignes = [
        fill(T('lineMark'), { margin: m(r.marge), price: m(r.prix), rate: pourcent(r.tauxMarque) }),
        fill(T('lineMarkup'), { margin: m(r.marge), cost: m(v.cout), rate: pourcent(r.tauxMarge) }),
        fill(T('lineCoefficient'), { coefficient: fixe(r.coefficient, 3) }),
      ];
      if (r.prixTtc !== null) lignes.push(fill(T('lineVat'), { price: m(r.prix), vat: pourcent(v.tva / 100, 1), priceVat: m(r.prixTtc) }));
      if (v.chargesFixes !== null) {
        lignes.push(r.volumeEquilibre === null ? T('noBreakEven')
          : fill(T('lineBreakEven'), { fixed: m(v.chargesFixes), margin: m(r.marge), volume: fixe(r.volumeEquilibre, 2), units: entier(r.unitesEquilibre) }));
      }
      zone.append(
        el('p', { class: 'out-sentence' }, el('strong', { text: fill(T(r.marge >= 0 ? 'headline' : 'loss'), { price: m(r.prix), cost: m(v.cout), margin: m(r.marge) }) })),
        stats(chiffres),
        el('div', { class: 'calc-block detail' }, [el('h2', { text: T('detail') }), out(lignes.join('\n'))]),
      );
      if (r.tauxMarque > 0) {
        zone.append(el('p', { class: 'note caution confusion', text: fill(T('confusion'), { mark: pourcent(r.tauxMarque), cost: m(v.cout),
          factor: fixe(1 + r.tauxMarque, 2), wrong: m(r.confusion.prix), real: pourcent(r.confusion.tauxMarque), price: m(r.prix) }) }));
      }
    },
  });
  // The known value's label follows the mode.
  const libelle = () => {
    calc.inputs.valeur.closest('.field').querySelector('label').textContent = T(`value${majuscule(calc.inputs.mode.value)}`);
  };
  calc.inputs.mode.addEventListener('change', libelle);
  box.append(el('p', { class: 'note', text: T('typed') }));
  return { update: calc.update };
}
