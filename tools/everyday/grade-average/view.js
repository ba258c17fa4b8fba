// Weighted grade average: one grade per line with its coefficient, the working, and the
// grade needed next time to reach a target average.
import { root, el, stats, out, tr, fill, nombre, LANGUE } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur, messageErreur, ErreurMoteur } from './_engine';

const T = tr('grade-average', {
  grades: 'Vos notes, une par ligne (intitulé, note, coefficient)',
  gradesHint: 'Exemple : « Contrôle n°2 8,5 3 » ou « DS 12/20 2 ». Les deux derniers nombres sont la note et son coefficient ; sans coefficient, la note compte pour 1. Les lignes sans nombre sont ignorées.',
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
  detailLineScaled: '{libelle} : {saisie}/{sur}, soit {note}/{bareme}, × {coef} = {produit}',
  detailExcluded: '{libelle} : {note} × 0, non comptée',
  detailTotal: 'Somme des produits {produits} ÷ somme des coefficients {coefs} = {moyenne}',
  needed: 'Pour atteindre {objectif} de moyenne, il faut au moins {note} / {bareme} au prochain devoir (coefficient {coef}).',
  unreachable: 'Il faudrait {note} / {bareme} au prochain devoir (coefficient {coef}) : une moyenne de {objectif} est hors d’atteinte avec une seule note.',
  reached: 'Objectif de {objectif} déjà atteint : il le reste quelle que soit la prochaine note (coefficient {coef}).',
  excludedOne: 'Une note a un coefficient de 0 : elle n’est pas comptée dans la moyenne.',
  excludedMany: '{n} notes ont un coefficient de 0 : elles ne sont pas comptées dans la moyenne.',
  fillIn: 'Saisissez au moins une note, une par ligne, pour calculer la moyenne.',
  privacy: 'Vos notes restent dans votre navigateur : rien n’est envoyé.',
  aucuneNote: 'Saisissez au moins une note, une par ligne.',
  baremeInvalide: 'Le barème doit être un nombre supérieur à zéro.',
  objectifInvalide: 'La moyenne visée doit rester dans le barème.',
  coefSuivantInvalide: 'Le coefficient du prochain devoir doit valoir au moins 0,5.',
  noteHorsBareme: 'Une note dépasse le barème : {note} pour un barème de {bareme}.',
  noteNegative: 'Une note ne peut pas être négative : {note} à la ligne {ligne}.',
  coefNegatif: 'Un coefficient ne peut pas être négatif : {coef} à la ligne {ligne}.',
  surZero: 'Une note ne peut pas être sur 0 : ligne {ligne}.',
  coefficientsNuls: 'Toutes les notes ont un coefficient de 0 : aucune ne compte dans la moyenne.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const n = (v, max = 2) => nombre(v, { maximumFractionDigits: max });
const n2 = (v) => nombre(v, { minimumFractionDigits: 2, maximumFractionDigits: 2 });
const pluriel = (k, cle) => T(new Intl.PluralRules(LANGUE).select(k) === 'one' ? `${cle}One` : `${cle}Many`);
// A refusal's figures (a grade, a line number) in the page's language.
const enClair = (e) => new ErreurMoteur(e.code, e.message,
  Object.fromEntries(Object.entries(e.valeurs).map(([k, v]) => [k, typeof v === 'number' ? n(v) : v])));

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
        throw new Error(messageErreur(e instanceof ErreurMoteur ? enClair(e) : e, T));
      }
    },
    rendre: (r, zone) => {
      const { bareme, objectif, coefSuivant } = r.entree;
      // A grade typed over another scale shows its conversion; one of coefficient 0, that it
      // is left out.
      const detail = r.notes.map((x) => {
        const libelle = x.libelle || T('defaultLabel');
        if (x.exclue) return fill(T('detailExcluded'), { libelle, note: n(x.note) });
        const valeurs = { libelle, note: n(x.note), coef: n(x.coef), produit: n(x.note * x.coef, 4) };
        if (x.sur && x.sur !== bareme) return fill(T('detailLineScaled'), { ...valeurs, saisie: n(x.noteSaisie), sur: n(x.sur), bareme: n(bareme) });
        return fill(T('detailLine'), valeurs);
      });
      detail.push(fill(T('detailTotal'), { produits: n(r.sommeProduits, 4), coefs: n(r.sommeCoefs, 4), moyenne: n2(r.moyenne) }));
      const valeurs = { objectif: n(objectif), note: n2(r.necessaire), bareme: n(bareme), coef: n(coefSuivant) };
      const besoin = r.objectifAtteint ? T('reached') : r.horsBareme ? T('unreachable') : T('needed');
      zone.append(
        stats([[n2(r.moyenne), T('average')], [`${n(r.pourcentage, 1)} %`, T('percent')], [n(r.meilleure), T('best')], [n(r.pire), T('worst')]]),
        el('p', { class: 'out-sentence', text: fill(T('sentence'), { moyenne: n2(r.moyenne), bareme: n(bareme), pourcentage: n(r.pourcentage, 1) }) }),
        out(detail.join('\n')),
        el('p', { class: r.horsBareme ? 'out-sentence err needed' : 'out-sentence needed', text: fill(besoin, valeurs) }),
      );
      if (r.exclues > 0) zone.append(el('p', { class: 'note excluded', text: fill(pluriel(r.exclues, 'excluded'), { n: n(r.exclues) }) }));
    },
  });
  box.append(el('p', { class: 'note', text: T('privacy') }));
  return { update: calc.update };
}
