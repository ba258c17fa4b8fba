// Body-mass index with the WHO adult classes and the healthy weight range.
import { root, el, stats, tr, fill, nombre as formatNombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur, messageErreur, ErreurMoteur } from './_engine';

const T = tr('bmi', {
  units: 'Unités',
  metric: 'kilogrammes et centimètres',
  imperial: 'livres et pouces',
  weightKg: 'Poids (kg)', weightLb: 'Poids (lb)',
  heightCm: 'Taille (cm)', heightIn: 'Taille (pouces)',
  bmi: 'IMC',
  range: 'Poids de forme pour cette taille',
  rangeSentence: 'Pour votre taille, un IMC entre 18,5 et 25 correspond à un poids de {min} à {max} {unit}.',
  kg: 'kg', lb: 'lb', cm: 'cm', po: 'pouces',
  fillIn: 'Saisissez votre poids et votre taille pour calculer votre IMC.',
  caution: 'Résultat indicatif pour un adulte : l’IMC ne tient compte ni de la musculature ni de la morphologie, et ne convient ni aux enfants ni pendant la grossesse. Il ne remplace pas l’avis d’un professionnel de santé.',
  class_denutrition: 'Dénutrition', class_maigreur: 'Maigreur', class_normal: 'Corpulence normale', class_surpoids: 'Surpoids',
  class_obesite1: 'Obésité modérée (classe I)', class_obesite2: 'Obésité sévère (classe II)', class_obesite3: 'Obésité massive (classe III)',
  poidsInvalide: 'Saisissez un poids supérieur à zéro.',
  tailleInvalide: 'Saisissez une taille supérieure à zéro.',
  poidsHorsPlage: 'Saisissez un poids entre {min} et {max} {unite}.',
  tailleHorsPlage: 'Saisissez une taille entre {min} et {max} {unite}.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const nombre = (v) => formatNombre(v, { minimumFractionDigits: 1, maximumFractionDigits: 1 });

// A refusal in the page's language, its bounds written as the page writes numbers and its
// unit as the page names it.
function refus(e) {
  if (!(e instanceof ErreurMoteur) || !('min' in e.valeurs)) return messageErreur(e, T);
  const { min, max, unite } = e.valeurs;
  return fill(T(e.code), { min: formatNombre(min), max: formatNombre(max), unite: T(unite) });
}

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const calc = calculatrice(box, {
    champs: [
      { key: 'unites', label: T('units'), type: 'select', value: 'metriques', options: [['metriques', T('metric')], ['imperiales', T('imperial')]] },
      { key: 'poids', label: T('weightKg'), value: '70' },
      { key: 'taille', label: T('heightCm'), value: '175' },
    ],
    incomplet: T('fillIn'),
    calculer: ({ unites, poids, taille }) => {
      try {
        const metres = unites === 'metriques' ? taille / 100 : taille;
        return { ...moteur.appeler('bmi', { poids, taille: metres, unites }).valeur, unites };
      } catch (e) {
        throw new Error(refus(e));
      }
    },
    rendre: (r, zone) => {
      const unite = r.unites === 'metriques' ? T('kg') : T('lb');
      zone.append(
        stats([[nombre(r.imc), T('bmi')], [T(`class_${r.classe}`), '']]),
        el('p', { class: 'out-sentence', text: T('rangeSentence').replace('{min}', nombre(r.poidsMin)).replace('{max}', nombre(r.poidsMax)).replace('{unit}', unite) }),
      );
    },
  });

  // The labels follow the chosen units.
  const label = (input) => box.querySelector(`label[for="${input.id}"]`);
  calc.inputs.unites.addEventListener('change', () => {
    const metrique = calc.inputs.unites.value === 'metriques';
    label(calc.inputs.poids).textContent = metrique ? T('weightKg') : T('weightLb');
    label(calc.inputs.taille).textContent = metrique ? T('heightCm') : T('heightIn');
  });
  box.append(el('p', { class: 'note caution', text: T('caution') }));
  return { update: calc.update };
}
