// Borrowing capacity: the capital a household can borrow when its payment, insurance on the
// initial capital included, stays within a debt ratio of its income.
import { root, el, stats, out, tr, fill } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { nf, ni, money, lead, sub, note, saisie, MENTION_COMPTA } from './_finance';

const T = tr('borrow-capacity', {
  income: 'Revenus nets mensuels du foyer',
  charges: 'Charges mensuelles (crédits en cours, pensions)',
  ratio: 'Taux d\'endettement accepté (%)',
  ratioHint: 'Le plafond usuel en France, assurance comprise, est de 35 % : modifiable de 1 à 60 %.',
  annualRate: 'Taux annuel du prêt (%)',
  years: 'Durée (années)',
  insRate: 'Assurance emprunteur (% par an du capital initial)',
  deposit: 'Apport personnel',
  fillIn: 'Renseignez vos revenus le taux et la durée pour estimer votre capacité d\'emprunt.',
  noneLead: 'Vos charges actuelles absorbent déjà la totalité de la mensualité admissible.',
  noneSub: 'Aucune capacité d\'emprunt ne ressort de ces chiffres. Réduire les crédits en cours est le premier levier.',
  leadCapital: 'Vous pourriez emprunter environ {capital} sur {years} ans.',
  subDeposit: 'Avec {deposit} d\'apport votre budget total atteint environ {budget} frais d\'acquisition compris.',
  subNoDeposit: 'Cette estimation ne comprend aucun apport. Les frais de notaire de l\'ordre de 7 à 8 % dans l\'ancien sont rarement financés par le prêt.',
  statCapital: 'capital empruntable', statMmax: 'mensualité maximale', statInsurance: 'dont assurance par mois', statBudget: 'budget total',
  statCost: 'coût du crédit',
  calcTitle: 'Détail du calcul',
  stepMmax: '1. Mensualité maximale = {income} × {ratio} % − {charges} = {mmax}',
  stepK: '2. Facteur de remboursement k = i ÷ (1 − (1 + i)^−n) avec i = {i} et n = {n} : k = {k}',
  stepKZero: '2. Facteur de remboursement k = 1 ÷ n avec n = {n} : k = {k}',
  stepC: '3. Capital = mensualité ÷ (k + a) avec a = {a} (assurance mensuelle par euro emprunté) : {capital}',
  advice: 'Une banque examine aussi le reste à vivre, la stabilité des revenus et l\'épargne : cette estimation ne vaut pas accord de prêt.',
  ratioInvalide: 'Saisissez un taux d\'endettement entre 1 et 60 %.',
  montantNegatif: 'Les montants saisis ne peuvent pas être négatifs.',
  invalidField: 'Valeur refusée : {field}.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const CHAMPS = new Set(['income', 'charges', 'ratio', 'annualRate', 'years', 'insRate', 'deposit']);
const eur = (v, d = 2) => money(v, 'EUR', d);

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('finance', T);

  const calc = calculatrice(box, {
    champs: [
      { key: 'income', label: T('income'), value: '3000' },
      { key: 'charges', label: T('charges'), value: '0', optional: true },
      { key: 'ratio', label: T('ratio'), value: '35', hint: T('ratioHint') },
      { key: 'annualRate', label: T('annualRate'), value: saisie(3.5) },
      { key: 'years', label: T('years'), value: '25' },
      { key: 'insRate', label: T('insRate'), value: saisie(0.34), optional: true },
      { key: 'deposit', label: T('deposit'), value: '0', optional: true },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      if (!(v.income > 0) || !(v.years > 0)) return null;
      const args = { income: v.income, charges: v.charges ?? 0, ratio: v.ratio, annualRate: v.annualRate, years: v.years,
        insRate: v.insRate ?? 0, deposit: v.deposit ?? 0 };
      try {
        return { ...moteur.appeler('borrow-capacity', args).valeur, v };
      } catch (e) {
        if (e?.valeurs?.incomplet) return null;
        if (e?.code === 'argument' && CHAMPS.has(e.valeurs?.champ)) throw new Error(fill(T('invalidField'), { field: T(e.valeurs.champ) }));
        throw e;
      }
    },
    rendre: (r, zone) => {
      const { v } = r;
      const ligneMmax = fill(T('stepMmax'), { income: eur(v.income), ratio: nf(v.ratio, 2), charges: eur(v.charges ?? 0), mmax: eur(r.mmax) });
      if (r.none) {
        zone.append(lead(T('noneLead')), sub(T('noneSub')), out(ligneMmax), note(MENTION_COMPTA));
        return;
      }
      zone.append(
        lead(fill(T('leadCapital'), { capital: eur(r.capital, 0), years: nf(v.years, v.years % 1 ? 1 : 0) })),
        sub((v.deposit ?? 0) > 0 ? fill(T('subDeposit'), { deposit: eur(v.deposit, 0), budget: eur(r.budget, 0) }) : T('subNoDeposit')),
        stats([[eur(r.capital, 0), T('statCapital')], [eur(r.mmax), T('statMmax')], [eur(r.insurance), T('statInsurance')],
          [eur(r.budget, 0), T('statBudget')], [eur(r.cost, 0), T('statCost')]]),
        el('div', { class: 'calc-block' }, [
          el('h2', { text: T('calcTitle') }),
          out([ligneMmax,
            r.i === 0 ? fill(T('stepKZero'), { n: ni(r.months), k: nf(r.k, 7) }) : fill(T('stepK'), { i: nf(r.i, 7), n: ni(r.months), k: nf(r.k, 7) }),
            fill(T('stepC'), { a: nf(r.a, 7), capital: eur(r.capital) }),
            '', T('advice')].join('\n')),
        ]),
        note(MENTION_COMPTA),
      );
    },
  });
  return { update: calc.update };
}
