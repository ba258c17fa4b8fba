// The tools' user-interface kit: element building, labelled fields, file picking with
// drag and drop and re-offer, downloads, clipboard, sizes, images, translations, numbers
// in the page's language, the state sentence, and a safety net that shows any uncaught
// failure in the tool's own container.

// Shared labels and kit messages by locale, written in by the page generator.
const KIT = /*@kit@*/null;

const conteneur = () => document.getElementById('tool');

export const LOCALE = conteneur()?.dataset.locale || 'fr';

// The locale to format numbers, money and dates with: the document's language, with
// Arabic pinned to Western digits as the site's Arabic texts are written (and as the
// engines' own formatting does), whatever the browser's CLDR version prefers.
export const LANGUE = (() => {
  const lang = document.documentElement.lang || 'fr-FR';
  return /^ar(-|$)/.test(lang) && !lang.includes('-u-') ? `${lang}-u-nu-latn` : lang;
})();

// Fills a text's {placeholders} from `values`; a placeholder without a value is left out.
export const fill = (text, values = {}) => text.replace(/\{(\w+)\}/g, (_, k) => (k in values ? String(values[k]) : ''));

// A number in the page's language: `options` are those of Intl.NumberFormat (one formatter
// per set of options, kept for the page's life).
const formateurs = new Map();
export function nombre(v, options) {
  const cle = options ? JSON.stringify(options) : '';
  let f = formateurs.get(cle);
  if (!f) formateurs.set(cle, (f = new Intl.NumberFormat(LANGUE, options)));
  return f.format(v);
}

// The sentence that says the tool's state, in `noeud` (an "out-sentence"): `classe` says
// which ("err", "fill-in", "success"…); an error is announced as an alert, the rest as a
// status; no text hides the sentence.
export function annoncer(noeud, texte, classe = '') {
  noeud.textContent = texte;
  noeud.className = `out-sentence ${classe}`.trim();
  noeud.setAttribute('role', classe === 'err' ? 'alert' : 'status');
  noeud.hidden = !texte;
}

// The value a date field ("2026-03-05") and a local date-and-time field
// ("2026-03-05T14:30") take for the moment `d`, in the machine's own time.
const deuxChiffres = (n) => String(n).padStart(2, '0');
export const valeurDate = (d = new Date()) => `${d.getFullYear()}-${deuxChiffres(d.getMonth() + 1)}-${deuxChiffres(d.getDate())}`;
export const valeurDateHeure = (d = new Date()) => `${valeurDate(d)}T${deuxChiffres(d.getHours())}:${deuxChiffres(d.getMinutes())}`;

// Lone surrogates, which no encoder can write: the text with each replaced by U+FFFD, and
// the test for them.
const SURROGAT_SEUL = /[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/;
export const bienForme = (s) => (typeof s.toWellFormed === 'function' ? s.toWellFormed()
  : s.replace(new RegExp(SURROGAT_SEUL.source, 'g'), '\ufffd'));
export const estBienForme = (s) => (typeof s.isWellFormed === 'function' ? s.isWellFormed() : !SURROGAT_SEUL.test(s));

const LABELS = KIT?.labels ?? { fr: {} };
const MESSAGES = KIT?.messages ?? { fr: {} };

// Shared label of the page's locale, else the French one, else the key.
export function t(key) {
  return LABELS[LOCALE]?.[key] ?? LABELS.fr?.[key] ?? key;
}

function m(key, values) {
  const text = MESSAGES[LOCALE]?.[key] ?? MESSAGES.fr?.[key] ?? key;
  return values ? fill(text, values) : text;
}

// A kit message of the page's locale (else the French one), its {placeholders} filled.
export const messageKit = m;

// A module's lookup function: the strings table's text for this module, else its
// built-in French, else the key. Entries are also readable as T.key.
export function tr(module, francais = {}) {
  const table = globalThis.QUORIX_I18N_MODULE?.[module] ?? {};
  const entree = table && typeof table[LOCALE] === 'object' && table[LOCALE] !== null ? table[LOCALE] : table;
  const fusion = { ...francais, ...entree };
  const T = (key) => fusion[key] ?? francais[key] ?? key;
  // How the engine loader writes the figures of an error message in the page's language
  // (a symbol, so that no module-string key can hide it).
  Object.defineProperty(T, Symbol.for('quorix:nombre'), { value: (v) => nombre(v) });
  for (const [k, v] of Object.entries(fusion)) {
    try {
      Object.defineProperty(T, k, { value: v, enumerable: true, configurable: true });
    } catch {
      // A built-in property of functions that cannot be redefined (name, length…):
      // still readable through T(key).
    }
  }
  return T;
}

export function el(tag, attrs = {}, children) {
  const node = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs ?? {})) {
    if (v === null || v === undefined || v === false) continue;
    if (k === 'html') node.innerHTML = v;
    else if (k === 'text') node.textContent = v;
    else if (k === 'on') for (const [ev, fn] of Object.entries(v)) node.addEventListener(ev, fn);
    else if (k === 'style') Object.assign(node.style, v);
    else node.setAttribute(k, v === true ? '' : String(v));
  }
  const list = children === undefined || children === null ? [] : Array.isArray(children) ? children : [children];
  for (const c of list) if (c !== null && c !== undefined) node.append(c);
  return node;
}

// A value kept in its own reading order inside text of the other direction: a phone
// number, an address, a code, a file name in an Arabic sentence. `dir` is "ltr" for values
// always written left to right, "auto" for those that may be in any script (the value's
// first strong letter decides).
export const isole = (texte, dir = 'ltr') => el('bdi', { dir, text: String(texte ?? '') });

// A text's {placeholders} filled with strings or nodes (an isolated value): the pieces to
// append to an element, in order. A placeholder without a value is left out, as in fill.
export function remplir(texte, valeurs = {}) {
  const morceaux = [];
  let fin = 0;
  for (const m of texte.matchAll(/\{(\w+)\}/g)) {
    if (m.index > fin) morceaux.push(texte.slice(fin, m.index));
    const v = valeurs[m[1]];
    // A node named twice is appended twice as a copy: a node has one place in a document.
    if (v instanceof Node) morceaux.push(morceaux.includes(v) ? v.cloneNode(true) : v);
    else if (v !== undefined && v !== null) morceaux.push(String(v));
    fin = m.index + m[0].length;
  }
  if (fin < texte.length) morceaux.push(texte.slice(fin));
  return morceaux;
}

let filet = false;
let dernierFilet = null;

function montrerEchec(raison) {
  const c = conteneur();
  if (!c) return;
  dernierFilet?.remove();
  const message = (raison && (raison.message || (typeof raison === 'string' ? raison : ''))) || m('processingError');
  dernierFilet = err(message);
  c.append(dernierFilet);
}

// The tool's container (by default the page's), emptied, with the safety net in place.
export function root(c = conteneur()) {
  if (!filet) {
    filet = true;
    addEventListener('unhandledrejection', (e) => montrerEchec(e.reason));
    addEventListener('error', (e) => montrerEchec(e.error ?? e.message));
  }
  if (c) c.replaceChildren();
  return c;
}

let compteurId = 0;
export function field(label, input, hint) {
  const id = `f${++compteurId}`;
  input.id = id;
  return el('div', { class: 'field' }, [
    el('label', { for: id, text: label }),
    input,
    hint ? el('p', { class: 'hint', text: hint }) : null,
  ]);
}

export const row = (children, tight) => el('div', { class: tight ? 'row tight' : 'row' }, children);
export const button = (label, onClick, ghost) =>
  el('button', { type: 'button', class: ghost ? 'ghost' : null, text: label, on: onClick ? { click: onClick } : null });
// A text block's content: a text table in it (a header line, a rule of "─", its rows up to
// a blank line) keeps its lines whole, the block scrolling sideways within itself where a
// narrow screen cannot hold them, while the sentences around it wrap. The block's text is
// the text given, character for character.
const REGLE = /^─+(?: +─+)*$/;
export function remplirSortie(noeud, texte) {
  const source = String(texte ?? '');
  const lignes = source.split('\n');
  const debuts = [];
  for (let i = 0, o = 0; i < lignes.length; o += lignes[i].length + 1, i += 1) debuts.push(o);
  const morceaux = [];
  let curseur = 0;
  for (let i = 0; i + 1 < lignes.length; i += 1) {
    if (!lignes[i].trim() || !REGLE.test(lignes[i + 1])) continue;
    let fin = i + 2;
    while (fin < lignes.length && lignes[fin].trim()) fin += 1;
    const a = debuts[i], b = debuts[fin - 1] + lignes[fin - 1].length;
    if (a > curseur) morceaux.push(document.createTextNode(source.slice(curseur, a)));
    morceaux.push(el('span', { class: 'out-table', text: source.slice(a, b) }));
    curseur = b;
    i = fin;
  }
  if (curseur < source.length) morceaux.push(document.createTextNode(source.slice(curseur)));
  noeud.replaceChildren(...morceaux);
  return noeud;
}
export const out = (text) => remplirSortie(el('div', { class: 'out' }), text);
export const err = (message) => el('p', { class: 'err', role: 'alert', text: message });

export function stats(pairs) {
  return el('div', { class: 'stat' }, pairs.map(([v, l]) => el('div', {}, [el('span', { class: 'v', text: String(v) }), el('span', { class: 'l', text: l })])));
}

// ---- files ------------------------------------------------------------------------

export function accepte(file, accept) {
  if (!accept || accept.trim() === '' || accept.trim() === '*/*') return true;
  const name = (file.name || '').toLowerCase();
  const type = (file.type || '').toLowerCase();
  return accept.split(',').map((s) => s.trim().toLowerCase()).filter(Boolean).some((tok) => {
    if (tok.startsWith('.')) return name.endsWith(tok);
    if (tok.endsWith('/*')) return type.startsWith(tok.slice(0, -1));
    return type === tok;
  });
}

function historique() {
  const fam = document.body?.dataset.fam || 'global';
  globalThis.QUORIX_WORKBENCH_FILES ??= {};
  return (globalThis.QUORIX_WORKBENCH_FILES[fam] ??= []);
}

export function filePicker(accept, onFiles, multiple, capture) {
  const input = el('input', { type: 'file', accept: accept || null, multiple: !!multiple, capture: capture || null, hidden: true });
  const status = el('span', { class: 'file-status', role: 'status', 'aria-live': 'polite', text: t('noFile') });
  const choose = button(t('chooseFile'), () => input.click(), true);
  const zone = el('div', { class: 'drop' }, [input, choose, status]);

  const recevoir = (files, memoriser = true) => {
    const list = [...files];
    status.textContent = list.length === 0 ? t('noFile') : list.length === 1 ? list[0].name : `${list.length} ${t('filesSelected')}`;
    // A file's name keeps its own order on a page of the other direction.
    if (list.length === 1) status.dir = 'auto';
    else status.removeAttribute('dir');
    if (memoriser && list.length) {
      const h = historique();
      h.unshift(list);
      h.length = Math.min(h.length, 8);
    }
    onFiles(list);
  };
  input.addEventListener('change', () => recevoir(input.files));
  zone.addEventListener('dragover', (e) => { e.preventDefault(); zone.classList.add('over'); });
  zone.addEventListener('dragleave', () => zone.classList.remove('over'));
  zone.addEventListener('drop', (e) => {
    e.preventDefault();
    zone.classList.remove('over');
    recevoir(e.dataTransfer?.files ?? []);
  });

  // "Load once": a picker built after a mode change gets the family's last acceptable
  // selection again, without a new choice.
  for (const selection of historique()) {
    const ok = selection.filter((f) => accepte(f, accept));
    if (ok.length) {
      queueMicrotask(() => recevoir(multiple ? ok : ok.slice(0, 1), false));
      break;
    }
  }
  return zone;
}

export function download(blob, filename) {
  const url = URL.createObjectURL(blob);
  const a = el('a', { href: url, download: filename, hidden: true });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 2000);
}

export async function copy(text, btn) {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    const area = el('textarea', { class: 'sr-only', 'aria-hidden': 'true' });
    area.value = text;
    document.body.append(area);
    area.select();
    document.execCommand('copy');
    area.remove();
  }
  if (btn) {
    const before = btn.textContent;
    btn.textContent = m('copied');
    setTimeout(() => { btn.textContent = before; }, 1400);
  }
}

export function humanSize(bytes) {
  if (bytes < 1024) return `${Math.round(bytes)} ${m('byte')}`;
  if (bytes < 1048576) return `${(bytes / 1024).toFixed(1)} ${m('kilobyte')}`;
  return `${(bytes / 1048576).toFixed(2)} ${m('megabyte')}`;
}

export function loadImage(file) {
  return new Promise((resolve, reject) => {
    const url = URL.createObjectURL(file);
    const img = new Image();
    img.onload = () => { URL.revokeObjectURL(url); resolve(img); };
    img.onerror = () => { URL.revokeObjectURL(url); reject(new Error(m('imageUnreadable'))); };
    img.src = url;
  });
}

const versBlob = (canvas, type, quality) => new Promise((resolve) => canvas.toBlob(resolve, type, quality));

export async function canvasToBlob(canvas, type, quality) {
  let blob = await versBlob(canvas, type, quality);
  if (!blob || blob.size === 0) blob = await versBlob(canvas, 'image/png');
  if (!blob || blob.size === 0) {
    throw new Error(m('imageTooLarge', {
      width: canvas.width, height: canvas.height, mpx: ((canvas.width * canvas.height) / 1e6).toFixed(1),
    }));
  }
  return blob;
}
