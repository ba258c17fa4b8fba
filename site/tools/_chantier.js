// Helpers shared by the building, home and vehicle calculators: texts with {placeholders},
// numbers in the page's language, field values in the page's decimal mark, and the
// monospaced tables of quantities and calculation steps.
import { LOCALE, LANGUE } from './_ui?v=21';

// "{name}" replaced by values.name; an unknown name gives an empty text.
export const fill = (text, values = {}) => text.replace(/\{(\w+)\}/g, (_, k) => (k in values ? String(values[k]) : ''));

// A number with exactly d decimals in the page's language.
export const nf = (x, d = 2) => new Intl.NumberFormat(LANGUE, { minimumFractionDigits: d, maximumFractionDigits: d }).format(x);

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
