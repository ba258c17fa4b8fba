// What the two audio pages share: decoding by the platform's audio decoder, the channels
// handed to the engine, time and level formatting, an honest min/max waveform, playback,
// and the page itself — file picker, statistics, selection on the waveform or in fields,
// settings, live summary, preview and WAV download — worded by each page's own strings.
import { el, nombre, fill, button, stats, field, filePicker, download, humanSize } from './_ui';
import { lireNombre } from './_calc';
import { audioCtx } from './_music';

// Decodes a file with the platform's decoder (both completion styles).
export async function decodeFile(file) {
  const ctx = audioCtx();
  if (!ctx) throw new Error('no audio');
  const octets = await file.arrayBuffer();
  return new Promise((resolve, reject) => {
    const p = ctx.decodeAudioData(octets, resolve, reject);
    if (p && typeof p.then === 'function') p.then(resolve, reject);
  });
}

export const channelsOf = (buffer) => Array.from({ length: buffer.numberOfChannels }, (_, i) => buffer.getChannelData(i));

// The channels as the engine takes them: one file of float32 samples each.
export const fichiersCanaux = (canaux) => canaux.map((c, i) => ({ nom: `canal${i}`, octets: new Uint8Array(c.buffer, c.byteOffset, c.byteLength) }));
const canauxDesFichiers = (fichiers) => fichiers.map((f) => new Float32Array(f.octets.buffer, f.octets.byteOffset, f.octets.byteLength / 4));

// "mm:ss,mmm"; negative or non-finite taken as 0.
export function fmtTime(s) {
  const v = Number.isFinite(s) && s > 0 ? s : 0;
  const ms = Math.round(v * 1000);
  const p = (n, l) => String(n).padStart(l, '0');
  return `${p(Math.floor(ms / 60000), 2)}:${p(Math.floor(ms / 1000) % 60, 2)},${p(ms % 1000, 3)}`;
}

// A level in dBFS with its sign and two decimals, or the page's word for silence.
export const fmtDb = (db, silence) => (db === null || db === undefined || !Number.isFinite(db) ? silence
  : `${db >= 0 ? '+' : ''}${nombre(db, { minimumFractionDigits: 2, maximumFractionDigits: 2 })} dBFS`);

// Each pixel column shows the full range (minimum to maximum over all channels) of the
// samples it covers, so peaks and clipping stay visible.
export function drawWave(canvas, canaux, { sel } = {}) {
  const ratio = Math.min(2, globalThis.devicePixelRatio || 1);
  const w = Math.max(1, Math.round(canvas.clientWidth * ratio)), h = Math.max(1, Math.round(canvas.clientHeight * ratio));
  canvas.width = w;
  canvas.height = h;
  const g = canvas.getContext('2d');
  const style = getComputedStyle(canvas);
  const couleur = (nom, defaut) => style.getPropertyValue(nom).trim() || defaut;
  g.clearRect(0, 0, w, h);
  g.fillStyle = couleur('--line', '#ccc');
  g.fillRect(0, Math.floor(h / 2), w, 1);
  const n = canaux[0]?.length ?? 0;
  if (!n) return;
  if (sel && sel[1] > sel[0]) {
    g.globalAlpha = 0.18;
    g.fillStyle = couleur('--accent', '#e11d48');
    g.fillRect((sel[0] / n) * w, 0, Math.max(1, ((sel[1] - sel[0]) / n) * w), h);
    g.globalAlpha = 1;
  }
  g.fillStyle = couleur('--ink', '#222');
  for (let x = 0; x < w; x++) {
    const a = Math.floor((x / w) * n), b = Math.min(n, Math.floor(((x + 1) / w) * n) + 1);
    let min = 1, max = -1;
    for (const c of canaux) for (let i = a; i < b; i++) { const v = c[i]; if (v < min) min = v; if (v > max) max = v; }
    if (min > max) continue;
    const y1 = ((1 - Math.min(1, max)) / 2) * h, y2 = ((1 - Math.max(-1, min)) / 2) * h;
    g.fillRect(x, y1, 1, Math.max(1, y2 - y1));
  }
}

export function playChannels(canaux, taux) {
  const ctx = audioCtx();
  if (!ctx || !canaux.length || !canaux[0].length) return null;
  const buffer = ctx.createBuffer(canaux.length, canaux[0].length, taux);
  canaux.forEach((c, i) => buffer.copyToChannel(c, i));
  const source = ctx.createBufferSource();
  source.buffer = buffer;
  source.connect(ctx.destination);
  source.start();
  return source;
}

// The page of a tool: `extraction` for the sound track of a video (whole track by default,
// no fades, normalisation to −1 dBFS), otherwise the cutter. T is the page's lookup.
export function outilAudio(box, T, moteur, { extraction = false } = {}) {
  const entree = extraction ? 'video-audio-extract' : 'audio-trim';
  let son = null; // { canaux, taux, nom, taille }
  let apercu = null;
  const etat = el('p', { class: 'out-sentence audio-state', role: 'status' });
  const erreur = el('div', { class: 'audio-error' });
  const statistiques = el('div', { class: 'audio-stats' });
  const toile = el('canvas', { class: 'wave', style: { width: '100%', height: '140px', display: 'block', cursor: 'crosshair', touchAction: 'none',
    border: '1px solid var(--line)', borderRadius: 'var(--r1)' } });
  const texte = (v) => el('input', { type: 'text', inputmode: 'decimal', autocomplete: 'off', value: v });
  const debut = texte('0.000'), fin = texte('0.000');
  const tout = el('input', { type: 'checkbox', checked: true });
  const toutSelectionner = button(T('selectAll'), () => { selection(0, son ? son.canaux[0].length / son.taux : 0); }, true);
  const fonduEntree = texte('0'), fonduSortie = texte('0');
  const normaliser = el('input', { type: 'checkbox' });
  const cible = texte('-1');
  const bits = el('select', {}, [['16', T('bits16')], ['24', T('bits24')]].map(([v, l]) => el('option', { value: v, text: l })));
  const taux = el('select', {}, [['0', T('rateKeep')], ...(extraction ? [48000, 44100, 22050] : [48000, 44100, 32000, 22050, 16000])
    .map((r) => [String(r), fill(T('rateHz'), { rate: nombre(r) })])].map(([v, l]) => el('option', { value: v, text: l })));
  const mono = el('input', { type: 'checkbox' });
  const resume = el('div', { class: 'audio-summary', 'aria-live': 'polite' });
  const ecouter = button(T('listen'), () => jouer(), true);
  const telecharger = button(T('download'), () => exporter());
  const caseCochee = (input, libelle) => el('label', { class: 'check' }, [input, ` ${libelle}`]);

  const controles = el('div', { class: 'audio-controls', hidden: true }, [
    statistiques, toile,
    extraction ? caseCochee(tout, T('wholeTrack')) : null,
    el('div', { class: 'row' }, [field(T('start'), debut), field(T('end'), fin), extraction ? null : toutSelectionner]),
    extraction ? null : el('div', { class: 'row' }, [field(T('fadeIn'), fonduEntree), field(T('fadeOut'), fonduSortie)]),
    caseCochee(normaliser, T('normalize')),
    extraction ? null : field(T('target'), cible),
    field(T('depth'), bits), field(T('rate'), taux), caseCochee(mono, T('mono')),
    resume, el('div', { class: 'row' }, [ecouter, telecharger]),
  ]);
  box.append(filePicker(extraction ? 'video/*,audio/*' : 'audio/*', (fichiers) => charger(fichiers[0])), etat, erreur, controles,
    el('p', { class: 'note', text: T('memoryNote') }));

  const lire = (input, defaut) => { const v = lireNombre(input.value); return v === null ? defaut : v; };
  const reglages = () => ({
    taux: son.taux, nom: son.nom, debut: lire(debut, 0), fin: lire(fin, 0), toutLeSon: extraction ? tout.checked : undefined,
    fonduEntree: extraction ? undefined : lire(fonduEntree, 0), fonduSortie: extraction ? undefined : lire(fonduSortie, 0),
    normaliser: normaliser.checked, cible: extraction ? undefined : lire(cible, -1), bits: Number(bits.value), tauxSortie: Number(taux.value), mono: mono.checked,
  });
  const appeler = (sortie) => moteur.appeler(entree, { ...reglages(), sortie }, fichiersCanaux(son.canaux));
  const canauxTexte = (n) => (n === 1 ? T('monoLabel') : fill(T('channels'), { count: nombre(n) }));
  const trois = (v) => nombre(v, { minimumFractionDigits: 3, maximumFractionDigits: 3 });

  function selection(a, b) {
    const d = son ? son.canaux[0].length / son.taux : 0;
    const x = Math.max(0, Math.min(d, a)), y = Math.max(x, Math.min(d, b));
    debut.value = x.toFixed(3);
    fin.value = y.toFixed(3);
    maj();
  }

  async function charger(fichier) {
    son = null;
    controles.hidden = true;
    erreur.replaceChildren();
    if (!fichier) { etat.textContent = ''; return; }
    etat.textContent = T('decoding');
    let buffer;
    try {
      buffer = await decodeFile(fichier);
    } catch {
      etat.textContent = '';
      erreur.replaceChildren(el('p', { class: 'err', role: 'alert', text: T('decodeFailed') }), extraction ? el('p', { class: 'hint', text: T('decodeHint') }) : null);
      return;
    }
    son = { canaux: channelsOf(buffer), taux: buffer.sampleRate, nom: fichier.name, taille: fichier.size };
    etat.textContent = '';
    controles.hidden = false;
    const m = appeler('mesure').valeur;
    statistiques.replaceChildren(stats([
      [fmtTime(m.dureeFichier), T('statDuration')], [`${nombre(son.taux)} Hz`, T('statRate')], [canauxTexte(m.canauxFichier), T('statChannels')],
      [fmtDb(m.creteFichier, T('silence')), T('statPeak')], [humanSize(son.taille), extraction ? T('statVideoSize') : T('statSize')],
    ]));
    selection(0, m.dureeFichier);
  }

  function maj() {
    if (!son) return;
    debut.disabled = fin.disabled = extraction && tout.checked;
    let m;
    try {
      m = appeler('mesure').valeur;
    } catch (e) {
      resume.replaceChildren(el('p', { class: 'err', role: 'alert', text: e.message }));
      return;
    }
    const n = son.canaux[0].length;
    drawWave(toile, son.canaux, { sel: [m.debut * son.taux, m.fin * son.taux].map((v) => Math.min(n, v)) });
    const lignes = [
      fill(T('summarySelection'), { start: fmtTime(m.debut), end: fmtTime(m.fin), duration: trois(m.duree) }),
      fill(T('summaryLevels'), { peak: fmtDb(m.creteDb, T('silence')), rms: fmtDb(m.rmsDb, T('silence')) }),
    ];
    if (!extraction) lignes.push(m.normalise ? fill(T('summaryNormalized'), { gain: nombre(m.gainDb, { minimumFractionDigits: 2, maximumFractionDigits: 2 }), target: nombre(lire(cible, -1)) }) : T('summaryNotNormalized'));
    lignes.push(fill(T('summaryFile'), { depth: nombre(m.bits), channels: canauxTexte(m.canaux), rate: nombre(m.taux), size: extraction ? humanSize(m.octets) : nombre(m.octets), bytes: nombre(m.octets) }));
    resume.replaceChildren(...lignes.map((l, i) => el('p', { class: `summary-${i}`, text: l })));
  }

  function jouer() {
    erreur.replaceChildren();
    try { apercu?.stop(); } catch { /* already over */ }
    try {
      const r = appeler('apercu');
      apercu = playChannels(canauxDesFichiers(r.fichiers), r.valeur.tauxApercu);
    } catch (e) {
      erreur.replaceChildren(el('p', { class: 'err', role: 'alert', text: e.message }));
    }
  }

  function exporter() {
    erreur.replaceChildren();
    try {
      const [wav] = appeler('wav').fichiers;
      download(new Blob([wav.octets], { type: 'audio/wav' }), wav.nom);
    } catch (e) {
      // An empty interval: said when cutting, silently refused when extracting.
      if (!(extraction && e.code === 'selectionVide')) erreur.replaceChildren(el('p', { class: 'err', role: 'alert', text: e.message }));
    }
  }

  // Dragging on the waveform, either way, selects from where it began to the pointer.
  let ancre = null;
  const temps = (e) => {
    const r = toile.getBoundingClientRect();
    return (Math.max(0, Math.min(1, (e.clientX - r.left) / r.width)) * son.canaux[0].length) / son.taux;
  };
  toile.addEventListener('pointerdown', (e) => {
    if (!son || (extraction && tout.checked)) return;
    ancre = temps(e);
    toile.setPointerCapture?.(e.pointerId);
  });
  toile.addEventListener('pointermove', (e) => { if (ancre !== null) { const t = temps(e); selection(Math.min(ancre, t), Math.max(ancre, t)); } });
  toile.addEventListener('pointerup', (e) => { if (ancre !== null) { const t = temps(e); selection(Math.min(ancre, t), Math.max(ancre, t)); ancre = null; } });

  for (const n of [debut, fin, fonduEntree, fonduSortie, cible]) n.addEventListener('input', maj);
  for (const n of [debut, fin]) n.addEventListener('change', () => selection(lire(debut, 0), lire(fin, 0)));
  for (const n of [tout, normaliser, bits, taux, mono]) n.addEventListener('change', maj);
  addEventListener('resize', () => { if (son) maj(); });
  return { update: maj };
}
