// Real cost of a vehicle per kilometre, per month and over the whole ownership:
// depreciation, fuel or electricity, insurance, servicing, taxes, parking, tolls, tyres
// and loan interest, split into fixed and variable costs.
import { root, el, stats, out, tr, LANGUE, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { tableau } from './_tableau';
import { fill, nf, resultatOuIncomplet } from './_chantier';

const T = tr('car-cost-km', {
  motorisation: 'Motorisation',
  thermique: 'Thermique (essence, diesel, GPL)',
  electrique: 'Électrique',
  prix: 'Prix d\'achat (€)',
  revente: 'Valeur de revente estimée (€)',
  annees: 'Durée de détention (ans)',
  kmAn: 'Kilomètres par an',
  consoL: 'Consommation (L/100 km)',
  consoKwh: 'Consommation (kWh/100 km)',
  prixL: 'Prix du carburant (€/L)',
  prixKwh: 'Prix de l\'électricité (€/kWh)',
  assurance: 'Assurance (€ par an)',
  entretien: 'Entretien et réparations (€ par an)',
  taxes: 'Taxes et contrôle technique (€ par an)',
  stationnement: 'Stationnement (€ par an)',
  peages: 'Péages (€ par an)',
  pneus: 'Prix d\'un train de pneus (€)',
  viePneus: 'Durée de vie des pneus (km)',
  interets: 'Intérêts du crédit, total (€)',
  interetsHint: '0 pour un achat comptant.',
  headline: '{perKm} € par kilomètre, soit {monthly} par mois et {total} sur {years} ans.',
  sharesFuel: 'Le carburant représente {energy} % du coût total et la décote {depreciation} %.',
  sharesElectric: 'L\'électricité représente {energy} % du coût total et la décote {depreciation} %.',
  statKm: 'par kilomètre',
  statMonth: 'par mois',
  statYear: 'par an',
  statTotal: 'coût total',
  breakdown: 'Répartition des coûts',
  colItem: 'Poste',
  colAmount: 'Montant',
  colShare: 'Part',
  decote: 'Décote (achat − revente)',
  energieL: 'Carburant',
  energieKwh: 'Électricité',
  postAssurance: 'Assurance',
  postEntretien: 'Entretien',
  postTaxes: 'Taxes',
  postStationnement: 'Stationnement',
  postPeages: 'Péages',
  postPneus: 'Pneus',
  postInterets: 'Intérêts',
  total: 'Total',
  fixed: 'Frais fixes (décote, assurance, taxes, stationnement, intérêts) : {amount}',
  variable: 'Frais variables (énergie, entretien, pneus, péages) : {amount}',
  distance: 'Distance parcourue : {km} km',
  caution: 'Estimation : la valeur de revente, la consommation réelle et le prix de l\'énergie sur plusieurs années restent des hypothèses. Vérifiez vos contrats d\'assurance et de crédit pour les montants exacts.',
  incomplet: 'Renseignez la durée de détention et le kilométrage annuel.',
  montantNegatif: 'Les montants saisis ne peuvent pas être négatifs.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const NOMBRES = ['prix', 'revente', 'annees', 'kmAn', 'conso', 'prixEnergie', 'assurance', 'entretien', 'taxes', 'stationnement', 'peages',
  'pneus', 'viePneus', 'interets'];
const texte = (t) => (t ? fill(T(t.cle), t.valeurs) : '');
const eur = (v, d = 2) => `${nf(v, d)}\u00a0€`;
const champ = (v) => nombre(v, { numberingSystem: 'latn', useGrouping: false, maximumFractionDigits: 3 });

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('building', T);
  const { defauts } = moteur.appeler('car-cost-km.presets').valeur;
  const touches = new Set();
  const libelle = (k, electrique) => (k === 'conso' ? T(electrique ? 'consoKwh' : 'consoL') : k === 'prixEnergie' ? T(electrique ? 'prixKwh' : 'prixL') : T(k));

  const calc = calculatrice(box, {
    champs: [
      { key: 'motorisation', label: T('motorisation'), type: 'select', value: defauts.motorisation,
        options: [['thermique', T('thermique')], ['electrique', T('electrique')]] },
      // Amounts may be emptied (read as 0); the engine asks for the duration and the distance.
      ...NOMBRES.map((k) => ({ key: k, label: libelle(k, false), value: champ(defauts[k]), optional: true,
        hint: k === 'interets' ? T('interetsHint') : undefined })),
    ],
    incomplet: T('incomplet'),
    calculer: (v) => resultatOuIncomplet(moteur, 'car-cost-km', { ...v, saisis: [...touches], locale: LANGUE }),
    rendre: (r, zone) => {
      const electrique = r.motorisation === 'electrique';
      const p = r.postes;
      const part = (x) => (r.total > 0 ? `${nf(x / r.total * 100, 1)} %` : '—');
      const ligne = (cle, x) => [T(cle), eur(x), part(x)];
      zone.append(
        el('p', { class: 'out-sentence' }, el('strong', { text: texte(r.titre) })),
        el('p', { class: 'detail', text: texte(r.detail) }),
        stats([[eur(r.parKm, 3), T('statKm')], [eur(r.parMois), T('statMonth')], [eur(r.parAn), T('statYear')], [eur(r.total), T('statTotal')]]),
        el('div', { class: 'calc-block' }, [
          el('h2', { text: T('breakdown') }),
          tableau({
            caption: T('breakdown'),
            columns: [{ label: T('colItem') }, { label: T('colAmount'), align: 'n' }, { label: T('colShare'), align: 'n' }],
            rows: [ligne('decote', p.decote), ligne(electrique ? 'energieKwh' : 'energieL', p.energie), ligne('postAssurance', p.assurance),
              ligne('postEntretien', p.entretien), ligne('postTaxes', p.taxes), ligne('postStationnement', p.stationnement),
              ligne('postPeages', p.peages), ligne('postPneus', p.pneus), ligne('postInterets', p.interets)],
            foot: [[T('total'), eur(r.total), part(r.total)]],
          }, { legendeMasquee: true }),
          out([fill(T('distance'), { km: nf(r.kmTotal, 0) }),
          fill(T('fixed'), { amount: eur(r.fixes) }),
          fill(T('variable'), { amount: eur(r.variables) })].join('\n')),
        ]),
      );
    },
  });
  const relabel = () => {
    const electrique = calc.inputs.motorisation.value === 'electrique';
    for (const k of ['conso', 'prixEnergie']) calc.inputs[k].closest('.field').querySelector('label').textContent = libelle(k, electrique);
  };
  calc.inputs.motorisation.addEventListener('change', relabel);
  for (const k of ['motorisation', ...NOMBRES]) for (const ev of ['input', 'change']) calc.inputs[k].addEventListener(ev, () => touches.add(k));
  box.append(el('p', { class: 'note caution', text: T('caution') }));
  return { update: calc.update };
}
