// SHA digest of a text or a file. The digest itself is the platform's: its cryptographic
// interface (crypto.subtle.digest) computes SHA-1, SHA-256, SHA-384 and SHA-512 natively
// and without blocking the page, so the bytes never cross to an engine. This page only
// chooses the bytes (the text's UTF-8, or the file's) and writes the digest in hexadecimal.
import { root, el, field, button, copy, filePicker, humanSize, tr, t, annoncer, isole, remplir } from './_ui';

const T = tr('hash', {
  algorithm: 'Algorithme',
  sha1: 'SHA-1 (obsolète en sécurité)',
  text: 'Texte',
  placeholder: 'Tapez ou collez le texte dont vous voulez l’empreinte.',
  digestText: 'Calculer l’empreinte du texte',
  file: 'Ou un fichier, de n’importe quel type',
  ofText: 'Empreinte {algorithm} du texte ({size})',
  ofFile: 'Empreinte {algorithm} du fichier « {name} » ({size})',
  fillIn: 'Tapez un texte puis calculez son empreinte, ou choisissez un fichier.',
  copy: 'Copier l’empreinte',
  unavailable: 'Le calcul d’empreinte n’est pas disponible dans ce navigateur.',
  sha1Note: 'SHA-1 ne protège plus contre une falsification volontaire : gardez-le pour comparer avec une empreinte publiée en SHA-1, et préférez SHA-256 sinon.',
  local: 'L’empreinte est calculée sur cet appareil : ni le texte ni le fichier ne sont envoyés.',
});

const ALGORITHMES = [['SHA-256', 'SHA-256'], ['SHA-1', T('sha1')], ['SHA-384', 'SHA-384'], ['SHA-512', 'SHA-512']];
const hex = (tampon) => Array.from(new Uint8Array(tampon), (b) => b.toString(16).padStart(2, '0')).join('');

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);

  const algorithme = el('select', {}, ALGORITHMES.map(([v, libelle]) => el('option', { value: v, text: libelle })));
  const saisie = el('textarea', { rows: 5, dir: 'auto', spellcheck: 'false', placeholder: T('placeholder') });
  const btnTexte = button(T('digestText'), () => calculer({ texte: true }));
  const picker = filePicker('', (fichiers) => { if (fichiers.length) calculer({ fichier: fichiers[0] }); });
  const message = el('p', { class: 'out-sentence fill-in', 'aria-live': 'polite', text: T('fillIn') });
  const empreinte = el('div', { class: 'out digest', dir: 'ltr', hidden: true });
  const noteSha1 = el('p', { class: 'note caution', text: T('sha1Note'), hidden: true });
  const btnCopier = button(T('copy'), () => copy(empreinte.textContent, btnCopier), true);
  btnCopier.disabled = true;

  box.append(
    field(T('algorithm'), algorithme),
    noteSha1,
    field(T('text'), saisie),
    el('div', { class: 'row' }, btnTexte),
    el('div', { class: 'field' }, [el('span', { class: 'hash-file-label', text: T('file') }), picker]),
    message,
    empreinte,
    el('div', { class: 'row actions' }, btnCopier),
    el('p', { class: 'note', text: T('local') }),
  );

  let source = null;  // { texte: true } or { fichier }: what the digest shown is of
  let tour = 0;       // only the latest request may write its answer

  function effacer() {
    empreinte.hidden = true;
    empreinte.textContent = '';
    btnCopier.disabled = true;
  }

  async function calculer(quoi) {
    source = quoi;
    const n = ++tour;
    const nom = algorithme.value;
    effacer();
    annoncer(message, t('computing'), '');
    if (!globalThis.crypto?.subtle) return annoncer(message, T('unavailable'), 'err');
    let octets, legende;
    try {
      if (quoi.fichier) {
        octets = await quoi.fichier.arrayBuffer();
        // The algorithm's and the file's names keep their own order in an Arabic sentence.
        legende = remplir(T('ofFile'), { algorithm: isole(nom), name: isole(quoi.fichier.name, 'auto'), size: humanSize(quoi.fichier.size) });
      } else {
        // The text's UTF-8 bytes; a lone surrogate becomes U+FFFD, as the platform encodes it.
        octets = new TextEncoder().encode(saisie.value);
        legende = remplir(T('ofText'), { algorithm: isole(nom), size: humanSize(octets.byteLength) });
      }
    } catch {
      if (n === tour) annoncer(message, t('unreadable'), 'err');
      return;
    }
    let resultat;
    try {
      resultat = hex(await crypto.subtle.digest(nom, octets));
    } catch (e) {
      if (n === tour) annoncer(message, e?.message || T('unavailable'), 'err');
      return;
    }
    if (n !== tour) return;
    annoncer(message, legende.map((x) => (typeof x === 'string' ? x : x.textContent)).join(''), 'success');
    message.replaceChildren(...legende);
    empreinte.textContent = resultat;
    empreinte.hidden = false;
    btnCopier.disabled = false;
  }

  algorithme.addEventListener('change', () => {
    noteSha1.hidden = algorithme.value !== 'SHA-1';
    if (source) calculer(source);
  });
  // Once the text was digested, its digest follows the typing.
  saisie.addEventListener('input', () => { if (source?.texte) calculer(source); });
  return { update: () => (source ? calculer(source) : undefined) };
}
