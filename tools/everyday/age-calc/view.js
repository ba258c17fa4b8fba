// Exact age, or the time between two dates, in years, months and days, then in days,
// weeks and hours.
import { root, el, stats, tr, LANGUE, fill, nombre, valeurDate } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('age-calc', {
  start: 'Date de naissance ou de début',
  end: 'Date de fin',
  endHint: 'Aujourd’hui par défaut.',
  yearOne: 'an', yearMany: 'ans',
  monthOne: 'mois', monthMany: 'mois',
  dayOne: 'jour', dayMany: 'jours',
  weekOne: 'semaine', weekMany: 'semaines',
  hourOne: 'heure', hourMany: 'heures',
  sentence: '{years}, {months} et {days}.',
  totals: 'Au total : {days}, soit {weeks} et {rest}, ou {hours}.',
  totalDays: 'jours au total',
  totalWeeks: 'semaines entières',
  totalHours: 'heures',
  swapped: 'Les dates étaient dans l’ordre inverse : le calcul part de la plus ancienne.',
  fillIn: 'Saisissez une date de naissance, ou deux dates, pour obtenir l’écart exact.',
  dateDebutInvalide: 'Date de naissance ou de début invalide.',
  dateFinInvalide: 'Date de fin invalide.',
});

const lang = LANGUE;
const entier = (n) => nombre(n);
const compte = (n, cle) => `${entier(n)} ${T(new Intl.PluralRules(lang).select(n) === 'one' ? `${cle}One` : `${cle}Many`)}`;
const aujourdhui = () => valeurDate();

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const calc = calculatrice(box, {
    champs: [
      { key: 'debut', label: T('start'), type: 'date', value: '' },
      { key: 'fin', label: T('end'), type: 'date', value: aujourdhui(), hint: T('endHint') },
    ],
    incomplet: T('fillIn'),
    calculer: ({ debut, fin }) => {
      if (!debut) return null;
      return moteur.appeler('age-calc', { debut, fin: fin || aujourdhui() }).valeur;
    },
    rendre: (r, zone) => {
      zone.append(
        stats([[entier(r.annees), T(r.annees === 1 ? 'yearOne' : 'yearMany')], [entier(r.mois), T(r.mois === 1 ? 'monthOne' : 'monthMany')],
          [entier(r.jours), T(r.jours === 1 ? 'dayOne' : 'dayMany')]]),
        el('p', { class: 'out-sentence', text: fill(T('sentence'), { years: compte(r.annees, 'year'), months: compte(r.mois, 'month'), days: compte(r.jours, 'day') }) }),
        stats([[entier(r.totalJours), T('totalDays')], [entier(r.semaines), T('totalWeeks')], [entier(r.heures), T('totalHours')]]),
        el('p', { class: 'out-sentence', text: fill(T('totals'), {
          days: compte(r.totalJours, 'day'), weeks: compte(r.semaines, 'week'), rest: compte(r.joursRestants, 'day'), hours: compte(r.heures, 'hour'),
        }) }),
      );
      if (r.inverse) zone.append(el('p', { class: 'note', text: T('swapped') }));
    },
  });
  return { update: calc.update };
}
