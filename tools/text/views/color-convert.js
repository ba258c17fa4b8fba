// Colour converter: the platform's own CSS colour parser reads the typed colour (through a
// canvas fill style); the engine writes its HEX, RGB and HSL notations and its contrast on
// white and on black.
import { root, el, field, tr } from './_ui?v=21';
import { chargerMoteur, messageErreur } from './_engine';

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

const box = root();
const moteur = await chargerMoteur('text', T);

// The platform's CSS colour parser: a fill style is kept only when the browser accepts it.
const toile = el('canvas', { width: 1, height: 1 });
const ctx = toile.getContext('2d', { willReadFrequently: true });

// { r, g, b } of a CSS colour, or null when the browser refuses it. The value is tried after
// black and after white: a refused value leaves the previous style in place both times,
// whereas every spelling of black (or white) changes one of the two.
function lireCouleur(texte) {
  ctx.fillStyle = '#000000';
  ctx.fillStyle = texte;
  const apresNoir = ctx.fillStyle;
  ctx.fillStyle = '#ffffff';
  ctx.fillStyle = texte;
  const apresBlanc = ctx.fillStyle;
  if (apresNoir === '#000000' && apresBlanc === '#ffffff') return null;
  const normal = apresNoir;
  const hex = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(normal);
  if (hex) return { r: parseInt(hex[1], 16), g: parseInt(hex[2], 16), b: parseInt(hex[3], 16) };
  const rgb = /^rgba?\((\d+), (\d+), (\d+)/.exec(normal);
  if (rgb) return { r: +rgb[1], g: +rgb[2], b: +rgb[3] };
  // Another serialisation (a wide-gamut colour space): the painted pixel, in sRGB.
  ctx.clearRect(0, 0, 1, 1);
  ctx.fillStyle = normal;
  ctx.fillRect(0, 0, 1, 1);
  const [r, g, b] = ctx.getImageData(0, 0, 1, 1).data;
  return { r, g, b };
}

const saisie = el('input', { type: 'text', value: DEFAUT, spellcheck: 'false', autocomplete: 'off', dir: 'ltr' });
const echantillon = el('div', { class: 'color-swatch', role: 'img', 'aria-label': T('swatch') });
Object.assign(echantillon.style, { width: '100%', maxWidth: '320px', height: '72px', borderRadius: '10px', border: '1px solid var(--line)' });
const message = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
const lignes = el('div', { class: 'out color-lines', dir: 'ltr', 'aria-live': 'polite' });

box.append(
  field(T('colour'), saisie, T('hint')),
  message,
  echantillon,
  lignes,
  el('p', { class: 'note', text: T('local') }),
);

function annoncer(texte, classe) {
  message.textContent = texte;
  message.className = `out-sentence ${classe}`;
  message.setAttribute('role', classe === 'err' ? 'alert' : 'status');
  message.hidden = !texte;
}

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
    return annoncer(T('fillIn'), 'fill-in');
  }
  const couleur = lireCouleur(texte);
  if (!couleur) {
    vider();
    return annoncer(T('unknown'), 'err');
  }
  let r;
  try {
    r = moteur.appeler('color-convert', { couleur }).valeur;
  } catch (e) {
    vider();
    return annoncer(messageErreur(e, T), 'err');
  }
  annoncer('', '');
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
