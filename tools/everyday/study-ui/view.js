// Study helpers on two pages: a spaced-repetition revision plan with its CSV, and the
// grade needed at the next exam. The page opens on the mode named by the container's
// data-op ("plan" or "final"); a mode list switches between the two forms.
import { root, el, stats, button, download, tr, LANGUE, fill, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('study-ui', {
  mode: 'Calcul',
  modePlan: 'Planning de révisions espacées',
  modeFinal: 'Note nécessaire au prochain examen',
  chapters: 'Chapitres à réviser, un par ligne',
  chaptersHint: 'Jusqu’à 80 chapitres ; les lignes vides sont ignorées.',
  chaptersPlaceholder: 'Thermodynamique\nÉlectricité\nOptique',
  start: 'Début des révisions',
  exam: 'Date de l’examen',
  minutes: 'Durée d’une séance (minutes)',
  minutesHint: 'De 5 à 480 minutes, par pas de 5 de préférence.',
  planEmpty: 'Votre planning apparaîtra ici.',
  sessions: 'séances',
  chaptersCount: 'chapitres',
  examDay: 'examen',
  sessionLine: '{date} — {chapitre} · {minutes} min · séance {cycle}',
  sessionCount: '{n} séances jusqu’à l’examen.',
  noSession: 'Aucune séance avant l’examen.',
  ignored: 'Seuls les 80 premiers chapitres sont planifiés : {n} ligne(s) ignorée(s).',
  sharedDays: 'Plus de chapitres que de jours jusqu’à l’examen : tous sont planifiés, jusqu’à {max} commençant le même jour.',
  downloadCsv: 'Télécharger le planning (CSV)',
  csvDate: 'Date', csvChapter: 'Chapitre', csvCycle: 'Séance', csvMinutes: 'Durée (min)',
  privacy: 'Vos chapitres et vos notes restent dans votre navigateur.',
  currentAverage: 'Moyenne actuelle',
  currentWeight: 'Poids des notes déjà obtenues',
  currentWeightHint: 'Par exemple la somme de leurs coefficients, ou 60 si elles comptent pour 60 %.',
  nextWeight: 'Poids du prochain examen',
  target: 'Moyenne visée',
  maximum: 'Barème (note maximale)',
  finalIntro: 'Indiquez votre moyenne actuelle, son poids, le poids du prochain examen et la moyenne visée : la note minimale à obtenir s’affiche ici.',
  required: 'Note nécessaire',
  requiredLine: 'Note nécessaire : {note} / {max}',
  withinScale: 'La note nécessaire reste dans le barème.',
  beyondScale: 'Objectif hors barème : cette note dépasse le maximum.',
  alreadyReached: 'L’objectif est déjà atteint avant la prochaine note.',
  aucunChapitre: 'Ajoutez au moins un chapitre.',
  dateDebutInvalide: 'Date de début invalide.',
  dateExamenInvalide: 'Date d’examen invalide.',
  examenAvantDebut: 'La date d’examen doit suivre le début des révisions.',
  dureeInvalide: 'La durée doit être comprise entre 5 et 480 minutes.',
  nombresInvalides: 'Indiquez des nombres valides.',
  horsBareme: 'Les valeurs doivent rester dans le barème.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const lang = LANGUE;
const n = (v) => nombre(v, { maximumFractionDigits: 2 });
const jour = new Intl.DateTimeFormat(lang, { weekday: 'short', day: 'numeric', month: 'short', year: 'numeric', timeZone: 'UTC' });
const dateLisible = (iso) => jour.format(new Date(`${iso}T00:00:00Z`));

// Today and today + 30 days as local calendar dates.
const isoLocal = (d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
const aujourdhui = new Date();
const dans30 = new Date(aujourdhui.getFullYear(), aujourdhui.getMonth(), aujourdhui.getDate() + 30);

const conteneur = document.getElementById('tool');
const opInitiale = conteneur?.dataset.op === 'final' ? 'final' : 'plan';

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const appel = (nom, args) => {
    return moteur.appeler(nom, args);
  };

  const choix = el('select', { id: 'study-mode' }, [
    el('option', { value: 'plan', text: T('modePlan'), selected: opInitiale === 'plan' }),
    el('option', { value: 'final', text: T('modeFinal'), selected: opInitiale === 'final' }),
  ]);
  box.append(el('div', { class: 'field' }, [el('label', { for: 'study-mode', text: T('mode') }), choix]));

  // ---- revision plan ----
  const sectionPlan = el('section', { class: 'calc-block', 'data-mode': 'plan' });
  box.append(sectionPlan);
  // The download button lives outside the results zone: leaving the chapters field fires a
  // change that redraws the zone, and a button inside it would vanish under the click.
  let csv = null;
  const boutonCsv = button(T('downloadCsv'), () => { if (csv) download(new Blob([csv.octets], { type: csv.type }), csv.nom); });
  const offrirCsv = (fichier) => {
    csv = fichier;
    boutonCsv.disabled = !fichier;
  };
  const calcPlan = calculatrice(sectionPlan, {
    champs: [
      { key: 'chapitres', label: T('chapters'), type: 'textarea', rows: 6, value: '', placeholder: T('chaptersPlaceholder'), hint: T('chaptersHint') },
      { key: 'debut', label: T('start'), type: 'date', value: isoLocal(aujourdhui) },
      { key: 'examen', label: T('exam'), type: 'date', value: isoLocal(dans30) },
      { key: 'minutes', label: T('minutes'), value: '30', hint: T('minutesHint') },
    ],
    incomplet: T('planEmpty'),
    calculer: ({ chapitres, debut, examen, minutes }) => {
      // An empty list is the page's starting state, not a mistake.
      offrirCsv(null);
      if (chapitres.trim() === '') return null;
      const entetes = [T('csvDate'), T('csvChapter'), T('csvCycle'), T('csvMinutes')];
      const { valeur, fichiers } = appel('study-ui.plan', { chapitres, debut, examen, minutes, entetes });
      if (valeur.seances.length > 0) offrirCsv(fichiers[0]);
      return valeur;
    },
    rendre: (r, zone) => {
      zone.append(stats([[n(r.seances.length), T('sessions')], [n(r.chapitres.length), T('chaptersCount')], [dateLisible(r.examen), T('examDay')]]));
      if (r.chapitresIgnores > 0) zone.append(el('p', { class: 'note', text: fill(T('ignored'), { n: n(r.chapitresIgnores) }) }));
      // More chapters than days: several start on the same day, which the plan says.
      if (r.chapitresParJour > 1) zone.append(el('p', { class: 'note shared-days', text: fill(T('sharedDays'), { max: n(r.chapitresParJour) }) }));
      if (r.seances.length === 0) {
        zone.append(el('p', { class: 'out-sentence', text: T('noSession') }));
        return;
      }
      zone.append(
        el('ol', { class: 'study-sessions' }, r.seances.map((s) => el('li', {
          text: fill(T('sessionLine'), { date: dateLisible(s.date), chapitre: s.chapitre, minutes: n(s.minutes), cycle: n(s.cycle) }),
        }))),
        el('p', { class: 'out-sentence', text: fill(T('sessionCount'), { n: n(r.seances.length) }) }),
      );
    },
  });
  sectionPlan.append(boutonCsv);

  // ---- grade needed at the next exam ----
  const sectionFinal = el('section', { class: 'calc-block', 'data-mode': 'final' });
  box.append(sectionFinal);
  const calcFinal = calculatrice(sectionFinal, {
    champs: [
      { key: 'moyenneActuelle', label: T('currentAverage'), value: '10' },
      { key: 'poidsActuel', label: T('currentWeight'), value: '1', hint: T('currentWeightHint') },
      { key: 'poidsSuivant', label: T('nextWeight'), value: '1' },
      { key: 'objectif', label: T('target'), value: '10' },
      { key: 'maximum', label: T('maximum'), value: '20' },
    ],
    incomplet: T('finalIntro'),
    calculer: (v) => appel('study-ui.final', v).valeur,
    rendre: (r, zone) => {
      if (r.dejaAtteint) {
        zone.append(el('p', { class: 'out-sentence', text: T('alreadyReached') }));
        return;
      }
      zone.append(
        stats([[`${n(r.necessaire)} / ${n(r.maximum)}`, T('required')]]),
        el('p', { class: 'out-sentence', text: fill(T('requiredLine'), { note: n(r.necessaire), max: n(r.maximum) }) }),
        el('p', { class: r.atteignable ? 'out-sentence' : 'out-sentence err', text: r.atteignable ? T('withinScale') : T('beyondScale') }),
      );
    },
  });

  box.append(el('p', { class: 'note', text: T('privacy') }));

  const montrer = () => {
    sectionPlan.hidden = choix.value !== 'plan';
    sectionFinal.hidden = choix.value !== 'final';
  };
  choix.addEventListener('change', montrer);
  montrer();
  return { update: () => { montrer(); calcPlan.update(); calcFinal.update(); } };
}
