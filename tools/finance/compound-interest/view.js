// Compound interest: what a starting capital and monthly contributions reach, capitalised
// every month at the proportional rate, with the calculation written out and a year-by-year
// listing. Gross figures: no tax, inflation or fees.
import { root, el, stats, out, tr, fill } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { nf, ni, money, lead, sub, note, saisie, MENTION_COMPTA } from './_finance';

const T = tr('compound-interest', {
  capital: 'Capital de départ',
  contribution: 'Versement mensuel',
  annualRate: 'Taux annuel (%)',
  annualRateHint: 'Un taux négatif est accepté.',
  years: 'Durée (années)',
  fillIn: 'Renseignez un capital de départ ou un versement mensuel, un taux et une durée.',
  minDuration: 'La durée doit être d\'au moins 1 an.',
  after: 'Au bout de {years} {yearsWord}, votre épargne atteindrait environ {final}.',
  yearsWord: 'ans',
  yearWord: 'an',
  subShare: 'Vous auriez versé {contributed} au total ; les intérêts en représenteraient {interest}, soit {share} % du montant final.',
  statFinal: 'capital final', statContributed: 'versements cumulés', statInterest: 'intérêts', statGain: 'gain sur les sommes versées',
  calcTitle: 'Détail du calcul',
  calcValues: 'C0 = {c0}, V = {v} par mois, i = {i} (taux annuel ÷ 12), n = {n} mois',
  calcGrowth: '(1 + i)^n = {growth}',
  calcCapital: 'Capital : C0 × (1 + i)^n = {amount}',
  calcContributions: 'Versements : V × ((1 + i)^n − 1) ÷ i = {amount}',
  calcContributionsZero: 'Versements : V × n = {amount}',
  calcTotal: 'Total : {total}',
  convention: 'Capitalisation mensuelle au taux proportionnel, versements en fin de mois. Montants bruts, avant fiscalité et hors inflation.',
  yearsTitle: 'Année par année',
  colYear: 'Année', colPaid: 'Versé cumulé', colInterest: 'Intérêts cumulés', colBalance: 'Capital atteint',
  montantNegatif: 'Les montants saisis ne peuvent pas être négatifs.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  invalidField: 'Valeur refusée : {field}.',
});

const CHAMPS = new Set(['capital', 'contribution', 'annualRate', 'years']);
const eur0 = (v) => money(v, 'EUR', 0);

function listing(lines) {
  const largeurs = [5, 12, 16, 15];
  const ligne = (cells) => cells.map((c, i) => (i === 0 ? String(c).padEnd(largeurs[i]) : String(c).padStart(largeurs[i]))).join(' | ');
  return [ligne([T('colYear'), T('colPaid'), T('colInterest'), T('colBalance')]), largeurs.map((w) => '─'.repeat(w)).join('   '),
    ...lines.map((l) => ligne([l.year, nf(l.paid, 0), nf(l.interest, 0), nf(l.balance, 0)]))].join('\n');
}

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('finance', T);

  const calc = calculatrice(box, {
    champs: [
      { key: 'capital', label: T('capital'), value: '10000', optional: true },
      { key: 'contribution', label: T('contribution'), value: '100', optional: true },
      { key: 'annualRate', label: T('annualRate'), value: '4', hint: T('annualRateHint') },
      { key: 'years', label: T('years'), value: saisie(10) },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      if (!(v.years > 0) || v.annualRate === null || (!v.capital && !v.contribution)) return null;
      if (v.years < 1) throw new Error(T('minDuration'));
      try {
        return { ...moteur.appeler('compound-interest', { capital: v.capital ?? 0, contribution: v.contribution ?? 0, annualRate: v.annualRate, years: v.years }).valeur, v };
      } catch (e) {
        if (e?.valeurs?.incomplet) return null;
        if (e?.code === 'argument' && CHAMPS.has(e.valeurs?.champ)) throw new Error(fill(T('invalidField'), { field: T(e.valeurs.champ) }));
        throw e;
      }
    },
    rendre: (r, zone) => {
      const { v } = r;
      const part = r.final === 0 ? 0 : (r.interest / r.final) * 100;
      const gain = r.contributed === 0 ? 0 : (r.interest / r.contributed) * 100;
      zone.append(
        lead(fill(T('after'), { years: nf(v.years, v.years % 1 ? 1 : 0), yearsWord: v.years === 1 ? T('yearWord') : T('yearsWord'), final: eur0(r.final) })),
        sub(fill(T('subShare'), { contributed: eur0(r.contributed), interest: eur0(r.interest), share: nf(part, 1) })),
        stats([[eur0(r.final), T('statFinal')], [eur0(r.contributed), T('statContributed')], [eur0(r.interest), T('statInterest')],
          [`${nf(gain, 1)}\u00a0%`, T('statGain')]]),
        el('div', { class: 'calc-block' }, [
          el('h2', { text: T('calcTitle') }),
          out([fill(T('calcValues'), { c0: money(v.capital ?? 0, 'EUR'), v: money(v.contribution ?? 0, 'EUR'), i: nf(r.i, 7), n: ni(r.months) }),
            fill(T('calcGrowth'), { growth: nf(r.growth, 6) }),
            fill(T('calcCapital'), { amount: money(r.fromCapital, 'EUR') }),
            fill(T(r.i === 0 ? 'calcContributionsZero' : 'calcContributions'), { amount: money(r.fromContributions, 'EUR') }),
            fill(T('calcTotal'), { total: money(r.final, 'EUR') }), '', T('convention')].join('\n')),
          el('h2', { text: T('yearsTitle') }),
          out(listing(r.lines)),
        ]),
        note(MENTION_COMPTA),
      );
    },
  });
  return { update: calc.update };
}
