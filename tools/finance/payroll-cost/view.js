// Employer cost from the gross salary and the contribution lines the user types (none is
// pre-filled): the net before tax, the withholding, the net paid, the employer cost, the
// apparent charge rate, hourly and annual figures; the payslip-like table, its exports and the
// calculation note.
import { root, el, tr, fill, field, err, messageKit } from './_ui';
import { chargerMoteur } from './_engine';
import { etape, boutonNote } from './_note';
import { nf, money, pct, lead, sub, note, table, keyValues, exportBar, numIn, selectIn, currencyIn, ouverture, saisie, MENTION_COMPTA, MENTION_BAREME } from './_finance';
import { listeLignes, lireChamp, refus, surSaisie } from './_compta';

const T = tr('payroll-cost', {
  gross: 'Salaire brut mensuel', extras: 'Éléments non soumis à cotisations', taxRate: 'Taux de prélèvement à la source (%)',
  taxRateHint: 'Taux personnel communiqué par l\'administration fiscale de votre pays ; 0 s\'il n\'y en a pas. Aucun taux n\'est pré-rempli.',
  taxBase: 'Assiette du prélèvement', taxBaseNet: 'Net avant impôt', taxBaseGross: 'Brut',
  hours: 'Heures travaillées par mois', months: 'Mois de salaire par an', monthsHint: '13 avec un treizième mois.', currency: 'Devise',
  employeeLines: 'Cotisations salariales', employerLines: 'Cotisations patronales',
  linesHint: 'Reprenez chaque ligne de votre bulletin de paie ou du barème officiel en vigueur : libellé, nature et taux ou montant.',
  label: 'Libellé', basis: 'Nature', basisRate: '% du brut', basisFixed: 'Montant fixe', value: 'Taux ou montant',
  addEmployee: 'Ajouter une cotisation salariale', addEmployer: 'Ajouter une cotisation patronale', remove: 'Retirer',
  fillIn: 'Saisissez le salaire brut, puis ajoutez les lignes de cotisation applicables.',
  leadCost: 'Coût total employeur : {employer} par mois, pour un net versé de {net}.',
  subRate: 'Le taux de charge patronale apparent est de {rate}, calculé uniquement à partir des lignes saisies.',
  subNoLine: 'Aucune cotisation n\'a été saisie : le net affiché est donc égal au brut. Ajoutez les lignes de votre bulletin de paie ou du barème officiel.',
  kvGross: 'Brut', kvEmployee: 'Cotisations salariales', kvEmployer: 'Cotisations patronales', kvNetBeforeTax: 'Net avant impôt', kvTax: 'Prélèvement à la source',
  kvNet: 'Net versé', kvCost: 'Coût employeur', kvApparent: 'Taux de charge patronale apparent', kvTotalRate: 'Taux de prélèvement total',
  kvNetRatio: 'Part du coût reçue en net', kvHourly: 'Coût horaire', kvAnnualCost: 'Coût annuel', kvAnnualNet: 'Net annuel',
  noLabel: '(cotisation sans libellé)', sideEmployee: 'Salarié', sideEmployer: 'Employeur',
  colItem: 'Élément', colSide: 'Part', colBasis: 'Nature', colBase: 'Base', colRate: 'Taux', colAmount: 'Montant',
  rowGross: 'Salaire brut', rowEmployee: 'Total des cotisations salariales', rowNetBeforeTax: 'Net avant impôt', rowTax: 'Prélèvement à la source',
  rowExtras: 'Éléments non soumis', rowNet: 'Net versé', rowEmployer: 'Total des cotisations patronales', footCost: 'Coût employeur (taux apparent {rate})',
  caption: 'Du brut au coût employeur',
  exportTitle: 'Coût employeur',
  exportSubtitle: 'Brut mensuel de {gross}, {count} ligne(s) de cotisation saisie(s).',
  noteTyped: 'LES TAUX ET MONTANTS DE COTISATION ONT ÉTÉ SAISIS PAR L\'UTILISATEUR : AUCUN BARÈME N\'EST APPLIQUÉ NI VÉRIFIÉ.',
  noteTaxBase: 'Prélèvement à la source calculé sur : {base}.',
  noteCeilings: 'Les plafonds, tranches et exonérations propres à chaque cotisation ne sont pas appliqués : saisissez le montant exact de la ligne quand une cotisation est plafonnée.',
  noteNotPayslip: 'Ce document ne remplace ni un bulletin de paie ni le conseil d\'un expert-comptable ou d\'un gestionnaire de paie.',
  noteTool: 'Coût employeur',
  noteObject: 'Établir le coût employeur mensuel d\'un salaire brut de {gross} à partir des lignes de cotisation saisies.',
  hLine: '{side} : {label}', hRate: '{value} % du brut', hFixed: '{value} (montant fixe)',
  stepEmployee: 'Cotisations salariales', stepEmployeeExpr: 'Σ des lignes salariales',
  stepNetBeforeTax: 'Net avant impôt', stepNetBeforeTaxExpr: '{gross} − {employee}',
  stepTax: 'Prélèvement à la source', stepTaxExpr: '{base} × {rate} %',
  stepNet: 'Net versé', stepNetExpr: '{net} − {tax} + {extras}',
  stepEmployer: 'Cotisations patronales', stepEmployerExpr: 'Σ des lignes patronales',
  stepCost: 'Coût employeur', stepCostExpr: '{gross} + {employer}',
  resultLabel: 'Coût employeur mensuel',
  noteReference: 'Aucun barème social ni fiscal n\'est appliqué : net avant impôt = brut − cotisations salariales ; impôt = assiette × taux ; net versé = net avant impôt − impôt + éléments non soumis ; coût employeur = brut + cotisations patronales.',
  negative: 'Cette valeur ne peut pas être négative : {field}.',
  negativeRow: 'Cette valeur ne peut pas être négative : {field}, ligne {row}.',
  tooLarge: 'Les valeurs saisies sont trop grandes pour être calculées.',
  invalidField: 'Valeur refusée : {field}.',
  invalidRow: 'Valeur refusée : {field}, ligne {row}.',
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('finance', T);
  let etat = null;
  const inputs = {
    gross: numIn('3000'), extras: numIn('0'), taxRate: numIn('0'),
    taxBase: selectIn([['net', T('taxBaseNet')], ['brut', T('taxBaseGross')]], 'net'),
    hours: numIn(saisie(151.67)), months: numIn('12'), currency: currencyIn('EUR'),
  };
  const saisi = ouverture(inputs);
  const colonnes = [
    { key: 'label', label: T('label'), creer: (v) => el('input', { type: 'text', value: v }) },
    { key: 'basis', label: T('basis'), creer: (v) => selectIn([['taux', T('basisRate')], ['montant', T('basisFixed')]], v || 'taux') },
    { key: 'value', label: T('value'), creer: (v) => numIn(v) },
  ];
  const vide = () => ({ label: '', basis: 'taux', value: '' });
  const listes = {
    salarie: listeLignes({ colonnes, initiales: [vide()], nouvelle: vide, ajouter: T('addEmployee'), retirer: T('remove'), minimum: 0, changer: () => recalculer(), classe: 'compta-ligne compta-salarie' }),
    employeur: listeLignes({ colonnes, initiales: [vide()], nouvelle: vide, ajouter: T('addEmployer'), retirer: T('remove'), minimum: 0, changer: () => recalculer(), classe: 'compta-ligne compta-employeur' }),
  };
  const form = el('form', { class: 'calc', novalidate: true, on: { submit: (e) => e.preventDefault() } }, [
    field(T('gross'), inputs.gross), field(T('extras'), inputs.extras), field(T('taxRate'), inputs.taxRate, T('taxRateHint')),
    field(T('taxBase'), inputs.taxBase), field(T('hours'), inputs.hours), field(T('months'), inputs.months, T('monthsHint')), field(T('currency'), inputs.currency),
    el('h2', { text: T('employeeLines') }), el('p', { class: 'hint', text: T('linesHint') }), listes.salarie.node,
    el('h2', { text: T('employerLines') }), listes.employeur.node,
  ]);
  const zone = el('div', { class: 'calc-result', 'aria-live': 'polite' });
  box.append(form, zone);
  const libelles = { brut: T('gross'), extras: T('extras'), tauxImpot: T('taxRate'), heures: T('hours'), mois: T('months'), valeur: T('value') };

  function update() {
    etat = null;
    zone.replaceChildren();
    const fautifs = [];
    const v = { brut: lireChamp(inputs.gross, T('gross'), fautifs), extras: lireChamp(inputs.extras, T('extras'), fautifs),
      tauxImpot: lireChamp(inputs.taxRate, T('taxRate'), fautifs), baseImpot: inputs.taxBase.value,
      heures: lireChamp(inputs.hours, T('hours'), fautifs), mois: lireChamp(inputs.months, T('months'), fautifs) };
    const lignes = [];
    for (const cote of ['salarie', 'employeur'])
      for (const l of listes[cote].lignes())
        lignes.push({ cote, libelle: l.inputs.label.value.trim(), nature: l.inputs.basis.value, valeur: lireChamp(l.inputs.value, T('value'), fautifs), ligne: l });
    if (fautifs.length) { zone.append(err(messageKit('notANumber', { field: fautifs[0] }))); return; }
    try {
      const r = moteur.appeler('payroll-cost', { ...v, lignes: lignes.map(({ ligne, ...x }) => x) }).valeur;
      etat = { v, r, lignes, currency: inputs.currency.value };
    } catch (e) {
      if (e?.valeurs?.incomplet) zone.append(el('p', { class: 'fill-in', text: T('fillIn') }));
      else zone.append(err(refus(e, T, libelles)));
      return;
    }
    rendre();
  }

  const cote = (c) => T(c === 'salarie' ? 'sideEmployee' : 'sideEmployer');
  const nature = (n) => T(n === 'taux' ? 'basisRate' : 'basisFixed');
  const libelle = (l) => l.libelle || T('noLabel');

  function rendre() {
    const { v, r, currency } = etat;
    const m = (x) => money(x, currency);
    zone.append(lead(fill(T('leadCost'), { employer: m(r.coutEmployeur), net: m(r.netPaye) })));
    const aucune = r.lignes.every((l) => l.montant === 0);
    zone.append(sub(aucune ? T('subNoLine') : fill(T('subRate'), { rate: pct(r.tauxApparent * 100, 2) })));
    zone.append(keyValues([
      [T('kvGross'), m(v.brut)], [T('kvEmployee'), m(r.totalSalarie)], [T('kvEmployer'), m(r.totalEmployeur)], [T('kvNetBeforeTax'), m(r.netImposable)],
      [T('kvTax'), m(r.impot)], [T('kvNet'), m(r.netPaye)], [T('kvCost'), m(r.coutEmployeur)], [T('kvApparent'), pct(r.tauxApparent * 100, 2)],
      [T('kvTotalRate'), pct(r.tauxTotal * 100, 2)], [T('kvNetRatio'), r.ratioNet === null ? '—' : pct(r.ratioNet * 100, 2)],
      [T('kvHourly'), r.coutHoraire === null ? '—' : m(r.coutHoraire)], [T('kvAnnualCost'), m(r.coutAnnuel)], [T('kvAnnualNet'), m(r.netAnnuel)],
    ]));
    zone.append(table({ ...tableau(), caption: T('caption') }));
    zone.append(exportBar(construireExport, { base: 'cout-employeur', mention: `${MENTION_BAREME} ${MENTION_COMPTA}` }));
    zone.append(boutonNote(() => demandeNote()));
    zone.append(note(MENTION_BAREME));
    zone.append(note(MENTION_COMPTA));
  }

  function tableau() {
    const { v, r, currency } = etat;
    const m = (x) => ({ t: money(x, currency), v: x, d: 2 });
    const ligne = (item, montant) => [item, '', '', '', '', m(montant)];
    const rows = [ligne(T('rowGross'), v.brut)];
    const parCote = (c) => r.lignes.filter((l) => l.cote === c).map((l) => [libelle(l), cote(l.cote), nature(l.nature), l.base === null ? '' : m(l.base),
      l.nature === 'taux' ? { t: pct(l.valeur, 3), v: l.valeur, d: 3 } : '', m(l.montant)]);
    rows.push(...parCote('salarie'), ligne(T('rowEmployee'), r.totalSalarie), ligne(T('rowNetBeforeTax'), r.netImposable));
    if (r.impot > 0) rows.push(ligne(T('rowTax'), -r.impot));
    if (v.extras > 0) rows.push(ligne(T('rowExtras'), v.extras));
    rows.push(ligne(T('rowNet'), r.netPaye), ...parCote('employeur'), ligne(T('rowEmployer'), r.totalEmployeur));
    return {
      columns: [{ label: T('colItem'), w: 1.8 }, { label: T('colSide'), w: 0.8 }, { label: T('colBasis'), w: 0.8 }, { label: T('colBase'), align: 'n' },
        { label: T('colRate'), align: 'n', w: 0.7 }, { label: T('colAmount'), align: 'n', hi: true }],
      rows,
      foot: [fill(T('footCost'), { rate: pct(r.tauxApparent * 100, 2) }), '', '', '', '', m(r.coutEmployeur)],
    };
  }

  function construireExport() {
    if (!etat) return null;
    const { v, r, currency } = etat;
    const m = (x) => money(x, currency);
    return {
      ...tableau(),
      title: T('exportTitle'),
      subtitle: fill(T('exportSubtitle'), { gross: m(v.brut), count: r.lignes.length }),
      meta: [[T('kvCost'), m(r.coutEmployeur)], [T('kvNet'), m(r.netPaye)], [T('kvApparent'), pct(r.tauxApparent * 100, 2)],
        [T('kvHourly'), r.coutHoraire === null ? '—' : m(r.coutHoraire)]],
      landscape: true,
      notes: [T('noteTyped'), fill(T('noteTaxBase'), { base: T(v.baseImpot === 'brut' ? 'taxBaseGross' : 'taxBaseNet') }), T('noteCeilings'), T('noteNotPayslip')],
      base: 'cout-employeur',
      mention: `${MENTION_BAREME} ${MENTION_COMPTA}`,
    };
  }

  function demandeNote() {
    if (!etat) return null;
    const { v, r, lignes, currency } = etat;
    const m = (x) => money(x, currency);
    const h = (libelleH, valeur, unite, entre) => ({ libelle: libelleH, valeur, unite, saisie: entre });
    const hypotheses = [h(T('gross'), m(v.brut), '', saisi('gross')), h(T('extras'), m(v.extras), '', saisi('extras')),
      h(T('taxRate'), nf(v.tauxImpot, 2), '%', saisi('taxRate')), h(T('taxBase'), T(v.baseImpot === 'brut' ? 'taxBaseGross' : 'taxBaseNet'), '', saisi('taxBase')),
      h(T('hours'), nf(v.heures, 2), '', saisi('hours')), h(T('months'), nf(v.mois, 0), '', saisi('months'))];
    r.lignes.forEach((l, i) => hypotheses.push(h(fill(T('hLine'), { side: cote(l.cote), label: libelle(l) }),
      fill(T(l.nature === 'taux' ? 'hRate' : 'hFixed'), { value: l.nature === 'taux' ? nf(l.valeur, 3) : m(l.valeur) }), '',
      lignes[i].ligne.saisie('value') || lignes[i].ligne.saisie('label'))));
    return {
      outil: T('noteTool'),
      objet: fill(T('noteObject'), { gross: m(v.brut) }),
      hypotheses,
      etapes: [
        etape(T('stepEmployee'), T('stepEmployeeExpr'), m(r.totalSalarie)),
        etape(T('stepNetBeforeTax'), fill(T('stepNetBeforeTaxExpr'), { gross: m(v.brut), employee: m(r.totalSalarie) }), m(r.netImposable)),
        etape(T('stepTax'), fill(T('stepTaxExpr'), { base: m(r.baseImpot), rate: nf(v.tauxImpot, 2) }), m(r.impot)),
        etape(T('stepNet'), fill(T('stepNetExpr'), { net: m(r.netImposable), tax: m(r.impot), extras: m(v.extras) }), m(r.netPaye)),
        etape(T('stepEmployer'), T('stepEmployerExpr'), m(r.totalEmployeur)),
        etape(T('stepCost'), fill(T('stepCostExpr'), { gross: m(v.brut), employer: m(r.totalEmployeur) }), m(r.coutEmployeur)),
      ],
      resultat: { libelle: T('resultLabel'), valeur: m(r.coutEmployeur), unite: '' },
      reference: T('noteReference'),
      prudence: `${T('noteTyped')} ${T('noteNotPayslip')}`,
    };
  }

  const recalculer = surSaisie(form, update);
  recalculer();
  return { update: recalculer };
}
