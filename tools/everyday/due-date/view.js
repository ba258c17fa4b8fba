// Estimated due date from the last period (with the cycle length) or from a known
// conception date, and the weeks of amenorrhoea reached today.
import { root, el, stats, tr, LANGUE, fill, nombre, valeurDate } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('due-date', {
  from: 'Je connais',
  lastPeriod: 'le premier jour des dernières règles',
  conception: 'la date de conception',
  date: 'Date',
  cycle: 'Durée habituelle du cycle (jours)',
  cycleHint: '28 jours en moyenne ; chaque jour de plus décale le terme d’un jour.',
  dueDate: 'Terme prévu',
  weeks: 'Semaines d’aménorrhée',
  weeksValue: '{w} SA + {d} j',
  daysLeft: 'Jours restants',
  sentence: 'Terme prévu le {due} ; aujourd’hui, {w} semaines d’aménorrhée et {d} jours.',
  details: 'Dernières règles : {lmp}. Conception estimée : {conception}.',
  passed: 'Le terme prévu est dépassé de {n} jours.',
  fillIn: 'Indiquez le premier jour des dernières règles, ou la date de conception.',
  caution: 'Estimation indicative : seule l’échographie de datation et le suivi médical fixent le terme. Ce calcul ne remplace pas l’avis d’une sage-femme ou d’un médecin.',
  dateInvalide: 'Date invalide.',
  dateFuture: 'Cette date est dans le futur : saisissez une date passée ou celle d’aujourd’hui.',
  cycleInvalide: 'La durée du cycle doit être un nombre entier de 20 à 45 jours.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const lang = LANGUE;
const entier = (v) => nombre(v);
const date = (iso) => new Intl.DateTimeFormat(lang, { dateStyle: 'long', timeZone: 'UTC' }).format(new Date(`${iso}T00:00:00Z`));
const aujourdhui = () => valeurDate();

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const calc = calculatrice(box, {
    champs: [
      { key: 'depuis', label: T('from'), type: 'select', value: 'regles', options: [['regles', T('lastPeriod')], ['conception', T('conception')]] },
      { key: 'date', label: T('date'), type: 'date', value: '' },
      { key: 'cycle', label: T('cycle'), value: '28', hint: T('cycleHint'), optional: true },
    ],
    incomplet: T('fillIn'),
    calculer: ({ depuis, date: d, cycle }) => {
      if (!d || (depuis === 'regles' && cycle === null)) return null;
      return moteur.appeler('due-date', { depuis, date: d, cycle: cycle ?? 28, aujourdhui: aujourdhui() }).valeur;
    },
    rendre: (r, zone) => {
      zone.append(
        stats([[date(r.terme), T('dueDate')], [fill(T('weeksValue'), { w: entier(r.semaines), d: entier(r.jours) }), T('weeks')],
          [entier(Math.max(r.joursRestants, 0)), T('daysLeft')]]),
        el('p', { class: 'out-sentence', text: fill(T('sentence'), { due: date(r.terme), w: entier(r.semaines), d: entier(r.jours) }) }),
        el('p', { text: fill(T('details'), { lmp: date(r.regles), conception: date(r.conception) }) }),
      );
      if (r.joursRestants < 0) zone.append(el('p', { class: 'note', text: fill(T('passed'), { n: entier(-r.joursRestants) }) }));
    },
  });

  // The cycle length only matters when counting from the last period.
  const montrer = () => { calc.inputs.cycle.closest('.field').hidden = calc.inputs.depuis.value !== 'regles'; };
  calc.inputs.depuis.addEventListener('change', montrer);
  montrer();
  box.append(el('p', { class: 'note caution', text: T('caution') }));
  return { update: calc.update };
}
