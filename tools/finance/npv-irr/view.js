// Net present value and internal rates of return of an investment, with every rate the flows
// admit (none, one or several, a double root included), both paybacks, the discounted table,
// its exports and the calculation note.
import { root, el, tr, fill } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { etape, boutonNote } from './_note';
import { nf, ni, money, pct, lead, sub, note, table, keyValues, exportBar, currencyOptions, ouverture, MENTION_COMPTA } from './_finance';

const MAX = 20;

const T = tr('npv-irr', {
  investment: 'Investissement initial',
  investmentHint: 'Saisissez une valeur positive : elle sera traitée comme un décaissement.',
  rate: 'Taux d\'actualisation (%)',
  currency: 'Devise',
  periods: 'Nombre de périodes',
  unit: 'Unité de période',
  unitHint: 'Le taux doit être exprimé dans la même unité que les périodes.',
  unitYears: 'Années', unitQuarters: 'Trimestres', unitMonths: 'Mois',
  wordYears: 'ans', wordQuarters: 'trimestres', wordMonths: 'mois',
  flow: 'Flux de trésorerie {n}',
  fillIn: 'Saisissez l\'investissement initial, au moins un flux de trésorerie et un taux d\'actualisation.',
  periodsRange: 'Le nombre de périodes va de 1 à 20.',
  leadCreates: 'Valeur actuelle nette de {value} au taux de {rate} : le projet crée de la valeur à ce coût du capital.',
  leadDestroys: 'Valeur actuelle nette de {value} au taux de {rate} : le projet détruit de la valeur à ce coût du capital.',
  subUnique: 'Le taux de rentabilité interne est de {value}. Il s\'agit du taux d\'actualisation qui annule exactement la valeur actuelle nette.',
  subNone: 'Aucun taux de rentabilité interne n\'existe pour cette séquence de flux : seule la valeur actuelle nette permet de décider.',
  subSeveral: 'Cette séquence de flux présente {count} taux de rentabilité interne : {roots}. L\'indicateur perd sa portée décisionnelle. La valeur actuelle nette reste unique et exploitable.',
  and: 'et',
  kvInvestment: 'Investissement', kvPeriods: 'Nombre de périodes', kvRate: 'Taux d\'actualisation', kvSum: 'Somme des flux non actualisés',
  kvPvIn: 'Valeur actuelle des encaissements', kvPvOut: 'Valeur actuelle des décaissements', kvNpv: 'Valeur actuelle nette',
  kvProfitability: 'Indice de profitabilité', kvIrr: 'Taux de rentabilité interne', kvPaybackSimple: 'Délai de récupération simple',
  kvPaybackDiscounted: 'Délai de récupération actualisé', kvChanges: 'Changements de signe',
  none: 'aucun', never: 'jamais atteint', paybackValue: '{value} {unit}',
  cautionSeveral: 'Attention : cette séquence change de signe {count} fois et présente {rootsCount} taux de rentabilité interne : {rates}. Des taux multiples ne permettent pas de décider. Comparez les projets selon leur valeur actuelle nette, calculée avec votre coût réel du capital.',
  cautionNone: 'Aucun taux compris entre −90 % et +1 000 % n\'annule la valeur actuelle nette de ces flux. C\'est une propriété des flux, non une erreur du calcul.',
  cautionUnsure: 'Les flux changent de signe plusieurs fois. Une seule racine a été trouvée dans l\'intervalle analysé, mais son unicité n\'est pas garantie.',
  cautionUnique: 'Les flux ne changent de signe qu\'une fois : le taux de rentabilité interne est unique et directement interprétable.',
  cautionTangent: 'Le taux de {rates} est une racine double : la valeur actuelle nette y touche zéro sans changer de signe, ce qu\'une recherche des seuls changements de signe ne verrait pas.',
  colPeriod: 'Période', colFlow: 'Flux', colFactor: 'Facteur d\'actualisation', colDiscounted: 'Flux actualisé', colCumulative: 'Cumul non actualisé',
  colCumulativeDiscounted: 'Cumul actualisé', total: 'Total',
  caption: 'Flux actualisés par période',
  exportTitle: 'VAN et TRI du projet',
  exportSubtitle: 'Investissement de {investment}, {periods} périodes, taux d\'actualisation {rate}.',
  noteUnique: 'Les flux changent de signe {changes} fois et présentent un seul taux de rentabilité interne, {rates} : la règle des signes de Descartes le garantit unique.',
  noteUniqueUnsure: 'Les flux changent de signe {changes} fois et un seul taux de rentabilité interne a été trouvé, {rates} : son unicité n\'est pas garantie.',
  noteSeveral: 'Les flux changent de signe {changes} fois et présentent {count} taux de rentabilité interne : {rates}. Seule la valeur actuelle nette permet de décider.',
  noteNone: 'Les flux changent de signe {changes} fois et ne présentent aucun taux de rentabilité interne.',
  noteRate: 'La valeur actuelle nette dépend du taux d\'actualisation choisi : il doit refléter le coût réel du capital, dans l\'unité des périodes.',
  notePayback: 'Délai de récupération simple : {simple} ; actualisé : {discounted}. L\'écart mesure le coût du temps.',
  noteTool: 'VAN et TRI d\'un investissement',
  noteObject: 'Établir la valeur actuelle nette au taux de {rate} et les taux de rentabilité interne d\'un investissement de {investment}.',
  stepPvIn: 'Valeur actuelle des encaissements', stepPvInExpr: 'Σ des flux positifs des périodes 1 à {n} ÷ (1 + {rate})^k',
  stepPvOut: 'Valeur actuelle des décaissements', stepPvOutExpr: 'Σ des flux négatifs, période 0 comprise, ÷ (1 + {rate})^k',
  stepNpv: 'Valeur actuelle nette', stepNpvExpr: '{pvIn} − {pvOut}',
  stepProfitability: 'Indice de profitabilité', stepProfitabilityExpr: '{pvIn} ÷ {pvOut}',
  stepChanges: 'Changements de signe', stepChangesExpr: 'signes successifs des flux, zéros ignorés',
  stepIrr: 'Taux de rentabilité interne', stepIrrExpr: 'racine de Σ F(k) ÷ (1 + r)^k = 0, résidu {residual}',
  stepSeveral: 'Taux de rentabilité interne', stepSeveralExpr: '{count} racines entre −90 % et +1 000 %',
  stepNone: 'Taux de rentabilité interne', stepNoneExpr: 'aucune racine entre −90 % et +1 000 %',
  stepPaybackSimple: 'Délai de récupération simple', stepPaybackDiscounted: 'Délai de récupération actualisé',
  stepPaybackExpr: 'première période où le cumul devient positif, interpolée',
  resultLabel: 'Valeur actuelle nette',
  noteCaution: 'La valeur actuelle nette, toujours définie et unique, est le critère de décision ; elle ne vaut que pour le coût du capital retenu, qui doit être le vôtre.',
  invalidField: 'Valeur refusée : {field}.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const UNITES = { annees: ['unitYears', 'wordYears'], trimestres: ['unitQuarters', 'wordQuarters'], mois: ['unitMonths', 'wordMonths'] };
const liste = (roots) => roots.map((x) => pct(x * 100, 2)).join(` ${T('and')} `);
const unite = (v) => T(UNITES[v.unit][1]);
const delai = (x, v) => (x === null ? T('never') : fill(T('paybackValue'), { value: nf(x, 2), unit: unite(v) }));
const expo = (v) => (Number.isFinite(v) ? v.toExponential(3) : '—');

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('finance', T);
  let etat = null;
  const flux = Array.from({ length: MAX }, (_, i) => `f${i + 1}`);

  const calc = calculatrice(box, {
    champs: [
      { key: 'investment', label: T('investment'), value: '10000', hint: T('investmentHint') },
      { key: 'rate', label: T('rate'), value: '8' },
      { key: 'currency', label: T('currency'), type: 'select', value: 'EUR', options: currencyOptions() },
      { key: 'periods', label: T('periods'), value: '4' },
      { key: 'unit', label: T('unit'), type: 'select', value: 'annees', hint: T('unitHint'), options: Object.entries(UNITES).map(([k, [l]]) => [k, T(l)]) },
      ...flux.map((k, i) => ({ key: k, label: fill(T('flow'), { n: i + 1 }), value: '3000', optional: true })),
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      etat = null;
      montrer(v.periods);
      if (v.investment === null || v.rate === null || v.periods === null) return null;
      const n = v.periods;
      if (!Number.isInteger(n) || n < 1 || n > MAX) throw new Error(T('periodsRange'));
      try {
        const r = moteur.appeler('npv-irr', { investment: v.investment, rate: v.rate, flows: flux.slice(0, n).map((k) => v[k] ?? 0) }).valeur;
        etat = { v, n, r };
      } catch (e) {
        if (e?.valeurs?.incomplet) return null;
        if (e?.code === 'argument' && ['investment', 'rate'].includes(e.valeurs?.champ)) throw new Error(fill(T('invalidField'), { field: T(e.valeurs.champ) }));
        throw e;
      }
      return etat;
    },
    rendre: (e, zone) => rendre(e, zone),
  });
  const saisi = ouverture(calc.inputs);

  // Only the first n flow fields are shown and read.
  function montrer(n) {
    const k = Number.isInteger(n) ? Math.min(Math.max(n, 1), MAX) : MAX;
    const champs = box.querySelectorAll('form.calc > .field');
    flux.forEach((key, i) => {
      if (champs[5 + i]) champs[5 + i].hidden = i >= k;
    });
  }

  const texteSelect = (key) => calc.inputs[key].options[calc.inputs[key].selectedIndex]?.text ?? calc.inputs[key].value;

  function prudence(r) {
    if (r.roots.length > 1) return fill(T('cautionSeveral'), { count: r.changes, rootsCount: r.roots.length, rates: liste(r.roots) });
    if (r.roots.length === 0) return T('cautionNone');
    return r.changes > 1 ? T('cautionUnsure') : T('cautionUnique');
  }

  function rendre({ v, n, r }, zone) {
    const m = (x) => money(x, v.currency);
    zone.append(lead(fill(T(r.npv >= 0 ? 'leadCreates' : 'leadDestroys'), { value: m(r.npv), rate: pct(v.rate, 2) })));
    zone.append(sub(r.roots.length === 1 ? fill(T('subUnique'), { value: pct(r.irr * 100, 3) })
      : r.roots.length === 0 ? T('subNone') : fill(T('subSeveral'), { count: r.roots.length, roots: liste(r.roots) })));
    zone.append(keyValues([
      [T('kvInvestment'), m(Math.abs(v.investment))], [T('kvPeriods'), ni(n)], [T('kvRate'), pct(v.rate, 2)], [T('kvSum'), m(r.sum)],
      [T('kvPvIn'), m(r.pvIn)], [T('kvPvOut'), m(r.pvOut)], [T('kvNpv'), m(r.npv)],
      [T('kvProfitability'), r.profitability === null ? '—' : nf(r.profitability, 4)],
      [T('kvIrr'), r.roots.length === 0 ? T('none') : r.roots.length === 1 ? pct(r.irr * 100, 3) : liste(r.roots)],
      [T('kvPaybackSimple'), delai(r.paybackSimple, v)], [T('kvPaybackDiscounted'), delai(r.paybackDiscounted, v)],
      [T('kvChanges'), ni(r.changes)],
    ]));
    const p = note(prudence(r));
    p.classList.add('fin-irr-caution');
    zone.append(p);
    if (r.tangents.length) zone.append(note(fill(T('cautionTangent'), { rates: liste(r.tangents) })));
    zone.append(table({ ...tableau(), caption: T('caption') }));
    zone.append(exportBar(construireExport, { base: 'van-tri-projet' }));
    zone.append(boutonNote(() => demandeNote()));
    zone.append(note(MENTION_COMPTA));
  }

  function tableau() {
    const { v, r } = etat;
    const m = (x) => ({ t: money(x, v.currency), v: x, d: 2 });
    return {
      columns: [{ label: T('colPeriod'), align: 'n', w: 0.6 }, { label: T('colFlow'), align: 'n' }, { label: T('colFactor'), align: 'n' },
        { label: T('colDiscounted'), align: 'n' }, { label: T('colCumulative'), align: 'n' }, { label: T('colCumulativeDiscounted'), align: 'n', hi: true }],
      rows: r.table.map((l) => [{ t: String(l.k), v: l.k, d: 0 }, m(l.flow), { t: nf(l.factor, 6), v: l.factor, d: 6 }, m(l.discounted),
        m(l.cumulative), m(l.cumulativeDiscounted)]),
      foot: [T('total'), m(r.sum), '', m(r.npv), m(r.sum), m(r.npv)],
    };
  }

  function noteUnicite(r) {
    const valeurs = { changes: r.changes, count: r.roots.length, rates: liste(r.roots) };
    if (r.roots.length > 1) return fill(T('noteSeveral'), valeurs);
    if (r.roots.length === 0) return fill(T('noteNone'), valeurs);
    return fill(T(r.changes > 1 ? 'noteUniqueUnsure' : 'noteUnique'), valeurs);
  }

  function construireExport() {
    if (!etat) return null;
    const { v, n, r } = etat;
    const m = (x) => money(x, v.currency);
    return {
      ...tableau(),
      title: T('exportTitle'),
      subtitle: fill(T('exportSubtitle'), { investment: m(Math.abs(v.investment)), periods: ni(n), rate: pct(v.rate, 2) }),
      meta: [[T('kvNpv'), m(r.npv)], [T('kvIrr'), r.roots.length === 0 ? T('none') : liste(r.roots)],
        [T('kvProfitability'), r.profitability === null ? '—' : nf(r.profitability, 4)], [T('kvChanges'), ni(r.changes)]],
      landscape: true,
      notes: [noteUnicite(r), T('noteRate'), fill(T('notePayback'), { simple: delai(r.paybackSimple, v), discounted: delai(r.paybackDiscounted, v) })],
      base: 'van-tri-projet',
    };
  }

  function demandeNote() {
    if (!etat) return null;
    const { v, n, r } = etat;
    const m = (x) => money(x, v.currency);
    const h = (key, libelle, valeur, unite = '') => ({ libelle, valeur, unite, saisie: saisi(key) });
    const taux = nf(v.rate / 100, 6);
    const etapes = [
      etape(T('stepPvIn'), fill(T('stepPvInExpr'), { n, rate: taux }), m(r.pvIn)),
      etape(T('stepPvOut'), fill(T('stepPvOutExpr'), { rate: taux }), m(r.pvOut)),
      etape(T('stepNpv'), fill(T('stepNpvExpr'), { pvIn: m(r.pvIn), pvOut: m(r.pvOut) }), m(r.npv)),
      etape(T('stepProfitability'), fill(T('stepProfitabilityExpr'), { pvIn: m(r.pvIn), pvOut: m(r.pvOut) }), r.profitability === null ? '—' : nf(r.profitability, 4)),
      etape(T('stepChanges'), T('stepChangesExpr'), ni(r.changes)),
      r.roots.length === 1 ? etape(T('stepIrr'), fill(T('stepIrrExpr'), { residual: expo(r.residual) }), pct(r.irr * 100, 3))
        : r.roots.length > 1 ? etape(T('stepSeveral'), fill(T('stepSeveralExpr'), { count: r.roots.length }), liste(r.roots))
          : etape(T('stepNone'), T('stepNoneExpr'), T('none')),
      etape(T('stepPaybackSimple'), T('stepPaybackExpr'), delai(r.paybackSimple, v)),
      etape(T('stepPaybackDiscounted'), T('stepPaybackExpr'), delai(r.paybackDiscounted, v)),
    ];
    return {
      outil: T('noteTool'),
      objet: fill(T('noteObject'), { rate: pct(v.rate, 2), investment: m(Math.abs(v.investment)) }),
      hypotheses: [h('investment', T('investment'), m(Math.abs(v.investment))), h('rate', T('rate'), nf(v.rate, 2), '%'),
        h('periods', T('periods'), ni(n)), h('unit', T('unit'), texteSelect('unit')),
        ...flux.slice(0, n).map((k, i) => h(k, fill(T('flow'), { n: i + 1 }), m(v[k] ?? 0)))],
      etapes,
      resultat: { libelle: T('resultLabel'), valeur: m(r.npv), unite: '' },
      prudence: `${noteUnicite(r)} ${T('noteCaution')}`,
    };
  }

  return { update: calc.update };
}
