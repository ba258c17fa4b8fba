// What the company-accounts pages share beyond the finance module: an editable list of rows
// (invoices, bills, receivables, contribution lines), each a row of fields with its removal
// button, and a button that adds one; number fields read with their faults named, an engine's
// refusal worded in the page's language, and recomputation on every input.
import { el, field, button, fill } from './_ui';
import { lireNombre } from './_calc';

// `colonnes`: [{ key, label, creer(valeur) → input }]; `initiales`: the rows at opening, as
// { key: value } objects; `nouvelle(n)`: the values of the n-th row added (n counts every row
// ever created, from 1); `minimum`: the removal of a row stops there. `changer()` is called after
// every addition or removal. Returns { node, lignes() }: each row's { inputs, debut } (the
// values it opened with, null for a row added since).
export function listeLignes({ colonnes, initiales, nouvelle, ajouter, retirer, minimum = 1, changer, classe = 'compta-ligne' }) {
  const corps = el('div', { class: 'compta-lignes' });
  const rangees = [];
  let cree = 0;
  const lire = (inputs) => Object.fromEntries(Object.entries(inputs).map(([k, i]) => [k, i.value]));
  function creer(valeurs, ouverture) {
    cree += 1;
    const inputs = {};
    const champs = colonnes.map((c) => {
      const input = c.creer(valeurs[c.key] ?? '');
      inputs[c.key] = input;
      return field(c.label, input);
    });
    const rangee = { inputs, debut: ouverture ? lire(inputs) : null, node: null };
    const bouton = button(retirer, () => {
      if (rangees.length <= minimum) return;
      rangees.splice(rangees.indexOf(rangee), 1);
      rangee.node.remove();
      etat();
      changer?.();
    }, true);
    bouton.classList.add('compta-retirer');
    rangee.node = el('div', { class: `row ${classe}` }, [...champs, bouton]);
    rangees.push(rangee);
    corps.append(rangee.node);
  }
  // The removal buttons are disabled at the minimum, so a click never does nothing unseen.
  function etat() {
    for (const r of rangees) r.node.querySelector('.compta-retirer').disabled = rangees.length <= minimum;
  }
  for (const v of initiales) creer(v, true);
  etat();
  const plus = button(ajouter, () => {
    creer(nouvelle(cree + 1), false);
    etat();
    changer?.();
  }, true);
  plus.classList.add('compta-ajouter');
  return {
    node: el('div', {}, [corps, plus]),
    lignes: () => rangees.map((r) => ({ inputs: r.inputs, debut: r.debut, saisie: (k) => r.debut === null || r.inputs[k].value !== r.debut[k] })),
  };
}

// A number field read for an engine call: empty gives `vide`; text that is not a number is
// marked and its label pushed on `fautifs` (the page names the first one and computes nothing).
export function lireChamp(input, label, fautifs, vide = 0) {
  const brut = String(input.value ?? '');
  if (brut.replace(/[\s\u00a0\u202f]/g, '') === '') { input.removeAttribute('aria-invalid'); return vide; }
  const n = lireNombre(brut);
  if (n === null) { fautifs.push(label); input.setAttribute('aria-invalid', 'true'); return vide; }
  input.removeAttribute('aria-invalid');
  return n;
}

// The sentence of an engine refusal in the page's language, the field named by its label:
// the page holds the sentences negative, negativeRow, tooLarge, invalidField and invalidRow.
export function refus(e, T, libelles) {
  const champ = libelles[e?.valeurs?.champ] ?? e?.valeurs?.champ ?? '';
  if (e?.code === 'valeurNegative') return e.valeurs.ligne ? fill(T('negativeRow'), { field: champ, row: e.valeurs.ligne }) : fill(T('negative'), { field: champ });
  if (e?.code === 'horsLimites') return T('tooLarge');
  if (e?.code === 'argument') return e.valeurs?.ligne ? fill(T('invalidRow'), { field: champ, row: e.valeurs.ligne }) : fill(T('invalidField'), { field: champ });
  return e?.message ?? String(e);
}

// Recomputes on every input, and on a change that altered something (a field losing focus fires
// "change" with nothing new: redrawing then would swallow a click on a button of the results).
export function surSaisie(form, calculer) {
  const contenu = () => JSON.stringify([...form.querySelectorAll('input, select')].map((i) => (i.type === 'checkbox' ? i.checked : i.value)));
  let dernier = null;
  const recalculer = () => { dernier = contenu(); calculer(); };
  form.addEventListener('input', recalculer);
  form.addEventListener('change', () => { if (contenu() !== dernier) recalculer(); });
  return recalculer;
}
