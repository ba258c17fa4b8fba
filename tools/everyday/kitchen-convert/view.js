// Cooking conversions: cups and spoons to millilitres, volume to weight by ingredient,
// and oven temperatures (°C, °F and the French oven thermostat).
import { root, el, stats, tr, fill, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('kitchen-convert', {
  volumeTitle: 'Volumes : cups, cuillères et millilitres',
  weightTitle: 'Du volume au poids, selon l’ingrédient',
  ovenTitle: 'Température du four',
  quantity: 'Quantité',
  from: 'De', to: 'Vers',
  measure: 'Mesure',
  ingredient: 'Ingrédient',
  direction: 'Sens',
  toWeight: 'volume → grammes',
  toVolume: 'grammes → volume',
  grams: 'Poids (g)',
  temperature: 'Température',
  unit: 'Unité',
  m_ml: 'millilitre', m_cl: 'centilitre', m_l: 'litre',
  m_cupUs: 'tasse américaine (cup US)', m_cupMetrique: 'tasse métrique (cup)',
  m_cuillereSoupeUs: 'cuillère à soupe US (tbsp)', m_cuillereCafeUs: 'cuillère à café US (tsp)',
  m_cuillereSoupe: 'cuillère à soupe', m_cuillereCafe: 'cuillère à café',
  m_onceLiquideUs: 'once liquide US (fl oz)', m_pintUs: 'pinte américaine (pint)',
  i_eau: 'eau', i_lait: 'lait', i_creme: 'crème', i_huile: 'huile', i_beurre: 'beurre', i_miel: 'miel',
  i_siropErable: 'sirop d’érable', i_farineBle: 'farine de blé', i_farineComplete: 'farine complète', i_maizena: 'fécule de maïs',
  i_sucre: 'sucre en poudre', i_sucreGlace: 'sucre glace', i_sucreRoux: 'sucre roux', i_sel: 'sel fin', i_riz: 'riz',
  i_semoule: 'semoule', i_flocons: 'flocons d’avoine', i_poudreAmande: 'poudre d’amande', i_cacao: 'cacao en poudre', i_chocolat: 'pépites de chocolat',
  volumeSentence: '{q} × {from} = {r} × {to}',
  weightSentence: '{q} × {measure} de {ingredient} ≈ {g} g ({ml} mL).',
  volumeFromWeightSentence: '{g} g de {ingredient} ≈ {q} × {measure} ({ml} mL).',
  density: 'Masse volumique retenue : {d} g/mL.',
  c: '°C', f: '°F', thermostat: 'thermostat (four français)',
  ovenHint: 'Le thermostat des fours français vaut la température en °C divisée par 30 (th. 6 = 180 °C).',
  fillIn: 'Saisissez une quantité pour voir la conversion.',
  quantiteNegative: 'La quantité ne peut pas être négative.',
  fourNegatif: 'Une température de four ne peut pas être négative.',
  mesureInconnue: 'Mesure inconnue : {mesure}.',
  ingredientInconnu: 'Ingrédient inconnu : {ingredient}.',
  uniteInconnue: 'Unité inconnue : {unite}.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const n = (v, d = 2) => nombre(v, { maximumFractionDigits: d });

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const { mesures, ingredients } = moteur.appeler('kitchen-convert.donnees').valeur;
  const densite = Object.fromEntries(ingredients.map((i) => [i.id, i.densite]));
  const mesureOptions = mesures.map((m) => [m.id, m.ml === 1 ? `${T(`m_${m.id}`)} (mL)` : `${T(`m_${m.id}`)} — ${n(m.ml, 4)} mL`]);
  const ingredientOptions = ingredients.map((i) => [i.id, T(`i_${i.id}`)]);
  const nomMesure = (id) => T(`m_${id}`);

  const appel = (args) => {
    return moteur.appeler('kitchen-convert', args).valeur;
  };

  const calculs = [];
  function bloc(titre, options) {
    const section = el('section', { class: 'calc-block' }, el('h2', { text: titre }));
    box.append(section);
    const calc = calculatrice(section, { incomplet: T('fillIn'), ...options });
    calculs.push(calc);
    return calc;
  }

  bloc(T('volumeTitle'), {
    champs: [
      { key: 'quantite', label: T('quantity'), value: '1' },
      { key: 'de', label: T('from'), type: 'select', value: 'cupUs', options: mesureOptions },
      { key: 'vers', label: T('to'), type: 'select', value: 'ml', options: mesureOptions },
    ],
    calculer: (v) => ({ ...v, ...appel({ bloc: 'volume', ...v }) }),
    rendre: (r, zone) => zone.append(
      stats([[n(r.resultat), nomMesure(r.vers)]]),
      el('p', { class: 'out-sentence', text: fill(T('volumeSentence'), { q: n(r.quantite), from: nomMesure(r.de), r: n(r.resultat), to: nomMesure(r.vers) }) }),
    ),
  });

  const poids = bloc(T('weightTitle'), {
    champs: [
      { key: 'sens', label: T('direction'), type: 'select', value: 'poids', options: [['poids', T('toWeight')], ['volumeDepuisPoids', T('toVolume')]] },
      { key: 'quantite', label: T('quantity'), value: '1' },
      { key: 'mesure', label: T('measure'), type: 'select', value: 'cupUs', options: mesureOptions },
      { key: 'ingredient', label: T('ingredient'), type: 'select', value: 'farineBle', options: ingredientOptions },
    ],
    calculer: ({ sens, quantite, mesure, ingredient }) => {
      const args = sens === 'poids' ? { bloc: 'poids', quantite, mesure, ingredient } : { bloc: 'volumeDepuisPoids', grammes: quantite, mesure, ingredient };
      return { sens, mesure, ingredient, ...appel(args) };
    },
    rendre: (r, zone) => {
      const valeurs = { q: n(r.quantite), measure: nomMesure(r.mesure), ingredient: T(`i_${r.ingredient}`), g: n(r.grammes, 1), ml: n(r.ml) };
      zone.append(
        stats(r.sens === 'poids' ? [[n(r.grammes, 1), 'g']] : [[n(r.quantite), nomMesure(r.mesure)], [n(r.ml), 'mL']]),
        el('p', { class: 'out-sentence', text: fill(T(r.sens === 'poids' ? 'weightSentence' : 'volumeFromWeightSentence'), valeurs) }),
        el('p', { class: 'hint', text: fill(T('density'), { d: n(densite[r.ingredient], 3) }) }),
      );
    },
  });
  // The quantity's label follows the direction: a volume in the chosen measure, or grams.
  const etiquette = (input) => box.querySelector(`label[for="${input.id}"]`);
  poids.inputs.sens.addEventListener('change', () => {
    etiquette(poids.inputs.quantite).textContent = poids.inputs.sens.value === 'poids' ? T('quantity') : T('grams');
  });

  bloc(T('ovenTitle'), {
    champs: [
      { key: 'valeur', label: T('temperature'), value: '180' },
      { key: 'unite', label: T('unit'), type: 'select', value: 'c', options: [['c', T('c')], ['f', T('f')], ['thermostat', T('thermostat')]], hint: T('ovenHint') },
    ],
    calculer: (v) => appel({ bloc: 'four', ...v }),
    rendre: (r, zone) => zone.append(stats([[`${n(r.celsius, 1)} °C`, T('c')], [`${n(r.fahrenheit, 1)} °F`, T('f')], [n(r.thermostat, 1), T('thermostat')]])),
  });
  return { update: () => calculs.forEach((c) => c.update()) };
}
