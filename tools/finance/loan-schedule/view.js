// Loan amortisation schedule: every payment split into interest, principal and insurance to
// the cent, per period or per year, its closing control, the PDF and CSV exports and the
// calculation note.
import { root, el, tr, fill, valeurDate } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { etape, boutonNote } from './_note';
import { nf, ni, money, pct, lead, sub, table, keyValues, exportBar, note, parseISO, addMonths, dateShort,
  currencyOptions, ouverture, MENTION_COMPTA } from './_finance';

const T = tr('loan-schedule', {
  capital: 'Capital emprunté',
  capitalHint: 'Montant mis à disposition, hors frais et acompte.',
  annualRate: 'Taux nominal annuel (%)',
  currency: 'Devise',
  years: 'Durée (années)',
  yearsHint: '20 ans avec des paiements mensuels signifient 240 paiements.',
  perYear: 'Fréquence des paiements',
  freq12: 'Paiements mensuels', freq4: 'Paiements trimestriels', freq2: 'Paiements semestriels', freq1: 'Paiements annuels',
  mode: 'Méthode',
  modeAnnuite: 'Échéances constantes', modeCapital: 'Amortissement constant du capital', modeInfine: 'In fine (intérêts seuls, capital au terme)',
  deferred: 'Différé d\'amortissement (nombre de paiements)',
  deferredHint: 'Pendant le différé, seuls les intérêts sont payés.',
  insRate: 'Assurance emprunteur (% par an)',
  insRateHint: 'Laissez 0 si inconnu : les données manquantes sont plus sûres qu\'une valeur inventée.',
  insBase: 'Base de l\'assurance',
  insInitial: 'Capital initial', insRestant: 'Capital restant dû',
  start: 'Date du premier paiement',
  byYear: 'Groupe par année',
  fillIn: 'Entrez le capital, le taux et la durée pour obtenir le barème complet.',
  leadLevel: 'Paiement de {amount}, {periods} fois, pour {interest} en intérêts totaux.',
  leadOther: '{periods} {frequency}, pour un coût d’intérêt total de {amount}.',
  subInsurance: 'Assurance comprise, vous paierez {total} sur toute la durée, y compris {insurance} d\'assurance.',
  subPlain: 'Vous rembourserez {due} au total : principal {capital} et intérêts {interest}.',
  kvCapital: 'Capital', kvRate: 'Taux annuel', kvPeriodic: 'Taux périodique ({share} d\'une année)', kvCount: 'Nombre de paiements',
  kvDeferred: 'Paiements différés', kvInterest: 'Intérêts totaux', kvInsurance: 'Assurance totale', kvPaid: 'Total payé',
  kvCost: 'Coût du crédit (rapporté au capital)',
  checkOk: 'Vérification de clôture du planning : réussi.',
  checkOkDetail: 'Le dernier capital restant dû vaut exactement {zero}, le principal remboursé égale le capital et les intérêts égalent le total payé moins le principal.',
  checkKo: 'Vérification de clôture du planning : échec.',
  checkKoDetail: 'N\'utilisez pas ce planning : rapportez les valeurs saisies.',
  gapNote: 'Le dernier versement diffère des précédents de {amount} : c\'est l\'ajustement qui clôture exactement le prêt, et il est affiché.',
  noGapNote: 'Le dernier paiement correspond aux précédents : aucun ajustement d’arrondi n’a été nécessaire.',
  colNumber: 'N°', colDate: 'Date', colPayment: 'Paiement', colInterest: 'Intérêts', colPrincipal: 'Principal',
  colInsurance: 'Assurance', colTotal: 'Total prélevé', colRest: 'Capital restant', colYear: 'Année', colCount: 'Paiements',
  colPaid: 'Payé', total: 'Total',
  caption: 'Calendrier d\'amortissement',
  exportTitle: 'Calendrier d\'amortissement du prêt',
  exportSubtitle: '{capital} à {rate} sur {periods} paiements ({method}).',
  noteTool: 'Tableau d\'amortissement de prêt',
  noteObject: 'Établir le calendrier de remboursement d\'un prêt de {capital} à {rate} sur {periods} paiements.',
  stepRate: 'Taux périodique', stepRateExpr: '{rate} ÷ 100 ÷ {perYear}',
  stepPayment: 'Paiement constant', stepPaymentExpr: 'C × i ÷ (1 − (1 + i)^−n) avec C = {capital}, i = {i}, n = {n}, arrondi au centime',
  stepFlat: 'Principal constant', stepFlatExpr: '{capital} ÷ {n}, arrondi au centime',
  stepInfine: 'Intérêts de chaque paiement', stepInfineExpr: '{capital} × {i}, arrondi au centime',
  stepDeferred: 'Différé', stepDeferredExpr: '{count} paiements d\'intérêts seuls',
  stepFirst: 'Premier paiement', stepFirstExpr: 'intérêts {interest} + principal {principal}',
  stepLast: 'Dernier paiement', stepLastExpr: 'intérêts {interest} + principal forcé au capital restant {principal}',
  stepGap: 'Ajustement final', stepGapExpr: 'dernier paiement − paiement précédent',
  stepInsurance: 'Assurance', stepInsuranceExpr: '{rate} par an sur le {base}',
  stepTotal: 'Total payé', stepTotalExpr: 'somme des paiements, assurance comprise',
  stepCheckZero: 'Contrôle : capital restant final', stepCheckZeroExpr: 'doit valoir 0',
  stepCheckPrincipal: 'Contrôle : principal remboursé', stepCheckPrincipalExpr: 'doit égaler le capital {capital}',
  stepCheckInterest: 'Contrôle : intérêts', stepCheckInterestExpr: 'doivent égaler le total dû {due} moins le capital',
  verdictOk: 'réussi', verdictKo: 'échec',
  resultPayment: 'Paiement constant', resultInterest: 'Intérêts totaux',
  noteCaution: 'Ce calendrier est une simulation : seule l\'offre de prêt du prêteur a valeur contractuelle. L\'assurance figure dans une colonne et un total séparés ; les frais de garantie et de courtage ne sont pas compris.',
  invalidField: 'Valeur refusée : {field}.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const MODES = { annuite: 'modeAnnuite', capital: 'modeCapital', infine: 'modeInfine' };
const CHAMPS = new Set(['capital', 'annualRate', 'years', 'perYear', 'mode', 'deferred', 'insRate', 'insBase']);

const controleOk = (s) => s.checks.closesAtZero && s.checks.principalMatches && s.checks.interestMatches;
const noteEcart = (s, m) => (Math.abs(s.checks.lastGap) >= 0.01 ? fill(T('gapNote'), { amount: m(s.checks.lastGap) }) : T('noGapNote'));

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('finance', T);
  let etat = null;

  const calc = calculatrice(box, {
    champs: [
      { key: 'capital', label: T('capital'), value: '200000', hint: T('capitalHint') },
      { key: 'annualRate', label: T('annualRate'), value: '3' },
      { key: 'currency', label: T('currency'), type: 'select', value: 'EUR', options: currencyOptions() },
      { key: 'years', label: T('years'), value: '20', hint: T('yearsHint') },
      { key: 'perYear', label: T('perYear'), type: 'select', value: '12', options: [12, 4, 2, 1].map((n) => [String(n), T(`freq${n}`)]) },
      { key: 'mode', label: T('mode'), type: 'select', value: 'annuite', options: Object.entries(MODES).map(([k, l]) => [k, T(l)]) },
      { key: 'deferred', label: T('deferred'), value: '0', hint: T('deferredHint'), optional: true },
      { key: 'insRate', label: T('insRate'), value: '0', hint: T('insRateHint'), optional: true },
      { key: 'insBase', label: T('insBase'), type: 'select', value: 'initial', options: [['initial', T('insInitial')], ['restant', T('insRestant')]] },
      { key: 'start', label: T('start'), type: 'date', value: valeurDate() },
      { key: 'byYear', label: T('byYear'), type: 'checkbox', value: false },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      etat = null;
      if (!(v.capital > 0) || !(v.years > 0) || !(v.annualRate >= 0)) return null;
      const perYear = Number(v.perYear);
      const args = { capital: v.capital, annualRate: v.annualRate, years: v.years, perYear, mode: v.mode,
        deferred: Math.floor(v.deferred ?? 0), insRate: v.insRate ?? 0, insBase: v.insBase };
      let s;
      try {
        s = moteur.appeler('loan-schedule', args).valeur;
      } catch (e) {
        if (e?.valeurs?.incomplet) return null;
        // A refusal names its field by the label the page shows.
        if (e?.code === 'argument' && CHAMPS.has(e.valeurs?.champ)) throw new Error(fill(T('invalidField'), { field: T(e.valeurs.champ) }));
        throw e;
      }
      etat = { v, s, perYear, start: parseISO(v.start) };
      return etat;
    },
    rendre: (r, zone) => rendre(r, zone),
  });
  const saisi = ouverture(calc.inputs);

  function texteSelect(key) {
    const s = calc.inputs[key];
    return s.options[s.selectedIndex]?.text ?? s.value;
  }

  function tableau({ v, s, perYear, start }) {
    const m = (x) => money(x, v.currency);
    const avecAssurance = s.totals.insurance > 0;
    const cell = (x) => ({ t: m(x), v: x, d: 2 });
    if (v.byYear && perYear > 1) {
      const columns = [{ label: T('colYear') }, { label: T('colCount'), align: 'n' }, { label: T('colPaid'), align: 'n' },
        { label: T('colInterest'), align: 'n' }, { label: T('colPrincipal'), align: 'n' },
        ...(avecAssurance ? [{ label: T('colInsurance'), align: 'n' }, { label: T('colTotal'), align: 'n' }] : []),
        { label: T('colRest'), align: 'n', hi: true }];
      const rows = s.years.map((y) => [{ t: String(y.year), v: y.year, d: 0 }, { t: String(y.count), v: y.count, d: 0 }, cell(y.due),
        cell(y.interest), cell(y.principal), ...(avecAssurance ? [cell(y.insurance), cell(y.total)] : []), cell(y.rest)]);
      const foot = [T('total'), { t: String(s.periods), v: s.periods, d: 0 }, cell(s.totals.due), cell(s.totals.interest), cell(s.totals.principal),
        ...(avecAssurance ? [cell(s.totals.insurance), cell(s.totals.total)] : []), cell(0)];
      return { columns, rows, foot, landscape: false };
    }
    const columns = [{ label: T('colNumber'), align: 'n', w: 0.6 }, { label: T('colDate'), w: 1.1 }, { label: T('colPayment'), align: 'n' },
      { label: T('colInterest'), align: 'n' }, { label: T('colPrincipal'), align: 'n' },
      ...(avecAssurance ? [{ label: T('colInsurance'), align: 'n' }, { label: T('colTotal'), align: 'n' }] : []),
      { label: T('colRest'), align: 'n', hi: true, w: 1.2 }];
    const rows = s.rows.map((row) => [{ t: String(row.k), v: row.k, d: 0 },
      start ? dateShort(addMonths(start, Math.round((row.k * 12) / perYear))) : '', cell(row.due), cell(row.interest), cell(row.principal),
      ...(avecAssurance ? [cell(row.insurance), cell(row.total)] : []), cell(row.rest)]);
    const foot = [T('total'), '', cell(s.totals.due), cell(s.totals.interest), cell(s.totals.principal),
      ...(avecAssurance ? [cell(s.totals.insurance), cell(s.totals.total)] : []), cell(0)];
    return { columns, rows, foot, landscape: true };
  }

  function rendre({ v, s, perYear }, zone) {
    const m = (x) => money(x, v.currency);
    const frequence = T(`freq${perYear}`).toLocaleLowerCase();
    zone.append(lead(v.mode === 'annuite' && s.deferred === 0
      ? fill(T('leadLevel'), { amount: m(s.nominal), periods: ni(s.periods), interest: m(s.totals.interest) })
      : fill(T('leadOther'), { periods: ni(s.periods), frequency: frequence, amount: m(s.totals.interest) })));
    zone.append(sub(s.totals.insurance > 0
      ? fill(T('subInsurance'), { total: m(s.totals.total), insurance: m(s.totals.insurance) })
      : fill(T('subPlain'), { due: m(s.totals.due), capital: m(v.capital), interest: m(s.totals.interest) })));
    zone.append(keyValues([
      [T('kvCapital'), m(v.capital)],
      [T('kvRate'), pct(v.annualRate, 3)],
      [fill(T('kvPeriodic'), { share: pct(100 / perYear, 2) }), pct(s.rate * 100, 6)],
      [T('kvCount'), String(s.periods)],
      [s.deferred > 0 ? T('kvDeferred') : null, String(s.deferred)],
      [T('kvInterest'), m(s.totals.interest)],
      [s.totals.insurance > 0 ? T('kvInsurance') : null, m(s.totals.insurance)],
      [T('kvPaid'), m(s.totals.total)],
      [T('kvCost'), pct(((s.totals.total - v.capital) / v.capital) * 100, 2)],
    ]));
    const ok = controleOk(s);
    zone.append(el('p', { class: ok ? 'fin-check-line fin-ok' : 'fin-check-line fin-ko', role: ok ? 'status' : 'alert' }, [
      el('strong', { text: ok ? T('checkOk') : T('checkKo') }), ' ',
      ok ? fill(T('checkOkDetail'), { zero: nf(0, 2) }) : T('checkKoDetail')]));
    const t = tableau(etat);
    zone.append(table({ ...t, caption: T('caption') }));
    zone.append(exportBar(construireExport, { base: 'amortissement-emprunt' }));
    zone.append(boutonNote(() => demandeNote()));
    zone.append(note(MENTION_COMPTA));
  }

  // The export request, rebuilt from the inputs on screen at each click.
  function construireExport() {
    if (!etat) return null;
    const { v, s } = etat;
    const m = (x) => money(x, v.currency);
    const t = tableau(etat);
    const ok = controleOk(s);
    return {
      ...t,
      title: T('exportTitle'),
      subtitle: fill(T('exportSubtitle'), { capital: m(v.capital), rate: pct(v.annualRate, 3), periods: s.periods, method: texteSelect('mode') }),
      meta: [[T('kvCapital'), m(v.capital)], [T('kvRate'), pct(v.annualRate, 3)], [T('kvCount'), String(s.periods)],
        [T('mode'), texteSelect('mode')], [T('kvInterest'), m(s.totals.interest)], [T('kvPaid'), m(s.totals.total)]],
      notes: [`${ok ? T('checkOk') : T('checkKo')} ${ok ? fill(T('checkOkDetail'), { zero: nf(0, 2) }) : T('checkKoDetail')}`, noteEcart(s, m)],
      base: 'amortissement-emprunt',
    };
  }

  // The calculation note of the schedule on screen; nothing while the input is incomplete.
  function demandeNote() {
    if (!etat) return null;
    const { v, s, perYear } = etat;
    const m = (x) => money(x, v.currency);
    const h = (key, valeur, unite = '') => ({ libelle: T(key), valeur, unite, saisie: saisi(key) });
    const premier = s.rows[0], dernier = s.rows[s.rows.length - 1];
    const verdict = (b) => (b ? T('verdictOk') : T('verdictKo'));
    const etapes = [etape(T('stepRate'), fill(T('stepRateExpr'), { rate: nf(v.annualRate, 3), perYear }), pct(s.rate * 100, 6))];
    const n = s.periods - s.deferred;
    if (v.mode === 'annuite') etapes.push(etape(T('stepPayment'), fill(T('stepPaymentExpr'), { capital: m(v.capital), i: nf(s.rate, 8), n }), m(s.nominal)));
    else if (v.mode === 'capital') etapes.push(etape(T('stepFlat'), fill(T('stepFlatExpr'), { capital: m(v.capital), n }), m(Math.round((v.capital / n) * 100) / 100)));
    else etapes.push(etape(T('stepInfine'), fill(T('stepInfineExpr'), { capital: m(v.capital), i: nf(s.rate, 8) }), m(premier.interest)));
    if (s.deferred > 0) etapes.push(etape(T('stepDeferred'), fill(T('stepDeferredExpr'), { count: s.deferred }), String(s.deferred)));
    etapes.push(etape(T('stepFirst'), fill(T('stepFirstExpr'), { interest: m(premier.interest), principal: m(premier.principal) }), m(premier.due)));
    etapes.push(etape(T('stepLast'), fill(T('stepLastExpr'), { interest: m(dernier.interest), principal: m(dernier.principal) }), m(dernier.due)));
    if (Math.abs(s.checks.lastGap) >= 0.01) etapes.push(etape(T('stepGap'), T('stepGapExpr'), m(s.checks.lastGap)));
    if (s.totals.insurance > 0) etapes.push(etape(T('stepInsurance'), fill(T('stepInsuranceExpr'), { rate: pct(v.insRate ?? 0, 3), base: texteSelect('insBase').toLocaleLowerCase() }), m(s.totals.insurance)));
    etapes.push(etape(T('stepTotal'), T('stepTotalExpr'), m(s.totals.total)));
    etapes.push(etape(T('stepCheckZero'), T('stepCheckZeroExpr'), verdict(s.checks.closesAtZero)));
    etapes.push(etape(T('stepCheckPrincipal'), fill(T('stepCheckPrincipalExpr'), { capital: m(v.capital) }), verdict(s.checks.principalMatches)));
    etapes.push(etape(T('stepCheckInterest'), fill(T('stepCheckInterestExpr'), { due: m(s.totals.due) }), verdict(s.checks.interestMatches)));
    return {
      outil: T('noteTool'),
      objet: fill(T('noteObject'), { capital: m(v.capital), rate: pct(v.annualRate, 3), periods: s.periods }),
      hypotheses: [h('capital', m(v.capital)), h('annualRate', nf(v.annualRate, 3), '%'), h('years', nf(v.years, 2)),
        h('perYear', texteSelect('perYear')), h('mode', texteSelect('mode')), h('deferred', String(s.deferred)),
        h('insRate', nf(v.insRate ?? 0, 3), '%'), h('insBase', texteSelect('insBase'))],
      etapes,
      resultat: v.mode === 'annuite' ? { libelle: T('resultPayment'), valeur: m(s.nominal), unite: '' }
        : { libelle: T('resultInterest'), valeur: m(s.totals.interest), unite: '' },
      prudence: T('noteCaution'),
    };
  }

  return { update: calc.update };
}
