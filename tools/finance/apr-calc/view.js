// Annual percentage rate: the rate that equates the capital really received with every
// payment really made, fees included, shown in both conventions (actuarial and
// proportional), with the discounted flows, their exports and the calculation note.
import { root, el, out, tr, fill } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { etape, boutonNote } from './_note';
import { nf, ni, money, pct, lead, sub, table, keyValues, exportBar, note, currencyOptions, ouverture, MENTION_COMPTA } from './_finance';

const T = tr('apr-calc', {
  capital: 'Capital emprunté',
  annualRate: 'Taux nominal annuel (%)',
  currency: 'Devise',
  periods: 'Nombre d\'échéances',
  perYear: 'Fréquence',
  freq12: 'Mensuelle', freq4: 'Trimestrielle', freq2: 'Semestrielle', freq1: 'Annuelle',
  per12: 'mois', per4: 'trimestre', per2: 'semestre', per1: 'an',
  balloon: 'Paiement final (ballon)',
  upfront: 'Frais retenus au départ',
  perPeriod: 'Frais ou assurance par échéance',
  feesHint: 'Les frais saisis entrent dans le taux : le calcul part des flux réels.',
  fillIn: 'Renseignez le capital, le taux nominal et le nombre d\'échéances.',
  noRate: 'Aucun taux effectif ne peut être déterminé sur cette suite de flux.',
  noRateSub: 'Cela arrive lorsque les montants saisis n\'encadrent aucune solution — vérifiez que les échéances remboursent bien le capital reçu.',
  leadRate: 'TAEG de {actuarial} en équivalence actuarielle annuelle, pour un taux nominal de {nominal}.',
  subRate: 'Vous verserez {payment} par {frequency}, soit {total} au total. Le coût du crédit, frais compris, s\'élève à {cost}.',
  kvCapital: 'Capital', kvUpfront: 'Frais retenus au départ', kvReceived: 'Capital reçu', kvPayment: 'Échéance tout compris', kvCount: 'Nombre d\'échéances',
  kvBalloon: 'Paiement final (ballon)', kvPaid: 'Total versé', kvCost: 'Coût total du crédit', kvPeriodic: 'Taux périodique effectif',
  kvActuarial: 'Taux actuariel annuel (TAEG)', kvProportional: 'Taux proportionnel annuel', kvGap: 'Écart entre les conventions',
  points: '{value} point(s)',
  methodTitle: 'Méthode',
  equation: 'Équation : Σ F(k) ÷ (1 + r)^k = 0, pour k = 0 … {n}',
  flowFirst: 'F(0) = capital − frais retenus = {f0} ; F(1) = {f1} ; F({n}) = {fn}',
  solved: 'Taux périodique r = {rate} ({method}, {iterations} itération(s)), résidu {residual}',
  annualised: 'Actuariel : (1 + r)^{perYear} − 1 = {actuarial} ; proportionnel : r × {perYear} = {proportional}',
  colK: 'k', colFlow: 'Flux', colFactor: 'Facteur d\'actualisation', colDiscounted: 'Flux actualisé', sum: 'Somme',
  caption: 'Flux actualisés au taux effectif',
  exportTitle: 'TAEG et coût du crédit',
  exportSubtitle: '{capital} à {nominal} nominal, {count} échéances : TAEG {actuarial}.',
  noteConventions: 'Deux conventions : le taux actuariel (1 + r)^n − 1, celui du crédit à la consommation européen, et le taux proportionnel r × n, l\'APR nord-américain.',
  noteResidual: 'Résidu de l\'équation au taux trouvé : {residual}.',
  noteTool: 'Calcul du TAEG',
  noteObject: 'Établir le taux annuel effectif global d\'un crédit de {capital} remboursé en {count} échéances.',
  stepPayment: 'Échéance', stepPaymentExpr: 'C × i ÷ (1 − (1 + i)^−n) avec i = {i}, moins la part du ballon, plus les frais par échéance',
  stepF0: 'Flux initial', stepF0Expr: 'capital − frais retenus',
  stepRate: 'Taux périodique', stepRateExpr: 'racine de Σ F(k) ÷ (1 + r)^k = 0 ({method})',
  stepActuarial: 'Taux actuariel', stepActuarialExpr: '(1 + r)^{perYear} − 1',
  stepProportional: 'Taux proportionnel', stepProportionalExpr: 'r × {perYear}',
  stepCost: 'Coût du crédit', stepCostExpr: 'total versé + frais retenus − capital',
  resultLabel: 'TAEG (équivalence actuarielle annuelle)',
  noteReference: 'Taux obtenu par équivalence actuarielle annuelle entre le capital reçu et les échéances versées ; le taux proportionnel est indiqué à côté. Seuls les frais saisis entrent dans l\'équation.',
  integerPeriods: 'Le nombre d\'échéances doit être un nombre entier.',
  invalidField: 'Valeur refusée : {field}.',
  montantNegatif: 'Les montants saisis ne peuvent pas être négatifs.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const CHAMPS = new Set(['capital', 'annualRate', 'periods', 'perYear', 'balloon', 'upfront', 'perPeriod']);
const expo = (v) => (Number.isFinite(v) ? v.toExponential(3) : '—');

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('finance', T);
  let etat = null;

  const calc = calculatrice(box, {
    champs: [
      { key: 'capital', label: T('capital'), value: '10000' },
      { key: 'annualRate', label: T('annualRate'), value: '10' },
      { key: 'currency', label: T('currency'), type: 'select', value: 'EUR', options: currencyOptions() },
      { key: 'periods', label: T('periods'), value: '12' },
      { key: 'perYear', label: T('perYear'), type: 'select', value: '12', options: [12, 4, 2, 1].map((n) => [String(n), T(`freq${n}`)]) },
      { key: 'balloon', label: T('balloon'), value: '0', optional: true },
      { key: 'upfront', label: T('upfront'), value: '0', optional: true, hint: T('feesHint') },
      { key: 'perPeriod', label: T('perPeriod'), value: '0', optional: true },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      etat = null;
      if (!(v.capital > 0) || !(v.periods >= 1) || !(v.annualRate >= 0)) return null;
      if (!Number.isInteger(v.periods)) throw new Error(T('integerPeriods'));
      const args = { capital: v.capital, annualRate: v.annualRate, periods: v.periods, perYear: Number(v.perYear),
        balloon: v.balloon ?? 0, upfront: v.upfront ?? 0, perPeriod: v.perPeriod ?? 0 };
      try {
        etat = { v, perYear: Number(v.perYear), r: moteur.appeler('apr-calc', args).valeur };
      } catch (e) {
        if (e?.valeurs?.incomplet) return null;
        if (e?.code === 'argument' && CHAMPS.has(e.valeurs?.champ)) throw new Error(fill(T('invalidField'), { field: T(e.valeurs.champ) }));
        throw e;
      }
      return etat;
    },
    rendre: ({ v, r, perYear }, zone) => {
      const m = (x) => money(x, v.currency);
      if (!r.sol) {
        zone.append(lead(T('noRate')), sub(T('noRateSub')), note(MENTION_COMPTA));
        etat = null;
        return;
      }
      zone.append(
        lead(fill(T('leadRate'), { actuarial: pct(r.actuarial * 100, 3), nominal: pct(v.annualRate, 3) })),
        sub(fill(T('subRate'), { payment: m(r.perPeriodPayment), frequency: T(`per${perYear}`), total: m(r.totalPaid), cost: m(r.totalCost) })),
        keyValues([
          [T('kvCapital'), m(v.capital)], [T('kvUpfront'), m(v.upfront ?? 0)], [T('kvReceived'), m(r.capitalReceived)],
          [T('kvPayment'), m(r.perPeriodPayment)], [T('kvCount'), ni(v.periods)], [(v.balloon ?? 0) > 0 ? T('kvBalloon') : null, m(v.balloon ?? 0)],
          [T('kvPaid'), m(r.totalPaid)], [T('kvCost'), m(r.totalCost)], [T('kvPeriodic'), pct(r.sol.rate * 100, 6)],
          [T('kvActuarial'), pct(r.actuarial * 100, 3)], [T('kvProportional'), pct(r.proportional * 100, 3)],
          [T('kvGap'), fill(T('points'), { value: nf((r.actuarial - r.proportional) * 100, 3) })],
        ]),
        el('div', { class: 'calc-block' }, [
          el('h2', { text: T('methodTitle') }),
          out([fill(T('equation'), { n: v.periods }),
            fill(T('flowFirst'), { f0: m(r.flows[0]), f1: m(r.flows[1]), n: v.periods, fn: m(r.flows[r.flows.length - 1]) }),
            fill(T('solved'), { rate: pct(r.sol.rate * 100, 8), method: r.sol.method, iterations: r.sol.iterations, residual: expo(r.sol.residual) }),
            fill(T('annualised'), { perYear, actuarial: pct(r.actuarial * 100, 4), proportional: pct(r.proportional * 100, 4) })].join('\n')),
        ]),
        table({ ...tableau(), caption: T('caption') }),
        exportBar(construireExport, { base: 'taeg-cout-credit' }),
        boutonNote(() => demandeNote()),
        note(MENTION_COMPTA),
      );
    },
  });
  const saisi = ouverture(calc.inputs);
  const texteSelect = (key) => calc.inputs[key].options[calc.inputs[key].selectedIndex]?.text ?? calc.inputs[key].value;

  function tableau() {
    const { v, r } = etat;
    const m = (x) => money(x, v.currency);
    return {
      columns: [{ label: T('colK'), align: 'n', w: 0.5 }, { label: T('colFlow'), align: 'n' }, { label: T('colFactor'), align: 'n' },
        { label: T('colDiscounted'), align: 'n', hi: true }],
      rows: r.table.map((l) => [{ t: String(l.k), v: l.k, d: 0 }, { t: m(l.flow), v: l.flow, d: 2 }, { t: nf(l.factor, 8), v: l.factor, d: 8 },
        { t: m(l.discounted), v: l.discounted, d: 2 }]),
      foot: [T('sum'), { t: m(r.sumFlows), v: r.sumFlows, d: 2 }, '', { t: nf(r.sumDiscounted, 6), v: r.sumDiscounted, d: 6 }],
    };
  }

  function construireExport() {
    if (!etat?.r.sol) return null;
    const { v, r } = etat;
    const m = (x) => money(x, v.currency);
    return {
      ...tableau(),
      title: T('exportTitle'),
      subtitle: fill(T('exportSubtitle'), { capital: m(v.capital), nominal: pct(v.annualRate, 3), count: ni(v.periods), actuarial: pct(r.actuarial * 100, 3) }),
      meta: [[T('kvCapital'), m(v.capital)], [T('kvReceived'), m(r.capitalReceived)], [T('kvPayment'), m(r.perPeriodPayment)],
        [T('kvCount'), ni(v.periods)], [T('kvActuarial'), pct(r.actuarial * 100, 3)], [T('kvProportional'), pct(r.proportional * 100, 3)]],
      notes: [T('noteConventions'), fill(T('noteResidual'), { residual: expo(r.sol.residual) })],
      base: 'taeg-cout-credit',
    };
  }

  function demandeNote() {
    if (!etat?.r.sol) return null;
    const { v, r, perYear } = etat;
    const m = (x) => money(x, v.currency);
    const h = (key, valeur, unite = '') => ({ libelle: T(key), valeur, unite, saisie: saisi(key) });
    return {
      outil: T('noteTool'),
      objet: fill(T('noteObject'), { capital: m(v.capital), count: ni(v.periods) }),
      hypotheses: [h('capital', m(v.capital)), h('annualRate', nf(v.annualRate, 3), '%'), h('periods', ni(v.periods)), h('perYear', texteSelect('perYear')),
        h('balloon', m(v.balloon ?? 0)), h('upfront', m(v.upfront ?? 0)), h('perPeriod', m(v.perPeriod ?? 0))],
      etapes: [
        etape(T('stepPayment'), fill(T('stepPaymentExpr'), { i: nf(r.i, 8) }), m(r.perPeriodPayment)),
        etape(T('stepF0'), T('stepF0Expr'), m(r.flows[0])),
        etape(T('stepRate'), fill(T('stepRateExpr'), { method: r.sol.method }), pct(r.sol.rate * 100, 8)),
        etape(T('stepActuarial'), fill(T('stepActuarialExpr'), { perYear }), pct(r.actuarial * 100, 4)),
        etape(T('stepProportional'), fill(T('stepProportionalExpr'), { perYear }), pct(r.proportional * 100, 4)),
        etape(T('stepCost'), T('stepCostExpr'), m(r.totalCost)),
      ],
      resultat: { libelle: T('resultLabel'), valeur: pct(r.actuarial * 100, 3), unite: '' },
      reference: T('noteReference'),
      prudence: MENTION_COMPTA,
    };
  }

  return { update: calc.update };
}
