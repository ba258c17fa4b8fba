// Helpers shared by the building, home and vehicle calculators: texts with {placeholders},
// numbers in the page's language, field values in the page's decimal mark, the monospaced
// tables of quantities and calculation steps, and the page of a building calculator (its
// fields, its results under the form, its calculation note).
import { el, field, err, fill, nombre, remplirSortie, LOCALE } from './_ui';
import { lireNombre } from './_calc';
import { ErreurMoteur } from './_engine';
import { boutonNote } from './_note';

export { fill };

// A number with exactly d decimals in the page's language.
export const nf = (x, d = 2) => nombre(x, { minimumFractionDigits: d, maximumFractionDigits: d });

// Fields show a decimal comma where the page's language writes one (English and the
// Arabic page keep the point, which is what their keyboards type).
export const virgule = !['en', 'ar'].includes(LOCALE);
export const ecrire = (v) => (virgule ? String(v).replace('.', ',') : String(v));

// A monospaced text table: header, a rule of "─", first column left, the others right.
// Widths count code points, so "m²" and "€" take one column. On an Arabic page a
// left-to-right mark ends each cell, so that a label in Arabic and the figures after it
// do not merge into one right-to-left run.
const SEP = LOCALE === 'ar' ? '\u200e  ' : '  ';
export function tableau(rows) {
  if (!rows.length) return '';
  const longueur = (s) => [...s].length;
  const largeurs = rows[0].map((_, i) => Math.max(...rows.map((r) => longueur(String(r[i] ?? '')))));
  const caler = (s, w, debut) => { const blanc = ' '.repeat(Math.max(0, w - longueur(s))); return debut ? s + blanc : blanc + s; };
  const ligne = (r) => r.map((c, i) => caler(String(c ?? ''), largeurs[i], i === 0)).join(SEP).trimEnd();
  return [ligne(rows[0]), largeurs.map((w) => '─'.repeat(w)).join('  '), ...rows.slice(1).map(ligne)].join('\n');
}

// The engine's result for a calculatrice() form, or null when the engine finds the input
// incomplete (the form then shows its fill-in sentence); any other failure is thrown.
export function resultatOuIncomplet(moteur, calcul, args) {
  try {
    return moteur.appeler(calcul, args).valeur;
  } catch (e) {
    if (e?.valeurs?.incomplet) return null;
    throw e;
  }
}

// Field makers of a building calculator: `libelle(key)` is the field's label, `defauts[key]`
// its starting value. A field is { key, input, node, val }, val() reading it now.
export function fabriqueChamps(libelle, defauts) {
  return {
    nombre(key, hint) {
      const input = el('input', { type: 'text', inputmode: 'decimal', autocomplete: 'off', value: ecrire(defauts[key]) });
      return { key, input, node: field(libelle(key), input, hint), val: () => lireNombre(input.value) };
    },
    // options: [value, text] pairs; with `nombres`, the value chosen is read as a number.
    liste(key, options, nombres = false) {
      const input = el('select', {}, options.map(([v, l]) => el('option', { value: String(v), text: l, selected: String(v) === String(defauts[key]) })));
      return { key, input, node: field(libelle(key), input), val: () => (nombres ? Number(input.value) : input.value) };
    },
    coche(key) {
      const input = el('input', { type: 'checkbox', checked: !!defauts[key] });
      return { key, input, node: el('div', { class: 'field' }, el('label', {}, [input, ` ${libelle(key)}`])), val: () => input.checked };
    },
  };
}

// Steps in figures and keys (batiment.h says their shape), worded in the page's language:
// the label is the tool's string `etape_<cle>`, the words of an expression `expr_<word>`,
// a reading in words `expr_<modele>`, a unit in words `unite_<unit>`, a result that is no
// figure `resultat_<key>`; figures go through `nombre`. Symbols and figures need no
// translation.
const FORMES = {
  produit: (v, n) => v.facteurs.map(n).join(' × '),
  somme: (v, n) => v.termes.map(n).join(' + '),
  quotient: (v, n) => `${n(v.a)} / ${n(v.b)}`,
  difference: (v, n) => `${n(v.a)} − ${n(v.b)}`,
  formule: (v, n, e) => e.modele.replace(/\{(\w+)\}/g, (_, k) => n(v[k])),
  contenants: (v, n) => (v.contenants.length
    ? v.contenants.map((c) => `${n(c.nombre)} × ${n(c.taille)}\u00a0${v.unite}`).join(' + ') : '—'),
};

const decimales = (d) => ({ minimumFractionDigits: d, maximumFractionDigits: d });
// Operands: exactly `d` decimals when given, else up to 3, and 4 significant digits below 1.
const decimalesOperande = (x) => (Math.abs(x) > 0 && Math.abs(x) < 1 ? Math.min(20, Math.max(3, 3 - Math.floor(Math.log10(Math.abs(x))))) : 3);
const operande = (d) => (x) => nombre(x, d == null ? { maximumFractionDigits: decimalesOperande(x) } : decimales(d));

// One step as the note takes it, {libelle, expression, resultat, unite}, in the language of
// `T` (a module's lookup function). A step still worded by its engine passes as it is.
export function etapeEnClair(T, e) {
  if (typeof e.expression === 'string') return { libelle: T(e.libelle), expression: e.expression, resultat: e.resultat, unite: e.unite };
  const x = e.expression;
  const n = operande(x.decimales);
  let expression = x.cle === 'saisie' ? T('expr_saisie')
    : x.cle === 'mots' ? fill(T(`expr_${x.modele}`), Object.fromEntries(Object.entries(x.valeurs).map(([k, v]) => [k, n(v)])))
      : FORMES[x.cle](x.valeurs, n, x);
  if (x.arrondi === 'superieur') expression += `, ${T('expr_arrondiSuperieur')}`;
  else if (x.arrondi === 'auMoins') expression += `, ${fill(T('expr_auMoins'), { min: n(x.valeurs.min) })}`;
  const libelle = fill(T(`etape_${e.cle}`), Object.fromEntries(Object.entries(e.valeursLibelle ?? {}).map(([k, v]) => [k, n(v)])));
  if (e.resultat === null) return { libelle, expression, resultat: T(`resultat_${e.resultatCle}`), unite: '' };
  const r = nombre(e.resultat, { ...decimales(e.decimales ?? 2), ...(e.signe ? { signDisplay: 'exceptZero' } : {}) });
  const mot = `unite_${e.unite}`;
  return { libelle, expression, resultat: r, unite: e.unite && T(mot) !== mot ? T(mot) : (e.unite ?? '') };
}

// The step-by-step table: each step's label, then its expression, result and unit.
const tableauEtapes = (T, etapes, libelle, unite) => tableau([[T('colEtape'), T('colCalcul')],
  ...etapes.map((e) => {
    const x = etapeEnClair(T, e);
    const texteUnite = typeof e.expression === 'string' ? (e.unite ? unite(e.unite) : '') : x.unite;
    return [typeof e.expression === 'string' ? libelle(e.libelle) : x.libelle, `${x.expression} = ${x.resultat}${texteUnite ? ` ${texteUnite}` : ''}`];
  })]);

// The module strings of `module` in English, for the note of an Arabic page (the note's
// fonts have no Arabic script, so that note is in English): read once from the English
// page's table; a key it lacks falls back to the page's own.
let anglais;
async function tableAnglaise(module, T) {
  anglais ??= fetch('/i18n-modules/en').then((r) => (r.ok ? r.text() : '')).then((t) => {
    const debut = t.indexOf('{');
    const fin = t.lastIndexOf('}');
    return debut >= 0 && fin > debut ? JSON.parse(t.slice(debut, fin + 1)) : {};
  }).catch(() => ({}));
  const table = (await anglais)[module] ?? {};
  return (k) => table[k] ?? T(k);
}

// The steps of a note in the note's language: the page's, English on an Arabic page.
export async function etapesDeNote(module, T, etapes) {
  const L = LOCALE === 'ar' ? await tableAnglaise(module, T) : T;
  return etapes.map((e) => etapeEnClair(L, e));
}

// A building calculator's page in `box`: the form of `champs` (a list, or an object of
// fields by key, in form order), then the headline, the line under it, the engine's error,
// the block of quantities, the step-by-step table, the caution (T('prudenceTitre'),
// T('prudence')) and, for a tool that offers one, the calculation-note button. Every input
// asks the engine's `calcul` again; incomplete input puts the fill-in sentence in the
// headline and a dash in each block.
//
// - ligne: what stands under the headline: 'detail' (a muted sentence), 'verdict' (a
//   sentence shown as an error when the result says so) or 'verdicts' (paragraphs).
// - bloc: the title key of the block of quantities, for a tool that has one; with
//   `remarque`, a sentence follows that block.
// - preparer(): run before each computation, to show only the fields that apply.
// - lire(): the engine's arguments from the fields; by default each shown field's value.
// - rendre(r, args) → { titre, ligne (a text, or paragraphs), ligneEnErreur, bloc, remarque }
//   from the engine's result; the steps table is made from r.etapes, worded from their keys
//   (etapeEnClair); a step an engine still words in French takes its label and unit in the
//   page's language from libelleEtape and uniteEtape.
// - note: true for the note the engine composed, or a function making the request from the
//   result. The touched fields make the note's entered assumptions, so a tool with a note
//   sends their keys as `saisis`.
// Returns { update }, which computes and renders again from the fields.
export function calculChantier(box, {
  T, moteur, calcul, champs, ligne = 'detail', bloc, remarque = false, preparer, lire, rendre,
  libelleEtape = T, uniteEtape = (u) => u, note,
}) {
  const liste = Array.isArray(champs) ? champs : Object.values(champs);
  const form = el('form', { class: 'calc', novalidate: true, on: { submit: (e) => e.preventDefault() } }, liste.map((c) => c.node));
  // The answer the user came for, in large bold type.
  const titre = el('p', { class: 'out-sentence headline' });
  const sousTitre = ligne === 'verdicts' ? el('div') : el('p', { class: 'out-sentence' });
  if (ligne === 'detail') sousTitre.style.color = 'var(--muted)';
  const blocQuantites = bloc ? el('div', { class: 'out', dir: 'ltr' }) : null;
  const phrase = bloc && remarque ? el('p', { class: 'out-sentence' }) : null;
  const blocCalcul = el('div', { class: 'out', dir: 'ltr' });
  const erreur = el('div');
  box.append(form, el('div', { class: 'calc-result', 'aria-live': 'polite' }, [
    titre, sousTitre, erreur,
    ...(bloc ? [el('h2', { text: T(bloc) }), blocQuantites, phrase] : []),
    el('h2', { text: T('calcul') }), blocCalcul,
    el('div', { class: 'note caution', role: 'note' }, [el('strong', { text: T('prudenceTitre') }), el('p', { text: T('prudence') })]),
  ]));

  let dernier = null;
  const touches = new Set();
  // The note's steps are worded here from the same keys as the table (an Arabic page's
  // note is in English, its tool named in English too).
  if (note) {
    box.append(boutonNote(async () => {
      if (!dernier) return null;
      const r = dernier;
      const demande = note === true ? { ...r.note } : note(r);
      if (!demande) return null;
      const L = LOCALE === 'ar' ? await tableAnglaise(calcul, T) : T;
      return { ...demande, ...(note === true || LOCALE === 'ar' ? { outil: L('outil') } : {}), etapes: await etapesDeNote(calcul, T, r.etapes) };
    }));
  }

  function vider(message) {
    dernier = null;
    titre.textContent = message;
    sousTitre.textContent = '';
    if (ligne === 'verdict') sousTitre.classList.remove('err');
    if (blocQuantites) blocQuantites.textContent = '—';
    if (phrase) phrase.textContent = '';
    blocCalcul.textContent = '—';
  }

  const lireChamps = () => Object.fromEntries(liste.filter((c) => !c.node.hidden).map((c) => [c.key, c.val()]));

  function recalculer() {
    preparer?.();
    erreur.replaceChildren();
    const args = { locale: LOCALE, ...(note ? { saisis: [...touches] } : {}), ...(lire ?? lireChamps)() };
    let r;
    try {
      r = moteur.appeler(calcul, args).valeur;
    } catch (e) {
      if (e instanceof ErreurMoteur && e.valeurs?.incomplet) return vider(e.message);
      vider(T('incomplet'));
      erreur.replaceChildren(err(e?.message ?? String(e)));
      return;
    }
    dernier = r;
    const s = rendre(r, args);
    titre.textContent = s.titre;
    if (Array.isArray(s.ligne)) sousTitre.replaceChildren(...s.ligne);
    else sousTitre.textContent = s.ligne;
    if (ligne === 'verdict') sousTitre.classList.toggle('err', !!s.ligneEnErreur);
    if (blocQuantites) remplirSortie(blocQuantites, s.bloc);
    if (phrase) phrase.textContent = s.remarque;
    remplirSortie(blocCalcul, tableauEtapes(T, r.etapes, libelleEtape, uniteEtape));
  }

  if (note) {
    for (const c of liste) {
      const marquer = () => touches.add(c.key);
      c.input.addEventListener('input', marquer);
      c.input.addEventListener('change', marquer);
    }
  }
  form.addEventListener('input', recalculer);
  form.addEventListener('change', recalculer);
  recalculer();
  return { update: recalculer };
}
