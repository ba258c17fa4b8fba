// Calendar event file: the form becomes an .ics text (written by the engine), shown,
// downloadable and copyable. A single event's local times become UTC with the offsets of
// this computer's time zone at each instant; a repeating one is written in that zone,
// whose changes of clock over the span of the repetition are read here from the platform
// and handed to the engine.
import { root, el, out, button, download, copy, tr, valeurDateHeure, isole, remplir } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('ics-generator', {
  title: 'Titre de l’événement',
  place: 'Lieu',
  description: 'Description',
  link: 'Lien (adresse web)',
  allDay: 'Toute la journée',
  start: 'Début',
  end: 'Fin',
  busy: 'Afficher comme occupé',
  reminder: 'Rappel',
  reminder0: 'Aucun rappel', reminder10: '10 minutes avant', reminder15: '15 minutes avant', reminder30: '30 minutes avant',
  reminder60: '1 heure avant', reminder1440: '1 jour avant',
  repeat: 'Répétition',
  repeatNone: 'Aucune', repeatDaily: 'Chaque jour', repeatWeekly: 'Chaque semaine', repeatMonthly: 'Chaque mois', repeatYearly: 'Chaque année',
  count: 'Nombre d’occurrences',
  status: 'Statut',
  statusConfirmed: 'Confirmé', statusTentative: 'Provisoire', statusCancelled: 'Annulé',
  fillIn: 'Donnez un titre et des dates à l’événement pour créer le fichier.',
  download: 'Télécharger le fichier .ics',
  copyText: 'Copier le texte',
  ready: 'Fichier prêt : {nom}. Ouvrez-le avec votre agenda ou importez-le dans votre messagerie.',
  timezone: 'Les heures sont celles du fuseau de cet ordinateur ({zone}) : un événement unique est écrit en temps universel, un événement répété dans ce fuseau, avec ses changements d’heure, pour garder son heure toute l’année.',
  titreManquant: 'Donnez un titre à l’événement.',
  datesManquantes: 'Indiquez une date de début et une date de fin.',
  finAvantDebut: 'La fin doit être postérieure au début.',
  dateInvalide: 'Saisissez une date valide (entre 1583 et 9999).',
  occurrences: 'Le nombre de répétitions doit être compris entre 1 et 999.',
  lienInvalide: 'Le lien ne doit contenir ni retour à la ligne ni caractère de contrôle.',
  lienNonWeb: 'Le lien doit être une adresse web complète, commençant par http:// ou https://.',
  caractereInterdit: 'Le champ « {champ} » contient un caractère invisible (tabulation ou caractère de contrôle) qui ne peut pas figurer dans un fichier d’agenda : retirez-le.',
});

// The label of the field that a refusal names.
const libelles = { titre: 'title', lieu: 'place', description: 'description' };

const local = (d) => valeurDateHeure(d);
// Tomorrow at the next full hour, for one hour.
const debutDefaut = new Date();
debutDefaut.setDate(debutDefaut.getDate() + 1);
if (debutDefaut.getMinutes() || debutDefaut.getSeconds()) debutDefaut.setHours(debutDefaut.getHours() + 1);
debutDefaut.setMinutes(0, 0, 0);
const finDefaut = new Date(debutDefaut.getTime() + 3600_000);

// Minutes east of UTC of this computer's zone at a local date-time ("YYYY-MM-DDTHH:MM",
// which the platform reads as local time).
const decalage = (valeur) => {
  const d = new Date(valeur);
  return Number.isNaN(d.getTime()) ? 0 : Math.round(-d.getTimezoneOffset());
};

// This computer's zone, by the name the platform gives it.
const zoneDuPoste = Intl.DateTimeFormat().resolvedOptions().timeZone ?? '';
const JOUR = 86400_000;

// The changes of this computer's offset between two instants (ms), as the engine takes
// them: {instant (s), avant, apres (minutes east)}. The offset is read once a day (once a
// week over centuries, for a yearly event repeated hundreds of times: changes of clock
// lie months apart), and each change found is narrowed down to the second.
function changementsHeure(de, a) {
  const offset = (s) => Math.round(-new Date(s * 1000).getTimezoneOffset());
  const liste = [];
  let t = Math.floor(de / 1000);
  const fin = Math.ceil(a / 1000);
  const pas = (a - de > 300 * 366 * JOUR ? 7 : 1) * JOUR / 1000;
  let avant = offset(t);
  while (t < fin) {
    const u = Math.min(t + pas, fin);
    const apres = offset(u);
    if (apres !== avant) {
      let bas = t, haut = u;
      while (haut - bas > 1) {
        const milieu = Math.floor((bas + haut) / 2);
        if (offset(milieu) === avant) bas = milieu;
        else haut = milieu;
      }
      liste.push({ instant: haut, avant, apres });
    }
    t = u;
    avant = apres;
  }
  return liste;
}

// The changes the engine needs for a repeating event: from a year before its start to a
// year after its last end. The last start is bounded without expanding the rule: a month
// without the day (the 29th to the 31st) is skipped, so is a year without 29 February.
let memo = { cle: '', liste: [] };
function changementsPour(v) {
  const debut = new Date(v.debut).getTime(), fin = new Date(v.fin).getTime();
  if (Number.isNaN(debut) || Number.isNaN(fin)) return [];
  const d = new Date(debut);
  const n = v.occurrences ?? 10;
  if (!(n >= 1 && n <= 999)) return [];  // refused by the engine before it reads them
  const jours = { quotidienne: n, hebdomadaire: 7 * n, mensuelle: 31 * n * (d.getDate() > 28 ? 2 : 1),
    annuelle: 366 * n * (d.getMonth() === 1 && d.getDate() === 29 ? 8 : 1) }[v.repetition] ?? 0;
  const limite = Date.UTC(9999, 11, 31);
  const de = debut - 368 * JOUR, a = Math.min(debut + jours * JOUR + Math.max(fin - debut, 0) + 368 * JOUR, limite);
  const cle = `${de}:${a}`;
  if (memo.cle !== cle) memo = { cle, liste: changementsHeure(de, a) };
  return memo.liste;
}

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  // One identifier for the page's event, so a corrected file updates the same event.
  const { uid } = moteur.appeler('ics-generator.uid').valeur;
  let produit = null;

  const calc = calculatrice(box, {
    champs: [
      { key: 'titre', label: T('title'), type: 'text', value: '' },
      { key: 'lieu', label: T('place'), type: 'text', value: '' },
      { key: 'description', label: T('description'), type: 'textarea', rows: 3 },
      { key: 'lien', label: T('link'), type: 'text', value: '', placeholder: 'https://' },
      { key: 'journee', label: T('allDay'), type: 'checkbox', value: false },
      { key: 'debut', label: T('start'), type: 'date', value: '' },
      { key: 'fin', label: T('end'), type: 'date', value: '' },
      { key: 'occupe', label: T('busy'), type: 'checkbox', value: true },
      { key: 'rappel', label: T('reminder'), type: 'select', value: '0', options: ['0', '10', '15', '30', '60', '1440'].map((m) => [m, T(`reminder${m}`)]) },
      { key: 'repetition', label: T('repeat'), type: 'select', value: 'aucune',
        options: [['aucune', T('repeatNone')], ['quotidienne', T('repeatDaily')], ['hebdomadaire', T('repeatWeekly')],
          ['mensuelle', T('repeatMonthly')], ['annuelle', T('repeatYearly')]] },
      { key: 'occurrences', label: T('count'), value: '10', optional: true },
      { key: 'statut', label: T('status'), type: 'select', value: 'confirme',
        options: [['confirme', T('statusConfirmed')], ['provisoire', T('statusTentative')], ['annule', T('statusCancelled')]] },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      produit = null;
      if (!v.titre.trim() || !v.debut || !v.fin) return null;
      if (v.repetition !== 'aucune' && v.occurrences === null) return null;
      try {
        const dansLeFuseau = !v.journee && v.repetition !== 'aucune' && zoneDuPoste !== '';
        const { valeur, fichiers } = moteur.appeler('ics-generator', {
          titre: v.titre, lieu: v.lieu, description: v.description, lien: v.lien, journee: v.journee, occupe: v.occupe,
          debut: v.debut, fin: v.fin, decalageDebut: v.journee ? 0 : decalage(v.debut), decalageFin: v.journee ? 0 : decalage(v.fin),
          rappel: Number(v.rappel), repetition: v.repetition, occurrences: v.occurrences ?? 10, statut: v.statut, uid,
          ...(dansLeFuseau ? { fuseau: zoneDuPoste, transitions: changementsPour(v) } : {}),
        });
        produit = { ...valeur, octets: fichiers[0].octets };
        return produit;
      } catch (e) {
        if (e?.code === 'caractereInterdit') {
          const champ = libelles[e.valeurs?.champ];
          throw new Error(T('caractereInterdit').replace('{champ}', champ ? T(champ) : e.valeurs?.champ ?? ''));
        }
        throw new Error(messageErreur(e, T));
      }
    },
    rendre: (r, zone) => {
      // The file's name and the calendar text keep their order on a right-to-left page.
      const fichier = out(r.texte.replace(/\r\n/g, '\n'));
      fichier.dir = 'ltr';
      zone.append(el('p', { class: 'out-sentence' }, remplir(T('ready'), { nom: isole(r.nom, 'auto') })), fichier);
    },
  });

  // The buttons live outside the result zone: leaving a field re-renders the zone, and a
  // button rebuilt between the press and the release would lose the click.
  const btnTelecharger = button(T('download'), () => {
    if (produit) download(new Blob([produit.octets], { type: 'text/calendar' }), produit.nom);
  });
  const btnCopie = button(T('copyText'), () => { if (produit) copy(produit.texte, btnCopie); }, true);
  const actions = el('div', { class: 'row actions' }, [btnTelecharger, btnCopie]);
  calc.zone.before(actions);
  const majActions = () => { btnTelecharger.disabled = btnCopie.disabled = !produit; };
  calc.zone.closest('#tool').addEventListener('input', majActions);
  calc.zone.closest('#tool').addEventListener('change', majActions);

  // A link reads left to right on every page.
  calc.inputs.lien.dir = 'ltr';

  // Start and end are date-times, or dates alone all day; the count only matters when repeating.
  const { debut, fin, journee, repetition, occurrences } = calc.inputs;
  function adapter() {
    const jour = journee.checked;
    for (const input of [debut, fin]) {
      const avant = input.value;
      input.type = jour ? 'date' : 'datetime-local';
      if (avant) input.value = jour ? avant.slice(0, 10) : avant.length === 10 ? `${avant}T09:00` : avant;
    }
    occurrences.closest('.field').hidden = repetition.value === 'aucune';
  }
  journee.addEventListener('change', adapter);
  repetition.addEventListener('change', adapter);
  adapter();
  debut.value = local(debutDefaut);
  fin.value = local(finDefaut);
  box.append(el('p', { class: 'note' }, remplir(T('timezone'), { zone: isole(zoneDuPoste) })));
  calc.update();
  majActions();
  return { update: calc.update };
}
