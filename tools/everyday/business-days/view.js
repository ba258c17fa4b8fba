// Working days between two dates, public holidays of France, Belgium, Luxembourg or
// Switzerland deducted (the engine computes Easter and the holiday tables).
import { root, el, stats, tr, LANGUE, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('business-days', {
  start: 'Date de début',
  end: 'Date de fin (incluse)',
  country: 'Jours fériés de',
  country_fr: 'France', country_be: 'Belgique', country_lu: 'Luxembourg', country_ch: 'Suisse (jours fériés fédéraux)',
  country_aucun: 'Aucun pays (week-ends seulement)',
  worked: 'jours ouvrés (lundi au vendredi)',
  workable: 'jours ouvrables (lundi au samedi)',
  calendar: 'jours calendaires',
  deducted: 'jours fériés déduits',
  sentence: 'Du {debut} au {fin} : {ouvres} jours ouvrés et {ouvrables} jours ouvrables sur {calendaires} jours.',
  holidays: 'Jours fériés rencontrés',
  noHoliday: 'Aucun jour férié sur cette période.',
  weekend: 'tombe un week-end, non déduit',
  regional: 'Les jours fériés régionaux ou locaux (Alsace-Moselle, cantons suisses…) ne sont pas déduits.',
  fillIn: 'Choisissez une date de début et une date de fin.',
  nouvelAn: 'Jour de l’an', vendrediSaint: 'Vendredi saint', lundiPaques: 'Lundi de Pâques', ascension: 'Ascension',
  lundiPentecote: 'Lundi de Pentecôte', feteTravail: 'Fête du Travail', victoire1945: 'Victoire 1945',
  feteNationale: 'Fête nationale', feteNationaleBelge: 'Fête nationale belge', feteNationaleLuxembourg: 'Fête nationale luxembourgeoise',
  feteNationaleSuisse: 'Fête nationale suisse', journeeEurope: 'Journée de l’Europe', assomption: 'Assomption',
  toussaint: 'Toussaint', armistice: 'Armistice 1918', noel: 'Noël', saintEtienne: 'Saint-Étienne',
  dateInvalide: 'Saisissez une date valide (entre 1583 et 9999).',
  periodeTropLongue: 'La période ne peut pas dépasser 100 ans.',
});

const lang = LANGUE;
const entier = (v) => nombre(v);
// Engine dates are calendar dates: formatted at noon UTC so no zone can shift the day.
const date = (iso, options = { dateStyle: 'long' }) => new Intl.DateTimeFormat(lang, { ...options, timeZone: 'UTC' }).format(new Date(`${iso}T12:00:00Z`));
const jourSemaine = (iso) => date(iso, { weekday: 'long' });

const deux = (n) => String(n).padStart(2, '0');
const aujourdhui = new Date();
const premier = `${aujourdhui.getFullYear()}-${deux(aujourdhui.getMonth() + 1)}-01`;
const dernier = `${aujourdhui.getFullYear()}-${deux(aujourdhui.getMonth() + 1)}-${deux(new Date(aujourdhui.getFullYear(), aujourdhui.getMonth() + 1, 0).getDate())}`;

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const calc = calculatrice(box, {
    champs: [
      { key: 'debut', label: T('start'), type: 'date', value: premier },
      { key: 'fin', label: T('end'), type: 'date', value: dernier },
      { key: 'pays', label: T('country'), type: 'select', value: 'fr',
        options: ['fr', 'be', 'lu', 'ch', 'aucun'].map((p) => [p, T(`country_${p}`)]) },
    ],
    incomplet: T('fillIn'),
    calculer: ({ debut, fin, pays }) => {
      if (!debut || !fin) return null;
      return moteur.appeler('business-days', { debut, fin, pays }).valeur;
    },
    rendre: (r, zone) => {
      zone.append(
        stats([[entier(r.ouvres), T('worked')], [entier(r.ouvrables), T('workable')], [entier(r.calendaires), T('calendar')],
          [entier(r.feriesDeduits), T('deducted')]]),
        el('p', { class: 'out-sentence', text: T('sentence').replace('{debut}', date(r.debut)).replace('{fin}', date(r.fin))
          .replace('{ouvres}', entier(r.ouvres)).replace('{ouvrables}', entier(r.ouvrables)).replace('{calendaires}', entier(r.calendaires)) }),
        el('h3', { text: T('holidays') }),
        r.feries.length
          ? el('ul', { class: 'holidays' }, r.feries.map((f) => el('li', { class: f.weekEnd ? 'weekend' : null,
            text: `${jourSemaine(f.date)} ${date(f.date)} — ${T(f.cle)}${f.weekEnd ? ` (${T('weekend')})` : ''}` })))
          : el('p', { text: T('noHoliday') }),
      );
    },
  });
  box.append(el('p', { class: 'note', text: T('regional') }));
  return { update: calc.update };
}
