// Depreciation plan of a fixed asset: straight line (prorata in days), declining balance
// (prorata in whole months, switch to straight line) or the sum of the years' digits, with its
// control, its exports and the calculation note. No national scale is applied.
import { root, el, tr, fill, valeurDate } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { etape, boutonNote } from './_note';
import { nf, ni, money, pct, lead, sub, note, table, keyValues, exportBar, parseISO, currencyOptions, ouverture, saisie, TAG,
  MENTION_COMPTA, MENTION_BAREME } from './_finance';

const T = tr('depreciation-schedule', {
  scaleCaution: 'Aucun barème national n\'est appliqué automatiquement. Vérifiez la durée et le coefficient dans le texte fiscal valable pour votre pays et votre exercice.',
  value: 'Valeur d\'acquisition',
  residual: 'Valeur résiduelle',
  currency: 'Devise',
  years: 'Durée d\'utilisation (années)',
  mode: 'Méthode',
  modeLineaire: 'Linéaire (prorata en jours)', modeDegressif: 'Dégressif (prorata en mois entiers)', modeDecroissant: 'Annuités décroissantes — somme des rangs',
  startMonth0: 'Premier mois de l\'exercice',
  service: 'Date de mise en service',
  coefficient: 'Coefficient dégressif',
  coefficientHint: 'Des valeurs de 1,25 à 2,25 se rencontrent : vérifiez celle du texte applicable.',
  fillIn: 'Renseignez la valeur d\'acquisition, la durée et la date de mise en service.',
  residualTooHigh: 'La valeur résiduelle doit être inférieure à la valeur d\'acquisition.',
  minLife: 'La durée d\'utilisation doit être d\'au moins 0,5 an.',
  leadAnnuity: 'Annuité pleine de {amount}, répartie sur {years} exercices comptables.',
  subBase: 'Base amortissable de {base} (valeur d\'acquisition moins valeur résiduelle), méthode {method}.',
  kvValue: 'Valeur d\'acquisition', kvResidual: 'Valeur résiduelle', kvBase: 'Base amortissable', kvLife: 'Durée d\'utilisation',
  kvStraight: 'Taux linéaire', kvDeclining: 'Taux dégressif', kvService: 'Mise en service', kvYears: 'Nombre d\'exercices', kvTotal: 'Total des annuités',
  lifeValue: '{years} ans',
  checkOk: 'Contrôle du plan : réussi. ',
  checkOkDetail: 'Le total des annuités vaut exactement {total}, soit la base amortissable, et la valeur nette comptable finale vaut exactement {residual}.',
  checkKo: 'Contrôle du plan : échec. ',
  checkKoDetail: 'N\'utilisez pas ce plan : revoyez les valeurs saisies.',
  colYear: 'Exercice', colBasis: 'Base', colRate: 'Taux appliqué', colAnnuity: 'Annuité', colCum: 'Cumul', colNbv: 'Valeur nette comptable', colMethod: 'Méthode',
  total: 'Total',
  methodDegressif: 'dégressif {rate} %', methodLineaire: 'linéaire {rate} %', methodResiduel: 'linéaire résiduel {rate} % (bascule)',
  methodRang: 'rang {rank} sur {denominator}', methodProrata: '{method}, prorata {rate} %',
  caption: 'Plan d\'amortissement',
  exportTitle: 'Plan d\'amortissement de l\'immobilisation',
  exportSubtitle: '{value}, {method}, mise en service le {service}.',
  noteTool: 'Amortissement d\'une immobilisation',
  noteObject: 'Établir le plan d\'amortissement d\'une immobilisation de {value} mise en service le {service}.',
  stepBase: 'Base amortissable', stepBaseExpr: '{value} − {residual}',
  stepRanks: 'Somme des rangs', stepRanksExpr: '{n} × ({n} + 1) ÷ 2',
  stepStraight: 'Taux linéaire', stepStraightExpr: '100 ÷ {years}',
  stepDeclining: 'Taux dégressif', stepDecliningExpr: '{straight} × {coefficient}',
  stepFull: 'Annuité pleine', stepFullExpr: '{base} ÷ {years}',
  stepFirst: 'Premier exercice ({year})', stepFirstExpr: '{basis} × {rate} %',
  stepSwitch: 'Bascule en linéaire ({year})', stepSwitchExpr: '1 ÷ années restantes ≥ taux dégressif : {rate} % sur {basis}',
  stepLast: 'Dernier exercice ({year})', stepLastExpr: 'annuité forcée au solde restant à amortir',
  stepCheckTotal: 'Contrôle : total des annuités', stepCheckTotalExpr: 'doit égaler la base {base}',
  stepCheckResidual: 'Contrôle : valeur nette finale', stepCheckResidualExpr: 'doit égaler la valeur résiduelle {residual}',
  verdictOk: 'réussi', verdictKo: 'échec',
  resultLabel: 'Dotation du premier exercice',
  referenceLineaire: 'Aucun texte fiscal national n\'est appliqué. Règles usuelles de l\'amortissement linéaire : annuité constante égale à la base divisée par la durée, premier exercice au prorata des jours d\'utilisation, dernier exercice égal au solde.',
  referenceDegressif: 'Aucun texte fiscal national n\'est appliqué. Règles usuelles de l\'amortissement dégressif : taux linéaire multiplié par le coefficient saisi, appliqué à la valeur restante, premier exercice au prorata des mois entiers, bascule en linéaire dès que le taux linéaire sur la durée restante l\'atteint.',
  referenceDecroissant: 'Aucun texte fiscal national n\'est appliqué. Règles usuelles de l\'amortissement par annuités décroissantes : chaque exercice reçoit la part de la base égale à son rang inversé divisé par la somme des rangs, sans prorata.',
  coefficientInvalide: 'Le coefficient dégressif vaut au moins 1.',
  dateInvalide: 'Date de mise en service invalide.',
  montantNegatif: 'Les montants saisis ne peuvent pas être négatifs.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  invalidField: 'Valeur refusée : {field}.',
});

const MODES = { lineaire: 'modeLineaire', degressif: 'modeDegressif', decroissant: 'modeDecroissant' };
const CHAMPS = new Set(['value', 'residual', 'years', 'mode', 'coefficient', 'service', 'startMonth0']);
const mois = new Intl.DateTimeFormat(TAG, { month: 'long' });
const longue = new Intl.DateTimeFormat(TAG, { dateStyle: 'long' });
const MOIS = Array.from({ length: 12 }, (_, m) => [String(m), mois.format(new Date(2026, m, 15, 12))]);

// A fiscal year by the calendar year it starts in, with the next one when it does not start in January.
const exercice = (row, v) => (Number(v.startMonth0) === 0 ? String(row.label) : `${row.label}-${String((row.label + 1) % 100).padStart(2, '0')}`);
const controle = (r) => r.checks.totalMatches && r.checks.closesAtResidual;

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('finance', T);
  let etat = null;
  box.append(note(T('scaleCaution')));

  const calc = calculatrice(box, {
    champs: [
      { key: 'value', label: T('value'), value: '12000' },
      { key: 'residual', label: T('residual'), value: '0', optional: true },
      { key: 'currency', label: T('currency'), type: 'select', value: 'EUR', options: currencyOptions() },
      { key: 'years', label: T('years'), value: '5' },
      { key: 'mode', label: T('mode'), type: 'select', value: 'lineaire', options: Object.entries(MODES).map(([k, l]) => [k, T(l)]) },
      { key: 'startMonth0', label: T('startMonth0'), type: 'select', value: '0', options: MOIS },
      { key: 'service', label: T('service'), type: 'date', value: valeurDate() },
      { key: 'coefficient', label: T('coefficient'), value: saisie(1.75), hint: T('coefficientHint'), optional: true },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      etat = null;
      montrerCoefficient(v.mode);
      if (v.residual !== null && v.value !== null && v.residual >= v.value && v.value > 0) throw new Error(`${T('fillIn')} ${T('residualTooHigh')}`);
      if (!(v.value > 0) || !(v.years > 0) || !parseISO(v.service)) return null;
      if (v.years < 0.5) throw new Error(T('minLife'));
      const args = { value: v.value, residual: v.residual ?? 0, years: v.years, mode: v.mode, coefficient: v.coefficient ?? 1,
        service: v.service, startMonth0: Number(v.startMonth0) };
      try {
        etat = { v, r: moteur.appeler('depreciation-schedule', args).valeur };
      } catch (e) {
        if (e?.valeurs?.incomplet) return null;
        if (e?.code === 'argument' && CHAMPS.has(e.valeurs?.champ)) throw new Error(fill(T('invalidField'), { field: T(e.valeurs.champ) }));
        throw e;
      }
      return etat;
    },
    rendre: (e, zone) => rendre(e, zone),
  });
  const saisi = ouverture(calc.inputs);
  const texteSelect = (key) => calc.inputs[key].options[calc.inputs[key].selectedIndex]?.text ?? calc.inputs[key].value;

  // The coefficient is asked for the declining method only.
  function montrerCoefficient(mode) {
    const champ = box.querySelectorAll('form.calc > .field')[7];
    if (champ) champ.hidden = mode !== 'degressif';
  }

  function methode(row) {
    const taux = nf(row.baseRate, 2);
    const nom = row.method === 'rang' ? fill(T('methodRang'), { rank: row.rank, denominator: row.denominator })
      : fill(T(row.method === 'degressif' ? 'methodDegressif' : row.method === 'residuel' ? 'methodResiduel' : 'methodLineaire'), { rate: taux });
    return row.prorata < 1 ? fill(T('methodProrata'), { method: nom, rate: nf(row.prorata * 100, 2) }) : nom;
  }

  function rendre({ v, r }, zone) {
    const m = (x) => money(x, v.currency);
    zone.append(lead(fill(T('leadAnnuity'), { amount: m(r.base / v.years), years: ni(r.rows.length) })));
    zone.append(sub(fill(T('subBase'), { base: m(r.base), method: T(MODES[v.mode]) })));
    zone.append(keyValues([
      [T('kvValue'), m(v.value)], [T('kvResidual'), m(v.residual ?? 0)], [T('kvBase'), m(r.base)],
      [T('kvLife'), fill(T('lifeValue'), { years: nf(v.years, v.years % 1 ? 1 : 0) })], [T('kvStraight'), pct(r.straightRate, 2)],
      [v.mode === 'degressif' ? T('kvDeclining') : null, pct(r.decliningRate, 2)],
      [T('kvService'), longue.format(parseISO(v.service))], [T('kvYears'), ni(r.rows.length)], [T('kvTotal'), m(r.total)],
    ]));
    const ok = controle(r);
    zone.append(el('p', { class: ok ? 'fin-check-line fin-ok' : 'fin-check-line fin-ko', role: ok ? 'status' : 'alert' }, [
      el('strong', { text: ok ? T('checkOk') : T('checkKo') }),
      ok ? fill(T('checkOkDetail'), { total: m(r.total), residual: m(v.residual ?? 0) }) : T('checkKoDetail')]));
    zone.append(table({ ...tableau(), caption: T('caption') }));
    zone.append(exportBar(construireExport, { base: 'amortissement-immobilisation', mention: `${MENTION_COMPTA} ${MENTION_BAREME}` }));
    zone.append(boutonNote(() => demandeNote()));
    zone.append(note(`${MENTION_COMPTA} ${MENTION_BAREME}`));
  }

  function tableau() {
    const { v, r } = etat;
    const m = (x) => ({ t: money(x, v.currency), v: x, d: 2 });
    return {
      columns: [{ label: T('colYear'), w: 0.8 }, { label: T('colBasis'), align: 'n' }, { label: T('colRate'), align: 'n', w: 0.8 },
        { label: T('colAnnuity'), align: 'n' }, { label: T('colCum'), align: 'n' }, { label: T('colNbv'), align: 'n', hi: true }, { label: T('colMethod'), w: 1.8 }],
      rows: r.rows.map((row) => [exercice(row, v), m(row.basis), { t: pct(row.rate, 2), v: row.rate, d: 2 }, m(row.annuity), m(row.cum), m(row.nbv), methode(row)]),
      foot: [T('total'), '', '', m(r.total), m(r.total), m(v.residual ?? 0), ''],
    };
  }

  function construireExport() {
    if (!etat) return null;
    const { v, r } = etat;
    const m = (x) => money(x, v.currency);
    return {
      ...tableau(),
      title: T('exportTitle'),
      subtitle: fill(T('exportSubtitle'), { value: m(v.value), method: T(MODES[v.mode]), service: longue.format(parseISO(v.service)) }),
      meta: [[T('kvBase'), m(r.base)], [T('kvLife'), fill(T('lifeValue'), { years: nf(v.years, v.years % 1 ? 1 : 0) })],
        [T('mode'), T(MODES[v.mode])], [T('kvService'), longue.format(parseISO(v.service))], [T('kvYears'), ni(r.rows.length)], [T('kvTotal'), m(r.total)]],
      landscape: true,
      notes: [`${controle(r) ? T('checkOk') : T('checkKo')}${controle(r) ? fill(T('checkOkDetail'), { total: m(r.total), residual: m(v.residual ?? 0) }) : T('checkKoDetail')}`],
      base: 'amortissement-immobilisation',
      mention: `${MENTION_COMPTA} ${MENTION_BAREME}`,
    };
  }

  function demandeNote() {
    if (!etat) return null;
    const { v, r } = etat;
    const m = (x) => money(x, v.currency);
    const h = (key, valeur, unite = '') => ({ libelle: T(key), valeur, unite, saisie: saisi(key) });
    const verdict = (b) => (b ? T('verdictOk') : T('verdictKo'));
    const premier = r.rows[0], dernier = r.rows[r.rows.length - 1], bascule = r.rows.find((x) => x.switched);
    const etapes = [etape(T('stepBase'), fill(T('stepBaseExpr'), { value: m(v.value), residual: m(v.residual ?? 0) }), m(r.base))];
    if (v.mode === 'decroissant') {
      const n = r.rows[0].rank;
      etapes.push(etape(T('stepRanks'), fill(T('stepRanksExpr'), { n }), String(r.rows[0].denominator)));
    } else {
      etapes.push(etape(T('stepStraight'), fill(T('stepStraightExpr'), { years: nf(v.years, 2) }), pct(r.straightRate, 2)));
      if (v.mode === 'degressif') etapes.push(etape(T('stepDeclining'), fill(T('stepDecliningExpr'), { straight: pct(r.straightRate, 2), coefficient: nf(v.coefficient ?? 1, 2) }), pct(r.decliningRate, 2)));
      etapes.push(etape(T('stepFull'), fill(T('stepFullExpr'), { base: m(r.base), years: nf(v.years, 2) }), m(r.base / v.years)));
    }
    etapes.push(etape(fill(T('stepFirst'), { year: exercice(premier, v) }), fill(T('stepFirstExpr'), { basis: m(premier.basis), rate: nf(premier.rate, 4) }), m(premier.annuity)));
    if (bascule) etapes.push(etape(fill(T('stepSwitch'), { year: exercice(bascule, v) }), fill(T('stepSwitchExpr'), { rate: nf(bascule.baseRate, 2), basis: m(bascule.basis) }), m(bascule.annuity)));
    if (r.rows.length > 1) etapes.push(etape(fill(T('stepLast'), { year: exercice(dernier, v) }), T('stepLastExpr'), m(dernier.annuity)));
    etapes.push(etape(T('stepCheckTotal'), fill(T('stepCheckTotalExpr'), { base: m(r.base) }), verdict(r.checks.totalMatches)));
    etapes.push(etape(T('stepCheckResidual'), fill(T('stepCheckResidualExpr'), { residual: m(v.residual ?? 0) }), verdict(r.checks.closesAtResidual)));
    return {
      outil: T('noteTool'),
      objet: fill(T('noteObject'), { value: m(v.value), service: longue.format(parseISO(v.service)) }),
      hypotheses: [h('value', m(v.value)), h('residual', m(v.residual ?? 0)), h('years', nf(v.years, 2)), h('mode', texteSelect('mode')),
        ...(v.mode === 'degressif' ? [h('coefficient', nf(v.coefficient ?? 1, 2))] : []), h('startMonth0', texteSelect('startMonth0')),
        h('service', longue.format(parseISO(v.service)))],
      etapes,
      resultat: { libelle: T('resultLabel'), valeur: m(premier.annuity), unite: '' },
      reference: T(v.mode === 'degressif' ? 'referenceDegressif' : v.mode === 'decroissant' ? 'referenceDecroissant' : 'referenceLineaire'),
      prudence: T('scaleCaution'),
    };
  }

  return { update: calc.update };
}
