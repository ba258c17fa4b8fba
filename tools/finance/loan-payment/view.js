// Loan payment: the monthly payment really debited, the borrower insurance on the initial
// capital, the totals taken from the schedule (the same figures as the schedule's page), the
// formula written out and a year-by-year listing.
import { root, el, stats, out, tr, fill } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { nf, ni, money, lead, sub, note, MENTION_COMPTA } from './_finance';

const T = tr('loan-payment', {
  capital: 'Montant emprunté',
  annualRate: 'Taux annuel (%)',
  years: 'Durée (années)',
  insRate: 'Assurance emprunteur (% par an)',
  fillIn: 'Renseignez le montant, le taux et la durée pour obtenir la mensualité.',
  leadInsurance: 'Votre mensualité est de {amount} par mois pendant {months} mois, assurance comprise.',
  leadPlain: 'Votre mensualité est de {amount} par mois pendant {months} mois.',
  subInsurance: 'Soit {payment} de remboursement du prêt et {insurance} d\'assurance chaque mois.',
  subPlain: 'Aucune assurance emprunteur n\'est prise en compte dans ce calcul.',
  statMonthly: 'par mois, tout compris',
  statInterest: 'intérêts au total',
  statInsurance: 'assurance au total',
  statRepaid: 'remboursé au total',
  calcTitle: 'Détail du calcul',
  formula: 'M = C × i ÷ (1 − (1 + i)^−n)',
  formulaValues: 'C = {capital}, i = {i} (taux annuel ÷ 12), n = {n} mois : M = {payment}, débité {nominal}.',
  fromSchedule: 'Les totaux viennent du tableau d\'amortissement, ligne par ligne : intérêts {interest}, total dû {due}.',
  bankDebits: 'Ce sont les montants que la banque prélève : chaque intérêt est arrondi au centime et le dernier paiement solde exactement le prêt.',
  insuranceLine: 'Assurance : {capital} × {rate} % ÷ 12 = {monthly} par mois, soit {total} sur {n} mois.',
  costLine: 'Coût du crédit (intérêts + assurance) : {cost}.',
  yearsTitle: 'Année par année',
  colYear: 'Année', colInterest: 'Intérêts', colPrincipal: 'Capital remboursé', colRest: 'Capital restant',
  minDuration: 'La durée doit être d\'au moins 0,5 an.',
  invalidField: 'Valeur refusée : {field}.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const CHAMPS = new Set(['capital', 'annualRate', 'years', 'insRate']);
const eur = (v) => money(v, 'EUR');

// The year-by-year listing: fixed columns, the figures at the end of theirs.
function listing(years) {
  const largeurs = [5, 14, 17, 18];
  const ligne = (cells) => cells.map((c, i) => (i === 0 ? String(c).padEnd(largeurs[i]) : String(c).padStart(largeurs[i]))).join(' | ');
  return [ligne([T('colYear'), T('colInterest'), T('colPrincipal'), T('colRest')]), largeurs.map((w) => '─'.repeat(w)).join('   '),
    ...years.map((y) => ligne([y.year, nf(y.interest), nf(y.principal), nf(y.rest)]))].join('\n');
}

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('finance', T);

  const calc = calculatrice(box, {
    champs: [
      { key: 'capital', label: T('capital'), value: '200000' },
      { key: 'annualRate', label: T('annualRate'), value: '3' },
      { key: 'years', label: T('years'), value: '20' },
      { key: 'insRate', label: T('insRate'), value: '0', optional: true },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      if (!(v.capital > 0) || !(v.years > 0) || !(v.annualRate >= 0)) return null;
      if (v.years < 0.5) throw new Error(T('minDuration'));
      try {
        return { ...moteur.appeler('loan-payment', { capital: v.capital, annualRate: v.annualRate, years: v.years, insRate: v.insRate ?? 0 }).valeur, v };
      } catch (e) {
        if (e?.valeurs?.incomplet) return null;
        if (e?.code === 'argument' && CHAMPS.has(e.valeurs?.champ)) throw new Error(fill(T('invalidField'), { field: T(e.valeurs.champ) }));
        throw e;
      }
    },
    rendre: (r, zone) => {
      const { v } = r;
      const assurance = r.insuranceMonthly > 0;
      zone.append(
        lead(fill(T(assurance ? 'leadInsurance' : 'leadPlain'), { amount: eur(assurance ? r.perMonth : r.nominal), months: ni(r.months) })),
        sub(assurance ? fill(T('subInsurance'), { payment: eur(r.nominal), insurance: eur(r.insuranceMonthly) }) : T('subPlain')),
        stats([[eur(r.perMonth), T('statMonthly')], [eur(r.interest), T('statInterest')], [eur(r.insuranceTotal), T('statInsurance')],
          [eur(r.totalRepaid), T('statRepaid')]]),
        el('div', { class: 'calc-block' }, [
          el('h2', { text: T('calcTitle') }),
          out([T('formula'),
            fill(T('formulaValues'), { capital: eur(v.capital), i: nf(r.rate, 7), n: ni(r.months), payment: eur(r.payment), nominal: eur(r.nominal) }),
            fill(T('fromSchedule'), { interest: eur(r.interest), due: eur(r.due) }),
            T('bankDebits'),
            ...(assurance ? [fill(T('insuranceLine'), { capital: eur(v.capital), rate: nf(v.insRate, 3), monthly: eur(r.insuranceMonthly),
              total: eur(r.insuranceTotal), n: ni(r.months) })] : []),
            fill(T('costLine'), { cost: eur(r.cost) })].join('\n')),
          el('h2', { text: T('yearsTitle') }),
          out(listing(r.years)),
        ]),
        note(MENTION_COMPTA),
      );
    },
  });
  return { update: calc.update };
}
