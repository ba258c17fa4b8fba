// The aged balance of receivables: the buckets per client and for the whole balance at a
// statement date, closing to the cent, the weighted age of what is overdue, the concentration on
// the largest clients and provisions at the rates typed; its two tables and exports.
import { root, el, tr, fill, field, err, messageKit } from './_ui';
import { chargerMoteur } from './_engine';
import { nf, money, pct, lead, sub, note, table, keyValues, exportBar, numIn, selectIn, currencyIn, isoToday, parseISO, dateShort,
  MENTION_COMPTA, MENTION_BAREME } from './_finance';
import { listeLignes, lireChamp, refus, surSaisie } from './_compta';

const T = tr('aging-balance', {
  asOf: 'Date d\'arrêté', step: 'Largeur des tranches', stepValue: '{days} jours', currency: 'Devise',
  rates: 'Taux de provision par tranche (%)',
  rateHint0: 'Une créance non échue n\'est en principe pas douteuse : son taux reste normalement à 0.',
  rateHint: 'Taux de 0 à 100 %, selon votre appréciation du risque ou votre politique comptable. Aucun taux n\'est pré-rempli.',
  rateFor: 'Provision : {bucket}',
  receivables: 'Créances', client: 'Client', reference: 'Facture', amount: 'Montant', due: 'Échéance',
  add: 'Ajouter une créance', remove: 'Retirer',
  noClient: '(client non renseigné)',
  bucket0: 'Non échu', bucket1: '1 à {step} j', bucketMid: '{from} à {to} j', bucket4: 'Plus de {days} j',
  dateInvalide: 'Renseignez une date d\'arrêté valide.',
  fillIn: 'Saisissez vos créances : un client un montant et une date d\'échéance par ligne.',
  leadTotal: 'Encours de {total} au {date} dont {overdue} en retard.',
  subAge: 'L\'âge moyen pondéré des créances échues est de {age} jours et {share} de l\'encours dépasse {days} jours de retard.',
  subNone: 'Aucune créance n\'est échue à cette date : la totalité de l\'encours est encore dans les délais accordés.',
  checkOk: 'Contrôle de bouclage : réussi. ', checkKo: 'Contrôle de bouclage : échec. ',
  checkDetail: 'Somme des tranches {buckets}, somme des clients {clients}, encours {total}.',
  skippedOne: '{count} ligne sans échéance lisible ou sans montant n\'est pas comptée.',
  skippedMany: '{count} lignes sans échéance lisible ou sans montant ne sont pas comptées.',
  kvTotal: 'Encours total', kvOverdue: 'Encours échu', kvOverdueShare: 'Part échue', kvAge: 'Âge moyen pondéré des créances échues',
  kvTop1: 'Part du premier client', kvTop3: 'Part des trois premiers clients', kvProvision: 'Provision totale', kvClients: 'Clients',
  daysValue: '{value} jours',
  colClient: 'Client', colTotal: 'Total', colShare: 'Part', colAge: 'Âge moyen (j)', colBucket: 'Tranche', colAmount: 'Montant',
  colRate: 'Taux de provision', colProvision: 'Provision', total: 'Total',
  captionClients: 'Balance âgée par client', captionBuckets: 'Encours et provisions par tranche',
  exportTitle: 'Balance âgée clients',
  exportSubtitle: 'Arrêtée au {date}, tranches de {step} jours.',
  noteConvention: 'Jours de retard comptés de l\'échéance à la date d\'arrêté ; tranches de {step} jours ; une créance à l\'échéance du jour n\'est pas échue.',
  noteNotDue: 'Une créance non échue n\'est en principe pas douteuse : la provision de cette tranche reste normalement nulle.',
  noteRates: 'Les taux de provision sont ceux que vous avez saisis : une provision se justifie créance par créance, selon le risque constaté.',
  rateRange: 'Un taux de provision va de 0 à 100 %.',
  negative: 'Cette valeur ne peut pas être négative : {field}.',
  negativeRow: 'Cette valeur ne peut pas être négative : {field}, ligne {row}.',
  tooLarge: 'Les valeurs saisies sont trop grandes pour être calculées.',
  invalidField: 'Valeur refusée : {field}.',
  invalidRow: 'Valeur refusée : {field}, ligne {row}.',
});

const jour = (decalage) => { const d = new Date(); d.setHours(12, 0, 0, 0); d.setDate(d.getDate() + decalage); return isoToday(d); };
const dateLue = (iso) => { const d = parseISO(iso); return d ? dateShort(d) : iso; };

function libelles(pas) {
  return [T('bucket0'), fill(T('bucket1'), { step: pas }), fill(T('bucketMid'), { from: pas + 1, to: 2 * pas }),
    fill(T('bucketMid'), { from: 2 * pas + 1, to: 3 * pas }), fill(T('bucket4'), { days: 3 * pas })];
}

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('finance', T);
  let etat = null;

  const inputs = {
    asOf: el('input', { type: 'date', value: isoToday() }),
    step: selectIn([15, 30, 60].map((d) => [String(d), fill(T('stepValue'), { days: d })]), '30'),
    currency: currencyIn('EUR'),
    rates: Array.from({ length: 5 }, () => numIn('0')),
  };
  const champsTaux = inputs.rates.map((input, i) => field(libelles(30)[i], input, i === 0 ? T('rateHint0') : i === 1 ? T('rateHint') : null));
  const liste = listeLignes({
    colonnes: [
      { key: 'client', label: T('client'), creer: (v) => el('input', { type: 'text', value: v }) },
      { key: 'reference', label: T('reference'), creer: (v) => el('input', { type: 'text', value: v }) },
      { key: 'amount', label: T('amount'), creer: (v) => numIn(v) },
      { key: 'due', label: T('due'), creer: (v) => el('input', { type: 'date', value: v }) },
    ],
    initiales: [
      { client: 'Dupont', reference: 'F-0001', amount: '12000', due: jour(-45) },
      { client: 'Dupont', reference: 'F-0002', amount: '5000', due: jour(-26) },
      { client: 'Martin', reference: 'F-0003', amount: '30000', due: jour(-106) },
      { client: 'Martin', reference: 'F-0004', amount: '8000', due: jour(14) },
    ],
    nouvelle: () => ({ client: '', reference: '', amount: '', due: jour(0) }),
    ajouter: T('add'), retirer: T('remove'), changer: () => recalculer(),
  });
  const form = el('form', { class: 'calc', novalidate: true, on: { submit: (e) => e.preventDefault() } }, [
    field(T('asOf'), inputs.asOf), field(T('step'), inputs.step), field(T('currency'), inputs.currency),
    el('h2', { text: T('rates') }), ...champsTaux,
    el('h2', { text: T('receivables') }), liste.node,
  ]);
  const zone = el('div', { class: 'calc-result', 'aria-live': 'polite' });
  box.append(form, zone);

  function update() {
    etat = null;
    zone.replaceChildren();
    const pas = Number(inputs.step.value);
    const noms = libelles(pas);
    champsTaux.forEach((c, i) => { c.querySelector('label').textContent = fill(T('rateFor'), { bucket: noms[i] }); });
    const fautifs = [];
    const taux = inputs.rates.map((input, i) => lireChamp(input, fill(T('rateFor'), { bucket: noms[i] }), fautifs));
    const rows = liste.lignes().map((l) => ({ client: l.inputs.client.value, reference: l.inputs.reference.value,
      montant: lireChamp(l.inputs.amount, T('amount'), fautifs), echeance: l.inputs.due.value }));
    if (fautifs.length) { zone.append(err(messageKit('notANumber', { field: fautifs[0] }))); return; }
    try {
      const r = moteur.appeler('aging-balance', { dateArrete: inputs.asOf.value, pas, taux, creances: rows }).valeur;
      etat = { r, taux, pas, noms, currency: inputs.currency.value };
    } catch (e) {
      if (e?.code === 'dateInvalide') zone.append(el('p', { class: 'fill-in', text: T('dateInvalide') }));
      else if (e?.valeurs?.incomplet) zone.append(el('p', { class: 'fill-in', text: T('fillIn') }));
      else if (e?.code === 'horsLimites' && e.valeurs?.champ === 'taux') zone.append(err(T('rateRange')));
      else zone.append(err(refus(e, T, { montant: T('amount'), taux: T('rates'), client: T('client'), reference: T('reference') })));
      return;
    }
    rendre();
  }

  const nomClient = (c) => c.client || T('noClient');

  function controle() {
    const { r, currency } = etat;
    const ok = r.bouclage.tranches && r.bouclage.clients;
    const m = money(r.total, currency);
    return { ok, texte: `${T(ok ? 'checkOk' : 'checkKo')}${fill(T('checkDetail'), { buckets: m, clients: m, total: m })}` };
  }

  function rendre() {
    const { r, pas, currency } = etat;
    const m = (x) => money(x, currency);
    zone.append(lead(fill(T('leadTotal'), { total: m(r.total), date: dateLue(r.dateArrete), overdue: m(r.echu) })));
    zone.append(sub(r.echu > 0 ? fill(T('subAge'), { age: nf(r.ageMoyen, 1), share: pct(r.partAuDela * 100, 2), days: 2 * pas }) : T('subNone')));
    const c = controle();
    zone.append(el('p', { class: `fin-check-line ${c.ok ? 'fin-ok' : 'fin-ko'}`, text: c.texte }));
    if (r.ignorees.length) zone.append(note(fill(T(r.ignorees.length > 1 ? 'skippedMany' : 'skippedOne'), { count: r.ignorees.length })));
    zone.append(keyValues([
      [T('kvTotal'), m(r.total)], [T('kvOverdue'), m(r.echu)], [T('kvOverdueShare'), pct(r.partEchu * 100, 2)],
      [T('kvAge'), r.ageMoyen === null ? '—' : fill(T('daysValue'), { value: nf(r.ageMoyen, 2) })],
      [T('kvTop1'), `${pct(r.partTop1 * 100, 2)} (${nomClient(r.clients[0])})`], [T('kvTop3'), pct(r.partTop3 * 100, 2)],
      [T('kvProvision'), m(r.provision)], [T('kvClients'), String(r.clients.length)],
    ]));
    zone.append(table({ ...tableClients(), caption: T('captionClients') }));
    zone.append(table({ ...tableTranches(), caption: T('captionBuckets') }));
    zone.append(exportBar(construireExport, { base: 'balance-agee-clients' }));
    zone.append(note(MENTION_COMPTA));
  }

  function tableClients() {
    const { r, noms, currency } = etat;
    const m = (x) => ({ t: money(x, currency), v: x, d: 2 });
    return {
      columns: [{ label: T('colClient'), w: 1.3 }, ...noms.map((label) => ({ label, align: 'n' })), { label: T('colTotal'), align: 'n', hi: true },
        { label: T('colShare'), align: 'n', w: 0.7 }, { label: T('colAge'), align: 'n', w: 0.7 }],
      rows: r.clients.map((c) => [nomClient(c), ...c.cellules.map(m), m(c.total), { t: pct(c.part * 100, 2), v: c.part * 100, d: 2 },
        c.ageMoyen === null ? '—' : { t: nf(c.ageMoyen, 1), v: c.ageMoyen, d: 1 }]),
      foot: [T('total'), ...r.cellules.map(m), m(r.total), { t: pct(100, 2), v: 100, d: 2 },
        r.ageMoyen === null ? '—' : { t: nf(r.ageMoyen, 1), v: r.ageMoyen, d: 1 }],
    };
  }

  function tableTranches() {
    const { r, noms, taux, currency } = etat;
    const m = (x) => ({ t: money(x, currency), v: x, d: 2 });
    return {
      columns: [{ label: T('colBucket') }, { label: T('colAmount'), align: 'n' }, { label: T('colShare'), align: 'n' },
        { label: T('colRate'), align: 'n' }, { label: T('colProvision'), align: 'n', hi: true }],
      rows: noms.map((nom, i) => [nom, m(r.cellules[i]), { t: pct(r.cellules[i] / r.total * 100, 2), v: r.cellules[i] / r.total * 100, d: 2 },
        { t: pct(taux[i], 2), v: taux[i], d: 2 }, m(r.provisions[i])]),
      foot: [T('total'), m(r.total), { t: pct(100, 2), v: 100, d: 2 }, '', m(r.provision)],
    };
  }

  function construireExport() {
    if (!etat) return null;
    const { r, pas, currency } = etat;
    const m = (x) => money(x, currency);
    const c = controle();
    return {
      ...tableClients(),
      title: T('exportTitle'),
      subtitle: fill(T('exportSubtitle'), { date: dateLue(r.dateArrete), step: pas }),
      meta: [[T('kvTotal'), m(r.total)], [T('kvOverdue'), m(r.echu)], [T('kvAge'), r.ageMoyen === null ? '—' : fill(T('daysValue'), { value: nf(r.ageMoyen, 2) })],
        [T('kvProvision'), m(r.provision)]],
      landscape: true,
      notes: [fill(T('noteConvention'), { step: pas }), T('noteNotDue'), T('noteRates'), c.texte],
      base: 'balance-agee-clients',
      mention: `${MENTION_COMPTA} ${MENTION_BAREME}`,
    };
  }

  const recalculer = surSaisie(form, update);
  recalculer();
  return { update: recalculer };
}
