// Weighted grade average: one grade per line with its coefficient, the working, and the
// grade needed next time to reach a target average.
import { root, el, stats, out, tr, fill, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur, messageErreur, ErreurMoteur } from './_engine';

const T = tr('grade-average', {
  grades: 'Vos notes, une par ligne (intitulé, note, coefficient)',
  gradesHint: 'Exemple : « Contrôle 8,5 3 ». Sans coefficient, la note compte pour 1. Les lignes sans nombre sont ignorées.',
  defaultText: 'Devoir maison 12 2\nInterrogation 15 1\nContrôle 8 3',
  scale: 'Barème (note maximale)',
  scaleHint: '20 en France, 6 en Suisse, 100 en Amérique du Nord : le calcul est le même.',
  target: 'Moyenne visée',
  nextCoef: 'Coefficient du prochain devoir',
  nextCoefHint: 'Au moins 0,5.',
  average: 'Moyenne pondérée',
  percent: 'du barème',
  best: 'Meilleure note',
  worst: 'Moins bonne note',
  sentence: 'Moyenne pondérée : {moyenne} / {bareme}, soit {pourcentage} % du barème.',
  defaultLabel: 'Note',
  detailLine: '{libelle} : {note} × {coef} = {produit}',
  detailTotal: 'Somme des produits {produits} ÷ somme des coefficients {coefs} = {moyenne}',
  needed: 'Pour atteindre {objectif} de moyenne, il faut au moins {note} / {bareme} au prochain devoir (coefficient {coef}).',
  unreachable: 'Il faudrait {note} / {bareme} au prochain devoir (coefficient {coef}) : une moyenne de {objectif} est hors d’atteinte avec une seule note.',
  reached: 'Objectif de {objectif} déjà atteint : il le reste quelle que soit la prochaine note (coefficient {coef}).',
  fillIn: 'Saisissez au moins une note, une par ligne, pour calculer la moyenne.',
  privacy: 'Vos notes restent dans votre navigateur : rien n’est envoyé.',
  aucuneNote: 'Saisissez au moins une note, une par ligne.',
  baremeInvalide: 'Le barème doit être un nombre supérieur à zéro.',
  objectifInvalide: 'La moyenne visée doit rester dans le barème.',
  coefSuivantInvalide: 'Le coefficient du prochain devoir doit valoir au moins 0,5.',
  noteHorsBareme: 'Une note dépasse le barème : {note} pour un barème de {bareme}.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const n = (v, max = 2) => nombre(v, { maximumFractionDigits: max });
const n2 = (v) => nombre(v, { minimumFractionDigits: 2, maximumFractionDigits: 2 });

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);

  const calc = calculatrice(box, {
    champs: [
      { key: 'texte', label: T('grades'), type: 'textarea', rows: 6, value: T('defaultText'), hint: T('gradesHint') },
      { key: 'bareme', label: T('scale'), value: '20', hint: T('scaleHint') },
      { key: 'objectif', label: T('target'), value: '12' },
      { key: 'coefSuivant', label: T('nextCoef'), value: '2', hint: T('nextCoefHint') },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      try {
        return { ...moteur.appeler('grade-average', v).valeur, entree: v };
      } catch (e) {
        // No grade at all is incomplete input, not a mistake.
        if (e instanceof ErreurMoteur && e.code === 'aucuneNote') return null;
        throw new Error(messageErreur(e, T));
      }
    },
    rendre: (r, zone) => {
      const { bareme, objectif, coefSuivant } = r.entree;
      const detail = r.notes.map((x) => fill(T('detailLine'), {
        libelle: x.libelle || T('defaultLabel'), note: n(x.note), coef: n(x.coef), produit: n(x.note * x.coef, 4),
      }));
      detail.push(fill(T('detailTotal'), { produits: n(r.sommeProduits, 4), coefs: n(r.sommeCoefs, 4), moyenne: n2(r.moyenne) }));
      const valeurs = { objectif: n(objectif), note: n2(r.necessaire), bareme: n(bareme), coef: n(coefSuivant) };
      const besoin = r.objectifAtteint ? T('reached') : r.horsBareme ? T('unreachable') : T('needed');
      zone.append(
        stats([[n2(r.moyenne), T('average')], [`${n(r.pourcentage, 1)} %`, T('percent')], [n(r.meilleure), T('best')], [n(r.pire), T('worst')]]),
        el('p', { class: 'out-sentence', text: fill(T('sentence'), { moyenne: n2(r.moyenne), bareme: n(bareme), pourcentage: n(r.pourcentage, 1) }) }),
        out(detail.join('\n')),
        el('p', { class: r.horsBareme ? 'out-sentence err needed' : 'out-sentence needed', text: fill(besoin, valeurs) }),
      );
    },
  });
  box.append(el('p', { class: 'note', text: T('privacy') }));
  return { update: calc.update };
}
