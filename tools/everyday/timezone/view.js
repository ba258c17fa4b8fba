// World clock: the time of about fifty cities at one instant, from a date and time typed
// in a reference city. Offsets come from the platform's time-zone database (Intl); the
// engine turns the typed wall time into an instant by one rule for every zone, asking the
// page for the offsets it needs, and says when the time happens twice or not at all.
import { root, el, button, tr, fill, LANGUE, valeurDateHeure } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('timezone', {
  reference: "Ville de référence",
  when: "Date et heure dans cette ville",
  now: "Maintenant",
  city: "Ville",
  time: "Heure locale",
  offset: "Décalage",
  sentence: "Le {date} à {ville} correspond à {utc} en temps universel.",
  dayBefore: "la veille",
  dayAfter: "le lendemain",
  gap: "Cette heure n’existe pas à {ville} (passage à l’heure d’été) : elle est comptée comme {heure}.",
  repeated: "À {ville}, {heure} a lieu deux fois, les horloges reculant : c’est la première fois, en {decalage}, qui est retenue ; la seconde est en {autreDecalage}.",
  source: "Décalages lus dans la base des fuseaux horaires de votre système, changements d’heure compris.",
  fillIn: "Choisissez une ville, une date et une heure.",
  dateInvalide: "Saisissez une date valide (entre 1583 et 9999).",
  datesManquantes: "Indiquez une date et une heure.",
  "zone:Europe/Paris": "Paris",
  "zone:Europe/Brussels": "Bruxelles",
  "zone:Europe/Luxembourg": "Luxembourg",
  "zone:Europe/Zurich": "Zurich",
  "zone:Europe/London": "Londres",
  "zone:Europe/Lisbon": "Lisbonne",
  "zone:Europe/Madrid": "Madrid",
  "zone:Europe/Berlin": "Berlin",
  "zone:Europe/Rome": "Rome",
  "zone:Europe/Athens": "Athènes",
  "zone:Europe/Istanbul": "Istanbul",
  "zone:Europe/Moscow": "Moscou",
  "zone:Africa/Casablanca": "Casablanca",
  "zone:Africa/Algiers": "Alger",
  "zone:Africa/Tunis": "Tunis",
  "zone:Africa/Dakar": "Dakar",
  "zone:Africa/Abidjan": "Abidjan",
  "zone:Africa/Cairo": "Le Caire",
  "zone:Africa/Lagos": "Lagos",
  "zone:Africa/Nairobi": "Nairobi",
  "zone:Africa/Johannesburg": "Johannesburg",
  "zone:Indian/Reunion": "La Réunion",
  "zone:Asia/Beirut": "Beyrouth",
  "zone:Asia/Riyadh": "Riyad",
  "zone:Asia/Dubai": "Dubaï",
  "zone:Asia/Tehran": "Téhéran",
  "zone:Asia/Karachi": "Karachi",
  "zone:Asia/Kolkata": "Bombay",
  "zone:Asia/Kathmandu": "Katmandou",
  "zone:Asia/Bangkok": "Bangkok",
  "zone:Asia/Singapore": "Singapour",
  "zone:Asia/Shanghai": "Pékin",
  "zone:Asia/Hong_Kong": "Hong Kong",
  "zone:Asia/Tokyo": "Tokyo",
  "zone:Asia/Seoul": "Séoul",
  "zone:Australia/Perth": "Perth",
  "zone:Australia/Sydney": "Sydney",
  "zone:Pacific/Noumea": "Nouméa",
  "zone:Pacific/Auckland": "Auckland",
  "zone:Pacific/Tahiti": "Papeete",
  "zone:Pacific/Honolulu": "Honolulu",
  "zone:America/Anchorage": "Anchorage",
  "zone:America/Los_Angeles": "Los Angeles",
  "zone:America/Denver": "Denver",
  "zone:America/Mexico_City": "Mexico",
  "zone:America/Chicago": "Chicago",
  "zone:America/Toronto": "Montréal",
  "zone:America/New_York": "New York",
  "zone:America/Martinique": "Fort-de-France",
  "zone:America/Cayenne": "Cayenne",
  "zone:America/Sao_Paulo": "São Paulo",
  "zone:America/Argentina/Buenos_Aires": "Buenos Aires",
});

const ZONES = ['Europe/Paris', 'Europe/Brussels', 'Europe/Luxembourg', 'Europe/Zurich', 'Europe/London', 'Europe/Lisbon', 'Europe/Madrid', 'Europe/Berlin', 'Europe/Rome', 'Europe/Athens', 'Europe/Istanbul', 'Europe/Moscow', 'Africa/Casablanca', 'Africa/Algiers', 'Africa/Tunis', 'Africa/Dakar', 'Africa/Abidjan', 'Africa/Cairo', 'Africa/Lagos', 'Africa/Nairobi', 'Africa/Johannesburg', 'Indian/Reunion', 'Asia/Beirut', 'Asia/Riyadh', 'Asia/Dubai', 'Asia/Tehran', 'Asia/Karachi', 'Asia/Kolkata', 'Asia/Kathmandu', 'Asia/Bangkok', 'Asia/Singapore', 'Asia/Shanghai', 'Asia/Hong_Kong', 'Asia/Tokyo', 'Asia/Seoul', 'Australia/Perth', 'Australia/Sydney', 'Pacific/Noumea', 'Pacific/Auckland', 'Pacific/Tahiti', 'Pacific/Honolulu', 'America/Anchorage', 'America/Los_Angeles', 'America/Denver', 'America/Mexico_City', 'America/Chicago', 'America/Toronto', 'America/New_York', 'America/Martinique', 'America/Cayenne', 'America/Sao_Paulo', 'America/Argentina/Buenos_Aires'];

const lang = LANGUE;

// The offset of `zone` at instant `t` (ms), in minutes east of UTC: the instant is
// formatted in the zone, and the wall time read back as if it were UTC.
const lecteurs = new Map();
function decalage(zone, t) {
  if (!lecteurs.has(zone)) {
    lecteurs.set(zone, new Intl.DateTimeFormat('en-US-u-nu-latn', { timeZone: zone, hourCycle: 'h23', year: 'numeric', month: 'numeric',
      day: 'numeric', hour: 'numeric', minute: 'numeric', second: 'numeric', era: 'short' }));
  }
  const p = Object.fromEntries(lecteurs.get(zone).formatToParts(new Date(t)).map((x) => [x.type, x.value]));
  const annee = p.era === 'BC' || p.era === 'B' ? 1 - Number(p.year) : Number(p.year);
  const mur = Date.UTC(annee, Number(p.month) - 1, Number(p.day), Number(p.hour) % 24, Number(p.minute), Number(p.second));
  return Math.round((mur - Math.floor(t / 1000) * 1000) / 60000);
}

const texteDecalage = (m) => {
  const signe = m < 0 ? '−' : '+';
  const a = Math.abs(m);
  return `UTC${signe}${Math.floor(a / 60)}${a % 60 ? `:${String(a % 60).padStart(2, '0')}` : ''}`;
};
// A 24-hour clock in every language: a table of cities reads without am/pm.
const heure = (t, zone) => new Intl.DateTimeFormat(lang, { timeZone: zone, hour: '2-digit', minute: '2-digit', hourCycle: 'h23' }).format(t);
const jour = (t, zone) => new Intl.DateTimeFormat(lang, { timeZone: zone, weekday: 'short', day: 'numeric', month: 'short' }).format(t);
const complet = (t, zone) => new Intl.DateTimeFormat(lang, { timeZone: zone, dateStyle: 'full', timeStyle: 'short' }).format(t);
const ymd = (t, zone) => new Intl.DateTimeFormat('en-CA-u-nu-latn', { timeZone: zone, year: 'numeric', month: '2-digit', day: '2-digit' }).format(t);
const ville = (zone) => T(`zone:${zone}`);

const maintenant = () => valeurDateHeure();
const zoneDuPoste = Intl.DateTimeFormat().resolvedOptions().timeZone;

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const calc = calculatrice(box, {
    champs: [
      { key: 'reference', label: T('reference'), type: 'select', value: ZONES.includes(zoneDuPoste) ? zoneDuPoste : 'Europe/Paris',
        options: [...ZONES].sort((a, b) => ville(a).localeCompare(ville(b), lang)).map((z) => [z, ville(z)]) },
      { key: 'quand', label: T('when'), type: 'date', value: '' },
    ],
    incomplet: T('fillIn'),
    calculer: ({ reference, quand }) => {
      if (!quand) return null;
      try {
        // The engine asks for the reference city's offset at the instants it needs (twice
        // at most), then answers with the instant and how the wall time falls.
        const lus = [];
        const resoudre = () => moteur.appeler('timezone', { local: quand, decalages: lus }).valeur;
        let r = resoudre();
        for (let tour = 0; r.aLire && tour < 2; tour++) {
          for (const t of r.aLire) lus.push([t, decalage(reference, t)]);
          r = resoudre();
        }
        return { reference, ...r };
      } catch (e) {
        throw new Error(messageErreur(e, T));
      }
    },
    rendre: (r, zone) => {
      const jourRef = ymd(r.instant, r.reference);
      zone.append(el('p', { class: 'out-sentence', text: T('sentence').replace('{date}', complet(r.instant, r.reference))
        .replace('{ville}', ville(r.reference)).replace('{utc}', complet(r.instant, 'UTC')) }));
      // A wall time skipped by a clock change is shown as the time it became; one that
      // happens twice, as the first time, the other named.
      if (r.situation === 'sautee') {
        zone.append(el('p', { class: 'note skipped', text: fill(T('gap'), { ville: ville(r.reference), heure: heure(r.instant, r.reference) }) }));
      } else if (r.situation === 'repetee') {
        zone.append(el('p', { class: 'note repeated', text: fill(T('repeated'), {
          ville: ville(r.reference), heure: heure(r.instant, r.reference), decalage: texteDecalage(r.decalage), autreDecalage: texteDecalage(r.autreDecalage),
        }) }));
      }
      const lignes = ZONES.map((z) => ({ z, d: decalage(z, r.instant) })).sort((a, b) => a.d - b.d || ville(a.z).localeCompare(ville(b.z), lang));
      zone.append(el('table', { class: 'world-clock' }, [
        el('thead', {}, el('tr', {}, [el('th', { text: T('city') }), el('th', { text: T('time') }), el('th', { text: T('offset') })])),
        el('tbody', {}, lignes.map(({ z, d }) => {
          const j = ymd(r.instant, z);
          const autreJour = j < jourRef ? ` (${T('dayBefore')})` : j > jourRef ? ` (${T('dayAfter')})` : '';
          return el('tr', { 'data-zone': z, class: z === r.reference ? 'reference' : null }, [
            el('td', { text: ville(z) }),
            el('td', { text: `${heure(r.instant, z)} · ${jour(r.instant, z)}${autreJour}` }),
            el('td', { dir: 'ltr', text: texteDecalage(d) }),
          ]);
        })),
      ]));
    },
  });

  calc.inputs.quand.type = 'datetime-local';
  calc.inputs.quand.value = maintenant();
  calc.inputs.quand.closest('.field').append(button(T('now'), () => {
    calc.inputs.quand.value = maintenant();
    calc.inputs.reference.value = ZONES.includes(zoneDuPoste) ? zoneDuPoste : calc.inputs.reference.value;
    calc.update();
  }, true));
  box.append(el('p', { class: 'note', text: T('source') }));
  calc.update();
  return { update: calc.update };
}
