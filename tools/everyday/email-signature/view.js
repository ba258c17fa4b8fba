// E-mail signature: the details typed here become an HTML signature written by the engine
// for strict mail clients (tables, inline styles, the logo embedded), previewed in an
// isolated frame, copied to the clipboard or downloaded with its plain-text variant.
//
// The signature needs style attributes, which this page's security policy forbids in its
// own markup. So its HTML is never put into the page: the engine also hands over the
// element tree, and the preview is rebuilt element by element inside a sandboxed frame,
// its styles set through the style object, which the policy allows.
import { root, el, out, button, download, copy, filePicker, loadImage, canvasToBlob, tr, t, LOCALE } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('email-signature', {
  name: 'Nom et prénom',
  role: 'Fonction',
  company: 'Entreprise',
  phone: 'Téléphone',
  email: 'Adresse e-mail',
  website: 'Site web',
  address: 'Adresse postale',
  phoneExample: '+33 1 23 45 67 89',
  emailExample: 'prenom.nom@exemple.fr',
  websiteExample: 'www.exemple.fr',
  colour: 'Couleur d’accent',
  colourHint: 'Sous la forme #1a5fb4, ou choisissez-la dans la palette.',
  pickColour: 'Choisir la couleur d’accent',
  logo: 'Logo (facultatif)',
  logoHint: 'Réduit à 120 pixels de côté au plus et intégré à la signature : il ne quitte pas cet appareil et ne sera jamais chargé depuis un serveur.',
  logoReady: 'Logo intégré : {l} × {h} pixels.',
  logoUnreadable: 'Image illisible : choisissez un fichier PNG, JPEG, GIF, WebP ou SVG.',
  removeLogo: 'Retirer le logo',
  preview: 'Aperçu de la signature',
  copyButton: 'Copier la signature',
  download: 'Télécharger signature.html',
  downloadText: 'Télécharger la version texte',
  ready: 'Signature prête : collez-la dans les réglages de signature de votre messagerie, ou ouvrez signature.html dans un navigateur, sélectionnez tout et copiez.',
  textVersion: 'Version texte, pour les messages sans mise en forme :',
  copyNote: 'Le bouton « Copier la signature » place la version mise en forme dans le presse-papiers quand le navigateur le permet, sinon la version texte.',
  fillIn: 'Saisissez au moins votre nom pour construire la signature.',
  nomManquant: 'Saisissez au moins votre nom.',
  champTropLong: 'Chaque champ est limité à 200 caractères.',
  emailInvalide: 'Adresse e-mail invalide : écrivez-la sous la forme nom@domaine.fr.',
  telephoneInvalide: 'Numéro de téléphone invalide : seuls les chiffres, les espaces et les signes + ( ) . - / sont acceptés.',
  siteInvalide: 'Adresse web invalide : écrivez-la sous la forme www.exemple.fr ou https://www.exemple.fr.',
  lienInterdit: 'Seuls les liens web en http:// ou https:// sont acceptés : « {schema}: » est refusé.',
  couleurInvalide: 'Couleur invalide : indiquez-la sous la forme #1a5fb4.',
  logoInvalide: 'Le logo n’est pas une image PNG lisible.',
  logoTropGrand: 'Le logo doit mesurer au plus 120 pixels de côté.',
  logoTropLourd: 'Le logo dépasse 256 Ko : choisissez une image plus simple.',
});

const LOGO_MAX = 120;
// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);

  let logo = null;          // PNG bytes, already reduced
  let produit = null;       // { valeur, html, texte } of the last signature

  const calc = calculatrice(box, {
    champs: [
      { key: 'nom', label: T('name'), type: 'text', value: '' },
      { key: 'fonction', label: T('role'), type: 'text', value: '' },
      { key: 'entreprise', label: T('company'), type: 'text', value: '' },
      { key: 'telephone', label: T('phone'), type: 'text', value: '', placeholder: T('phoneExample') },
      { key: 'email', label: T('email'), type: 'text', value: '', placeholder: T('emailExample') },
      { key: 'site', label: T('website'), type: 'text', value: '', placeholder: T('websiteExample') },
      { key: 'adresse', label: T('address'), type: 'text', value: '' },
      { key: 'couleur', label: T('colour'), type: 'text', value: '#1a5fb4', hint: T('colourHint') },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      produit = null;
      if (!v.nom.trim()) return null;
      try {
        const fichiers = logo ? [{ nom: 'logo.png', type: 'image/png', octets: logo }] : [];
        const { valeur, fichiers: produits } = moteur.appeler('email-signature', {
          nom: v.nom, fonction: v.fonction, entreprise: v.entreprise, telephone: v.telephone, email: v.email,
          site: v.site, adresse: v.adresse, couleur: v.couleur, langue: LOCALE,
        }, fichiers);
        produit = { valeur, html: produits.find((f) => f.nom === 'signature.html'), texte: produits.find((f) => f.nom === 'signature.txt') };
        return produit;
      } catch (e) {
        throw new Error(messageErreur(e, T));
      }
    },
    rendre: (r, zone) => {
      zone.append(el('p', { class: 'out-sentence', text: T('ready') }), el('p', { class: 'note', text: T('textVersion') }), out(r.valeur.texte));
    },
  });

  // Phone, e-mail, web address and colour are written left to right whatever the page's
  // direction; a postal address may be in any script, its first letter decides.
  for (const k of ['telephone', 'email', 'site', 'couleur']) calc.inputs[k].dir = 'ltr';
  calc.inputs.adresse.dir = 'auto';

  // The colour: typed, or picked from the platform's palette; each follows the other.
  const palette = el('input', { type: 'color', value: '#1a5fb4', 'aria-label': T('pickColour') });
  calc.inputs.couleur.after(palette);
  palette.addEventListener('input', () => { calc.inputs.couleur.value = palette.value; });
  calc.inputs.couleur.addEventListener('input', () => {
    const c = calc.inputs.couleur.value.trim();
    if (/^#[0-9a-f]{6}$/i.test(c)) palette.value = c.toLowerCase();
  });

  // The logo, reduced here: pixels belong to the platform, the engine gets PNG bytes.
  const etatLogo = el('p', { class: 'hint', 'aria-live': 'polite' });
  const retirer = button(T('removeLogo'), () => {
    logo = null;
    etatLogo.textContent = '';
    rafraichir();
  }, true);

  async function reduire(fichier) {
    const img = await loadImage(fichier);
    const l0 = img.naturalWidth, h0 = img.naturalHeight;
    if (!l0 || !h0) throw new Error(T('logoUnreadable'));
    const k = Math.min(1, LOGO_MAX / Math.max(l0, h0));
    const l = Math.max(1, Math.round(l0 * k)), h = Math.max(1, Math.round(h0 * k));
    // Halving steps first: one large reduction would skip pixels and alias fine lines.
    let source = img, sl = l0, sh = h0;
    while (sl / 2 >= l * 1.5 && sh / 2 >= h) {
      const etape = el('canvas', { width: Math.round(sl / 2), height: Math.round(sh / 2) });
      const c = etape.getContext('2d');
      c.imageSmoothingQuality = 'high';
      c.drawImage(source, 0, 0, etape.width, etape.height);
      source = etape;
      sl = etape.width;
      sh = etape.height;
    }
    const canvas = el('canvas', { width: l, height: h });
    const ctx = canvas.getContext('2d');
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(source, 0, 0, l, h);
    const blob = await canvasToBlob(canvas, 'image/png');
    return { octets: new Uint8Array(await blob.arrayBuffer()), taille: [l, h] };
  }

  const choix = filePicker('image/png,image/jpeg,image/gif,image/webp,image/svg+xml', async (files) => {
    if (!files.length) return;
    try {
      const r = await reduire(files[0]);
      logo = r.octets;
      etatLogo.textContent = T('logoReady').replace('{l}', r.taille[0]).replace('{h}', r.taille[1]);
    } catch (e) {
      logo = null;
      etatLogo.textContent = e?.message || T('logoUnreadable');
    }
    rafraichir();
  });
  calc.zone.before(el('div', { class: 'field logo' }, [el('p', { class: 'label', text: T('logo') }), choix, etatLogo,
    el('p', { class: 'hint', text: T('logoHint') }), el('div', { class: 'row' }, [retirer])]));

  // Actions, outside the result zone so that a redraw between press and release keeps the click.
  //
  // The formatted copy goes through the platform's copy event, which takes the HTML and the
  // text as they are.
  function copierMiseEnForme(html, texte) {
    const ecrire = (e) => {
      e.clipboardData.setData('text/html', html);
      e.clipboardData.setData('text/plain', texte);
      e.preventDefault();
    };
    // A selection, without which some engines leave the copy command disabled.
    const zone = el('textarea', { class: 'sr-only', 'aria-hidden': 'true', readonly: true });
    zone.value = texte;
    document.body.append(zone);
    zone.select();
    document.addEventListener('copy', ecrire);
    try {
      return document.execCommand('copy');
    } catch {
      return false;
    } finally {
      document.removeEventListener('copy', ecrire);
      zone.remove();
    }
  }
  function copierSignature(btn) {
    if (!produit) return;
    const { fragment, texte } = produit.valeur;
    const fait = copierMiseEnForme(fragment, texte);
    btn.focus();
    if (!fait) {
      copy(texte, btn);
      return;
    }
    const avant = btn.textContent;
    btn.textContent = t('copied');
    setTimeout(() => { btn.textContent = avant; }, 1400);
  }
  const btnCopie = button(T('copyButton'), () => copierSignature(btnCopie));
  const btnHtml = button(T('download'), () => {
    if (produit) download(new Blob([produit.html.octets], { type: 'text/html;charset=utf-8' }), 'signature.html');
  }, true);
  const btnTexte = button(T('downloadText'), () => {
    if (produit) download(new Blob([produit.texte.octets], { type: 'text/plain;charset=utf-8' }), 'signature.txt');
  }, true);

  // The preview frame: sandboxed, scripts off, and never given markup.
  const cadre = el('iframe', { class: 'signature-preview', sandbox: 'allow-same-origin', title: T('preview') });
  calc.zone.before(el('div', { class: 'row actions' }, [btnCopie, btnHtml, btnTexte]), el('p', { class: 'hint', text: T('copyNote') }), cadre);

  const BALISES = new Set(['table', 'tr', 'td', 'a', 'img']);
  function construire(doc, noeud) {
    if (typeof noeud === 'string') return doc.createTextNode(noeud);
    if (!BALISES.has(noeud.b)) return doc.createTextNode('');
    const e = doc.createElement(noeud.b);
    for (const [k, v] of noeud.a) {
      // Links stay inert in the preview: a click must not navigate the frame.
      if (k === 'href') e.title = v;
      else e.setAttribute(k, v);
    }
    e.style.cssText = noeud.s;
    for (const c of noeud.c) e.append(construire(doc, c));
    return e;
  }

  function apercu() {
    const doc = cadre.contentDocument;
    if (!doc?.body) return;
    cadre.hidden = !produit;
    if (!produit) {
      doc.body.replaceChildren();
      return;
    }
    doc.documentElement.lang = LOCALE;
    doc.documentElement.dir = LOCALE === 'ar' ? 'rtl' : 'ltr';
    Object.assign(doc.body.style, { margin: '0', padding: '16px', background: '#ffffff' });
    doc.body.replaceChildren(construire(doc, produit.valeur.arbre));
    cadre.style.height = `${Math.max(60, doc.documentElement.scrollHeight + 2)}px`;
  }

  function synchroniser() {
    btnCopie.disabled = btnHtml.disabled = btnTexte.disabled = !produit;
    retirer.hidden = !logo;
    apercu();
  }
  function rafraichir() {
    calc.update();
    synchroniser();
  }
  box.addEventListener('input', synchroniser);
  box.addEventListener('change', synchroniser);
  synchroniser();
  return { update: synchroniser };
}
