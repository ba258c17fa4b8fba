// What the music pages share: notes named in the page's convention from the engine's
// figures (letter, accidental), the default notation of a locale, small tables, and the
// sound of a chord or a reference tone through the page's audio interface.
import { el, LOCALE } from './_ui';

const LETTRES = ['C', 'D', 'E', 'F', 'G', 'A', 'B'];

// Pages in English and German name notes by letter; the others by syllable.
export const notationDuLieu = () => (LOCALE === 'en' || LOCALE === 'de' ? 'int' : 'fr');

// A note {lettre, alteration} named in `notation`: "fr" takes the page's syllables (a text
// "Do Ré Mi Fa Sol La Si" of the view's strings), "int" the letters.
export function nomNote(note, notation, syllabes) {
  const noms = notation === 'fr' ? String(syllabes).split(/\s+/) : LETTRES;
  const base = noms[((note.lettre % 7) + 7) % 7] ?? LETTRES[note.lettre];
  const a = note.alteration;
  if (Math.abs(a) > 2) return `${base}(${a > 0 ? '+' : ''}${a})`;
  return base + (a > 0 ? '\u266f' : '\u266d').repeat(Math.abs(a));
}

// A table: a head row of texts and rows of cells (texts or nodes).
export function tableau(entetes, lignes) {
  const cellule = (tag, v) => el(tag, { style: { padding: '6px 10px', borderBottom: '1px solid var(--line)', textAlign: 'start' } },
    v instanceof Node ? v : String(v ?? ''));
  return el('div', { style: { overflowX: 'auto', margin: '8px 0 16px' } }, el('table', { style: { borderCollapse: 'collapse', minWidth: '60%' } }, [
    el('thead', {}, el('tr', {}, entetes.map((h) => cellule('th', h)))),
    el('tbody', {}, lignes.map((l) => el('tr', {}, l.map((v) => cellule('td', v))))),
  ]));
}

// The one audio context of the page, recreated if closed and resumed if suspended.
let contexte = null;
export function audioCtx() {
  const Ctx = globalThis.AudioContext ?? globalThis.webkitAudioContext;
  if (!Ctx) return null;
  try {
    if (!contexte || contexte.state === 'closed') contexte = new Ctx();
  } catch {
    // No audio device, or a page not allowed to make sound: the caller says so.
    return null;
  }
  if (contexte.state === 'suspended') contexte.resume().catch(() => {});
  return contexte;
}

// Plays frequencies together (`ensemble`) or one every 0.35 s: a triangle oscillator each,
// the gain rising to 0.22 / √n in 20 ms, then decaying to 0.0005 over 1.6 s (together) or
// 0.45 s (one by one). The context is closed about 2.2 s after the last note. Returns false
// when the page has no audio interface.
let fermeture = null;
export function jouerNotes(frequences, ensemble) {
  const ctx = audioCtx();
  if (!ctx || !frequences.length) return false;
  clearTimeout(fermeture);
  const pic = 0.22 / Math.sqrt(frequences.length);
  const duree = ensemble ? 1.6 : 0.45;
  const t0 = ctx.currentTime + 0.02;
  frequences.forEach((f, i) => {
    const debut = t0 + (ensemble ? 0 : i * 0.35);
    const osc = ctx.createOscillator();
    const gain = ctx.createGain();
    osc.type = 'triangle';
    osc.frequency.value = f;
    gain.gain.setValueAtTime(0, debut);
    gain.gain.linearRampToValueAtTime(pic, debut + 0.02);
    gain.gain.exponentialRampToValueAtTime(0.0005, debut + duree);
    osc.connect(gain).connect(ctx.destination);
    osc.start(debut);
    osc.stop(debut + duree + 0.05);
  });
  const fin = (ensemble ? 0 : (frequences.length - 1) * 0.35) + 2.2;
  const ce = ctx;
  fermeture = setTimeout(() => { if (ce === contexte) { contexte = null; ce.close().catch(() => {}); } }, fin * 1000);
  return true;
}
