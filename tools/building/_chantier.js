// Helpers shared by the building, home and vehicle calculators: texts with {placeholders},
// numbers in the page's language, field values in the page's decimal mark, the steps and the
// calculation note worded from the engines' keys, and the page of a building calculator (its
// fields, its results under the form in tables, its calculation note).
import { el, field, err, fill, nombre, t, LOCALE } from './_ui';
import { lireNombre } from './_calc';
import { ErreurMoteur } from './_engine';
import { boutonNote } from './_note';
import { tableau } from './_tableau';

export { fill };

// A number with exactly d decimals in the page's language.
export const nf = (x, d = 2) => nombre(x, { minimumFractionDigits: d, maximumFractionDigits: d });

// Fields show a decimal comma where the page's language writes one (English and the
// Arabic page keep the point, which is what their keyboards type).
export const virgule = !['en', 'ar'].includes(LOCALE);
export const ecrire = (v) => (virgule ? String(v).replace('.', ',') : String(v));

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
// figure `resultat_<key>`, a word placed in a label its own key; figures go through
// `nombre`. Symbols and figures need no translation.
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
// A list of terms among a reading's values is written as their sum.
const terme = (n) => (v) => (Array.isArray(v) ? (v.length ? v.map(n).join(' + ') : '0') : n(v));
// A module's text, else the French words the engine gave with its key.
const ouFrancais = (T, cle, fr) => (T(cle) !== cle ? T(cle) : fr);

// One step as the note takes it, {libelle, expression, resultat, unite}, in the language of
// `T` (a module's lookup function).
export function etapeEnClair(T, e) {
  const x = e.expression;
  const n = operande(x.decimales);
  let expression = x.cle === 'saisie' ? T('expr_saisie')
    : x.cle === 'mots' ? fill(T(`expr_${x.modele}`), Object.fromEntries(Object.entries(x.valeurs).map(([k, v]) => [k, terme(n)(v)])))
      : FORMES[x.cle](x.valeurs, n, x);
  if (x.arrondi === 'superieur') expression += `, ${T('expr_arrondiSuperieur')}`;
  else if (x.arrondi === 'auMoins') expression += `, ${fill(T('expr_auMoins'), { min: n(x.valeurs.min) })}`;
  const libelle = fill(T(`etape_${e.cle}`), {
    ...Object.fromEntries(Object.entries(e.valeursLibelle ?? {}).map(([k, v]) => [k, n(v)])),
    ...(e.textesLibelle ?? {}),
    ...Object.fromEntries(Object.entries(e.motsLibelle ?? {}).map(([k, m]) => [k, ouFrancais(T, m.cle, m.fr)])),
  });
  if (e.resultat === null) return { libelle, expression, resultat: T(`resultat_${e.resultatCle}`), unite: '' };
  const r = nombre(e.resultat, { ...decimales(e.decimales ?? 2), ...(e.signe ? { signDisplay: 'exceptZero' } : {}) });
  const mot = `unite_${e.unite}`;
  return { libelle, expression, resultat: r, unite: e.unite && T(mot) !== mot ? T(mot) : (e.unite ?? '') };
}

// The step-by-step table: each step's label, its expression, and its result with its unit.
const tableauEtapes = (T, etapes) => ({
  caption: T('calcul'),
  columns: [{ label: T('colEtape') }, { label: T('colCalcul'), align: 'n' }, { label: t('result'), align: 'n', hi: true }],
  rows: etapes.map((e) => {
    const x = etapeEnClair(T, e);
    return [x.libelle, x.expression, `${x.resultat}${x.unite ? `\u00a0${x.unite}` : ''}`];
  }),
});

// A block of results: a table, given by its description or by its rows (header first, the
// columns after the first holding figures).
function remplirBloc(noeud, contenu, titre) {
  const description = Array.isArray(contenu)
    ? { columns: contenu[0].map((label, i) => (i ? { label, align: 'n' } : { label })), rows: contenu.slice(1) }
    : contenu;
  // The heading above names the table on screen; its caption names it for a screen reader.
  noeud.replaceChildren(tableau({ caption: titre, ...description }, { legendeMasquee: true }));
}
const tiret = (noeud) => noeud.replaceChildren(el('div', { class: 'out', text: '—' }));

// The language of the calculation notes: the page's, Arabic included (the note embeds the
// shipped fonts that write it). This is the one place that chooses it.
export const LANGUE_NOTE = LOCALE;

// The module strings of `module` in the note's language when it is not the page's: read once
// from that language's table; a key it lacks falls back to the page's own.
const tables = {};
async function textesDeNote(module, T) {
  if (LANGUE_NOTE === LOCALE) return T;
  tables[LANGUE_NOTE] ??= fetch(`/i18n-modules/${LANGUE_NOTE}`).then((r) => (r.ok ? r.text() : '')).then((t) => {
    const debut = t.indexOf('{');
    const fin = t.lastIndexOf('}');
    return debut >= 0 && fin > debut ? JSON.parse(t.slice(debut, fin + 1)) : {};
  }).catch(() => ({}));
  const table = (await tables[LANGUE_NOTE])[module] ?? {};
  return (k) => table[k] ?? T(k);
}

// A text of the note in keys (batiment.h says its shape) in the language of `T`: a figure in
// that language's number format, a typed text as it stands, a phrase from the module's
// strings (the engine's French words when the module has none), its values worded alike.
export function enClair(T, p) {
  if (p == null) return '';
  if (typeof p.nombre === 'number') return nombreNote(p.nombre, p.min, p.max);
  if (typeof p.texte === 'string') return p.texte;
  const valeurs = Object.fromEntries(Object.entries(p.valeurs ?? {}).map(([k, v]) => [k, enClair(T, v)]));
  return fill(ouFrancais(T, p.cle, p.fr), valeurs);
}
// Figures of a note follow the note's language (English figures in an Arabic page's note).
const nombreNote = (x, min, max) => (LANGUE_NOTE === LOCALE ? nombre(x, { minimumFractionDigits: min, maximumFractionDigits: max })
  : new Intl.NumberFormat(LANGUE_NOTE, { minimumFractionDigits: min, maximumFractionDigits: max }).format(x));

// The calculation-note request of an engine's answer (its `noteCles` and its `etapes`),
// worded entirely in the note's language; the tool is named by the module's `cleOutil`.
export async function demandeNote(module, T, r, cleOutil = 'outil') {
  const L = await textesDeNote(module, T);
  const n = r.noteCles;
  return {
    outil: L(cleOutil),
    objet: enClair(L, n.objet),
    hypotheses: n.hypotheses.map((h) => ({ cle: h.cle, libelle: enClair(L, h.libelle), valeur: enClair(L, h.valeur), unite: h.unite, saisie: h.saisie })),
    etapes: r.etapes.map((e) => etapeEnClair(L, e)),
    resultat: { libelle: enClair(L, n.resultat.libelle), valeur: enClair(L, n.resultat.valeur), unite: n.resultat.unite },
    reference: enClair(L, n.reference),
    prudence: enClair(L, n.prudence),
  };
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
//   `remarque`, a sentence follows that block. The block is a table (_tableau), the steps
//   too.
// - preparer(): run before each computation, to show only the fields that apply.
// - lire(): the engine's arguments from the fields; by default each shown field's value.
// - rendre(r, args) → { titre, ligne (a text, or paragraphs), ligneEnErreur, bloc, remarque }
//   from the engine's result, `bloc` a table's description or its rows (header first, the
//   columns after the first holding figures); the steps table is made from r.etapes,
//   worded from their keys (etapeEnClair).
// - note: true for a tool that offers the calculation note (the engine's `noteCles`, worded
//   by demandeNote). The touched fields make the note's entered assumptions, so a tool with
//   a note sends their keys as `saisis`.
// Returns { update }, which computes and renders again from the fields.
export function calculChantier(box, {
  T, moteur, calcul, champs, ligne = 'detail', bloc, remarque = false, preparer, lire, rendre, note,
}) {
  const liste = Array.isArray(champs) ? champs : Object.values(champs);
  const form = el('form', { class: 'calc', novalidate: true, on: { submit: (e) => e.preventDefault() } }, liste.map((c) => c.node));
  // The answer the user came for, in large bold type.
  const titre = el('p', { class: 'out-sentence headline' });
  const sousTitre = ligne === 'verdicts' ? el('div') : el('p', { class: 'out-sentence' });
  if (ligne === 'detail') sousTitre.style.color = 'var(--muted)';
  const blocQuantites = bloc ? el('div') : null;
  const phrase = bloc && remarque ? el('p', { class: 'out-sentence' }) : null;
  const blocCalcul = el('div');
  const erreur = el('div');
  box.append(form, el('div', { class: 'calc-result', 'aria-live': 'polite' }, [
    titre, sousTitre, erreur,
    ...(bloc ? [el('h2', { text: T(bloc) }), blocQuantites, phrase] : []),
    el('h2', { text: T('calcul') }), blocCalcul,
    el('div', { class: 'note caution', role: 'note' }, [el('strong', { text: T('prudenceTitre') }), el('p', { text: T('prudence') })]),
  ]));

  let dernier = null;
  const touches = new Set();
  // The note is worded here from the engine's keys, in the note's language, like the table.
  if (note) box.append(boutonNote(async () => (dernier ? demandeNote(calcul, T, dernier) : null)));

  function vider(message) {
    dernier = null;
    titre.textContent = message;
    sousTitre.textContent = '';
    if (ligne === 'verdict') sousTitre.classList.remove('err');
    if (blocQuantites) tiret(blocQuantites);
    if (phrase) phrase.textContent = '';
    tiret(blocCalcul);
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
    if (blocQuantites) remplirBloc(blocQuantites, s.bloc, T(bloc));
    if (phrase) phrase.textContent = s.remarque;
    remplirBloc(blocCalcul, tableauEtapes(T, r.etapes), T('calcul'));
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
