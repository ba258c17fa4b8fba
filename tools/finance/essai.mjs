// What the finance page tests share: a figure as the page shows it, brought back to plain
// digits with a decimal point, so one expectation serves the French page (narrow spaces and a
// decimal comma) and the Arabic one (comma grouping, decimal point, direction marks).
export const latin = (s, french) => (french ? s.replace(/[\u202f]/g, '').replace(/(\d),(\d)/g, '$1.$2') : s.replace(/(\d),(?=\d{3}(?!\d))/g, '$1'))
  .replace(/\u00a0/g, ' ').replace(/[\u061c\u200e\u200f]/g, '').replace(/\u2212/g, '-');
