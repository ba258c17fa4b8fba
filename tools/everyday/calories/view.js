// Daily calorie needs: basal metabolic rate by the Mifflin–St Jeor equation, times an
// activity factor.
import { root, el, stats, out, tr, fill, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('calories', {
  sex: 'Sexe',
  woman: 'Femme',
  man: 'Homme',
  age: 'Âge (ans)',
  weight: 'Poids (kg)',
  height: 'Taille (cm)',
  activity: 'Niveau d’activité',
  level0: 'Sédentaire (peu ou pas d’exercice)',
  level1: 'Activité légère (1 à 3 séances par semaine)',
  level2: 'Activité modérée (3 à 5 séances par semaine)',
  level3: 'Activité intense (6 à 7 séances par semaine)',
  level4: 'Activité très intense (travail physique ou entraînement quotidien)',
  basal: 'Métabolisme de base (kcal/jour)',
  need: 'Besoins quotidiens (kcal/jour)',
  sentence: 'Métabolisme de base : {basal} kcal par jour ; avec ce niveau d’activité (× {factor}), environ {need} kcal par jour.',
  allLevels: 'Selon le niveau d’activité :',
  levelLine: '× {factor}  {need} kcal  {label}',
  fillIn: 'Saisissez votre âge, votre poids et votre taille pour estimer vos besoins caloriques.',
  caution: 'Résultat indicatif : une équation moyenne ne connaît ni votre composition corporelle ni votre état de santé. Elle ne remplace pas l’avis d’un médecin ou d’un diététicien, notamment pendant la grossesse ou en cas de maladie.',
  poidsInvalide: 'Saisissez un poids supérieur à zéro.',
  tailleInvalide: 'Saisissez une taille supérieure à zéro.',
  ageInvalide: 'Cette formule vaut pour les adultes : saisissez un âge entre 15 et 120 ans.',
  basalInvalide: 'Ces mesures ne donnent pas un métabolisme plausible : vérifiez le poids et la taille.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const n = (v, d) => nombre(v, { maximumFractionDigits: d });

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const calc = calculatrice(box, {
    champs: [
      { key: 'sexe', label: T('sex'), type: 'select', value: 'femme', options: [['femme', T('woman')], ['homme', T('man')]] },
      { key: 'age', label: T('age'), value: '30' },
      { key: 'poids', label: T('weight'), value: '65' },
      { key: 'taille', label: T('height'), value: '165' },
      { key: 'activite', label: T('activity'), type: 'select', value: '1', options: [0, 1, 2, 3, 4].map((i) => [String(i), T(`level${i}`)]) },
    ],
    incomplet: T('fillIn'),
    calculer: ({ sexe, age, poids, taille, activite }) => {
      return { ...moteur.appeler('calories', { sexe, age, poids, taille }).valeur, niveau: Number(activite) };
    },
    rendre: (r, zone) => {
      const besoin = r.besoins[r.niveau];
      zone.append(
        stats([[n(r.basal, 2), T('basal')], [n(besoin, 1), T('need')]]),
        el('p', { class: 'out-sentence', text: fill(T('sentence'), { basal: n(r.basal, 2), factor: n(r.facteurs[r.niveau], 3), need: n(besoin, 1) }) }),
        el('p', { text: T('allLevels') }),
        out(r.besoins.map((b, i) => fill(T('levelLine'), { factor: n(r.facteurs[i], 3), need: n(b, 1), label: T(`level${i}`) })).join('\n')),
      );
    },
  });
  box.append(el('p', { class: 'note caution', text: T('caution') }));
  return { update: calc.update };
}
