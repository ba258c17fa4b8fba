// Tool search: folding, tokenising and a field-weighted prefix match in two passes, the
// second held to a relevance floor. Pure functions; the index is data written by the page
// generator.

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

function passe(prepares, mots, requetePliee, tousRequis, max, garder = () => true) {
  const notes = [];
  prepares.forEach((p, index) => {
    const s = score(p, mots, requetePliee, tousRequis);
    if (s > 0 && garder(p)) notes.push({ p, s, index });
  });
  notes.sort((a, b) => b.s - a.s || a.index - b.index);
  return notes.slice(0, max).map((n) => n.p.entree);
}

// The relevance floor of a match that leaves words out. A word found in this share of the
// entries or more tells no tool from another ("de", "the", "für", "في") and may be left out.
const MOT_COURANT = 0.3;
// What the matched words say must weigh at least this share of the whole query.
const PART_TROUVEE = 0.4;

const MOTS_LUS = 24;

const contient = (prepare, mot) => prepare.champs.some((c) => c.jetons.some((j) => j.startsWith(mot)));

// How many entries have each word, and the word's weight: the rarer in the index, the more
// it says about the tool meant; a word no entry has weighs the most.
function poidsDesMots(prepares, mots) {
  const n = prepares.length;
  return new Map(mots.map((mot) => {
    const df = prepares.reduce((k, p) => k + (contient(p, mot) ? 1 : 0), 0);
    return [mot, { df, poids: Math.log((n + 1) / (df + 0.5)) }];
  }));
}

// Whether an entry that misses some words of the query still answers it. A missed word must
// be one the index does not know (a place, a brand: no tool can match it), a common word, a
// number or a one- or two-letter word: a missed word that other tools know means the entry
// answers another question ("compresser une image" is not "Poids d'une vidéo" for sharing
// "une" and the picture words). The matched words must carry enough of the query's weight
// ("fusionner des pdf" is not "Trier des lignes" for sharing "des"), and hold either a word
// of the tool's name or two telling words: one word of a secondary phrasing is a hint, not
// an answer ("comprimir uma imagem" is not "Minificar CSS" for its "comprimir css").
function pertinente(prepare, mots, poids, n) {
  let total = 0;
  let trouve = 0;
  let parlants = 0;
  let dansLeNom = false;
  for (const mot of mots) {
    const { df, poids: p } = poids.get(mot);
    const courant = df >= MOT_COURANT * n;
    total += p;
    if (contient(prepare, mot)) {
      trouve += p;
      if (!courant) parlants += 1;
      if (prepare.champs[0].jetons.some((j) => j.startsWith(mot))) dansLeNom = true;
      continue;
    }
    const libre = df === 0 || courant || mot.length <= 2 || /^\p{N}+$/u.test(mot);
    if (!libre) return false;
  }
  return trouve >= PART_TROUVEE * total && (dansLeNom || parlants >= 2);
}

// Entries best first. Every word is required first; only a query of several words that
// finds nothing that way is searched again with words allowed to miss, keeping only the
// entries that still answer it. No entry above the floor gives an empty answer, which the
// pages show as "no tool matches".
export function chercher(prepares, requete, max = 12) {
  const requetePliee = plier(requete);
  if (!requetePliee) return [];
  // A search is a few words: a whole text pasted in is read by its first words, so that
  // every keystroke after it answers at once.
  const mots = jetons(requete).slice(0, MOTS_LUS);
  if (mots.length === 0) return [];
  const premiere = passe(prepares, mots, requetePliee, true, max);
  if (premiere.length > 0 || mots.length === 1) return premiere;
  const poids = poidsDesMots(prepares, mots);
  return passe(prepares, mots, requetePliee, false, max, (p) => pertinente(p, mots, poids, prepares.length));
}

// Scores are exposed for tests and tuning.
export function noter(prepare, requete, tousRequis = true) {
  return score(prepare, jetons(requete), plier(requete), tousRequis);
}
