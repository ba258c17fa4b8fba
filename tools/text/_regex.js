// Runs a regular expression over a text. Loaded as a worker, it does so away from the page: a
// pattern that backtracks without end ((a+)+$ on a long run of "a") would otherwise freeze the
// window, whereas the page can end a worker after a delay and stay responsive. Imported as a
// module, it gives the same search to a page that cannot start workers, under a deadline.
//
// Request: { id, motif, drapeaux, chaine, remplacement, max, echeance }. Reply: { id, trouvees,
// remplace } where each match is { index, valeurs (the whole match then each group, undefined
// when not captured), nommes (named groups or null) } and `remplace` is null without a
// replacement; { id, erreur } when the pattern does not compile; { id, tropLong: true } once
// `echeance` (a performance.now() time, absent in the worker, which the page ends itself)
// has passed. The deadline is checked between matches and before the replacement (which
// takes about as long as the search did): one match that backtracks without end cannot be
// cut short inside the page.
export function rechercher({ id, motif, drapeaux, chaine, remplacement, max, echeance = Infinity }) {
  const re = new RegExp(motif, drapeaux);
  const depasse = () => echeance !== Infinity && performance.now() > echeance;
  // An empty match moves the search on by one position (a whole code point in Unicode mode,
  // as the platform's own replace does), so (a|) on "ab" ends.
  const trouvees = [];
  re.lastIndex = 0;
  let m;
  while (trouvees.length < max && (m = re.exec(chaine)) !== null) {
    if (depasse()) return { id, tropLong: true };
    trouvees.push({ index: m.index, valeurs: [...m], nommes: m.groups ? { ...m.groups } : null });
    if (m[0] === '') {
      const code = re.unicode ? chaine.codePointAt(m.index) : undefined;
      re.lastIndex = m.index + (code !== undefined && code > 0xffff ? 2 : 1);
    }
  }
  if (depasse()) return { id, tropLong: true };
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
