// Break-even: the contribution margin and its rate, the break-even revenue and the day it is
// reached, the safety margin, operating leverage and units to sell, and the sensitivity of the
// result to revenue from −30 % to +30 %, with its table and exports.
import { root, el, tr, fill, field, err, messageKit } from './_ui';
import { chargerMoteur } from './_engine';
import { nf, money, pct, lead, sub, note, table, keyValues, exportBar, numIn, selectIn, currencyIn, MENTION_COMPTA } from './_finance';
import { lireChamp, refus, surSaisie } from './_compta';

const T = tr('break-even', {
  revenue: 'Chiffre d\'affaires HT', variable: 'Charges variables', mode: 'Charges variables exprimées en',
  modeAmount: 'Montant', modeRate: 'Pourcentage du chiffre d\'affaires', fixed: 'Charges fixes',
  base: 'Année d\'activité', base360: '360 jours (année commerciale)', base365: '365 jours', base300: '300 jours (jours ouvrés)',
  price: 'Prix de vente unitaire (facultatif)', unitCost: 'Coût variable unitaire (facultatif)', currency: 'Devise',
  fillIn: 'Renseignez le chiffre d\'affaires, les charges variables et les charges fixes.',
  leadNone: 'Aucun seuil de rentabilité n\'existe avec ces valeurs.',
  subNone: 'Les charges variables absorbent tout le chiffre d\'affaires : chaque vente supplémentaire creuse la perte au lieu de la réduire.',
  leadBreakEven: 'Seuil de rentabilité à {amount} de chiffre d\'affaires, atteint au bout de {days} jours d\'activité.',
  subAbove: 'Vous dépassez le seuil de {amount}, soit une marge de sécurité de {pct} du chiffre d\'affaires.',
  subBelow: 'Il vous manque {amount} de chiffre d\'affaires pour atteindre l\'équilibre.',
  reading: 'Lecture : une baisse de 10 % du chiffre d\'affaires réduit le résultat de {pct} %.',
  readingUndefined: 'Levier opérationnel indéfini au point d\'équilibre : le résultat est nul.',
  kvMargin: 'Marge sur coûts variables', kvRate: 'Taux de marge', kvResult: 'Résultat', kvBreakEven: 'Seuil de rentabilité',
  kvDays: 'Point mort', kvSafety: 'Marge de sécurité', kvIndex: 'Indice de sécurité', kvLeverage: 'Levier opérationnel',
  kvUnitMargin: 'Marge unitaire', kvUnits: 'Unités à vendre', daysValue: '{value} jours', undefinedLeverage: 'indéfini au point d\'équilibre',
  colChange: 'Variation du chiffre d\'affaires', colRevenue: 'Chiffre d\'affaires', colMargin: 'Marge', colResult: 'Résultat', colDelta: 'Variation du résultat',
  caption: 'Sensibilité du résultat au chiffre d\'affaires',
  exportTitle: 'Seuil de rentabilité et sensibilité',
  exportSubtitle: 'Chiffre d\'affaires de {revenue}, charges fixes de {fixed}, taux de marge {rate}.',
  noteSeason: 'Le point mort en jours suppose un chiffre d\'affaires réparti également sur l\'année : une activité saisonnière l\'atteint à une autre date.',
  noteSteps: 'Les charges fixes ne le restent que dans une plage d\'activité : au-delà, elles augmentent par paliers et le seuil se déplace.',
  negative: 'Cette valeur ne peut pas être négative : {field}.',
  negativeRow: 'Cette valeur ne peut pas être négative : {field}, ligne {row}.',
  tooLarge: 'Les valeurs saisies sont trop grandes pour être calculées.',
  invalidField: 'Valeur refusée : {field}.',
  invalidRow: 'Valeur refusée : {field}, ligne {row}.',
});

const signe = (x, d) => `${x > 0 ? '+' : ''}${pct(x, d)}`;

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('finance', T);
  let etat = null;
  const inputs = {
    revenue: numIn('500000'), variable: numIn('300000'), mode: selectIn([['montant', T('modeAmount')], ['taux', T('modeRate')]], 'montant'),
    fixed: numIn('150000'), base: selectIn([['360', T('base360')], ['365', T('base365')], ['300', T('base300')]], '360'),
    price: numIn('0'), unitCost: numIn('0'), currency: currencyIn('EUR'),
  };
  const form = el('form', { class: 'calc', novalidate: true, on: { submit: (e) => e.preventDefault() } },
    Object.keys(inputs).map((k) => field(T(k), inputs[k])));
  const zone = el('div', { class: 'calc-result', 'aria-live': 'polite' });
  box.append(form, zone);
  const libelles = { chiffreAffaires: T('revenue'), variables: T('variable'), fixes: T('fixed'), prix: T('price'), coutUnitaire: T('unitCost'), base: T('base') };

  function update() {
    etat = null;
    zone.replaceChildren();
    const fautifs = [];
    const v = { chiffreAffaires: lireChamp(inputs.revenue, T('revenue'), fautifs, null), variables: lireChamp(inputs.variable, T('variable'), fautifs, null),
      mode: inputs.mode.value, fixes: lireChamp(inputs.fixed, T('fixed'), fautifs, null), base: Number(inputs.base.value),
      prix: lireChamp(inputs.price, T('price'), fautifs), coutUnitaire: lireChamp(inputs.unitCost, T('unitCost'), fautifs) };
    if (fautifs.length) { zone.append(err(messageKit('notANumber', { field: fautifs[0] }))); return; }
    if (v.chiffreAffaires === null || v.variables === null || v.fixes === null) { zone.append(el('p', { class: 'fill-in', text: T('fillIn') })); return; }
    try {
      etat = { v, r: moteur.appeler('break-even', v).valeur, currency: inputs.currency.value };
    } catch (e) {
      if (e?.valeurs?.incomplet) zone.append(el('p', { class: 'fill-in', text: T('fillIn') }));
      else zone.append(err(refus(e, T, libelles)));
      return;
    }
    rendre();
  }

  function rendre() {
    const { v, r, currency } = etat;
    const m = (x) => money(x, currency);
    if (r.seuil === null) {
      zone.append(lead(T('leadNone')));
      zone.append(sub(T('subNone')));
    } else {
      zone.append(lead(fill(T('leadBreakEven'), { amount: m(r.seuil), days: nf(r.joursSeuil, 0) })));
      zone.append(sub(r.margeSecurite >= 0 ? fill(T('subAbove'), { amount: m(r.margeSecurite), pct: pct(r.indiceSecurite * 100, 2) })
        : fill(T('subBelow'), { amount: m(-r.margeSecurite) })));
    }
    zone.append(el('p', { class: 'compta-lecture', text: r.levier === null ? T('readingUndefined') : fill(T('reading'), { pct: nf(Math.abs(r.levier) * 10, 2) }) }));
    zone.append(keyValues([
      [T('kvMargin'), m(r.marge)], [T('kvRate'), pct(r.tauxMarge * 100, 2)], [T('kvResult'), m(r.resultat)],
      [T('kvBreakEven'), r.seuil === null ? '—' : m(r.seuil)], [T('kvDays'), r.joursSeuil === null ? '—' : fill(T('daysValue'), { value: nf(r.joursSeuil, 1) })],
      [T('kvSafety'), r.margeSecurite === null ? '—' : m(r.margeSecurite)], [T('kvIndex'), r.indiceSecurite === null ? '—' : pct(r.indiceSecurite * 100, 2)],
      [T('kvLeverage'), r.levier === null ? T('undefinedLeverage') : nf(r.levier, 2)],
      [v.prix > 0 ? T('kvUnitMargin') : null, r.margeUnitaire === null ? '—' : m(r.margeUnitaire)],
      [v.prix > 0 ? T('kvUnits') : null, r.unites === null ? '—' : nf(Math.ceil(r.unites - 1e-9), 0)],
    ]));
    zone.append(table({ ...tableau(), caption: T('caption') }));
    zone.append(exportBar(construireExport, { base: 'seuil-de-rentabilite' }));
    zone.append(note(MENTION_COMPTA));
  }

  function tableau() {
    const { r, currency } = etat;
    const m = (x) => ({ t: money(x, currency), v: x, d: 2 });
    return {
      columns: [{ label: T('colChange'), align: 'n' }, { label: T('colRevenue'), align: 'n' }, { label: T('colMargin'), align: 'n' },
        { label: T('colResult'), align: 'n', hi: true }, { label: T('colDelta'), align: 'n' }],
      rows: r.sensibilite.map((s) => [{ t: signe(s.variation, 0), v: s.variation, d: 0 }, m(s.chiffreAffaires), m(s.marge), m(s.resultat),
        s.ecart === null ? '—' : { t: signe(s.ecart * 100, 2), v: s.ecart * 100, d: 2 }]),
    };
  }

  function construireExport() {
    if (!etat) return null;
    const { v, r, currency } = etat;
    const m = (x) => money(x, currency);
    return {
      ...tableau(),
      title: T('exportTitle'),
      subtitle: fill(T('exportSubtitle'), { revenue: m(v.chiffreAffaires), fixed: m(v.fixes), rate: pct(r.tauxMarge * 100, 2) }),
      meta: [[T('kvBreakEven'), r.seuil === null ? '—' : m(r.seuil)], [T('kvDays'), r.joursSeuil === null ? '—' : fill(T('daysValue'), { value: nf(r.joursSeuil, 1) })],
        [T('kvLeverage'), r.levier === null ? T('undefinedLeverage') : nf(r.levier, 2)]],
      notes: [T('noteSeason'), T('noteSteps')],
      base: 'seuil-de-rentabilite',
    };
  }

  const recalculer = surSaisie(form, update);
  recalculer();
  return { update: recalculer };
}
