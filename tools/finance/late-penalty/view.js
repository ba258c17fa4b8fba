// Late-payment penalties of a set of invoices at a statement date: the days late of each one,
// the penalties at the rate typed, the fixed indemnities, the amount claimable and what one
// more day adds; its table, exports and calculation note. No legal rate is assumed: the rate
// and the indemnity start at 0 and the page says where to find them.
import { root, el, tr, fill, field, err, messageKit } from './_ui';
import { chargerMoteur } from './_engine';
import { etape, boutonNote } from './_note';
import { nf, ni, money, pct, lead, sub, note, table, keyValues, exportBar, numIn, selectIn, currencyIn, ouverture,
  isoToday, parseISO, dateShort, MENTION_COMPTA, MENTION_BAREME } from './_finance';
import { listeLignes, lireChamp, refus, surSaisie } from './_compta';

const T = tr('late-penalty', {
  rate: 'Taux annuel des pénalités (%)',
  rateHint: 'Saisissez le taux prévu par vos conditions générales de vente ou, à défaut, le taux légal en vigueur à la date du retard (publié par l\'administration de votre pays). Aucun taux n\'est pré-rempli.',
  fee: 'Indemnité forfaitaire de recouvrement (par facture en retard)',
  feeHint: 'Montant fixé par la loi ou le contrat de votre juridiction : vérifiez-le dans le texte applicable. 0 si aucune.',
  currency: 'Devise',
  base: 'Base annuelle',
  base365: '365 jours (base civile)', base360: '360 jours (base commerciale)',
  start: 'Point de départ du retard',
  startNext: 'Le lendemain de l\'échéance', startDue: 'Le jour de l\'échéance',
  startNextWord: 'à partir du lendemain de l\'échéance', startDueWord: 'à partir du jour de l\'échéance',
  basis: 'Assiette des pénalités',
  basisTtc: 'Montant TTC', basisHt: 'Montant HT',
  asOf: 'Date d\'arrêté',
  invoices: 'Factures',
  reference: 'Facture', amount: 'Montant dû', due: 'Échéance',
  add: 'Ajouter une facture', remove: 'Retirer',
  fillIn: 'Saisissez au moins une facture et une date d\'arrêté.',
  leadClaim: 'Total réclamable au {date} : {total}, dont {penalty} de pénalités et {fee} d\'indemnités.',
  subClaim: 'Chaque jour de retard supplémentaire ajoute {amount} au montant réclamable.',
  overdueOne: 'Encours échu de {amount} sur {count} facture.',
  overdueMany: 'Encours échu de {amount} sur {count} factures.',
  subNoRate: 'Aucun taux de pénalité ni indemnité n\'est encore saisi : le décompte se limite au principal. Saisissez le taux applicable à votre contrat ou à votre juridiction pour calculer les pénalités.',
  skippedOne: '{count} facture sans échéance lisible n\'est pas comptée.',
  skippedMany: '{count} factures sans échéance lisible ne sont pas comptées.',
  kvInvoices: 'Factures comptées', kvLate: 'Factures en retard', kvAmount: 'Montant dû', kvOverdue: 'Encours échu',
  kvPenalty: 'Pénalités', kvFee: 'Indemnités', kvTotal: 'Total réclamable', kvDaily: 'Coût d\'un jour de retard de plus',
  kvBasis: 'Assiette', kvConvention: 'Convention',
  convention: '{start}, base {base} jours',
  colInvoice: 'Facture', colDue: 'Échéance', colAmount: 'Montant', colDays: 'Jours de retard', colPenalty: 'Pénalités',
  colFee: 'Indemnité', colTotal: 'Total réclamable', colDaily: 'Coût d\'un jour de plus', total: 'Total',
  caption: 'Décompte par facture',
  exportTitle: 'Décompte des pénalités de retard',
  exportSubtitle: 'Arrêté au {date} : taux de {rate} par an, indemnité de {fee} par facture en retard.',
  noteTyped: 'LE TAUX DE PÉNALITÉ ET L\'INDEMNITÉ DE RECOUVREMENT SONT CEUX QUE VOUS AVEZ SAISIS : ILS N\'ONT PAS ÉTÉ VÉRIFIÉS. CONTRÔLEZ-LES DANS VOTRE CONTRAT ET DANS LE TEXTE EN VIGUEUR À LA DATE DU RETARD.',
  noteBasis: 'Assiette des pénalités : {basis}.',
  noteConvention: 'Retard décompté {start} jusqu\'à la date d\'arrêté, sur une base de {base} jours par an.',
  noteDocument: 'Ce document est un décompte, pas une mise en demeure. Un acte de recouvrement doit être vérifié par un professionnel du droit avant envoi.',
  noteTool: 'Pénalités de retard',
  noteObject: 'Établir le montant réclamable au {date} sur {count} facture(s), au taux de {rate} par an.',
  hInvoiceAmount: '{ref} : montant dû', hInvoiceDue: '{ref} : échéance',
  stepDays: '{ref} : jours de retard', stepDaysExpr: 'du {due} au {asOf}, retard courant {start}',
  stepPenalty: '{ref} : pénalités', stepPenaltyExpr: '{amount} × {rate} % × {days} ÷ {base}',
  stepFees: 'Indemnités forfaitaires', stepFeesExpr: '{fee} × {count} facture(s) en retard',
  stepTotal: 'Total réclamable', stepTotalExpr: 'montants dus + pénalités + indemnités',
  stepDaily: 'Coût d\'un jour de retard de plus', stepDailyExpr: 'Σ montant × {rate} % ÷ {base}, factures en retard',
  daysUnit: 'jours',
  resultLabel: 'Total réclamable',
  noteReference: 'Mécanisme des pénalités de retard entre professionnels, appliqué avec le taux et l\'indemnité saisis par l\'utilisateur ; aucun taux légal n\'est appliqué.',
  negative: 'Cette valeur ne peut pas être négative : {field}.',
  negativeRow: 'Cette valeur ne peut pas être négative : {field}, ligne {row}.',
  tooLarge: 'Les valeurs saisies sont trop grandes pour être calculées.',
  invalidField: 'Valeur refusée : {field}.',
  invalidRow: 'Valeur refusée : {field}, ligne {row}.',
});

const ilYA = (jours) => { const d = new Date(); d.setHours(12, 0, 0, 0); d.setDate(d.getDate() - jours); return isoToday(d); };
const numero = (n) => `F-${String(n).padStart(4, '0')}`;
const dateLue = (iso) => { const d = parseISO(iso); return d ? dateShort(d) : iso; };

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('finance', T);
  let etat = null;

  const inputs = {
    rate: numIn('0'), fee: numIn('0'), currency: currencyIn('EUR'),
    base: selectIn([['365', T('base365')], ['360', T('base360')]], '365'),
    start: selectIn([['lendemain', T('startNext')], ['echeance', T('startDue')]], 'lendemain'),
    basis: selectIn([['ttc', T('basisTtc')], ['ht', T('basisHt')]], 'ttc'),
    asOf: el('input', { type: 'date', value: isoToday() }),
  };
  const saisi = ouverture(inputs);
  const liste = listeLignes({
    colonnes: [
      { key: 'reference', label: T('reference'), creer: (v) => el('input', { type: 'text', value: v }) },
      { key: 'amount', label: T('amount'), creer: (v) => numIn(v) },
      { key: 'due', label: T('due'), creer: (v) => el('input', { type: 'date', value: v }) },
    ],
    initiales: [{ reference: numero(1), amount: '12000', due: ilYA(45) }],
    nouvelle: (n) => ({ reference: numero(n), amount: '12000', due: ilYA(45) }),
    ajouter: T('add'), retirer: T('remove'), changer: () => recalculer(),
  });
  const libelles = { rate: T('rate'), fee: T('fee'), asOf: T('asOf'), base: T('base'), taux: T('rate'), indemnite: T('fee'), montant: T('amount') };
  const form = el('form', { class: 'calc', novalidate: true, on: { submit: (e) => e.preventDefault() } }, [
    field(T('rate'), inputs.rate, T('rateHint')), field(T('fee'), inputs.fee, T('feeHint')), field(T('currency'), inputs.currency),
    field(T('base'), inputs.base), field(T('start'), inputs.start), field(T('basis'), inputs.basis), field(T('asOf'), inputs.asOf),
    el('h2', { text: T('invoices') }), liste.node,
  ]);
  const zone = el('div', { class: 'calc-result', 'aria-live': 'polite' });
  box.append(form, zone);
  const texteSelect = (key) => inputs[key].options[inputs[key].selectedIndex]?.text ?? inputs[key].value;

  function lire() {
    const fautif = [];
    const nombre = (input, label) => lireChamp(input, label, fautif);
    const v = { rate: nombre(inputs.rate, T('rate')), fee: nombre(inputs.fee, T('fee')), currency: inputs.currency.value,
      base: Number(inputs.base.value), start: inputs.start.value, basis: inputs.basis.value, asOf: inputs.asOf.value };
    const lignes = liste.lignes();
    v.rows = lignes.map((l) => ({ reference: l.inputs.reference.value.trim(), amount: nombre(l.inputs.amount, T('amount')),
      due: l.inputs.due.value, ligne: l }));
    return { v, fautif };
  }

  function update() {
    etat = null;
    zone.replaceChildren();
    const { v, fautif } = lire();
    if (fautif.length) { zone.append(err(messageKit('notANumber', { field: fautif[0] }))); return; }
    let r;
    try {
      r = moteur.appeler('late-penalty', { taux: v.rate, indemnite: v.fee, base: v.base, depart: v.start, assiette: v.basis, dateArrete: v.asOf,
        factures: v.rows.map((x) => ({ reference: x.reference, montant: x.amount, echeance: x.due })) }).valeur;
    } catch (e) {
      if (e?.valeurs?.incomplet) { zone.append(el('p', { class: 'fill-in', text: T('fillIn') })); return; }
      zone.append(err(refus(e, T, libelles)));
      return;
    }
    etat = { v, r };
    rendre();
  }

  function rendre() {
    const { v, r } = etat;
    const m = (x) => money(x, v.currency);
    const tx = r.totaux;
    const date = dateLue(r.dateArrete);
    if (v.rate > 0 || v.fee > 0) {
      zone.append(lead(fill(T('leadClaim'), { date, total: m(tx.total), penalty: m(tx.penalite), fee: m(tx.indemnite) })));
      zone.append(sub(fill(T('subClaim'), { amount: m(tx.coutJour) })));
    } else {
      zone.append(lead(fill(T(r.nbEnRetard > 1 ? 'overdueMany' : 'overdueOne'), { amount: m(r.montantEnRetard), count: ni(r.nbEnRetard) })));
      zone.append(sub(T('subNoRate')));
    }
    if (r.ignorees.length) zone.append(note(fill(T(r.ignorees.length > 1 ? 'skippedMany' : 'skippedOne'), { count: ni(r.ignorees.length) })));
    zone.append(keyValues([
      [T('kvInvoices'), ni(r.factures.length)], [T('kvLate'), ni(r.nbEnRetard)], [T('kvAmount'), m(tx.montant)], [T('kvOverdue'), m(r.montantEnRetard)],
      [T('kvPenalty'), m(tx.penalite)], [T('kvFee'), m(tx.indemnite)], [T('kvTotal'), m(tx.total)], [T('kvDaily'), m(tx.coutJour)],
      [T('kvBasis'), texteSelect('basis')], [T('kvConvention'), fill(T('convention'), { start: texteSelect('start'), base: ni(v.base) })],
    ]));
    zone.append(table({ ...tableau(), caption: T('caption') }));
    zone.append(exportBar(construireExport, { base: 'penalites-de-retard', mention: `${MENTION_BAREME} ${MENTION_COMPTA}` }));
    zone.append(boutonNote(() => demandeNote()));
    zone.append(note(MENTION_BAREME));
    zone.append(note(MENTION_COMPTA));
  }

  function tableau() {
    const { v, r } = etat;
    const m = (x) => ({ t: money(x, v.currency), v: x, d: 2 });
    const tx = r.totaux;
    return {
      columns: [{ label: T('colInvoice'), w: 1.1 }, { label: T('colDue'), w: 0.9 }, { label: T('colAmount'), align: 'n' },
        { label: T('colDays'), align: 'n', w: 0.7 }, { label: T('colPenalty'), align: 'n' }, { label: T('colFee'), align: 'n' },
        { label: T('colTotal'), align: 'n', hi: true }, { label: T('colDaily'), align: 'n' }],
      rows: r.factures.map((f) => [f.reference, dateLue(f.echeance), m(f.montant), { t: ni(f.jours), v: f.jours, d: 0 }, m(f.penalite),
        m(f.indemnite), m(f.total), { t: money(f.coutJour, v.currency, 2), v: f.coutJour, d: 4 }]),
      foot: [T('total'), '', m(tx.montant), '', m(tx.penalite), m(tx.indemnite), m(tx.total), { t: money(tx.coutJour, v.currency, 2), v: tx.coutJour, d: 4 }],
    };
  }

  const depart = (v) => T(v.start === 'echeance' ? 'startDueWord' : 'startNextWord');

  function construireExport() {
    if (!etat) return null;
    const { v, r } = etat;
    const m = (x) => money(x, v.currency);
    return {
      ...tableau(),
      title: T('exportTitle'),
      subtitle: fill(T('exportSubtitle'), { date: dateLue(r.dateArrete), rate: pct(v.rate, 2), fee: m(v.fee) }),
      meta: [[T('kvTotal'), m(r.totaux.total)], [T('kvPenalty'), m(r.totaux.penalite)], [T('kvFee'), m(r.totaux.indemnite)],
        [T('kvLate'), ni(r.nbEnRetard)]],
      landscape: true,
      notes: [T('noteTyped'), fill(T('noteBasis'), { basis: texteSelect('basis') }), fill(T('noteConvention'), { start: depart(v), base: ni(v.base) }),
        T('noteDocument')],
      base: 'penalites-de-retard',
      mention: `${MENTION_BAREME} ${MENTION_COMPTA}`,
    };
  }

  function demandeNote() {
    if (!etat) return null;
    const { v, r } = etat;
    const m = (x) => money(x, v.currency);
    const h = (libelle, valeur, unite, entre) => ({ libelle, valeur, unite, saisie: entre });
    const asOf = dateLue(r.dateArrete);
    const parLigne = new Map(v.rows.map((x, i) => [i + 1, x]));
    const hypotheses = [h(T('rate'), nf(v.rate, 2), '%', saisi('rate')), h(T('fee'), m(v.fee), '', saisi('fee')),
      h(T('base'), texteSelect('base'), '', saisi('base')), h(T('start'), texteSelect('start'), '', saisi('start')),
      h(T('basis'), texteSelect('basis'), '', saisi('basis')), h(T('asOf'), asOf, '', saisi('asOf'))];
    const etapes = [];
    for (const f of r.factures) {
      const ligne = parLigne.get(f.ligne)?.ligne;
      const ref = f.reference || numero(f.ligne);
      hypotheses.push(h(fill(T('hInvoiceAmount'), { ref }), m(f.montant), '', ligne ? ligne.saisie('amount') : true));
      hypotheses.push(h(fill(T('hInvoiceDue'), { ref }), dateLue(f.echeance), '', ligne ? ligne.saisie('due') : true));
      etapes.push(etape(fill(T('stepDays'), { ref }), fill(T('stepDaysExpr'), { due: dateLue(f.echeance), asOf, start: depart(v) }), ni(f.jours), T('daysUnit')));
      etapes.push(etape(fill(T('stepPenalty'), { ref }), fill(T('stepPenaltyExpr'), { amount: m(f.montant), rate: nf(v.rate, 2), days: ni(f.jours), base: ni(v.base) }), m(f.penalite)));
    }
    etapes.push(etape(T('stepFees'), fill(T('stepFeesExpr'), { fee: m(v.fee), count: ni(r.nbEnRetard) }), m(r.totaux.indemnite)));
    etapes.push(etape(T('stepTotal'), T('stepTotalExpr'), m(r.totaux.total)));
    etapes.push(etape(T('stepDaily'), fill(T('stepDailyExpr'), { rate: nf(v.rate, 2), base: ni(v.base) }), m(r.totaux.coutJour)));
    return {
      outil: T('noteTool'),
      objet: fill(T('noteObject'), { date: asOf, count: ni(r.factures.length), rate: pct(v.rate, 2) }),
      hypotheses,
      etapes,
      resultat: { libelle: T('resultLabel'), valeur: m(r.totaux.total), unite: '' },
      reference: T('noteReference'),
      prudence: `${T('noteTyped')} ${T('noteDocument')}`,
    };
  }

  const recalculer = surSaisie(form, update);
  recalculer();
  return { update: recalculer };
}
