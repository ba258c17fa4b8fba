// Fuel consumption from a fill-up (litres and distance), its mpg equivalents, and the
// fuel cost of a trip.
import { root, el, stats, tr, LOCALE, fill, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('fuel-cost', {
  litres: 'Litres mis au plein',
  distance: 'Distance parcourue depuis le plein précédent (km)',
  trip: 'Distance du trajet (km)',
  price: 'Prix du litre',
  currency: 'Devise',
  per100: 'L/100 km',
  mpgUs: 'mpg (US)',
  mpgUk: 'mpg (UK)',
  sentence: 'Vous consommez {l100} L aux 100 km, soit {us} miles par gallon américain et {uk} par gallon impérial.',
  tripSentence: 'Un trajet de {km} km consomme environ {litres} L, soit {cost} de carburant.',
  fillIn: 'Saisissez les litres du plein et la distance parcourue pour obtenir votre consommation.',
  caution: 'Estimation : la consommation réelle varie avec la conduite, la charge, le relief et la météo.',
  litresInvalides: 'Saisissez un nombre de litres supérieur à zéro.',
  distanceInvalide: 'Saisissez une distance parcourue supérieure à zéro.',
  trajetNegatif: 'La distance du trajet ne peut pas être négative.',
  prixNegatif: 'Le prix du litre ne peut pas être négatif.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const n = (v, d) => nombre(v, { minimumFractionDigits: d, maximumFractionDigits: d });
const virgule = ['fr', 'es', 'de', 'pt'].includes(LOCALE);

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const calc = calculatrice(box, {
    champs: [
      { key: 'litres', label: T('litres'), value: '45' },
      { key: 'distance', label: T('distance'), value: '620' },
      { key: 'trajet', label: T('trip'), value: '500', optional: true },
      { key: 'prix', label: T('price'), value: virgule ? '1,75' : '1.75', optional: true },
      { key: 'devise', label: T('currency'), type: 'select', value: 'EUR', options: ['EUR', 'CHF', 'CAD', 'USD', 'GBP', 'MAD'].map((c) => [c, c]) },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      return { ...moteur.appeler('fuel-cost', { litres: v.litres, distance: v.distance, trajet: v.trajet ?? 0, prix: v.prix ?? 0 }).valeur, v };
    },
    rendre: (r, zone) => {
      const argent = (x) => nombre(x, { style: 'currency', currency: r.v.devise });
      zone.append(
        stats([[n(r.litresAux100, 2), T('per100')], [n(r.mpgUs, 1), T('mpgUs')], [n(r.mpgUk, 1), T('mpgUk')]]),
        el('p', { class: 'out-sentence', text: fill(T('sentence'), { l100: n(r.litresAux100, 4), us: n(r.mpgUs, 1), uk: n(r.mpgUk, 1) }) }),
      );
      if (r.v.trajet && r.v.prix !== null) {
        zone.append(el('p', { class: 'out-sentence', text: fill(T('tripSentence'), {
          km: nombre(r.v.trajet, { maximumFractionDigits: 1 }), litres: n(r.litresTrajet, 2), cost: argent(r.coutTrajet),
        }) }));
      }
    },
  });
  box.append(el('p', { class: 'note caution', text: T('caution') }));
  return { update: calc.update };
}
