// Duplicate remover: keeps the first occurrence of every non-blank line, the key read with
// or without case and edge spaces, and sorts the result by French collation if asked.
// Lower-casing and collation are the page's (French rules); the engine keeps and counts.
import { root, el, field, button, copy, stats, tr, t, fill, nombre } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('dedupe-lines', {
  list: 'Votre liste, un élément par ligne',
  placeholder: 'Collez votre liste ici : emails, noms, références…',
  ignoreSpaces: 'Ignorer les espaces de bord',
  result: 'Liste sans doublons',
  fillIn: 'Collez une liste, un élément par ligne, puis cliquez sur « Supprimer les doublons ».',
  noDuplicate: 'Aucun doublon : toutes les lignes sont conservées.',
  summary: '{removed} doublon(s) retiré(s), {kept} ligne(s) conservée(s).',
  copyResult: 'Copier la liste',
  privacy: 'La liste est traitée sur cet appareil : elle n’est envoyée nulle part.',
});

const n = (v) => nombre(v);
const collation = new Intl.Collator('fr');

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  // The main input comes first: the workbench carries the first text area between modes.
  const saisie = el('textarea', { rows: 10, dir: 'auto', placeholder: T('placeholder'), spellcheck: 'false' });
  const coche = (label, actif) => {
    const input = el('input', { type: 'checkbox', checked: actif });
    return { input, node: el('div', { class: 'field' }, el('label', {}, [input, ` ${label}`])) };
  };
  const casse = coche(t('ignoreCase'), true);
  const espaces = coche(T('ignoreSpaces'), true);
  const trier = coche(t('sortResult'), false);

  const resultat = el('textarea', { rows: 10, dir: 'auto', readonly: true, spellcheck: 'false' });
  const message = el('p', { class: 'out-sentence', role: 'status', text: T('fillIn') });
  const chiffres = el('div');
  let texteResultat = '';
  let lance = false;

  const btnCopier = button(T('copyResult'), () => copy(texteResultat, btnCopier), true);
  const btnLancer = button(t('removeDuplicates'), () => {
    lance = true;
    calculer();
  });

  box.append(
    field(T('list'), saisie),
    casse.node, espaces.node, trier.node,
    el('div', { class: 'row' }, [btnLancer]),
    message,
    chiffres,
    field(T('result'), resultat),
    el('div', { class: 'row' }, [btnCopier]),
    el('p', { class: 'note', text: T('privacy') }),
  );

  function vider(texte, erreur) {
    texteResultat = '';
    resultat.value = '';
    chiffres.replaceChildren();
    btnCopier.disabled = true;
    message.className = erreur ? 'out-sentence err' : 'out-sentence';
    message.setAttribute('role', erreur ? 'alert' : 'status');
    message.textContent = texte;
  }

  function calculer() {
    const texte = saisie.value;
    if (!lance || texte.trim() === '') {
      vider(T('fillIn'));
      return;
    }
    const args = { texte, ignorerCasse: casse.input.checked, ignorerEspaces: espaces.input.checked };
    if (args.ignorerCasse) args.minuscules = texte.toLocaleLowerCase('fr');
    let r;
    try {
      r = moteur.appeler('dedupe-lines', args).valeur;
    } catch (e) {
      vider(messageErreur(e, T), true);
      return;
    }
    const lignes = trier.input.checked ? [...r.lignes].sort(collation.compare) : r.lignes;
    texteResultat = lignes.join('\n');
    resultat.value = texteResultat;
    btnCopier.disabled = false;
    message.className = r.retirees ? 'out-sentence' : 'out-sentence success';
    message.setAttribute('role', 'status');
    message.textContent = r.retirees ? fill(T('summary'), { removed: n(r.retirees), kept: n(r.conservees) }) : T('noDuplicate');
    chiffres.replaceChildren(stats([[n(r.lues), t('lines')], [n(r.conservees), t('kept')], [n(r.retirees), t('removed')]]));
  }

  // Once launched, the result follows the list and the options.
  saisie.addEventListener('input', calculer);
  for (const c of [casse, espaces, trier]) c.input.addEventListener('change', calculer);
  calculer();
  return { update: calculer };
}
