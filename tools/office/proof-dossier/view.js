// The proof dossier: pieces added by the picker or by drag and drop, each digested (SHA-256)
// by the office engine as it comes, with a context note; the archive built by the same engine
// (manifest, read-me, the pieces byte for byte); and an exported archive verified against its
// manifest, piece by piece.
import { root, el, field, button, filePicker, humanSize, tr, annoncer, isole, remplir, download, nombre, fill } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('proof-dossier', {
  add: 'Pièces à réunir (tout type de fichier, plusieurs à la fois)',
  fillIn: 'Ajoutez une ou plusieurs pièces : chacune est gardée telle quelle, avec son empreinte SHA-256.',
  kept: 'Les octets originaux sont conservés. Le manifeste décrit uniquement ce qui a été observé.',
  countOne: '{n} pièce, {size}',
  countMany: '{n} pièces, {size}',
  computing: 'Calcul des empreintes… {done} sur {total}',
  addedOne: '{n} pièce ajoutée.',
  addedMany: '{n} pièces ajoutées.',
  skippedOne: '{n} fichier déjà présent n’a pas été ajouté une seconde fois.',
  skippedMany: '{n} fichiers déjà présents n’ont pas été ajoutés une seconde fois.',
  unreadable: 'Impossible de lire cette pièce.',
  typeSize: 'Type : {type} — Taille : {size}',
  digest: 'SHA-256',
  note: 'Note de contexte',
  notePlaceholder: 'D’où vient cette pièce, ce qu’elle montre…',
  remove: 'Retirer',
  export: 'Exporter le dossier (ZIP)',
  exported: 'Dossier exporté.',
  archiveName: 'quorix-dossier-preuve.zip',
  ready: 'Dossier de preuves constitué avec Quorix : le manifeste quorix-manifeste.json donne le nom, la taille et l’empreinte SHA-256 de chaque pièce du dossier « pieces ».',
  warning: 'Ce dossier atteste la réunion et l\'empreinte des pièces. Il ne certifie ni leur authenticité, ni leur date d’origine, ni la véracité de leur contenu.',
  verifyTitle: 'Vérifier un dossier exporté',
  verifyPick: 'Archive ZIP du dossier',
  verifying: 'Vérification en cours…',
  valid: 'Intégrité interne conforme : toutes les pièces correspondent au manifeste.',
  invalid: 'Intégrité non conforme : au moins une pièce manque, diffère ou reste ambiguë.',
  match: 'Empreinte et taille conformes',
  missing: 'Pièce absente de l’archive',
  ambiguous: 'Plusieurs fichiers portent ce nom dans l’archive',
  duplicate: 'Nom dupliqué dans le manifeste',
  sizeState: 'Taille différente du manifeste',
  hash: 'Empreinte SHA-256 différente',
  expected: 'Attendu : {size}, {digest}',
  found: 'Lu : {size}, {digest}',
  reminder: 'La vérification prouve une correspondance d’octets avec le manifeste, jamais l’authenticité des pièces ni leur date d’origine.',
  aucunePiece: 'Ajoutez au moins une pièce.',
  manifesteIntrouvable: 'Aucun manifeste Quorix unique et lisible n’a été trouvé dans cette archive.',
  zipTooSmall: 'Ce fichier est trop petit pour être une archive.',
  notZip: 'Ce fichier n\'est pas une archive ZIP (donc ni .xlsx, ni .docx, ni .pptx).',
  zip64Unsupported: 'Archive ZIP64 non prise en charge.',
  archiveEntryUnreadable: 'Contenu illisible dans l\'archive : {name}',
  compressionUnsupported: 'Compression non prise en charge (méthode {method}) pour {name}.',
  emptyArchive: 'Archive vide ou illisible.',
  archiveTropVolumineuse: 'Archive refusée : « {name} » dépasserait une fois décompressé la taille permise ({limite} octets).',
  crcIncorrect: 'Contenu altéré dans l\'archive (somme de contrôle incorrecte) : {name}',
  nomEntreeDangereux: 'Nom de fichier refusé dans l\'archive : {name}',
});

const ETATS = { match: 'match', missing: 'missing', ambiguous: 'ambiguous', duplicate: 'duplicate', size: 'sizeState', hash: 'hash' };
const compte = (n, un, plusieurs, valeurs) => fill(n === 1 ? T(un) : T(plusieurs), { n: nombre(n), ...valeurs });
const prochainTrace = () => new Promise((r) => setTimeout(r, 0));

// A file's bytes read piece by piece, `progres(octetsLus)` told as they come: the bar moves
// while a large file is read, before its digest.
async function lireFichier(f, progres) {
  if (typeof f.stream !== 'function') return new Uint8Array(await f.arrayBuffer());
  const octets = new Uint8Array(f.size);
  const lecteur = f.stream().getReader();
  let lus = 0;
  for (;;) {
    const { done, value } = await lecteur.read();
    if (done) break;
    octets.set(value, lus);  // a file grown since it was chosen throws: "unreadable"
    lus += value.length;
    progres(lus);
  }
  return lus === octets.length ? octets : octets.slice(0, lus);
}

export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('office', T);

  let pieces = [];  // { nom, origine, type, octets, sha256, observeeLe, note }
  const etat = el('p', { class: 'out-sentence fill-in', 'aria-live': 'polite', text: T('fillIn') });
  const progression = el('progress', { max: 1, value: 0, hidden: true });
  const entete = el('div', { class: 'proof-head', hidden: true });
  const liste = el('div', { class: 'proof-pieces' });
  const exporter = button(T('export'), () => exporterDossier());
  exporter.disabled = true;

  const picker = filePicker('', (fichiers) => ajouter(fichiers), true);
  box.append(
    el('div', { class: 'field' }, [el('span', { class: 'hash-file-label', text: T('add') }), picker]),
    progression, etat, entete, liste,
    el('div', { class: 'row actions' }, exporter),
    el('p', { class: 'note caution', text: T('warning') }),
  );

  const verdict = el('p', { class: 'out-sentence', hidden: true });
  const cartes = el('div', { class: 'proof-verification' });
  const rappel = el('p', { class: 'note', text: T('reminder'), hidden: true });
  const pickerArchive = filePicker('.zip,application/zip', (f) => { if (f.length) verifier(f[0]); });
  box.append(
    el('h2', { text: T('verifyTitle') }),
    el('div', { class: 'field' }, [el('span', { class: 'hash-file-label', text: T('verifyPick') }), pickerArchive]),
    verdict, cartes, rappel,
  );

  function rendre() {
    const total = pieces.reduce((s, p) => s + p.octets.byteLength, 0);
    entete.hidden = pieces.length === 0;
    entete.replaceChildren(
      el('p', { class: 'count', text: compte(pieces.length, 'countOne', 'countMany', { size: humanSize(total) }) }),
      el('p', { class: 'note', text: T('kept') }),
    );
    liste.replaceChildren(...pieces.map((p) => {
      const note = el('textarea', { rows: 2, dir: 'auto', placeholder: T('notePlaceholder') });
      note.value = p.note;
      note.addEventListener('input', () => { p.note = note.value; });
      return el('div', { class: 'out proof-piece' }, [
        el('strong', {}, isole(p.nom, 'auto')),
        el('div', {}, remplir(T('typeSize'), { type: isole(p.type || 'application/octet-stream'), size: humanSize(p.octets.byteLength) })),
        el('div', { class: 'digest', dir: 'ltr', text: `${T('digest')} ${p.sha256}` }),
        field(T('note'), note),
        button(T('remove'), () => { pieces = pieces.filter((x) => x !== p); rendre(); }, true),
      ]);
    }));
    exporter.disabled = pieces.length === 0;
  }

  async function ajouter(fichiers) {
    if (!fichiers.length) return;
    const total = fichiers.reduce((s, f) => s + f.size, 0) || 1;
    let fait = 0, ajoutes = 0, ignores = 0, illisibles = 0;
    progression.hidden = false;
    progression.value = 0;
    try {
      for (const [i, f] of fichiers.entries()) {
        annoncer(etat, fill(T('computing'), { done: nombre(i + 1), total: nombre(fichiers.length) }), '');
        await prochainTrace();  // the sentence and the bar are drawn before a large file is read
        let octets;
        try {
          octets = await lireFichier(f, (lus) => { progression.value = (fait + lus) / total; });
        } catch {
          illisibles += 1;
          continue;
        }
        const deja = pieces.map(({ origine, nom, sha256 }) => ({ origine, nom, sha256 }));
        const { valeur } = moteur.appeler('proof-dossier.digest', { pieces: deja }, [{ nom: f.name, type: f.type, octets }]);
        const [r] = valeur.pieces;
        if (r.ignore) ignores += 1;
        else {
          pieces.push({ nom: r.nom, origine: r.origine, type: f.type, octets, sha256: r.sha256, observeeLe: new Date().toISOString(), note: '' });
          ajoutes += 1;
        }
        fait += f.size;
        progression.value = fait / total;
      }
    } catch (e) {
      annoncer(etat, messageErreur(e, T), 'err');
      progression.hidden = true;
      rendre();
      return;
    }
    progression.hidden = true;
    const phrases = [];
    if (ajoutes) phrases.push(compte(ajoutes, 'addedOne', 'addedMany'));
    if (ignores) phrases.push(compte(ignores, 'skippedOne', 'skippedMany'));
    if (illisibles) phrases.push(T('unreadable'));
    if (phrases.length) annoncer(etat, phrases.join(' '), illisibles ? 'err' : 'success');
    rendre();
  }

  function exporterDossier() {
    if (!pieces.length) return annoncer(etat, T('aucunePiece'), 'err');
    try {
      const { valeur, fichiers } = moteur.appeler('proof-dossier', {
        creeLe: new Date().toISOString(), pret: T('ready'), avertissement: T('warning'), archive: T('archiveName'),
        pieces: pieces.map((p) => ({ type: p.type, observeeLe: p.observeeLe, note: p.note })),
      }, pieces.map((p) => ({ nom: p.nom, type: p.type, octets: p.octets })));
      download(new Blob([fichiers[0].octets], { type: 'application/zip' }), valeur.archive);
      annoncer(etat, T('exported'), 'success');
    } catch (e) {
      annoncer(etat, messageErreur(e, T), 'err');
    }
  }

  async function verifier(fichier) {
    annoncer(verdict, T('verifying'), '');
    cartes.replaceChildren();
    rappel.hidden = true;
    await prochainTrace();
    let v;
    try {
      const octets = new Uint8Array(await fichier.arrayBuffer());
      v = moteur.appeler('proof-dossier.verify', {}, [{ nom: fichier.name, type: fichier.type, octets }]).valeur;
    } catch (e) {
      annoncer(verdict, e?.name === 'ErreurMoteur' ? messageErreur(e, T) : T('unreadable'), 'err');
      return;
    }
    annoncer(verdict, v.valide ? T('valid') : T('invalid'), v.valide ? 'success' : 'err');
    cartes.replaceChildren(...v.pieces.map((p) => {
      const taille = typeof p.taille === 'number' ? humanSize(p.taille) : String(p.taille ?? '');
      const enfants = [
        el('strong', {}, isole(p.nom, 'auto')),
        el('div', { class: p.etat === 'match' ? 'success' : 'err', 'data-etat': p.etat, text: T(ETATS[p.etat] ?? 'hash') }),
        el('div', { class: 'digest', dir: 'ltr' }, remplir(T('expected'), { size: taille, digest: p.sha256 || '—' })),
      ];
      if (p.chemin && p.etat !== 'match') enfants.push(el('div', { class: 'digest', dir: 'ltr' }, remplir(T('found'), { size: humanSize(p.tailleLue), digest: p.sha256Lu })));
      return el('div', { class: 'out proof-piece' }, enfants);
    }));
    rappel.hidden = false;
  }

  rendre();
  return { update: rendre };
}
