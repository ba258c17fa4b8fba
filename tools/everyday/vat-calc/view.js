// VAT calculator: adds VAT to an amount or takes it out, with country rate shortcuts.
import { root, el, stats, tr, nombre as formatNombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('vat-calc', {
  amount: 'Montant',
  direction: 'Sens du calcul',
  add: 'Le montant est HT : ajouter la TVA',
  remove: 'Le montant est TTC : retirer la TVA',
  preset: 'Taux prédéfini',
  presetNone: 'Choisir un pays et un taux…',
  rate: 'Taux de TVA (%)',
  rateHint: 'Le taux saisi ici fait foi, même après le choix d’un taux prédéfini.',
  excl: 'Hors taxes',
  vat: 'TVA',
  incl: 'Toutes taxes comprises',
  sentence: '{ht} HT + {tva} de TVA à {taux} % = {ttc} TTC.',
  fillIn: 'Saisissez un montant et un taux pour obtenir le détail HT, TVA et TTC.',
  caution: 'Vérifiez le taux applicable à votre opération : ce calcul ne remplace pas l’avis d’un comptable.',
  country_fr: 'France', country_be: 'Belgique', country_lu: 'Luxembourg', country_ch: 'Suisse', country_ma: 'Maroc', country_ca: 'Canada',
  kind_normal: 'taux normal', kind_intermediaire: 'taux intermédiaire', kind_reduit: 'taux réduit',
  kind_particulier: 'taux particulier', kind_gst: 'TPS fédérale',
  tauxNegatif: 'Le taux de TVA ne peut pas être négatif.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  montantHorsPlage: 'Saisissez un montant entre −{max} et {max}.',
  tauxTropEleve: 'Le taux de TVA ne peut pas dépasser 100 %.',
});

const DEVISES = { fr: 'EUR', be: 'EUR', lu: 'EUR', ch: 'CHF', ma: 'MAD', ca: 'CAD' };
const nombre = (v, decimales = 2) => formatNombre(v, { minimumFractionDigits: decimales, maximumFractionDigits: decimales });

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const { taux } = moteur.appeler('vat-calc.presets').valeur;
  let devise = 'EUR';
  const argent = (v) => formatNombre(v, { style: 'currency', currency: devise });

  const calc = calculatrice(box, {
    champs: [
      { key: 'montant', label: T('amount'), value: '1000' },
      { key: 'sens', label: T('direction'), type: 'select', value: 'ajouter', options: [['ajouter', T('add')], ['retirer', T('remove')]] },
      { key: 'preset', label: T('preset'), type: 'select', value: '', options: [['', T('presetNone')],
        ...taux.map((t, i) => [String(i), `${T(`country_${t.pays}`)} — ${T(`kind_${t.nature}`)} ${nombre(t.taux, t.taux % 1 ? 1 : 0)} %`])] },
      { key: 'taux', label: T('rate'), value: '20', hint: T('rateHint') },
    ],
    incomplet: T('fillIn'),
    calculer: ({ montant, sens, taux: t }) => ({ ...moteur.appeler('vat-calc', { montant, taux: t, sens }).valeur, taux: t }),
    rendre: (r, zone) => {
      zone.append(
        stats([[argent(r.ht), T('excl')], [argent(r.tva), T('vat')], [argent(r.ttc), T('incl')]]),
        el('p', { class: 'out-sentence', text: T('sentence').replace('{ht}', argent(r.ht)).replace('{tva}', argent(r.tva))
          .replace('{taux}', nombre(r.taux, r.taux % 1 ? 2 : 0)).replace('{ttc}', argent(r.ttc)) }),
      );
    },
  });

  // A rate shortcut fills the rate field and the currency; the field stays free.
  calc.inputs.preset.addEventListener('change', () => {
    const t = taux[Number(calc.inputs.preset.value)];
    if (!t) return;
    calc.inputs.taux.value = nombre(t.taux, t.taux % 1 ? (String(t.taux).split('.')[1].length) : 0);
    devise = DEVISES[t.pays] ?? 'EUR';
  });
  box.append(el('p', { class: 'note caution', text: T('caution') }));
  calc.update();
  return { update: calc.update };
}
