// QR code generator: the text and the level go to the engine on every change; the matrix
// is drawn on a canvas (quiet zone of 4 modules, 8 pixels per module) and the engine's own
// PNG and SVG are offered as downloads.
import { root, el, field, button, download, tr, isole } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('qrcode', {
  content: 'Contenu',
  contentHint: 'Un lien, un texte ou une description Wi-Fi (WIFI:T:WPA;S:nom du réseau;P:mot de passe;;).',
  level: 'Correction d’erreur',
  levelM: 'Standard (15 % de tolérance)',
  levelQ: 'Élevée (25 %) — impression exposée',
  levelH: 'Maximale (30 %)',
  levelL: 'Faible (7 %) — code plus petit',
  version: 'Version',
  modules: 'modules',
  downloadPng: 'Télécharger en PNG',
  downloadSvg: 'Télécharger en SVG',
  canvasLabel: 'QR code du contenu saisi',
  fillIn: 'Saisissez un texte ou une adresse pour créer le QR code.',
  local: 'Le QR code est créé sur cet appareil : le contenu saisi n’est envoyé nulle part.',
  tropLong: 'Contenu trop long pour un QR code.',
  invalide: 'Contenu invalide.',
});

const MARGE = 4;
const PIXELS = 8;
const EXEMPLE = 'https://quorix.app';

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  // A link or a Wi-Fi description reads left to right, a text in its own script.
  const texte = el('textarea', { rows: 4, spellcheck: 'false', autocomplete: 'off', dir: 'auto' });
  texte.value = EXEMPLE;
  const niveau = el('select', {}, ['M', 'Q', 'H', 'L'].map((n) => el('option', { value: n, text: T(`level${n}`) })));
  const canvas = el('canvas', { class: 'qr-canvas', role: 'img', 'aria-label': T('canvasLabel'), width: 0, height: 0 });
  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite' });

  let courant = null;  // { texte, niveau } of the drawn code

  const telecharger = (format) => {
    if (!courant) return;
    try {
      const { fichiers } = moteur.appeler('qrcode', { ...courant, format });
      const [f] = fichiers;
      download(new Blob([f.octets], { type: f.type }), f.nom);
    } catch (e) {
      montrerErreur(messageErreur(e, T));
    }
  };
  const btnPng = button(T('downloadPng'), () => telecharger('png'));
  const btnSvg = button(T('downloadSvg'), () => telecharger('svg'), true);

  // The hint's Wi-Fi sample is a code: isolated, it keeps its order on a right-to-left page.
  const champ = field(T('content'), texte, T('contentHint'));
  const aide = champ.querySelector('.hint');
  const wifi = /WIFI:.*;;/.exec(aide.textContent);
  if (wifi) {
    const t = aide.textContent;
    aide.replaceChildren(t.slice(0, wifi.index), isole(wifi[0]), t.slice(wifi.index + wifi[0].length));
  }

  box.append(
    champ,
    field(T('level'), niveau),
    message,
    el('div', { class: 'qr-frame' }, canvas),
    el('div', { class: 'row actions' }, [btnPng, btnSvg]),
    el('p', { class: 'note', text: T('local') }),
  );

  function montrerMessage(texteMessage, erreur) {
    message.textContent = texteMessage;
    message.className = erreur ? 'out-sentence err' : 'out-sentence success';
    message.setAttribute('role', erreur ? 'alert' : 'status');
  }

  function montrerErreur(texteMessage) {
    effacer();
    montrerMessage(texteMessage, true);
  }

  function effacer() {
    courant = null;
    canvas.width = 0;
    canvas.height = 0;
    canvas.hidden = true;
    btnPng.disabled = btnSvg.disabled = true;
  }

  function dessiner({ taille, modules }) {
    const cote = (taille + 2 * MARGE) * PIXELS;
    canvas.width = cote;
    canvas.height = cote;
    canvas.hidden = false;
    const ctx = canvas.getContext('2d');
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(0, 0, cote, cote);
    ctx.fillStyle = '#000000';
    for (let y = 0; y < taille; ++y) {
      const ligne = modules[y];
      for (let x = 0; x < taille; ++x)
        if (ligne.charCodeAt(x) === 49) ctx.fillRect((x + MARGE) * PIXELS, (y + MARGE) * PIXELS, PIXELS, PIXELS);
    }
  }

  function update() {
    const contenu = texte.value.trim();
    if (!contenu) {
      effacer();
      montrerMessage(T('fillIn'), false);
      message.className = 'out-sentence fill-in';
      return;
    }
    try {
      const { valeur } = moteur.appeler('qrcode', { texte: contenu, niveau: niveau.value });
      dessiner(valeur);
      courant = { texte: contenu, niveau: niveau.value };
      btnPng.disabled = btnSvg.disabled = false;
      montrerMessage(`${T('version')} ${valeur.version} — ${valeur.taille}×${valeur.taille} ${T('modules')}`, false);
    } catch (e) {
      montrerErreur(messageErreur(e, T));
    }
  }

  texte.addEventListener('input', update);
  niveau.addEventListener('change', update);
  update();
  return { update: update };
}
