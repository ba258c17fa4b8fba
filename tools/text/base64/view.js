// Base64 encoder and decoder of UTF-8 text: the engine encodes the text's UTF-8 bytes, or
// decodes Base64 and reads the bytes as UTF-8. Once a direction is chosen, the result
// follows the text as it is typed.
import { root, el, field, button, copy, tr, annoncer, estBienForme } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('base64', {
  input: 'Texte ou Base64',
  placeholder: 'Collez un texte à encoder ou une chaîne Base64 à décoder.',
  encode: 'Encoder en Base64',
  decode: 'Décoder',
  actions: 'Sens de la conversion',
  result: 'Résultat',
  copy: 'Copier le résultat',
  useResult: 'Reprendre le résultat comme entrée',
  fillIn: 'Saisissez un texte, puis choisissez Encoder en Base64 ou Décoder.',
  hint: 'Le texte est encodé en UTF-8 : « é » devient w6k=. Au décodage, les octets qui ne forment pas de l’UTF-8 valide s’affichent « � ».',
  local: 'La conversion se fait sur cet appareil : rien n’est envoyé.',
  encodage: 'Encodage impossible.',
  base64Invalide: 'Ce n’est pas du Base64 valide.',
});

const MODES = [['encoder', T('encode')], ['decoder', T('decode')]];

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const saisie = el('textarea', { rows: 8, dir: 'auto', spellcheck: 'false', autocomplete: 'off', placeholder: T('placeholder') });
  const resultat = el('textarea', { rows: 8, dir: 'auto', readonly: true, spellcheck: 'false' });
  const message = el('p', { class: 'out-sentence fill-in', 'aria-live': 'polite', text: T('fillIn') });
  let sens = null;

  const boutons = MODES.map(([nom, libelle], i) => {
    const b = button(libelle, () => { sens = nom; update(); }, i > 0);
    b.dataset.sens = nom;
    b.setAttribute('aria-pressed', 'false');
    return b;
  });
  const btnCopier = button(T('copy'), () => copy(resultat.value, btnCopier), true);
  const btnReprendre = button(T('useResult'), () => {
    saisie.value = resultat.value;
    saisie.focus();
    update();
  }, true);

  box.append(
    field(T('input'), saisie, T('hint')),
    el('div', { class: 'row', role: 'group', 'aria-label': T('actions') }, boutons),
    message,
    field(T('result'), resultat),
    el('div', { class: 'row actions' }, [btnCopier, btnReprendre]),
    el('p', { class: 'note', text: T('local') }),
  );

  function ecrire(texte) {
    resultat.value = texte;
    btnCopier.disabled = btnReprendre.disabled = texte === '';
  }

  function update() {
    for (const b of boutons) b.setAttribute('aria-pressed', String(b.dataset.sens === sens));
    if (sens === null || saisie.value === '') {
      ecrire('');
      return annoncer(message, T('fillIn'), 'fill-in');
    }
    // A lone surrogate has no UTF-8 form: such text can be neither encoded nor Base64.
    if (!estBienForme(saisie.value)) {
      ecrire('');
      return annoncer(message, T(sens === 'encoder' ? 'encodage' : 'base64Invalide'), 'err');
    }
    try {
      ecrire(moteur.appeler('base64', { texte: saisie.value, sens }).valeur.texte);
      annoncer(message, '', '');
    } catch (e) {
      ecrire('');
      annoncer(message, messageErreur(e, T), 'err');
    }
  }

  saisie.addEventListener('input', update);
  update();
  return { update: update };
}
