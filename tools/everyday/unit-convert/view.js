// Unit converter: length, mass, volume, area, speed and temperature, from exact
// definitions, up to eight decimals.
import { root, el, stats, button, tr, nombre as formatNombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('unit-convert', {
  quantity: 'Grandeur',
  value: 'Valeur',
  from: 'De',
  to: 'Vers',
  swap: 'Inverser les unités',
  q_longueur: 'Longueur', q_masse: 'Masse', q_volume: 'Volume', q_surface: 'Surface', q_vitesse: 'Vitesse', q_temperature: 'Température',
  u_m: 'mètre', u_mm: 'millimètre', u_cm: 'centimètre', u_km: 'kilomètre', u_in: 'pouce', u_ft: 'pied', u_yd: 'yard', u_mi: 'mile',
  u_kg: 'kilogramme', u_g: 'gramme', u_t: 'tonne', u_oz: 'once', u_lb: 'livre',
  u_l: 'litre', u_ml: 'millilitre', u_m3: 'mètre cube', u_galUs: 'gallon américain', u_ptUs: 'pinte américaine',
  u_m2: 'mètre carré', u_cm2: 'centimètre carré', u_ha: 'hectare', u_km2: 'kilomètre carré', u_acre: 'acre',
  u_ms: 'mètre par seconde', u_kmh: 'kilomètre par heure', u_mph: 'mile par heure', u_kn: 'nœud',
  u_c: 'degré Celsius', u_f: 'degré Fahrenheit', u_k: 'kelvin',
  s_m: 'm', s_mm: 'mm', s_cm: 'cm', s_km: 'km', s_in: 'in', s_ft: 'ft', s_yd: 'yd', s_mi: 'mi',
  s_kg: 'kg', s_g: 'g', s_t: 't', s_oz: 'oz', s_lb: 'lb',
  s_l: 'L', s_ml: 'mL', s_m3: 'm³', s_galUs: 'gal US', s_ptUs: 'pt US',
  s_m2: 'm²', s_cm2: 'cm²', s_ha: 'ha', s_km2: 'km²', s_acre: 'ac',
  s_ms: 'm/s', s_kmh: 'km/h', s_mph: 'mph', s_kn: 'nd',
  s_c: '°C', s_f: '°F', s_k: 'K',
  sentence: '{v} {from} = {r} {to}',
  fillIn: 'Saisissez une valeur à convertir.',
  zeroAbsolu: 'Une température ne peut pas être inférieure au zéro absolu (−273,15 °C).',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  uniteInconnue: 'Unité inconnue : {unite}.',
  grandeurInconnue: 'Grandeur inconnue : {grandeur}.',
});

const nombre = (v) => formatNombre(v, { maximumFractionDigits: 8 });

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const { grandeurs } = moteur.appeler('unit-convert.unites').valeur;
  const unitesDe = (g) => grandeurs.find((x) => x.id === g)?.unites ?? [];
  const options = (g) => unitesDe(g).map((u) => [u, `${T(`u_${u}`)} (${T(`s_${u}`)})`]);

  const calc = calculatrice(box, {
    champs: [
      { key: 'grandeur', label: T('quantity'), type: 'select', value: 'longueur', options: grandeurs.map((g) => [g.id, T(`q_${g.id}`)]) },
      { key: 'valeur', label: T('value'), value: '1' },
      { key: 'de', label: T('from'), type: 'select', value: 'in', options: options('longueur') },
      { key: 'vers', label: T('to'), type: 'select', value: 'cm', options: options('longueur') },
    ],
    incomplet: T('fillIn'),
    calculer: ({ grandeur, valeur, de, vers }) => {
      return { ...moteur.appeler('unit-convert', { grandeur, valeur, de, vers }).valeur, valeur, de, vers };
    },
    rendre: (r, zone) => {
      zone.append(
        stats([[nombre(r.resultat), T(`u_${r.vers}`)]]),
        el('p', { class: 'out-sentence', text: T('sentence').replace('{v}', nombre(r.valeur)).replace('{from}', T(`s_${r.de}`))
          .replace('{r}', nombre(r.resultat)).replace('{to}', T(`s_${r.vers}`)) }),
      );
    },
  });

  const remplir = (select, g, choisie) => {
    select.replaceChildren(...options(g).map(([v, l]) => el('option', { value: v, text: l })));
    select.value = choisie;
  };
  // A new quantity brings its own units (the first two by default); this listener runs
  // before the form's own, so the result is computed with the new lists.
  calc.inputs.grandeur.addEventListener('change', () => {
    const u = unitesDe(calc.inputs.grandeur.value);
    remplir(calc.inputs.de, calc.inputs.grandeur.value, u[0]);
    remplir(calc.inputs.vers, calc.inputs.grandeur.value, u[1]);
  });
  box.append(button(T('swap'), () => {
    const { de, vers } = calc.inputs;
    [de.value, vers.value] = [vers.value, de.value];
    calc.update();
  }, true));
  return { update: calc.update };
}
