// Case changer: upper case, lower case, title case and sentence case with French casing
// rules. The page lower-cases and upper-cases with the platform's French mapping; the
// engine says which letters to raise (the pieces of odd index).
import { root, el, field, button, copy, tr, t } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('text-case', {
  text: 'Votre texte',
  placeholder: 'Collez ou tapez le texte à transformer.',
  choose: 'Choisissez la casse',
  result: 'Résultat',
  fillIn: 'Saisissez un texte, puis choisissez une casse.',
  copyResult: 'Copier le résultat',
  useResult: 'Reprendre le résultat comme texte',
  privacy: 'Le texte est transformé sur cet appareil : il n’est envoyé nulle part.',
});

const MODES = [
  ['majuscules', t('uppercase')],
  ['minuscules', t('lowercase')],
  ['titre', t('titleCase')],
  ['phrase', t('sentenceCase')],
];

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  // The main input comes first: the workbench carries the first text area between modes.
  const saisie = el('textarea', { rows: 8, dir: 'auto', placeholder: T('placeholder'), spellcheck: 'false' });
  const resultat = el('textarea', { rows: 8, dir: 'auto', readonly: true, spellcheck: 'false' });
  const message = el('p', { class: 'out-sentence', text: T('fillIn') });
  let mode = null;
  let texteResultat = '';

  const boutons = MODES.map(([nom, libelle]) => {
    const b = button(libelle, () => appliquer(nom), true);
    b.dataset.casse = nom;
    b.setAttribute('aria-pressed', 'false');
    return b;
  });
  const btnCopier = button(T('copyResult'), () => copy(texteResultat, btnCopier));
  const btnReprendre = button(T('useResult'), () => {
    saisie.value = texteResultat;
    saisie.focus();
  }, true);
  const actions = el('div', { class: 'row' }, [btnCopier, btnReprendre]);

  box.append(
    field(T('text'), saisie),
    el('div', { class: 'row', role: 'group', 'aria-label': T('choose') }, boutons),
    message,
    field(T('result'), resultat),
    actions,
    el('p', { class: 'note', text: T('privacy') }),
  );

  // The text in the case asked: every case but upper case starts from the lower-cased text,
  // then the pieces of odd index are raised.
  function transformer(texte, casse) {
    const base = casse === 'majuscules' ? texte : texte.toLocaleLowerCase('fr');
    const { morceaux } = moteur.appeler('text-case', { texte: base, casse }).valeur;
    return morceaux.map((m, i) => (i % 2 ? m.toLocaleUpperCase('fr') : m)).join('');
  }

  function montrer() {
    const vide = saisie.value.trim() === '';
    message.hidden = !vide && mode !== null;
    message.className = 'out-sentence';
    message.textContent = T('fillIn');
    for (const b of boutons) b.setAttribute('aria-pressed', String(b.dataset.casse === mode));
    if (vide || mode === null) {
      vider();
      return;
    }
    try {
      texteResultat = transformer(saisie.value, mode);
    } catch (e) {
      vider();
      message.hidden = false;
      message.className = 'out-sentence err';
      message.textContent = messageErreur(e, T);
      return;
    }
    resultat.value = texteResultat;
    btnCopier.disabled = false;
    btnReprendre.disabled = false;
  }

  function vider() {
    texteResultat = '';
    resultat.value = '';
    btnCopier.disabled = true;
    btnReprendre.disabled = true;
  }

  function appliquer(casse) {
    mode = casse;
    montrer();
  }

  // Once a case is chosen, the result follows the text as it is typed.
  saisie.addEventListener('input', montrer);
  montrer();
  return { update: montrer };
}
