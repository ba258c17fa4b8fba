// Runs a regular expression over a text. Loaded as a worker, it does so away from the page: a
// pattern that backtracks without end ((a+)+$ on a long run of "a") would otherwise freeze the
// window, whereas the page can end a worker after a delay and stay responsive. Imported as a
// module, it gives the same search to a page that cannot start workers.
//
// Request: { id, motif, drapeaux, chaine, remplacement, max }. Reply: { id, trouvees, remplace }
// where each match is { index, valeurs (the whole match then each group, undefined when not
// captured), nommes (named groups or null) } and `remplace` is null without a replacement; or
// { id, erreur } when the pattern does not compile.
export function rechercher({ id, motif, drapeaux, chaine, remplacement, max }) {
  const re = new RegExp(motif, drapeaux);
  // An empty match moves the search on by one position (a whole code point in Unicode mode,
  // as the platform's own replace does), so (a|) on "ab" ends.
  const trouvees = [];
  re.lastIndex = 0;
  let m;
  while (trouvees.length < max && (m = re.exec(chaine)) !== null) {
    trouvees.push({ index: m.index, valeurs: [...m], nommes: m.groups ? { ...m.groups } : null });
    if (m[0] === '') {
      const code = re.unicode ? chaine.codePointAt(m.index) : undefined;
      re.lastIndex = m.index + (code !== undefined && code > 0xffff ? 2 : 1);
    }
  }
  return { id, trouvees, remplace: remplacement === '' ? null : chaine.replace(re, remplacement) };
}

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  self.onmessage = ({ data }) => {
    try {
      self.postMessage(rechercher(data));
    } catch (e) {
      self.postMessage({ id: data.id, erreur: String(e?.message ?? e) });
    }
  };
}
