// What the marketing page tests share: a figure as the page shows it brought back to plain
// digits with a decimal point (the French page's decimal comma, the Arabic page's comma
// grouping, Arabic-Indic digits and direction marks), and a field typed as a user types.
export const latin = (s, arabe) => (arabe ? s.replace(/,/g, '') : s.replace(/,/g, '.')).replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660))
  .replace(/٫/g, '.').replace(/[\u066c\u00a0\u202f\u200e\u200f\u061c]/g, '');

export async function saisir(page, index, valeur) {
  const champ = page.locator('#tool input[type=text]').nth(index);
  await champ.fill('');
  await champ.type(valeur);
}
