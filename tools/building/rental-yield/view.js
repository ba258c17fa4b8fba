// Rental yield of a property: total cost, collected rent after vacancy, the landlord's
// charges, gross and net yield, monthly cash flow after the loan and the payback time.
// Income tax is never computed; the caution says why.
import { root, el, stats, out, tr, LANGUE, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { tableau } from './_tableau';
import { fill, nf, resultatOuIncomplet } from './_chantier';

const T = tr('rental-yield', {
  prix: 'Prix d\'achat (€)',
  frais: 'Frais d\'acquisition, notaire compris (€)',
  agence: 'Frais d\'agence (€)',
  travaux: 'Travaux (€)',
  mobilier: 'Mobilier (€)',
  loyer: 'Loyer mensuel hors charges (€)',
  vacance: 'Vacance locative (%)',
  vacanceHint: 'Part de l\'année sans locataire : 5 % correspondent à un peu moins de trois semaines.',
  taxeFonciere: 'Taxe foncière (€ par an)',
  assurance: 'Assurance propriétaire non occupant (€ par an)',
  copropriete: 'Charges de copropriété non récupérables (€ par an)',
  gestion: 'Gestion locative (% des loyers encaissés)',
  provision: 'Provision pour entretien (% des loyers encaissés)',
  credit: 'Mensualité de crédit (€)',
  creditHint: '0 pour un achat comptant.',
  headline: 'Rendement brut {gross} %, rendement net {net} %.',
  cash: 'Achat comptant : le bien rapporte {amount} par mois après charges.',
  cashPositive: 'Flux de trésorerie positif de {amount} par mois, crédit déduit.',
  cashNegative: 'Flux de trésorerie négatif de {amount} par mois, crédit déduit.',
  payback: 'Investissement remboursé par le revenu net en {years} ans.',
  noPayback: 'Les charges absorbent les loyers : l\'investissement n\'est jamais remboursé par le revenu net.',
  statGross: 'rendement brut',
  statNet: 'rendement net',
  statCash: 'flux mensuel',
  statYears: 'années de retour',
  calcTitle: 'Détail du calcul',
  rowCost: 'Coût total de l\'opération',
  rowRent: 'Loyers encaissés par an',
  rowCharges: 'Charges du propriétaire par an',
  rowNet: 'Revenu net par an',
  rowCash: 'Flux de trésorerie par mois',
  colItem: 'Poste',
  colAmount: 'Montant',
  formulas: 'Rendement brut = loyers encaissés ÷ coût total × 100 ; rendement net = revenu net ÷ coût total × 100.',
  caution: 'L\'impôt sur le revenu n\'est pas calculé : il dépend du régime choisi (micro-foncier, réel, location meublée) et de la situation de chaque foyer. Les rendements affichés s\'entendent avant impôt et avant prélèvements sociaux.',
  incomplet: 'Renseignez le prix d\'achat et le loyer mensuel pour obtenir le rendement.',
  montantNegatif: 'Les montants saisis ne peuvent pas être négatifs.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  pourcentageInvalide: 'Saisissez un pourcentage entre 0 et 100.',
});

const CHAMPS = ['prix', 'frais', 'agence', 'travaux', 'mobilier', 'loyer', 'vacance', 'taxeFonciere', 'assurance', 'copropriete',
  'gestion', 'provision', 'credit'];
const HINTS = { vacance: 'vacanceHint', credit: 'creditHint' };
const texte = (t) => (t ? fill(T(t.cle), t.valeurs) : '');
const eur = (v) => `${nf(v)}\u00a0€`;
const champ = (v) => nombre(v, { numberingSystem: 'latn', useGrouping: false, maximumFractionDigits: 2 });

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('building', T);
  const { defauts } = moteur.appeler('rental-yield.presets').valeur;
  const touches = new Set();

  const calc = calculatrice(box, {
    // Every amount and rate may be emptied (read as 0) but the price and the rent, which the
    // engine asks for; text that is not a number is refused by the form.
    champs: CHAMPS.map((k) => ({ key: k, label: T(k), value: champ(defauts[k]), hint: HINTS[k] ? T(HINTS[k]) : undefined, optional: true })),
    incomplet: T('incomplet'),
    calculer: (v) => resultatOuIncomplet(moteur, 'rental-yield', { ...v, saisis: [...touches], locale: LANGUE }),
    rendre: (r, zone) => {
      zone.append(
        el('p', { class: 'out-sentence' }, el('strong', { text: texte(r.titre) })),
        el('p', { class: 'detail', text: texte(r.detail) }),
        stats([[`${nf(r.rendementBrut)} %`, T('statGross')], [`${nf(r.rendementNet)} %`, T('statNet')], [eur(r.cashFlow), T('statCash')],
          [r.annees === null ? '—' : nf(r.annees, 1), T('statYears')]]),
        el('p', { class: 'payback', text: r.retour ? texte(r.retour) : T('noPayback') }),
        el('div', { class: 'calc-block' }, [
          el('h2', { text: T('calcTitle') }),
          tableau({
            caption: T('calcTitle'),
            columns: [{ label: T('colItem') }, { label: T('colAmount'), align: 'n' }],
            rows: [[T('rowCost'), eur(r.cout)], [T('rowRent'), eur(r.loyersEncaisses)], [T('rowCharges'), eur(r.charges)],
              [T('rowNet'), eur(r.revenuNet)], [T('rowCash'), eur(r.cashFlow)]],
          }, { legendeMasquee: true }),
          out(T('formulas')),
        ]),
      );
    },
  });
  for (const k of CHAMPS) for (const ev of ['input', 'change']) calc.inputs[k].addEventListener(ev, () => touches.add(k));
  box.append(el('p', { class: 'note caution', text: T('caution') }));
  return { update: calc.update };
}
