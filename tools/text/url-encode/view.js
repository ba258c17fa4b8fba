// URL encoder: the engine percent-encodes the text's UTF-8 bytes, either as a whole URL
// (its separators stay) or as one parameter value, or decodes %XX sequences. Once an
// action is chosen, the result follows the text as it is typed; a malformed sequence is
// reported in the result field itself.
import { root, el, field, button, copy, tr, estBienForme } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('url-encode', {
  input: 'URL ou texte',
  placeholder: 'https://exemple.fr/recherche?q=crème brûlée&page=2',
  encodeUrl: 'Encoder (URL entière)',
  encodeValue: 'Encoder (valeur de paramètre)',
  decode: 'Décoder',
  actions: 'Action sur le texte',
  hint: 'URL entière : « : », « / », « ? », « & », « = » et « # » restent en place. Valeur de paramètre : seuls les lettres, les chiffres et - _ . ! ~ * \' ( ) restent tels quels.',
  result: 'Résultat',
  copy: 'Copier le résultat',
  fillIn: 'Saisissez une URL ou un texte, puis choisissez une action.',
  local: 'L’encodage se fait sur cet appareil : rien n’est envoyé.',
  invalide: 'Entrée invalide.',
});

const MODES = [['url', T('encodeUrl')], ['parametre', T('encodeValue')], ['decoder', T('decode')]];

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const saisie = el('textarea', { rows: 6, dir: 'ltr', spellcheck: 'false', autocomplete: 'off', placeholder: T('placeholder') });
  const resultat = el('textarea', { rows: 6, dir: 'ltr', readonly: true, spellcheck: 'false' });
  const message = el('p', { class: 'out-sentence fill-in', 'aria-live': 'polite', text: T('fillIn') });
  let mode = null;
  let valeur = '';  // the result, empty after a refusal

  const boutons = MODES.map(([nom, libelle], i) => {
    const b = button(libelle, () => { mode = nom; update(); }, i > 0);
    b.dataset.mode = nom;
    b.setAttribute('aria-pressed', 'false');
    return b;
  });
  const btnCopier = button(T('copy'), () => copy(valeur, btnCopier), true);

  box.append(
    field(T('input'), saisie, T('hint')),
    el('div', { class: 'row', role: 'group', 'aria-label': T('actions') }, boutons),
    message,
    field(T('result'), resultat),
    el('div', { class: 'row actions' }, btnCopier),
    el('p', { class: 'note', text: T('local') }),
  );

  function ecrire(texte, refus) {
    valeur = refus ? '' : texte;
    resultat.value = texte;
    resultat.setAttribute('aria-invalid', String(!!refus));
    resultat.classList.toggle('err', !!refus);
    btnCopier.disabled = valeur === '';
  }

  function update() {
    for (const b of boutons) b.setAttribute('aria-pressed', String(b.dataset.mode === mode));
    message.hidden = !(mode === null || saisie.value === '');
    if (!message.hidden) return ecrire('');
    // A lone surrogate has no UTF-8 form: the platform's own encoder refuses it too.
    if (!estBienForme(saisie.value)) return ecrire(T('invalide'), true);
    try {
      ecrire(moteur.appeler('url-encode', { texte: saisie.value, mode }).valeur.texte);
    } catch (e) {
      ecrire(messageErreur(e, T), true);
    }
  }

  saisie.addEventListener('input', update);
  update();
  return { update: update };
}
