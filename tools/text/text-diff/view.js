// Two-text comparison: the engine finds a minimal line difference, with the changed words
// of a modified line; this page lower-cases both texts with French rules when case is
// ignored, and draws one row per line: its number in the first text, in the second, mark, text.
import { root, el, field, button, copy, stats, tr, t, annoncer, bienForme, fill, nombre } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('text-diff', {
  textB: 'Nouvelle version',
  exempleA: 'Article 5 – Livraison\nLe vendeur livre la commande dans un délai de quinze jours ouvrés à compter de sa confirmation.\nLes frais de transport sont à la charge de l’acheteur.\nTout retard de livraison doit être signalé par écrit.',
  exempleB: 'Article 5 – Livraison\nLe vendeur livre la commande dans un délai de trente jours ouvrés à compter de sa confirmation.\nLes frais de transport sont à la charge de l’acheteur.\nTout retard de paiement entraîne une pénalité égale à trois fois le taux d’intérêt légal.\nTout retard de livraison doit être signalé par écrit.',
  ignoreSpaces: 'Ignorer les différences d’espaces',
  ignoreCase: 'Ignorer la casse',
  wordDetail: 'Montrer les mots modifiés à l’intérieur d’une ligne',
  summary: '{added} {addedLabel}, {removed} {removedLabel}.',
  addedOne: 'ligne ajoutée',
  addedMany: 'lignes ajoutées',
  removedOne: 'ligne supprimée',
  removedMany: 'lignes supprimées',
  identical: 'Les deux textes sont identiques.',
  additions: 'ajouts',
  deletions: 'suppressions',
  unchanged: 'lignes inchangées',
  copyReport: 'Copier le rapport',
  tableLabel: 'Différences ligne par ligne',
  numberA: 'Ligne d’origine',
  numberB: 'Ligne de la nouvelle version',
  mark: 'Marque',
  line: 'Texte',
  fillIn: 'Collez le texte d’origine et sa nouvelle version pour voir ce qui a changé.',
  limite: 'Comparaison limitée à {count} lignes par côté. Découpez vos textes pour comparer des documents plus longs.',
  local: 'La comparaison se fait sur cet appareil : vos textes ne sont envoyés nulle part.',
});

const unite = (key, n) => T(n === 1 ? `${key}One` : `${key}Many`);
// The copied report, one row per line: the mark, the line's number in the first text and in
// the second, each right-aligned in five characters (blank on the side the line is missing
// from) and parted by a space, two spaces, the text.
const numeroOuBlanc = (n) => (n == null ? '' : String(n)).padStart(5);
const rapport = (lignes) => lignes.map((l) => `${l.op}${numeroOuBlanc(l.ancien)} ${numeroOuBlanc(l.nouveau)}  ${l.texte}`).join('\n');
// Lone surrogates cannot cross to the engine as UTF-8: they become U+FFFD (one unit too).


// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur, { atelier = false } = {}) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  // Opened as a mode of the text workbench, the fields start empty so that the text carried
  // from the previous mode lands in the first one; a page of its own shows the example pair.
  const zoneA = el('textarea', { rows: 8, spellcheck: 'false', dir: 'auto' });
  const zoneB = el('textarea', { rows: 8, spellcheck: 'false', dir: 'auto' });
  if (!atelier) {
    zoneA.value = T('exempleA');
    zoneB.value = T('exempleB');
  }
  const coche = (label, checked) => {
    const input = el('input', { type: 'checkbox', checked });
    return { input, node: el('div', { class: 'field' }, el('label', {}, [input, ` ${label}`])) };
  };
  const espaces = coche(T('ignoreSpaces'), true);
  const casse = coche(T('ignoreCase'), false);
  const mots = coche(T('wordDetail'), true);

  const colonnes = el('div', { class: 'diff-inputs' }, [field(t('inputText'), zoneA), field(T('textB'), zoneB)]);

  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
  const resultat = el('div', { class: 'diff-result' });
  box.append(
    colonnes,
    el('div', { class: 'row' }, [espaces.node, casse.node, mots.node]),
    message,
    resultat,
    el('p', { class: 'note', text: T('local') }),
  );

  function cellule(ligne) {
    const td = el('td', { class: 'diff-text', dir: 'auto' });
    if (!ligne.modifiee) {
      td.textContent = ligne.texte;
      return td;
    }
    // Removed words in the left line, added words in the right one.
    const balise = ligne.op === '+' ? 'ins' : 'del';
    for (const m of ligne.morceaux) {
      if (!m.change) td.append(m.texte);
      else {
        const mot = el(balise, { class: 'diff-word', text: m.texte });
        td.append(mot);
      }
    }
    return td;
  }

  function tableau(lignes) {
    const corps = el('tbody');
    for (const ligne of lignes) {
      const type = ligne.op === '+' ? 'add' : ligne.op === '-' ? 'del' : 'eq';
      // Each side keeps its own numbering: an unchanged line shows both of its numbers.
      const ancien = el('td', { class: 'diff-num', text: ligne.ancien == null ? '' : String(ligne.ancien) });
      const nouveau = el('td', { class: 'diff-num', text: ligne.nouveau == null ? '' : String(ligne.nouveau) });
      const marque = el('td', { class: 'diff-mark', text: ligne.op });
      const rang = el('tr', { class: `diff-${type}${ligne.modifiee ? ' diff-modified' : ''}`, 'data-op': ligne.op }, [ancien, nouveau, marque, cellule(ligne)]);
      corps.append(rang);
    }
    const table = el('table', { class: 'diff-table', 'aria-label': T('tableLabel') }, [
      el('thead', { class: 'sr-only' }, el('tr', {}, [el('th', { text: T('numberA') }), el('th', { text: T('numberB') }), el('th', { text: T('mark') }), el('th', { text: T('line') })])),
      corps,
    ]);
    const cadre = el('div', { class: 'out diff-frame' }, table);
    return cadre;
  }

  function update() {
    resultat.replaceChildren();
    if (zoneA.value.trim() === '' || zoneB.value.trim() === '') return annoncer(message, T('fillIn'), 'fill-in');
    const a = bienForme(zoneA.value), b = bienForme(zoneB.value);
    const args = { texteA: a, texteB: b, ignorerEspaces: espaces.input.checked, ignorerCasse: casse.input.checked,
      detailMots: mots.input.checked };
    if (args.ignorerCasse) {
      args.minusculesA = a.toLocaleLowerCase('fr');
      args.minusculesB = b.toLocaleLowerCase('fr');
    }
    let r;
    try {
      r = moteur.appeler('text-diff', args).valeur;
    } catch (e) {
      return annoncer(message, messageErreur(e, T), 'err');
    }
    if (r.identiques) annoncer(message, T('identical'), 'success');
    else {
      annoncer(message, fill(T('summary'), { added: nombre(r.ajouts), addedLabel: unite('added', r.ajouts),
        removed: nombre(r.suppressions), removedLabel: unite('removed', r.suppressions) }), '');
    }
    const btnCopier = button(T('copyReport'), () => copy(rapport(r.lignes), btnCopier));
    resultat.append(
      stats([[nombre(r.ajouts), T('additions')], [nombre(r.suppressions), T('deletions')], [nombre(r.inchangees), T('unchanged')]]),
      tableau(r.lignes),
      el('div', { class: 'row actions' }, btnCopier),
    );
  }

  for (const n of [zoneA, zoneB]) n.addEventListener('input', update);
  for (const c of [espaces, casse, mots]) c.input.addEventListener('change', update);
  update();
  return { update: update };
}
