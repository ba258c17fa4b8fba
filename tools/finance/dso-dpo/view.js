// Payment periods by two methods: customer, supplier and stock days by the balance-sheet ratio,
// customer days by the count-back through the last twelve months of sales, the cash conversion
// cycle by each, and the count-back steps with their exports.
import { root, el, tr, fill, field, err, messageKit } from './_ui';
import { chargerMoteur } from './_engine';
import { nf, money, pct, lead, sub, note, table, keyValues, exportBar, numIn, selectIn, currencyIn, TAG, MENTION_COMPTA } from './_finance';
import { lireChamp, refus, surSaisie } from './_compta';

const T = tr('dso-dpo', {
  receivables: 'Créances clients (TTC)', payables: 'Dettes fournisseurs (TTC)', stock: 'Stocks',
  sales: 'Chiffre d\'affaires annuel TTC', purchases: 'Achats annuels TTC', cogs: 'Coût des ventes annuel',
  base: 'Base annuelle', base365: '365 jours', base360: '360 jours', currency: 'Devise',
  months: 'Ventes TTC des douze derniers mois, le plus récent d\'abord',
  monthLabel: '{month} ({days} j)',
  leadExceeds: 'Les créances clients dépassent les revenus saisis.',
  subExceeds: '{amount} de créances ne s\'expliquent pas par les douze derniers mois de ventes saisis.',
  leadPeriods: 'Délai clients : {countBack} par épuisement du chiffre d\'affaires, {ratio} par le ratio de bilan.',
  subAgree: 'Les deux méthodes concordent à moins d\'un jour près.',
  subGap: 'Les deux méthodes diffèrent de {gap} : l\'activité est saisonnière, et le ratio de bilan lisse ces variations.',
  subNoRatio: 'Sans chiffre d\'affaires annuel, le ratio de bilan ne peut être calculé.',
  dayOne: '{value} jour', dayMany: '{value} jours',
  kvDsoRatio: 'Délai clients (ratio)', kvDsoCount: 'Délai clients (épuisement)', kvDpo: 'Délai fournisseurs (ratio)', kvDio: 'Rotation des stocks (ratio)',
  kvCycle: 'Cycle de conversion (ratio)', kvCycleCount: 'Cycle de conversion (épuisement)', kvRest: 'Créances non expliquées',
  colMonth: 'Mois', colDays: 'Jours', colSales: 'Ventes', colConsumed: 'Absorbé', colShare: 'Part', colRetained: 'Jours retenus', colLeft: 'Reste',
  total: 'Total',
  caption: 'Épuisement du chiffre d\'affaires',
  exportTitle: 'Délais de paiement par épuisement du chiffre d\'affaires',
  exportSubtitle: 'Créances clients de {amount}, base {base} jours.',
  noteRatio: 'Ratio de bilan : encours ÷ flux annuel × base ; il suppose une activité régulière sur l\'année.',
  noteCount: 'Épuisement : les créances sont imputées sur les ventes des mois les plus récents, mois par mois, jusqu\'à épuisement.',
  noteTaxes: 'Créances, dettes, ventes et achats doivent être exprimés de la même façon (TTC) pour que les délais soient cohérents.',
  negative: 'Cette valeur ne peut pas être négative : {field}.',
  negativeRow: 'Cette valeur ne peut pas être négative : {field}, ligne {row}.',
  tooLarge: 'Les valeurs saisies sont trop grandes pour être calculées.',
  invalidField: 'Valeur refusée : {field}.',
  invalidRow: 'Valeur refusée : {field}, ligne {row}.',
});

const nomMois = new Intl.DateTimeFormat(TAG, { month: 'long', year: 'numeric' });

// The last twelve months, the current one first: its label in the page's language and its days.
function douzeMois(aujourdhui = new Date()) {
  return Array.from({ length: 12 }, (_, i) => {
    const d = new Date(aujourdhui.getFullYear(), aujourdhui.getMonth() - i, 1, 12);
    return { nom: nomMois.format(d), jours: new Date(d.getFullYear(), d.getMonth() + 1, 0, 12).getDate() };
  });
}

const jours = (x) => (x === null || x === undefined ? '—' : fill(T(x === 1 ? 'dayOne' : 'dayMany'), { value: nf(x, 1) }));

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('finance', T);
  let etat = null;
  const mois = douzeMois();

  const inputs = {
    receivables: numIn('150000'), payables: numIn('90000'), stock: numIn('80000'), sales: numIn('1000000'), purchases: numIn('600000'),
    cogs: numIn('550000'), base: selectIn([['365', T('base365')], ['360', T('base360')]], '365'), currency: currencyIn('EUR'),
  };
  const ventes = mois.map((_, i) => numIn(i === 0 ? '100000' : i === 1 ? '80000' : '70000'));
  const form = el('form', { class: 'calc', novalidate: true, on: { submit: (e) => e.preventDefault() } }, [
    ...['receivables', 'payables', 'stock', 'sales', 'purchases', 'cogs', 'base', 'currency'].map((k) => field(T(k), inputs[k])),
    el('h2', { text: T('months') }),
    ...mois.map((m, i) => field(fill(T('monthLabel'), { month: m.nom, days: m.jours }), ventes[i])),
  ]);
  const zone = el('div', { class: 'calc-result', 'aria-live': 'polite' });
  box.append(form, zone);
  const libelles = { creances: T('receivables'), dettes: T('payables'), stocks: T('stock'), ventes: T('sales'), achats: T('purchases'),
    coutVentes: T('cogs'), mois: T('months') };

  function update() {
    etat = null;
    zone.replaceChildren();
    const fautifs = [];
    const n = (k) => lireChamp(inputs[k], T(k), fautifs);
    const v = { creances: n('receivables'), dettes: n('payables'), stocks: n('stock'), ventes: n('sales'), achats: n('purchases'),
      coutVentes: n('cogs'), base: Number(inputs.base.value) };
    const parMois = ventes.map((input, i) => ({ ventes: lireChamp(input, fill(T('monthLabel'), { month: mois[i].nom, days: mois[i].jours }), fautifs), jours: mois[i].jours }));
    if (fautifs.length) { zone.append(err(messageKit('notANumber', { field: fautifs[0] }))); return; }
    try {
      const r = moteur.appeler('dso-dpo', { ...v, mois: parMois }).valeur;
      etat = { v, r, currency: inputs.currency.value };
    } catch (e) {
      if (e?.valeurs?.ligne && e.valeurs.champ === 'ventes') zone.append(err(fill(T('negative'), { field: fill(T('monthLabel'), { month: mois[e.valeurs.ligne - 1].nom, days: mois[e.valeurs.ligne - 1].jours }) })));
      else zone.append(err(refus(e, T, libelles)));
      return;
    }
    rendre();
  }

  function rendre() {
    const { v, r, currency } = etat;
    const m = (x) => money(x, currency);
    if (!r.complet && v.creances > 0) {
      zone.append(lead(T('leadExceeds')));
      zone.append(sub(fill(T('subExceeds'), { amount: m(r.reste) })));
    } else {
      zone.append(lead(fill(T('leadPeriods'), { countBack: jours(r.clientsCumul), ratio: jours(r.clientsRatio) })));
      if (r.clientsRatio === null) zone.append(sub(T('subNoRatio')));
      else {
        const ecart = Math.abs(r.clientsRatio - r.clientsCumul);
        zone.append(sub(ecart < 1 ? T('subAgree') : fill(T('subGap'), { gap: jours(ecart) })));
      }
    }
    zone.append(keyValues([
      [T('kvDsoRatio'), jours(r.clientsRatio)], [T('kvDsoCount'), jours(r.clientsCumul)], [T('kvDpo'), jours(r.fournisseursRatio)],
      [T('kvDio'), jours(r.stocksRatio)], [T('kvCycle'), jours(r.cycleRatio)], [T('kvCycleCount'), jours(r.cycleCumul)],
      [r.reste > 0 ? T('kvRest') : null, m(r.reste)],
    ]));
    if (r.etapes.length) {
      zone.append(table({ ...tableau(), caption: T('caption') }));
      zone.append(exportBar(construireExport, { base: 'delai-paiement-clients' }));
    }
    zone.append(note(MENTION_COMPTA));
  }

  function tableau() {
    const { r, currency } = etat;
    const m = (x) => ({ t: money(x, currency), v: x, d: 2 });
    return {
      columns: [{ label: T('colMonth'), w: 1.3 }, { label: T('colDays'), align: 'n', w: 0.6 }, { label: T('colSales'), align: 'n' },
        { label: T('colConsumed'), align: 'n' }, { label: T('colShare'), align: 'n', w: 0.7 }, { label: T('colRetained'), align: 'n', hi: true },
        { label: T('colLeft'), align: 'n' }],
      rows: r.etapes.map((e) => [mois[e.mois - 1].nom, { t: String(e.jours), v: e.jours, d: 0 }, m(e.ventes), m(e.absorbe),
        { t: pct(e.part * 100, 1), v: e.part * 100, d: 1 }, { t: nf(e.joursRetenus, 1), v: e.joursRetenus, d: 2 }, m(e.reste)]),
      foot: [T('total'), '', '', '', '', { t: nf(r.joursComptes, 1), v: r.joursComptes, d: 2 }, m(r.reste)],
    };
  }

  function construireExport() {
    if (!etat) return null;
    const { v, r, currency } = etat;
    return {
      ...tableau(),
      title: T('exportTitle'),
      subtitle: fill(T('exportSubtitle'), { amount: money(v.creances, currency), base: v.base }),
      meta: [[T('kvDsoRatio'), jours(r.clientsRatio)], [T('kvDsoCount'), jours(r.clientsCumul)], [T('kvDpo'), jours(r.fournisseursRatio)],
        [T('kvCycle'), jours(r.cycleRatio)]],
      landscape: true,
      notes: [T('noteRatio'), T('noteCount'), T('noteTaxes')],
      base: 'delai-paiement-clients',
    };
  }

  const recalculer = surSaisie(form, update);
  recalculer();
  return { update: recalculer };
}
