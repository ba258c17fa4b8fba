// Tool search: folding, tokenising and a field-weighted prefix match in two passes.
// Pure functions; the index is data written by the page generator.

const SANS_DECOMPOSITION = { 'ß': 'ss', 'æ': 'ae', 'œ': 'oe', 'ø': 'o', 'đ': 'd', 'ð': 'd', 'þ': 'th', 'ł': 'l', 'ı': 'i' };
const MARQUES = /\p{M}+/gu;
const SEPARATEURS = /[^\p{L}\p{N}]+/gu;

// Lower-cases, spells out letters that decomposition keeps whole, strips every
// combining mark (accents, Arabic short vowels) and turns anything that is neither a
// letter nor a digit, in any script, into a single space.
export function plier(texte) {
  return String(texte ?? '')
    .toLowerCase()
    .replace(/[ßæœøđðþłı]/g, (c) => SANS_DECOMPOSITION[c])
    .normalize('NFD')
    .replace(MARQUES, '')
    .replace(SEPARATEURS, ' ')
    .trim();
}

// Distinct folded words, the apostrophe-split forms first, then the forms with
// apostrophes removed ("aujourd'hui" gives aujourd, hui, aujourdhui).
export function jetons(texte) {
  const vus = new Set();
  for (const forme of [plier(texte), plier(String(texte ?? '').replace(/['’]/g, ''))])
    for (const mot of forme.split(' ')) if (mot) vus.add(mot);
  return [...vus];
}

const POIDS = { nom: 12, cles: 5, famille: 3, desc: 2 };

export function preparer(entree) {
  return {
    entree,
    champs: [
      { jetons: jetons(entree.nom), poids: POIDS.nom },
      { jetons: jetons((entree.cles || []).join(' ')), poids: POIDS.cles },
      { jetons: jetons(entree.famille), poids: POIDS.famille },
      { jetons: jetons(entree.desc), poids: POIDS.desc },
    ],
    nomPlie: plier(entree.nom),
  };
}

function valeurMot(prepare, mot) {
  let meilleure = 0;
  for (const champ of prepare.champs) {
    let v = 0;
    for (const j of champ.jetons) {
      if (j === mot) { v = 2 * champ.poids; break; }
      if (v === 0 && j.startsWith(mot)) v = champ.poids;
    }
    if (v > meilleure) meilleure = v;
  }
  return meilleure;
}

function score(prepare, mots, requetePliee, tousRequis) {
  let total = 0;
  let trouves = 0;
  for (const mot of mots) {
    const v = valeurMot(prepare, mot);
    if (v === 0) {
      if (tousRequis) return 0;
      continue;
    }
    total += v;
    trouves += 1;
  }
  if (trouves === 0) return 0;
  if (!tousRequis) total *= trouves;
  if (prepare.nomPlie.includes(requetePliee)) total += 40;
  if (prepare.nomPlie === requetePliee) total += 120;
  return total - prepare.nomPlie.length / 1000;
}

function passe(prepares, mots, requetePliee, tousRequis, max) {
  const notes = [];
  prepares.forEach((p, index) => {
    const s = score(p, mots, requetePliee, tousRequis);
    if (s > 0) notes.push({ p, s, index });
  });
  notes.sort((a, b) => b.s - a.s || a.index - b.index);
  return notes.slice(0, max).map((n) => n.p.entree);
}

// Entries best first. Every word is required first; only a query of several words
// that finds nothing that way is searched again with words allowed to miss.
export function chercher(prepares, requete, max = 12) {
  const requetePliee = plier(requete);
  if (!requetePliee) return [];
  const mots = jetons(requete);
  if (mots.length === 0) return [];
  const premiere = passe(prepares, mots, requetePliee, true, max);
  if (premiere.length > 0 || mots.length === 1) return premiere;
  return passe(prepares, mots, requetePliee, false, max);
}

// Scores are exposed for tests and tuning.
export function noter(prepare, requete, tousRequis = true) {
  return score(prepare, jetons(requete), plier(requete), tousRequis);
}
