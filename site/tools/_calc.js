// Calculator forms from a table of fields: one declaration per tool, recomputed on
// every input. Incomplete input shows the tool's fill-in sentence and clears the
// results instead of failing; a number field holding text that is not a number is named
// in the kit's message and nothing is computed; an engine error shows in the tool's error
// paragraph.
import { el, field, err, messageKit } from './_ui';

// Reads a decimal typed with a comma or a point, spaces allowed as thousands
// separators ("1 234,5"), Arabic-Indic digits and separators too ("١٢٫٥").
// Empty or unreadable text gives null.
export function lireNombre(texte) {
  const propre = String(texte ?? '')
    .replace(/[\u0660-\u0669]/g, (c) => String(c.charCodeAt(0) - 0x0660))
    .replace(/[\u06f0-\u06f9]/g, (c) => String(c.charCodeAt(0) - 0x06f0))
    .replace(/\u066b/g, '.')
    .replace(/[\s\u00a0\u202f\u066c]/g, '')
    .replace(',', '.');
  if (propre === '' || !/^[-+]?(\d+\.?\d*|\.\d+)(e[-+]?\d+)?$/i.test(propre)) return null;
  const n = Number(propre);
  return Number.isFinite(n) ? n : null;
}

// Whether a number field's text holds nothing but spaces: the one case where a null from
// lireNombre means "left empty" rather than "not a number".
const estVide = (texte) => String(texte ?? '').replace(/[\s\u00a0\u202f\u066c]/g, '') === '';

function controle(def) {
  switch (def.type ?? 'number') {
    case 'select':
      return el('select', {}, def.options.map(([v, l]) => el('option', { value: v, text: l, selected: String(v) === String(def.value) })));
    case 'checkbox':
      return el('input', { type: 'checkbox', checked: !!def.value });
    case 'text':
      return el('input', { type: 'text', value: def.value ?? '', placeholder: def.placeholder ?? null });
    case 'date':
      return el('input', { type: 'date', value: def.value ?? '' });
    case 'textarea':
      return el('textarea', { rows: def.rows ?? 4, placeholder: def.placeholder ?? null, text: def.value ?? '' });
    default:
      return el('input', { type: 'text', inputmode: 'decimal', autocomplete: 'off', value: def.value ?? '', placeholder: def.placeholder ?? null });
  }
}

function valeur(def, input) {
  switch (def.type ?? 'number') {
    case 'checkbox': return input.checked;
    case 'number': return lireNombre(input.value);
    default: return input.value;
  }
}

// Builds the form into `parent` and returns { update, valeurs, inputs }.
// - champs: [{ key, label, type?, value?, options?, hint?, placeholder?, optional? }]
// - calculer(valeurs) → the result, or null when the input is incomplete; may throw
//   an error whose message is shown.
// - rendre(resultat, zone): fills the results zone.
// - incomplet: the fill-in sentence shown while a required field is empty.
export function calculatrice(parent, { champs, calculer, rendre, incomplet }) {
  const inputs = {};
  const form = el('form', { class: 'calc', novalidate: true, on: { submit: (e) => e.preventDefault() } });
  for (const def of champs) {
    const input = controle(def);
    inputs[def.key] = input;
    form.append(field(def.label, input, def.hint));
  }
  const zone = el('div', { class: 'calc-result', 'aria-live': 'polite' });
  parent.append(form, zone);

  const valeurs = () => Object.fromEntries(champs.map((d) => [d.key, valeur(d, inputs[d.key])]));
  // What the fields hold as typed: "abc" and "" read alike but do not show alike.
  const etat = () => JSON.stringify(champs.map((d) => (inputs[d.key].type === 'checkbox' ? inputs[d.key].checked : inputs[d.key].value)));
  let dernier = null;
  const nombres = champs.filter((d) => (d.type ?? 'number') === 'number');
  const update = () => {
    const v = valeurs();
    dernier = etat();
    // Text that is not a number is never read as an empty field (which an optional field
    // would count as 0): the first such field is named and marked, and nothing is computed.
    const illisibles = nombres.filter((d) => v[d.key] === null && !estVide(inputs[d.key].value));
    for (const d of nombres) {
      if (illisibles.includes(d)) inputs[d.key].setAttribute('aria-invalid', 'true');
      else inputs[d.key].removeAttribute('aria-invalid');
    }
    const manque = nombres.some((d) => !d.optional && v[d.key] === null);
    zone.replaceChildren();
    if (illisibles.length) {
      zone.append(err(messageKit('notANumber', { field: illisibles[0].label })));
      return;
    }
    if (manque) {
      zone.append(el('p', { class: 'fill-in', text: incomplet }));
      return;
    }
    try {
      const resultat = calculer(v);
      if (resultat === null || resultat === undefined) zone.append(el('p', { class: 'fill-in', text: incomplet }));
      else rendre(resultat, zone);
    } catch (e) {
      zone.replaceChildren(err(e?.message || String(e)));
    }
  };
  form.addEventListener('input', update);
  // A field losing focus fires "change" with nothing new: redrawing then would swallow
  // a click on a button in the results.
  form.addEventListener('change', () => { if (etat() !== dernier) update(); });
  update();
  return { update, valeurs, inputs, zone };
}
