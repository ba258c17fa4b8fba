// The working-capital requirement from balance-sheet items: the operating need kept apart from
// the non-operating one, the working capital, the net cash they leave checked against the cash
// on the balance sheet, each in days of revenue; the table of items and its exports.
import { root, el, tr, fill, field, err, messageKit } from './_ui';
import { chargerMoteur } from './_engine';
import { nf, money, lead, sub, note, table, keyValues, exportBar, numIn, selectIn, currencyIn, MENTION_COMPTA } from './_finance';
import { lireChamp, refus, surSaisie } from './_compta';

const T = tr('working-capital', {
  operating: 'Exploitation', nonOperating: 'Hors exploitation', structure: 'Structure et trésorerie',
  stocks: 'Stocks', creances: 'Créances clients', autresCreances: 'Autres créances d\'exploitation', chargesAvance: 'Charges constatées d\'avance',
  fournisseurs: 'Dettes fournisseurs', fiscalSocial: 'Dettes fiscales et sociales', autresDettes: 'Autres dettes d\'exploitation',
  avancesClients: 'Avances reçues des clients', emploisHors: 'Emplois hors exploitation', ressourcesHors: 'Ressources hors exploitation',
  capitauxPermanents: 'Capitaux permanents', immobilisations: 'Immobilisations nettes', tresorerie: 'Disponibilités', concours: 'Concours bancaires courants',
  chiffreAffaires: 'Chiffre d\'affaires annuel HT', base: 'Base annuelle', base360: '360 jours', base365: '365 jours', currency: 'Devise',
  leadNeed: 'Besoin en fonds de roulement de {amount}{daysPart}.',
  daysPart: ', soit {days} jours de chiffre d\'affaires',
  leadResource: 'Ressource en fonds de roulement de {amount} : le cycle d\'exploitation dégage de la trésorerie au lieu d\'en consommer.',
  subCovers: 'Le fonds de roulement de {fr} finance ce besoin et laisse une trésorerie nette de {cash}.',
  subShort: 'Le fonds de roulement de {fr} ne suffit pas : il manque {missing}, financés par de la trésorerie à court terme.',
  identityOk: 'Identité vérifiée. ', identityKo: 'Incohérence de bilan. ',
  identityEq: 'Fonds de roulement {fr} − besoin {need} = trésorerie nette {cash} = disponibilités {available} − concours {overdrafts}.',
  identityGap: 'Trésorerie nette {cash}, trésorerie constatée au bilan {observed}, écart {gap}.',
  kvOperating: 'BFR d\'exploitation', kvNonOperating: 'BFR hors exploitation', kvNeed: 'BFR total', kvFr: 'Fonds de roulement',
  kvCash: 'Trésorerie nette', kvObserved: 'Trésorerie constatée', kvPerDay: 'Chiffre d\'affaires par jour', daysValue: '{value} jours',
  colItem: 'Poste', colNature: 'Nature', colAmount: 'Montant', colDays: 'Jours de CA',
  use: 'Emploi', resource: 'Ressource', subtotal: 'Sous-total', subOperating: 'BFR d\'exploitation', totalNeed: 'Besoin en fonds de roulement',
  caption: 'Composantes du besoin en fonds de roulement',
  exportTitle: 'Besoin en fonds de roulement',
  exportSubtitle: 'Chiffre d\'affaires de {revenue}, base {base} jours.',
  noteIdentity: 'Identité : fonds de roulement − besoin en fonds de roulement = trésorerie nette.',
  noteMatch: 'La trésorerie nette calculée concorde avec celle du bilan (disponibilités − concours bancaires).',
  noteMismatch: 'La trésorerie nette calculée diffère de {gap} de celle du bilan : un poste manque ou est mal classé.',
  noteTax: 'Les postes du bilan sont TTC quand le chiffre d\'affaires est HT : les jours sont un ordre de grandeur, non une mesure exacte.',
  negative: 'Cette valeur ne peut pas être négative : {field}.',
  negativeRow: 'Cette valeur ne peut pas être négative : {field}, ligne {row}.',
  tooLarge: 'Les valeurs saisies sont trop grandes pour être calculées.',
  invalidField: 'Valeur refusée : {field}.',
  invalidRow: 'Valeur refusée : {field}, ligne {row}.',
});

const GROUPES = [
  ['operating', [['stocks', '80000'], ['creances', '150000'], ['autresCreances', '10000'], ['chargesAvance', '0'], ['fournisseurs', '90000'],
    ['fiscalSocial', '30000'], ['autresDettes', '0'], ['avancesClients', '0']]],
  ['nonOperating', [['emploisHors', '0'], ['ressourcesHors', '0']]],
  ['structure', [['capitauxPermanents', '350000'], ['immobilisations', '260000'], ['tresorerie', '20000'], ['concours', '50000'], ['chiffreAffaires', '1000000']]],
];
const EMPLOIS = ['stocks', 'creances', 'autresCreances', 'chargesAvance'];
const RESSOURCES = ['fournisseurs', 'fiscalSocial', 'autresDettes', 'avancesClients'];

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('finance', T);
  let etat = null;
  const inputs = {};
  const enfants = [];
  for (const [groupe, postes] of GROUPES) {
    enfants.push(el('h2', { text: T(groupe) }));
    for (const [k, v] of postes) enfants.push(field(T(k), (inputs[k] = numIn(v, { min: 0 }))));
  }
  inputs.base = selectIn([['360', T('base360')], ['365', T('base365')]], '360');
  inputs.currency = currencyIn('EUR');
  enfants.push(field(T('base'), inputs.base), field(T('currency'), inputs.currency));
  const form = el('form', { class: 'calc', novalidate: true, on: { submit: (e) => e.preventDefault() } }, enfants);
  const zone = el('div', { class: 'calc-result', 'aria-live': 'polite' });
  box.append(form, zone);
  const postes = GROUPES.flatMap(([, p]) => p.map(([k]) => k));

  function update() {
    etat = null;
    zone.replaceChildren();
    const fautifs = [];
    const v = Object.fromEntries(postes.map((k) => [k, lireChamp(inputs[k], T(k), fautifs)]));
    if (fautifs.length) { zone.append(err(messageKit('notANumber', { field: fautifs[0] }))); return; }
    v.base = Number(inputs.base.value);
    try {
      etat = { v, r: moteur.appeler('working-capital', v).valeur, currency: inputs.currency.value };
    } catch (e) {
      zone.append(err(refus(e, T, Object.fromEntries(postes.map((k) => [k, T(k)])))));
      return;
    }
    rendre();
  }

  const jours = (x) => (x === null ? '—' : nf(x, 1));

  function identite() {
    const { v, r, currency } = etat;
    const m = (x) => money(x, currency);
    return r.coherent
      ? `${T('identityOk')}${fill(T('identityEq'), { fr: m(r.fondsRoulement), need: m(r.bfr), cash: m(r.tresorerieNette), available: m(v.tresorerie), overdrafts: m(v.concours) })}`
      : `${T('identityKo')}${fill(T('identityGap'), { cash: m(r.tresorerieNette), observed: m(r.tresorerieConstatee), gap: m(r.ecart) })}`;
  }

  function rendre() {
    const { r, currency } = etat;
    const m = (x) => money(x, currency);
    if (r.bfr >= 0) {
      const daysPart = r.jours.bfr === null ? '' : fill(T('daysPart'), { days: nf(r.jours.bfr, 1) });
      zone.append(lead(fill(T('leadNeed'), { amount: m(r.bfr), daysPart })));
    } else zone.append(lead(fill(T('leadResource'), { amount: m(-r.bfr) })));
    zone.append(sub(r.tresorerieNette >= 0 ? fill(T('subCovers'), { fr: m(r.fondsRoulement), cash: m(r.tresorerieNette) })
      : fill(T('subShort'), { fr: m(r.fondsRoulement), missing: m(-r.tresorerieNette) })));
    zone.append(el('p', { class: `fin-check-line ${r.coherent ? 'fin-ok' : 'fin-ko'}`, text: identite() }));
    zone.append(keyValues([
      [T('kvOperating'), m(r.bfrExploitation)], [T('kvNonOperating'), m(r.bfrHors)], [T('kvNeed'), m(r.bfr)],
      [T('kvFr'), m(r.fondsRoulement)], [T('kvCash'), m(r.tresorerieNette)], [T('kvObserved'), m(r.tresorerieConstatee)],
      [T('kvPerDay'), r.caJour === null ? '—' : m(r.caJour)],
    ]));
    zone.append(table({ ...tableau(), caption: T('caption') }));
    zone.append(exportBar(construireExport, { base: 'besoin-fonds-roulement' }));
    zone.append(note(MENTION_COMPTA));
  }

  function tableau() {
    const { v, r, currency } = etat;
    const m = (x) => ({ t: money(x, currency), v: x, d: 2 });
    const j = (x) => (x === null ? '—' : { t: nf(x, 1), v: x, d: 1 });
    const ligne = (k, signe, nature) => [T(k), T(nature), m(signe * v[k]), j(r.jours[k] === null ? null : signe * r.jours[k])];
    return {
      columns: [{ label: T('colItem'), w: 1.6 }, { label: T('colNature') }, { label: T('colAmount'), align: 'n', hi: true }, { label: T('colDays'), align: 'n', w: 0.7 }],
      rows: [...EMPLOIS.map((k) => ligne(k, 1, 'use')), ...RESSOURCES.map((k) => ligne(k, -1, 'resource')),
        [T('subOperating'), T('subtotal'), m(r.bfrExploitation), j(r.jours.bfrExploitation)],
        ligne('emploisHors', 1, 'use'), ligne('ressourcesHors', -1, 'resource')],
      foot: [T('totalNeed'), '', m(r.bfr), j(r.jours.bfr)],
    };
  }

  function construireExport() {
    if (!etat) return null;
    const { v, r, currency } = etat;
    const m = (x) => money(x, currency);
    return {
      ...tableau(),
      title: T('exportTitle'),
      subtitle: fill(T('exportSubtitle'), { revenue: m(v.chiffreAffaires), base: v.base }),
      meta: [[T('kvNeed'), m(r.bfr)], [T('kvFr'), m(r.fondsRoulement)], [T('kvCash'), m(r.tresorerieNette)], [T('kvObserved'), m(r.tresorerieConstatee)]],
      notes: [`${T('noteIdentity')} ${identite()}`, r.coherent ? T('noteMatch') : fill(T('noteMismatch'), { gap: m(r.ecart) }), T('noteTax')],
      base: 'besoin-fonds-roulement',
    };
  }

  const recalculer = surSaisie(form, update);
  recalculer();
  return { update: recalculer };
}
