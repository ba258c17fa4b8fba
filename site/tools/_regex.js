// Runs a regular expression over a text away from the page. A pattern that backtracks without
// end ((a+)+$ on a long run of "a") would otherwise freeze the window: here the page can end
// the worker after a delay and stay responsive.
//
// Request: { id, motif, drapeaux, chaine, remplacement, max }. Reply: { id, trouvees, remplace }
// where each match is { index, valeurs (the whole match then each group, undefined when not
// captured), nommes (named groups or null) } and `remplace` is null without a replacement.
self.onmessage = ({ data }) => {
  const { id, motif, drapeaux, chaine, remplacement, max } = data;
  try {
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
    const remplace = remplacement === '' ? null : chaine.replace(re, remplacement);
    self.postMessage({ id, trouvees, remplace });
  } catch (e) {
    self.postMessage({ id, erreur: String(e?.message ?? e) });
  }
};
