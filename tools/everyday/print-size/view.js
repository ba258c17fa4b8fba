// Print size and resolution: pixels to printed size, paper to pixels, or both to the
// resolution obtained, with a verdict for the viewing distance.
import { root, el, stats, out, tr, fill, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('print-size', {
  mode: 'Calcul',
  modeSize: 'Des pixels à la taille imprimée',
  modePixels: 'D’un format aux pixels nécessaires',
  modeResolution: 'Des pixels et du format à la résolution',
  pxWidth: 'Largeur de l’image (pixels)',
  pxHeight: 'Hauteur de l’image (pixels)',
  ppi: 'Résolution (ppp)',
  paper: 'Format',
  custom: 'Personnalisé…',
  unit: 'Unité du format personnalisé',
  width: 'Largeur du format',
  height: 'Hauteur du format',
  distance: 'Distance de vue (m)',
  bleed: 'Fond perdu (mm par côté)',
  printed: 'taille imprimée',
  pixels: 'pixels nécessaires',
  resolution: 'résolution obtenue',
  needed: 'ppp utiles à cette distance',
  sizeCm: '{l} × {h} cm',
  sizePx: '{l} × {h} px',
  ppiValue: '{v} ppp',
  verdict_suffisant: 'Résolution suffisante : à {d} m, l’œil ne distingue pas les pixels (marge de {m} ×).',
  verdict_acceptable: 'Résolution acceptable : un œil attentif peut deviner les pixels à {d} m (marge de {m} ×).',
  verdict_insuffisant: 'Résolution insuffisante à {d} m (marge de {m} ×) ; elle suffirait vue à 2 m, où {p} ppp sont utiles.',
  detailMp: 'Mégapixels : {v}',
  detailBleed: 'Avec le fond perdu : {l} × {h} px',
  detailBench: 'Repères : {a} ppp à 0,3 m, {b} à 1 m, {c} à 3 m, {d} à 10 m',
  detail300: 'Pour ce format : {l300} × {h300} px à 300 ppp, {l150} × {h150} px à 150 ppp',
  fillIn: 'Complétez les champs pour obtenir la taille, les pixels ou la résolution.',
  pixelsInvalides: 'Indiquez une largeur et une hauteur en pixels comprises entre 1 et 1 000 000.',
  ppiInvalide: 'La résolution doit être comprise entre 10 et 2 400 ppp.',
  formatInvalide: 'Indiquez une largeur et une hauteur de papier supérieures à zéro.',
  distanceInvalide: 'La distance de vue doit être comprise entre 0,05 et 50 m.',
  fondPerduInvalide: 'Le fond perdu doit être compris entre 0 et 1 000 mm.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const n = (v, max = 2) => nombre(v, { maximumFractionDigits: max });

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const { papiers } = moteur.appeler('print-size.presets').valeur;

  const calc = calculatrice(box, {
    champs: [
      { key: 'mode', label: T('mode'), type: 'select', value: 'taille', options: [['taille', T('modeSize')], ['pixels', T('modePixels')], ['resolution', T('modeResolution')]] },
      { key: 'pxLargeur', label: T('pxWidth'), value: '6000', optional: true },
      { key: 'pxHauteur', label: T('pxHeight'), value: '4000', optional: true },
      { key: 'ppi', label: T('ppi'), value: '300', optional: true },
      { key: 'papier', label: T('paper'), type: 'select', value: 'perso',
        options: [...papiers.map((p) => [p.id, `${p.nom} (${n(p.largeur)} × ${n(p.hauteur)} mm)`]), ['perso', T('custom')]] },
      { key: 'unite', label: T('unit'), type: 'select', value: 'mm', options: [['mm', 'mm'], ['cm', 'cm']] },
      { key: 'largeur', label: T('width'), value: '300', optional: true },
      { key: 'hauteur', label: T('height'), value: '200', optional: true },
      { key: 'distance', label: T('distance'), value: '0,35' },
      { key: 'fondPerdu', label: T('bleed'), value: '0' },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      const pixels = v.mode !== 'pixels', papier = v.mode !== 'taille', ppi = v.mode !== 'resolution';
      const perso = v.papier === 'perso';
      if ((pixels && (v.pxLargeur === null || v.pxHauteur === null)) || (ppi && v.ppi === null)
        || (papier && perso && (v.largeur === null || v.hauteur === null))) return null;
      const k = v.unite === 'cm' ? 10 : 1;
      const args = { mode: v.mode, pxLargeur: v.pxLargeur ?? 1, pxHauteur: v.pxHauteur ?? 1, ppi: v.ppi ?? 300, papier: v.papier,
        mmLargeur: (v.largeur ?? 1) * k, mmHauteur: (v.hauteur ?? 1) * k, distance: v.distance, fondPerdu: v.fondPerdu };
      return { ...moteur.appeler('print-size', args).valeur, entree: v };
    },
    rendre: (r, zone) => {
      const mode = r.entree.mode;
      const taille = fill(T('sizeCm'), { l: n(r.mmLargeur / 10), h: n(r.mmHauteur / 10) });
      const px = fill(T('sizePx'), { l: n(r.pxLargeur, 0), h: n(r.pxHauteur, 0) });
      const ppi = fill(T('ppiValue'), { v: n(r.ppi, 1) });
      const tiles = mode === 'taille' ? [[taille, T('printed')]] : mode === 'pixels' ? [[px, T('pixels')], [taille, T('printed')]]
        : [[ppi, T('resolution')], [taille, T('printed')]];
      tiles.push([fill(T('ppiValue'), { v: n(r.ppiNecessaire, 0) }), T('needed')]);
      const verdict = el('p', { class: `out-sentence verdict verdict-${r.verdict}`,
        text: fill(T(`verdict_${r.verdict}`), { d: n(r.entree.distance), m: n(r.marge), p: n(r.ppiA2m, 0) }) });
      if (r.verdict === 'insuffisant') verdict.classList.add('err');
      zone.append(
        stats(tiles),
        verdict,
        out([
          fill(T('detailMp'), { v: n(r.megapixels) }),
          fill(T('detailBleed'), { l: n(r.pxFondPerduL, 0), h: n(r.pxFondPerduH, 0) }),
          fill(T('detailBench'), { a: n(r.ppi03, 0), b: n(r.ppi1, 0), c: n(r.ppi3, 0), d: n(r.ppi10, 0) }),
          fill(T('detail300'), { l300: n(r.px300L, 0), h300: n(r.px300H, 0), l150: n(r.px150L, 0), h150: n(r.px150H, 0) }),
        ].join('\n')),
      );
    },
  });

  const champ = (key) => calc.inputs[key].closest('.field');
  const montrer = () => {
    const mode = calc.inputs.mode.value;
    const perso = calc.inputs.papier.value === 'perso';
    for (const k of ['pxLargeur', 'pxHauteur']) champ(k).hidden = mode === 'pixels';
    champ('ppi').hidden = mode === 'resolution';
    champ('papier').hidden = mode === 'taille';
    for (const k of ['unite', 'largeur', 'hauteur']) champ(k).hidden = mode === 'taille' || !perso;
  };
  for (const k of ['mode', 'papier']) calc.inputs[k].addEventListener('change', montrer);
  montrer();
  return { update: calc.update };
}
