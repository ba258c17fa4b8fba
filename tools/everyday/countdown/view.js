// Countdown to a date and time: the gap between two real instants, refreshed every
// second; once the date has passed, the time elapsed since.
import { root, el, stats, tr, LANGUE, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('countdown', {
  name: 'Événement (facultatif)',
  namePlaceholder: 'Vacances, anniversaire…',
  when: 'Date et heure',
  days: 'jours', hours: 'heures', minutes: 'minutes', seconds: 'secondes',
  remaining: 'Il reste {duree} avant le {date}.',
  remainingNamed: 'Il reste {duree} avant « {nom} », le {date}.',
  elapsed: 'Le {date} est passé depuis {duree}.',
  elapsedNamed: '« {nom} » (le {date}) est passé depuis {duree}.',
  totalHours: 'Soit {heures} heures au total.',
  durationShort: '{j} j {h} h {m} min {s} s',
  timezone: 'Date et heure de ce fuseau horaire ({zone}) ; les changements d’heure sont pris en compte.',
  fillIn: 'Choisissez une date et une heure pour lancer le compte à rebours.',
  dateInvalide: 'Saisissez une date valide (entre 1583 et 9999).',
});

const lang = LANGUE;
const entier = (v) => nombre(v, { maximumFractionDigits: 0 });
const dateLongue = (d) => new Intl.DateTimeFormat(lang, { dateStyle: 'full', timeStyle: 'short' }).format(d);

// The next 1 January at midnight, local time.
const nouvelAn = `${new Date().getFullYear() + 1}-01-01T00:00`;

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const calc = calculatrice(box, {
    champs: [
      { key: 'nom', label: T('name'), type: 'text', value: '', placeholder: T('namePlaceholder') },
      { key: 'quand', label: T('when'), type: 'date', value: '' },
    ],
    incomplet: T('fillIn'),
    calculer: ({ nom, quand }) => {
      if (!quand) return null;
      // A local date-time without offset is read by the platform in this zone, with the
      // offset in force at that instant.
      const cible = new Date(quand);
      if (Number.isNaN(cible.getTime())) throw new Error(T('dateInvalide'));
      return { ...moteur.appeler('countdown', { maintenant: Date.now(), cible: cible.getTime() }).valeur, nom: nom.trim(), cible };
    },
    rendre: (r, zone) => {
      const duree = T('durationShort').replace('{j}', entier(r.jours)).replace('{h}', entier(r.heures))
        .replace('{m}', entier(r.minutes)).replace('{s}', entier(r.secondes));
      const modele = r.passe ? (r.nom ? T('elapsedNamed') : T('elapsed')) : (r.nom ? T('remainingNamed') : T('remaining'));
      zone.append(
        stats([[entier(r.jours), T('days')], [entier(r.heures), T('hours')], [entier(r.minutes), T('minutes')], [entier(r.secondes), T('seconds')]]),
        el('p', { class: 'out-sentence', text: modele.replace('{nom}', r.nom).replace('{date}', dateLongue(r.cible)).replace('{duree}', duree) }),
        el('p', { text: T('totalHours').replace('{heures}', entier(Math.floor(r.totalMs / 3600000))) }),
      );
    },
  });

  calc.inputs.quand.type = 'datetime-local';
  calc.inputs.quand.value = nouvelAn;
  box.append(el('p', { class: 'note', text: T('timezone').replace('{zone}', Intl.DateTimeFormat().resolvedOptions().timeZone ?? '') }));
  calc.update();
  // Refreshed every second; the form's own events refresh it at once on input.
  setInterval(calc.update, 1000);
  return { update: calc.update };
}
