// Tables of results: an accessible table (its caption, column headers, numeric columns
// aligned to the end side in tabular figures, alternate rows shaded) that scrolls inside its
// own frame where a narrow screen cannot hold it, and the same rows as aligned monospaced
// text, which its copy button puts on the clipboard.
//
//   import { tableau } from './_tableau';
//   zone.append(tableau({ caption, columns: [{ label }, { label, align: 'n', hi: true }], rows: [['Ciment', '840 kg']] }));
//
// A table is described by { columns: [{ label, align, hi }], rows: [[cell texts]], foot?,
// caption? }: `align` 'n' marks a numeric column (its figures read left to right on every
// page), `hi` an emphasised one; `foot` holds rows of totals, set in the table's foot. The
// table follows the page's direction: on an Arabic page its first column is at the right
// and its figures sit at the left of their cells.
import { el, button, copy, isole, t, LOCALE } from './_ui';

const longueur = (s) => [...s].length;
// On an Arabic page a left-to-right mark ends each cell of the text, so that a label in
// Arabic and the figures after it do not merge into one right-to-left run.
const SEP = LOCALE === 'ar' ? '\u200e  ' : '  ';

// The text form: a header, a rule of "─", the rows (numeric columns right-aligned, the
// others left), then the foot under a second rule. Widths count code points, so "m²" and
// "€" take one column; trailing spaces are trimmed.
export function texteTableau({ columns, rows, foot = [] }) {
  const cellules = (r) => columns.map((_, i) => String(r[i] ?? ''));
  const toutes = [columns.map((c) => c.label), ...rows, ...foot].map(cellules);
  const largeurs = columns.map((_, i) => Math.max(...toutes.map((r) => longueur(r[i]))));
  const caler = (s, i) => {
    const blanc = ' '.repeat(largeurs[i] - longueur(s));
    return columns[i].align === 'n' ? blanc + s : s + blanc;
  };
  const ligne = (r) => r.map(caler).join(SEP).trimEnd();
  const regle = largeurs.map((w) => '─'.repeat(w)).join('  ');
  const [tete, ...corps] = toutes.map(ligne);
  return [tete, regle, ...corps.slice(0, rows.length), ...(foot.length ? [regle, ...corps.slice(rows.length)] : [])].join('\n');
}

// The table in its frame, with its copy button. `legendeMasquee` keeps the caption for
// assistive technologies only, where a visible heading above already names the table.
// The returned block carries the text form as its `texte` property.
export function tableau(description, { legendeMasquee = false } = {}) {
  const { columns, rows, foot = [], caption } = description;
  const classes = (c) => [c.align === 'n' ? 'n' : null, c.hi ? 'hi' : null].filter(Boolean).join(' ') || null;
  // A figure keeps its left-to-right order inside a right-to-left page.
  const contenu = (c, texte) => (c.align === 'n' ? isole(texte) : String(texte ?? ''));
  // The first cell of a row names it: a row header.
  const ligne = (r) => el('tr', {}, columns.map((c, i) => (i === 0
    ? el('th', { scope: 'row', class: classes(c) }, contenu(c, r[i]))
    : el('td', { class: classes(c) }, contenu(c, r[i])))));
  const table = el('table', { class: 'tableau' }, [
    caption ? el('caption', { class: legendeMasquee ? 'sr-only' : null, text: caption }) : null,
    el('thead', {}, el('tr', {}, columns.map((c) => el('th', { scope: 'col', class: classes(c), text: c.label })))),
    el('tbody', {}, rows.map(ligne)),
    foot.length ? el('tfoot', {}, foot.map(ligne)) : null,
  ]);
  const texte = texteTableau(description);
  const copier = button(t('copy'), () => copy(texte, copier), true);
  // The frame scrolls, never the page; it takes the focus so that a keyboard can scroll it.
  const cadre = el('div', { class: 'tableau-cadre', tabindex: 0, role: 'region', 'aria-label': caption ?? null }, table);
  const bloc = el('div', { class: 'tableau-bloc' }, [cadre, el('div', { class: 'row tight' }, copier)]);
  bloc.texte = texte;
  return bloc;
}
