// Bill discounting and settlement discounts, kept apart: the bank's discount statement of the
// bills handed in (interest on the days billed, commissions and their VAT, net credited, real
// annual cost against the displayed rate) with its table and exports, and the annual cost of a
// discount granted to a customer who pays early.
import { root, el, tr, fill, field, err, messageKit } from './_ui';
import { chargerMoteur } from './_engine';
import { nf, money, pct, lead, sub, note, table, keyValues, exportBar, numIn, selectIn, currencyIn, MENTION_COMPTA } from './_finance';
import { listeLignes, lireChamp, refus, surSaisie } from './_compta';

const T = tr('discount-agios', {
  bank: 'Conditions de la banque',
  rate: 'Taux d\'escompte annuel (%)',
  base: 'Base annuelle', base360: '360 jours (usage bancaire)', base365: '365 jours',
  bankDays: 'Jours de banque ajoutés',
  commission: 'Commission fixe par effet',
  vat: 'TVA sur les commissions (%)',
  vatHint: 'Taux fixé par la loi de votre pays, s\'il s\'applique aux commissions bancaires : reprenez-le sur votre bordereau ou auprès de l\'administration fiscale. Aucun taux n\'est pré-rempli.',
  minimum: 'Minimum de perception par effet',
  currency: 'Devise',
  bills: 'Effets remis à l\'escompte',
  reference: 'Effet', nominal: 'Nominal', days: 'Jours à courir',
  add: 'Ajouter un effet', remove: 'Retirer', billName: 'Effet {n}',
  fillIn: 'Renseignez au moins un effet à escompter.',
  leadNet: 'Net porté en compte : {net} pour {nominal} de nominal remis.',
  subCost: 'Les agios de {agios} représentent un coût réel de {real} par an, contre un taux d\'escompte affiché de {rate}.',
  kvNominal: 'Nominal remis', kvInterest: 'Escompte', kvCommission: 'Commissions', kvVat: 'TVA sur commissions', kvCharges: 'Agios',
  kvNet: 'Net porté en compte', kvDuration: 'Durée moyenne pondérée', kvRate: 'Taux d\'escompte affiché', kvReal: 'Coût réel annuel',
  kvGap: 'Écart', daysValue: '{value} jours', points: '{value} points',
  colBill: 'Effet', colNominal: 'Nominal', colDays: 'Jours à courir', colBilled: 'Jours facturés', colInterest: 'Escompte',
  colCommission: 'Commissions', colVat: 'TVA', colCharges: 'Agios', colNet: 'Net', colReal: 'Coût réel annuel', total: 'Total',
  minimumApplied: '{value} (minimum)',
  caption: 'Bordereau d\'escompte',
  exportTitle: 'Bordereau d\'escompte',
  exportSubtitle: 'Taux de {rate} sur {base} jours, {bankDays} jours de banque, commission de {commission} par effet.',
  noteBankDays: 'Les jours de banque s\'ajoutent à la durée réelle pour le calcul de l\'escompte, non pour le coût réel : c\'est une part de l\'écart entre taux affiché et coût réel.',
  noteConditions: 'Taux, commissions, jours de banque et minimum sont ceux de vos conditions contractuelles, saisis par vous : vérifiez-les sur votre convention d\'escompte.',
  noteVat: 'Le régime de TVA des commissions bancaires dépend de votre pays et de votre banque ; l\'escompte lui-même (les intérêts) n\'y est en principe pas soumis.',
  settlement: 'Escompte pour paiement anticipé accordé à un client',
  discount: 'Remise accordée (%)', early: 'Échéance escomptée (jours)', normal: 'Échéance normale (jours)',
  own: 'Coût de votre financement à court terme (% par an)', ownHint: 'Pour comparaison : le taux de votre découvert ou de votre ligne de trésorerie.',
  skDiscount: 'Remise', skAdvance: 'Avance de trésorerie', skPeriod: 'Coût pour la période', skAnnual: 'Équivalent annuel',
  skOwn: 'Coût de votre financement', skGap: 'Écart',
  formula: 'Coût annuel = d ÷ (1 − d) × {base} ÷ (échéance normale − échéance escomptée) = {period} × {base} ÷ {gap} = {annual}.',
  reading: 'Lecture : renoncer à {discount} du prix pour être payé {gap} jours plus tôt équivaut à un financement au taux de {annual} par an, à comparer avec votre coût de financement de {own}.',
  remiseInvalide: 'L\'échéance normale doit être postérieure à l\'échéance escomptée, et la remise doit être comprise entre 0 et 100 %.',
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
    rate: numIn('6'), base: selectIn([['360', T('base360')], ['365', T('base365')]], '360'), bankDays: numIn('2'),
    commission: numIn('15'), vat: numIn('0'), minimum: numIn('0'), currency: currencyIn('EUR'),
    discount: numIn('2'), early: numIn('10'), normal: numIn('30'), own: numIn('9'),
  };
  const nom = (n) => fill(T('billName'), { n });
  const liste = listeLignes({
    colonnes: [
      { key: 'reference', label: T('reference'), creer: (v) => el('input', { type: 'text', value: v }) },
      { key: 'nominal', label: T('nominal'), creer: (v) => numIn(v) },
      { key: 'days', label: T('days'), creer: (v) => numIn(v) },
    ],
    initiales: [{ reference: nom(1), nominal: '10000', days: '60' }],
    nouvelle: (n) => ({ reference: nom(n), nominal: '10000', days: '60' }),
    ajouter: T('add'), retirer: T('remove'), changer: () => recalculer(),
  });
  const libelles = { taux: T('rate'), joursBanque: T('bankDays'), commission: T('commission'), tvaCommission: T('vat'), minimum: T('minimum'),
    nominal: T('nominal'), jours: T('days'), base: T('base') };
  const form = el('form', { class: 'calc', novalidate: true, on: { submit: (e) => e.preventDefault() } }, [
    el('h2', { text: T('bank') }),
    field(T('rate'), inputs.rate), field(T('base'), inputs.base), field(T('bankDays'), inputs.bankDays), field(T('commission'), inputs.commission),
    field(T('vat'), inputs.vat, T('vatHint')), field(T('minimum'), inputs.minimum), field(T('currency'), inputs.currency),
    el('h2', { text: T('bills') }), liste.node,
  ]);
  const zone = el('div', { class: 'calc-result', 'aria-live': 'polite' });
  const formRemise = el('form', { class: 'calc compta-remise', novalidate: true, on: { submit: (e) => e.preventDefault() } }, [
    el('h2', { text: T('settlement') }),
    field(T('discount'), inputs.discount), field(T('early'), inputs.early), field(T('normal'), inputs.normal), field(T('own'), inputs.own, T('ownHint')),
  ]);
  const zoneRemise = el('div', { class: 'calc-result compta-remise-result', 'aria-live': 'polite' });
  box.append(form, zone, formRemise, zoneRemise);

  function update() {
    etat = null;
    zone.replaceChildren();
    zoneRemise.replaceChildren();
    const fautifs = [];
    const n = (k) => lireChamp(inputs[k], T(k), fautifs);
    const v = { rate: n('rate'), base: Number(inputs.base.value), bankDays: n('bankDays'), commission: n('commission'), vat: n('vat'),
      minimum: n('minimum'), currency: inputs.currency.value };
    const rows = liste.lignes().map((l) => ({ reference: l.inputs.reference.value.trim(), nominal: lireChamp(l.inputs.nominal, T('nominal'), fautifs),
      jours: lireChamp(l.inputs.days, T('days'), fautifs) }));
    const s = { discount: n('discount'), early: n('early'), normal: n('normal'), own: n('own') };
    if (fautifs.length) { zone.append(err(messageKit('notANumber', { field: fautifs[0] }))); return; }
    try {
      const r = moteur.appeler('discount-agios', { taux: v.rate, base: v.base, joursBanque: v.bankDays, commission: v.commission,
        tvaCommission: v.vat, minimum: v.minimum, effets: rows }).valeur;
      etat = { v, r };
      rendre();
    } catch (e) {
      if (e?.valeurs?.incomplet) zone.append(el('p', { class: 'fill-in', text: T('fillIn') }));
      else zone.append(err(refus(e, T, libelles)));
    }
    try {
      const k = moteur.appeler('discount-agios.settlement', { remise: s.discount, jours: s.early, echeance: s.normal, financement: s.own, base: v.base }).valeur;
      const p = (x, d = 2) => pct(x * 100, d);
      zoneRemise.append(keyValues([
        [T('skDiscount'), pct(s.discount, 2)], [T('skAdvance'), fill(T('daysValue'), { value: nf(k.avance, 0) })],
        [T('skPeriod'), p(k.coutPeriode, 3)], [T('skAnnual'), p(k.coutAnnuel)], [T('skOwn'), pct(k.financement, 2)],
        [T('skGap'), fill(T('points'), { value: nf(k.ecartPoints, 2) })],
      ]));
      zoneRemise.append(el('p', { class: 'compta-formule', text: fill(T('formula'), { base: nf(v.base, 0), period: nf(k.coutPeriode, 7), gap: nf(k.avance, 0), annual: p(k.coutAnnuel) }) }));
      zoneRemise.append(el('p', { class: 'compta-lecture', text: fill(T('reading'), { discount: pct(s.discount, 2), gap: nf(k.avance, 0), annual: p(k.coutAnnuel), own: pct(k.financement, 2) }) }));
    } catch (e) {
      zoneRemise.append(err(e?.code === 'remiseInvalide' ? T('remiseInvalide') : refus(e, T, { remise: T('discount'), jours: T('early'), echeance: T('normal'), financement: T('own') })));
    }
  }

  const reel = (x, d = 2) => (x === null ? '—' : pct(x * 100, d));

  function rendre() {
    const { v, r } = etat;
    const m = (x) => money(x, v.currency);
    const t = r.totaux;
    zone.append(lead(fill(T('leadNet'), { net: m(t.net), nominal: m(t.nominal) })));
    zone.append(sub(fill(T('subCost'), { agios: m(t.frais), real: reel(r.coutReel), rate: pct(v.rate, 2) })));
    zone.append(keyValues([
      [T('kvNominal'), m(t.nominal)], [T('kvInterest'), m(t.interets)], [T('kvCommission'), m(t.commission)], [T('kvVat'), m(t.tva)],
      [T('kvCharges'), m(t.frais)], [T('kvNet'), m(t.net)], [T('kvDuration'), fill(T('daysValue'), { value: nf(r.dureePonderee, 1) })],
      [T('kvRate'), pct(v.rate, 3)], [T('kvReal'), reel(r.coutReel, 3)],
      [T('kvGap'), r.coutReel === null ? '—' : fill(T('points'), { value: nf(r.coutReel * 100 - v.rate, 3) })],
    ]));
    zone.append(table({ ...tableau(), caption: T('caption') }));
    zone.append(exportBar(construireExport, { base: 'escompte-agios' }));
    zone.append(note(MENTION_COMPTA));
  }

  function tableau() {
    const { v, r } = etat;
    const m = (x) => ({ t: money(x, v.currency), v: x, d: 2 });
    const entier = (x) => ({ t: nf(x, 0), v: x, d: 0 });
    const cout = (x) => (x === null ? '—' : { t: pct(x * 100, 2), v: x * 100, d: 4 });
    const t = r.totaux;
    return {
      columns: [{ label: T('colBill'), w: 1.1 }, { label: T('colNominal'), align: 'n' }, { label: T('colDays'), align: 'n', w: 0.7 },
        { label: T('colBilled'), align: 'n', w: 0.7 }, { label: T('colInterest'), align: 'n' }, { label: T('colCommission'), align: 'n' },
        { label: T('colVat'), align: 'n', w: 0.7 }, { label: T('colCharges'), align: 'n' }, { label: T('colNet'), align: 'n', hi: true },
        { label: T('colReal'), align: 'n' }],
      rows: r.effets.map((e) => [e.reference || nom(e.ligne), m(e.nominal), entier(e.jours), entier(e.joursFactures),
        e.minimumApplique ? { t: fill(T('minimumApplied'), { value: money(e.interets, v.currency) }), v: e.interets, d: 2 } : m(e.interets),
        m(e.commission), m(e.tva), m(e.frais), m(e.net), cout(e.coutReel)]),
      foot: [T('total'), m(t.nominal), { t: nf(r.dureePonderee, 1), v: r.dureePonderee, d: 1 }, '', m(t.interets), m(t.commission), m(t.tva),
        m(t.frais), m(t.net), cout(r.coutReel)],
    };
  }

  function construireExport() {
    if (!etat) return null;
    const { v, r } = etat;
    const m = (x) => money(x, v.currency);
    return {
      ...tableau(),
      title: T('exportTitle'),
      subtitle: fill(T('exportSubtitle'), { rate: pct(v.rate, 2), base: nf(v.base, 0), bankDays: nf(v.bankDays, 0), commission: m(v.commission) }),
      meta: [[T('kvNet'), m(r.totaux.net)], [T('kvCharges'), m(r.totaux.frais)], [T('kvRate'), pct(v.rate, 3)], [T('kvReal'), reel(r.coutReel, 3)]],
      landscape: true,
      notes: [T('noteBankDays'), T('noteConditions'), T('noteVat')],
      base: 'escompte-agios',
    };
  }

  const recalculer = surSaisie(box, update);
  recalculer();
  return { update: recalculer };
}
