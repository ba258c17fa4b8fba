// Photo metadata stripping: each JPEG, PNG or WebP rewritten by the image engine
// (tools/image/exif-strip) without its metadata blocks, the compressed pixels copied as they
// are; one report per file, and the cleaned file (or a ZIP of them) to download.
import { root, el, button, filePicker, tr, annoncer, humanSize, download, isole, nombre } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('exif-strip', {
  label: 'Images à nettoyer',
  keepIcc: 'Conserver le profil colorimétrique (ICC)',
  keepIccHint: 'Le profil ICC ne contient pas de donnée personnelle. Le retirer allège le fichier mais peut modifier le rendu des couleurs.',
  fillIn: 'Choisissez une ou plusieurs photos JPEG, PNG ou WebP.',
  progress: '{current}/{total} — nettoyage de {name}',
  failed: 'Impossible de nettoyer {name} : {message}',
  removedOne: '{count} bloc de métadonnées supprimé, {size} en moins.',
  removedMany: '{count} blocs de métadonnées supprimés, {size} en moins.',
  nothing: 'Rien à retirer.',
  block: '{label} — {size}',
  clean: 'Aucune métadonnée trouvée : ce fichier était déjà propre.',
  sizes: 'Original {original} — nettoyé {cleaned}. Les pixels n’ont pas été recompressés.',
  orientation: 'Seule l’orientation de la photo ({value}) a été gardée, dans un bloc EXIF minimal, pour qu’elle s’affiche toujours droite.',
  summary: 'Images nettoyées : {count} ; blocs de métadonnées supprimés : {removed}.',
  memory: 'Les images sont traitées l’une après l’autre. Les fichiers nettoyés restent uniquement dans la mémoire de votre navigateur jusqu’au téléchargement du ZIP.',
  downloadOne: 'Télécharger l’image nettoyée',
  downloadZip: 'Télécharger les images nettoyées en ZIP',
  local: 'Les photos sont nettoyées sur cet appareil : rien n’est envoyé.',
  exif: 'EXIF — appareil, réglages, date, position GPS',
  xmp: 'XMP — métadonnées Adobe (auteur, logiciel, historique)',
  app1: 'APP1 — métadonnées',
  icc: 'Profil ICC — couleurs',
  app2: 'APP2 — métadonnées',
  iptc: 'IPTC / Photoshop — légende, auteur, mots-clés',
  commentaire: 'Commentaire intégré au fichier',
  appn: 'APP{n} — données du fabricant',
  segment: 'Segment 0x{hex}',
  texte: 'Texte intégré (logiciel, auteur, commentaire)',
  texteCompresse: 'Texte intégré compressé',
  texteInternational: 'Texte international (souvent XMP complet)',
  date: 'Date de dernière modification',
  palette: 'Palette suggérée',
  signature: 'Signature numérique',
  apresFin: 'Données après la fin de l’image (autre image, vidéo…)',
  formatNonReconnu: 'Format non reconnu. Formats acceptés : JPEG, PNG et WebP.',
  pasUnPng: 'Ce fichier n’est pas un PNG valide.',
  pasUnWebP: 'Ce fichier n’est pas un WebP valide.',
  fichierManquant: 'Choisissez au moins une image.',
  unreadable: 'Ce fichier n’a pas pu être lu.',
});

const libelle = (b) => T(b.genre)
  .replace('{n}', String((b.marqueur ?? 0) - 0xE0))
  .replace('{hex}', (b.marqueur ?? 0).toString(16).toUpperCase().padStart(2, '0'));

export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('image', T);
  const icc = el('input', { type: 'checkbox', checked: true });
  const etat = el('p', { class: 'out-sentence fill-in', role: 'status', 'aria-live': 'polite', text: T('fillIn') });
  const resultats = el('div', { class: 'strip-results', 'aria-live': 'polite' });
  const telecharger = button(T('downloadOne'), () => enregistrer());
  telecharger.disabled = true;
  let fichiers = [];
  let nettoyes = [];  // { nom, type, octets }
  let tour = 0;

  function enregistrer() {
    if (nettoyes.length === 1) {
      const f = nettoyes[0];
      download(new Blob([f.octets], { type: f.type }), f.nom);
    } else if (nettoyes.length > 1) {
      const { fichiers: [zip] } = moteur.appeler('exif-strip.zip', {}, nettoyes);
      download(new Blob([zip.octets], { type: 'application/zip' }), zip.nom);
    }
  }

  function rapport(nom, r) {
    const section = el('section', { class: 'panel strip-report' });
    section.append(el('h3', {}, isole(nom, 'auto')));
    const retire = r.octets - r.octetsNettoyes;
    const n = r.retires.length;
    section.append(el('p', { class: 'strip-count', text: n === 0 ? T('nothing')
      : T(n === 1 ? 'removedOne' : 'removedMany').replace('{count}', nombre(n)).replace('{size}', humanSize(Math.max(0, retire))) }));
    if (n) section.append(el('ul', { class: 'strip-blocks' }, r.retires.map((b) => el('li', { text: T('block').replace('{label}', libelle(b)).replace('{size}', humanSize(b.octets)) }))));
    else section.append(el('p', { class: 'note', text: T('clean') }));
    if (r.orientation) section.append(el('p', { class: 'note strip-orientation', text: T('orientation').replace('{value}', nombre(r.orientation)) }));
    section.append(el('p', { class: 'strip-sizes', text: T('sizes').replace('{original}', humanSize(r.octets)).replace('{cleaned}', humanSize(r.octetsNettoyes)) }));
    return section;
  }

  async function traiter() {
    const n = ++tour;
    nettoyes = [];
    telecharger.disabled = true;
    resultats.replaceChildren();
    if (!fichiers.length) return annoncer(etat, T('fillIn'), 'fill-in');
    const rapports = [], echecs = [];
    let blocs = 0;
    for (let i = 0; i < fichiers.length; i++) {
      const f = fichiers[i];
      annoncer(etat, T('progress').replace('{current}', nombre(i + 1)).replace('{total}', nombre(fichiers.length)).replace('{name}', f.name), '');
      let octets;
      try {
        octets = new Uint8Array(await f.arrayBuffer());
      } catch {
        echecs.push(T('failed').replace('{name}', f.name).replace('{message}', T('unreadable')));
        continue;
      }
      // A newer selection or option abandons this run.
      if (n !== tour) return;
      try {
        const { valeur, fichiers: produits } = moteur.appeler('exif-strip', { garderIcc: icc.checked }, [{ nom: f.name, octets }]);
        const r = valeur.fichiers[0];
        nettoyes.push({ nom: produits[0].nom, type: produits[0].type, octets: produits[0].octets });
        blocs += r.retires.length;
        rapports.push(rapport(f.name, r));
      } catch (e) {
        echecs.push(T('failed').replace('{name}', f.name).replace('{message}', messageErreur(e, T)));
      }
      await new Promise((ok) => setTimeout(ok, 0));
      if (n !== tour) return;
    }
    const morceaux = [];
    if (fichiers.length > 1) morceaux.push(el('p', { class: 'strip-summary success', text: T('summary').replace('{count}', nombre(nettoyes.length)).replace('{removed}', nombre(blocs)) }));
    morceaux.push(...echecs.map((m) => el('p', { class: 'err', role: 'alert', text: m })), ...rapports);
    if (fichiers.length > 1) morceaux.push(el('p', { class: 'note', text: T('memory') }));
    resultats.replaceChildren(...morceaux);
    annoncer(etat, '', '');
    telecharger.textContent = nettoyes.length > 1 ? T('downloadZip') : T('downloadOne');
    telecharger.disabled = nettoyes.length === 0;
  }

  const picker = filePicker('image/jpeg,image/png,image/webp', (liste) => { fichiers = liste; traiter(); }, true);
  picker.querySelector('input').setAttribute('aria-label', T('label'));
  icc.addEventListener('change', () => traiter());
  box.append(
    el('div', { class: 'field' }, [el('span', { class: 'strip-picker-label', text: T('label') }), picker]),
    el('div', { class: 'field' }, [el('label', {}, [icc, ' ', T('keepIcc')]), el('p', { class: 'hint', text: T('keepIccHint') })]),
    etat,
    resultats,
    el('div', { class: 'row actions' }, telecharger),
    el('p', { class: 'note', text: T('local') }),
  );
  return { update: traiter };
}
