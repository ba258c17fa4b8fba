// What the marketing views share: figures in the page's language (fixed decimals, percents,
// points, money in the currency the user picks), the dash of a figure without a value, the
// currency field of a calculator, and the units of counts.
import { nombre, LANGUE } from './_ui';

export const TIRET = '—';
const absent = (v) => v === null || v === undefined || !Number.isFinite(v);

// A number with exactly `decimales` places; `signe` writes "+" before positive figures.
export const fixe = (v, decimales = 2, signe = false) => (absent(v) ? TIRET
  : nombre(v, { minimumFractionDigits: decimales, maximumFractionDigits: decimales, signDisplay: signe ? 'exceptZero' : 'auto' }));

// A whole count, grouped as the page writes numbers.
export const entier = (v) => (absent(v) ? TIRET : nombre(v, { maximumFractionDigits: 0 }));

// A ratio as a percentage (0.03125 → "3,13 %" in French).
export const pourcent = (ratio, decimales = 2, signe = false) => (absent(ratio) ? TIRET
  : nombre(ratio, { style: 'percent', minimumFractionDigits: decimales, maximumFractionDigits: decimales, signDisplay: signe ? 'exceptZero' : 'auto' }));

// Money in `devise`, with the currency's own decimals.
export const argent = (v, devise) => (absent(v) ? TIRET : nombre(v, { style: 'currency', currency: devise }));

// The currencies offered; the page's language names them.
const DEVISES = ['EUR', 'USD', 'GBP', 'CHF', 'CAD', 'MAD', 'TND', 'DZD', 'XOF', 'AED', 'SAR', 'EGP', 'BRL', 'MXN', 'ARS', 'JPY'];
let noms = null;
const nomDevise = (code) => {
  try {
    noms ??= new Intl.DisplayNames([LANGUE], { type: 'currency' });
    return `${noms.of(code)} (${code})`;
  } catch {
    return code;
  }
};

// The currency field of a calculator's table of fields.
export const champDevise = (label, valeur = 'EUR') => ({
  key: 'devise', label, type: 'select', value: valeur, options: DEVISES.map((c) => [c, nomDevise(c)]),
});

// The unit of a count: the key suffixed "One" for exactly 1, else "Many".
export const unite = (T, cle, n) => T(n === 1 ? `${cle}One` : `${cle}Many`);
