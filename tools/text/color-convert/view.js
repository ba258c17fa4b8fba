// Colour converter: the platform's own CSS colour parser reads the typed colour (through a
// canvas fill style); the engine writes its HEX, RGB and HSL notations and its contrast on
// white and on black.
import { root, el, field, tr, annoncer } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';
import { lireCouleur } from './_couleur';

const T = tr('color-convert', {
  colour: 'Couleur',
  hint: 'Un code #16a07d, rgb(22, 160, 125), hsl(165, 76%, 36%) ou un nom CSS comme teal.',
  swatch: 'Aperçu de la couleur',
  onWhite: 'Contraste sur blanc',
  onBlack: 'Contraste sur noir',
  pass: 'conforme AA',
  fail: 'insuffisant pour du texte',
  fillIn: 'Saisissez une couleur pour la convertir.',
  unknown: 'Couleur non reconnue.',
  local: 'La couleur est convertie sur cet appareil : rien n’est envoyé.',
});

const DEFAUT = '#16a07d';

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const saisie = el('input', { type: 'text', value: DEFAUT, spellcheck: 'false', autocomplete: 'off', dir: 'ltr' });
  const echantillon = el('div', { class: 'color-swatch', role: 'img', 'aria-label': T('swatch') });
  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
  const lignes = el('div', { class: 'out color-lines', dir: 'ltr', 'aria-live': 'polite' });

  box.append(
    field(T('colour'), saisie, T('hint')),
    message,
    echantillon,
    lignes,
    el('p', { class: 'note', text: T('local') }),
  );

  function vider() {
    echantillon.hidden = lignes.hidden = true;
    lignes.replaceChildren();
  }

  function ligneContraste(libelle, c) {
    return el('div', { class: c.conforme ? 'success' : 'err' },
      `${libelle}  ${c.texte} ${c.conforme ? '✓' : '✗'} ${c.conforme ? T('pass') : T('fail')}`);
  }

  function update() {
    const texte = saisie.value.trim();
    if (!texte) {
      vider();
      return annoncer(message, T('fillIn'), 'fill-in');
    }
    const couleur = lireCouleur(texte);
    if (!couleur) {
      vider();
      return annoncer(message, T('unknown'), 'err');
    }
    let r;
    try {
      r = moteur.appeler('color-convert', { couleur }).valeur;
    } catch (e) {
      vider();
      return annoncer(message, messageErreur(e, T), 'err');
    }
    annoncer(message, '', '');
    echantillon.style.background = r.hex;
    lignes.replaceChildren(
      el('div', { text: `HEX  ${r.hex}` }),
      el('div', { text: `RGB  ${r.rgb}` }),
      el('div', { text: `HSL  ${r.hsl}` }),
      ligneContraste(T('onWhite'), r.blanc),
      ligneContraste(T('onBlack'), r.noir),
    );
    echantillon.hidden = lignes.hidden = false;
  }

  saisie.addEventListener('input', update);
  update();
  return { update: update };
}
