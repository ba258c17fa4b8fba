// Favicon generator: the page's canvas scales the source image onto each size with
// high-quality smoothing and encodes the PNGs (pixels are the platform's work); the engine
// checks them, writes favicon.ico, the manifest, the <link> fragment and the stored ZIP.
import { root, el, field, button, copy, download, filePicker, loadImage, canvasToBlob, humanSize, t, tr, annoncer, fill } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('favicon-generator', {
  source: 'Image de départ',
  sourceHint: 'PNG, JPEG, WebP ou SVG, idéalement carrée et d’au moins 512 pixels de côté.',
  background: 'Fond',
  transparent: 'Fond transparent',
  white: 'Fond blanc',
  colour: 'Fond de couleur',
  colourPick: 'Couleur du fond',
  fillIn: 'Choisissez une image pour créer les favicons.',
  working: 'Création des images…',
  ready: '{count} images PNG, favicon.ico, le manifeste et le code HTML sont prêts.',
  imageLine: '{name} — {size} × {size} px — {weight}',
  icoLine: 'favicon.ico — 16, 32 et 48 px — {weight}',
  manifestLine: 'site.webmanifest — icônes 192 et 512 px',
  fragmentLine: 'a-coller-dans-le-head.html — cinq balises <link>',
  zipLine: 'favicons.zip — {weight}',
  downloadZip: 'Télécharger le ZIP',
  downloadIco: 'Télécharger favicon.ico',
  copyHtml: 'Copier le code HTML',
  htmlLabel: 'Code à coller dans le <head>',
  previewLabel: 'Aperçu des favicons',
  sourcePetite: 'Image de départ inférieure à 180 pixels : les grandes tailles seront floues. Fournissez au moins 512 pixels de côté, idéalement carré.',
  pngInvalide: 'Image PNG illisible : {name}.',
  maskable: 'Le manifeste déclare l’icône 512 deux fois, pour l’usage ordinaire (« any ») et pour les formes découpées (« maskable ») : gardez le motif dans le cercle central de 80 % pour qu’il ne soit pas rogné.',
  local: 'Les images sont créées sur cet appareil : votre fichier n’est envoyé nulle part.',
});

const TAILLES = [16, 32, 48, 64, 180, 192, 512];
const APERCU = [16, 32, 48, 64, 180];


// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  let image = null;       // the decoded source
  let resultat = null;    // { zip, ico, fragment }
  let generation = 0;     // a newer choice makes older results stale

  const fond = el('select', {}, [
    el('option', { value: 'transparent', text: T('transparent') }),
    el('option', { value: 'blanc', text: T('white') }),
    el('option', { value: 'couleur', text: T('colour') }),
  ]);
  const couleur = el('input', { type: 'color', value: '#0f8b6c' });
  const champCouleur = field(T('colourPick'), couleur);
  champCouleur.hidden = true;

  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
  const alerte = el('p', { class: 'note favicon-warning', role: 'status' });
  alerte.hidden = true;
  const rapport = el('ul', { class: 'favicon-report' });
  const apercu = el('div', { class: 'row favicon-preview', role: 'group', 'aria-label': T('previewLabel') });
  const html = el('textarea', { rows: 5, readonly: true, dir: 'ltr', spellcheck: 'false', 'aria-label': T('htmlLabel') });
  const champHtml = field(T('htmlLabel'), html);
  const btnZip = button(T('downloadZip'), () => resultat && download(new Blob([resultat.zip.octets], { type: 'application/zip' }), resultat.zip.nom));
  const btnIco = button(T('downloadIco'), () => resultat && download(new Blob([resultat.ico.octets], { type: 'image/x-icon' }), resultat.ico.nom), true);
  const btnHtml = button(T('copyHtml'), () => resultat && copy(resultat.fragment, btnHtml), true);

  const picker = filePicker('image/*', async (files) => {
    const ma = ++generation;
    image = null;
    effacer();
    if (!files.length) {
      annoncer(message, T('fillIn'), 'fill-in');
      return;
    }
    try {
      const img = await loadImage(files[0]);
      if (!img.naturalWidth || !img.naturalHeight) throw new Error('vide');
      if (ma !== generation) return;
      image = img;
    } catch {
      if (ma === generation) annoncer(message, t('unreadable'), 'err');
      return;
    }
    await produire();
  });

  box.append(
    field(T('source'), picker, T('sourceHint')),
    field(T('background'), fond),
    champCouleur,
    message,
    alerte,
    rapport,
    apercu,
    champHtml,
    el('div', { class: 'row actions' }, [btnZip, btnIco, btnHtml]),
    el('p', { class: 'note', text: T('maskable') }),
    el('p', { class: 'note', text: T('local') }),
  );

  function effacer() {
    resultat = null;
    alerte.hidden = true;
    rapport.replaceChildren();
    apercu.replaceChildren();
    html.value = '';
    champHtml.hidden = true;
    btnZip.disabled = btnIco.disabled = btnHtml.disabled = true;
  }

  // One size: the image centred and scaled to fit the square, over the chosen background.
  function dessiner(taille) {
    const canvas = el('canvas', { width: taille, height: taille });
    const ctx = canvas.getContext('2d');
    if (fond.value !== 'transparent') {
      ctx.fillStyle = fond.value === 'blanc' ? '#ffffff' : couleur.value;
      ctx.fillRect(0, 0, taille, taille);
    }
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    const w = image.naturalWidth, h = image.naturalHeight;
    const echelle = Math.min(taille / w, taille / h);
    const dw = w * echelle, dh = h * echelle;
    ctx.drawImage(image, (taille - dw) / 2, (taille - dh) / 2, dw, dh);
    return canvas;
  }

  async function produire() {
    champCouleur.hidden = fond.value !== 'couleur';
    if (!image) return;
    const ma = ++generation;
    effacer();
    annoncer(message, T('working'), 'fill-in');
    try {
      const canvases = TAILLES.map(dessiner);
      const fichiers = [];
      for (const [i, c] of canvases.entries()) {
        const blob = await canvasToBlob(c, 'image/png');
        fichiers.push({ nom: `favicon-${TAILLES[i]}.png`, type: 'image/png', octets: new Uint8Array(await blob.arrayBuffer()) });
      }
      if (ma !== generation) return;
      const { valeur: v, fichiers: sortie } = moteur.appeler('favicon-generator',
        { largeur: image.naturalWidth, hauteur: image.naturalHeight }, fichiers);
      resultat = { zip: sortie.find((f) => f.nom === 'favicons.zip'), ico: sortie.find((f) => f.nom === 'favicon.ico'), fragment: v.fragment };
      annoncer(message, fill(T('ready'), { count: v.images.length }), 'success');
      if (v.alerte) {
        alerte.textContent = T(v.alerte.code) === v.alerte.code ? v.alerte.texte : T(v.alerte.code);
        alerte.hidden = false;
      }
      rapport.replaceChildren(
        ...v.images.map((im) => el('li', { dir: 'auto', text: fill(T('imageLine'), { name: im.nom, size: im.taille, weight: humanSize(im.octets) }) })),
        el('li', { dir: 'auto', text: fill(T('icoLine'), { weight: humanSize(v.ico) }) }),
        el('li', { dir: 'auto', text: T('manifestLine') }),
        el('li', { dir: 'auto', text: T('fragmentLine') }),
        el('li', { dir: 'auto', class: 'favicon-zip', text: fill(T('zipLine'), { weight: humanSize(v.zip) }) }),
      );
      apercu.replaceChildren(...APERCU.map((taille) => {
        const c = canvases[TAILLES.indexOf(taille)];
        c.setAttribute('role', 'img');
        c.setAttribute('aria-label', `${taille} × ${taille}`);
        return c;
      }));
      html.value = v.fragment;
      champHtml.hidden = false;
      btnZip.disabled = btnIco.disabled = btnHtml.disabled = false;
    } catch (e) {
      if (ma !== generation) return;
      effacer();
      annoncer(message, messageErreur(e, T), 'err');
    }
  }

  fond.addEventListener('change', produire);
  couleur.addEventListener('input', produire);
  effacer();
  annoncer(message, T('fillIn'), 'fill-in');
  return { update: produire };
}
