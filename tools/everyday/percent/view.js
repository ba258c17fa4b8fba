// Percentages: five independent small calculators on one page.
import { root, el, tr, fill, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('percent', {
  partTitle: 'Combien font X % de Y ?',
  ratioTitle: 'A représente quel pourcentage de B ?',
  discountTitle: 'Appliquer une remise',
  changeTitle: 'Évolution entre deux valeurs',
  beforeTitle: 'Prix avant remise',
  x: 'Pourcentage X (%)', y: 'Valeur Y', a: 'Valeur A', b: 'Total B',
  price: 'Prix', discount: 'Remise (%)', from: 'Valeur de départ', to: 'Valeur d’arrivée',
  finalPrice: 'Prix après remise',
  partResult: '{x} % de {y} = {r}',
  ratioResult: '{a} représente {r} % de {b}.',
  discountResult: 'Remise de {m} : le prix passe de {p} à {f}.',
  increase: 'Hausse de {r} % (écart : +{d}).',
  decrease: 'Baisse de {r} % (écart : −{d}).',
  stable: 'Pas de changement (0 %).',
  beforeResult: 'Avant une remise de {d} %, le prix était de {r}.',
  fillIn: 'Complétez les deux champs pour voir le résultat.',
  totalNul: 'Le total ne peut pas être nul.',
  departNul: 'La valeur de départ ne peut pas être nulle.',
  remiseTropForte: 'La remise doit être inférieure à 100 %.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  valeurHorsPlage: 'Saisissez un nombre entre −{max} et {max}.',
  pourcentageHorsPlage: 'Saisissez un pourcentage entre −{max} et {max} %.',
  remiseInvalide: 'Saisissez une remise entre 0 et 100 %.',
});

const n = (v) => nombre(v, { maximumFractionDigits: 2 });

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const appel = (args) => moteur.appeler('percent', args).valeur;

  const calculs = [];
  function bloc(titre, champs, calculer, phrase) {
    const section = el('section', { class: 'calc-block' }, el('h2', { text: titre }));
    box.append(section);
    calculs.push(calculatrice(section, {
      champs,
      incomplet: T('fillIn'),
      calculer,
      rendre: (r, zone) => zone.append(el('p', { class: 'out-sentence', text: phrase(r) })),
    }));
  }

  bloc(T('partTitle'), [{ key: 'x', label: T('x'), value: '15' }, { key: 'y', label: T('y'), value: '80' }],
    (v) => ({ ...v, r: appel({ bloc: 'part', ...v }).resultat }), (r) => fill(T('partResult'), { x: n(r.x), y: n(r.y), r: n(r.r) }));
  bloc(T('ratioTitle'), [{ key: 'a', label: T('a'), value: '30' }, { key: 'b', label: T('b'), value: '120' }],
    (v) => ({ ...v, r: appel({ bloc: 'ratio', ...v }).resultat }), (r) => fill(T('ratioResult'), { a: n(r.a), b: n(r.b), r: n(r.r) }));
  bloc(T('discountTitle'), [{ key: 'prix', label: T('price'), value: '80' }, { key: 'remise', label: T('discount'), value: '15' }],
    (v) => ({ ...v, ...appel({ bloc: 'remise', ...v }) }), (r) => fill(T('discountResult'), { m: n(r.montant), p: n(r.prix), f: n(r.prixFinal) }));
  bloc(T('changeTitle'), [{ key: 'a', label: T('from'), value: '200' }, { key: 'b', label: T('to'), value: '150' }],
    (v) => appel({ bloc: 'evolution', ...v }),
    (r) => (r.pourcentage === 0 ? T('stable') : fill(T(r.hausse ? 'increase' : 'decrease'), { r: n(Math.abs(r.pourcentage)), d: n(Math.abs(r.ecart)) })));
  bloc(T('beforeTitle'), [{ key: 'prix', label: T('finalPrice'), value: '68' }, { key: 'remise', label: T('discount'), value: '15' }],
    (v) => ({ ...v, r: appel({ bloc: 'avantRemise', ...v }).resultat }), (r) => fill(T('beforeResult'), { d: n(r.remise), r: n(r.r) }));
  return { update: () => calculs.forEach((c) => c.update()) };
}
