// The chromatic tuner: the microphone's signal handed frame by frame (never stored) to the
// engine's pitch detection, the nearest note or string shown with its deviation in cents on
// a gauge, and reference tones for the strings of the chosen tuning.
import { root, el, tr, nombre, fill, button, stats, field } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';
import { nomNote, notationDuLieu, audioCtx } from './_music';
import { lireNombre } from './_calc';

const T = tr('tuner', {
  syllables: 'Do Ré Mi Fa Sol La Si',
  tuning: 'Accordage',
  chromatic: 'Chromatique — toutes les notes',
  pitch: 'Diapason (Hz)',
  pitchHint: 'La norme ISO 16 fixe le La à 440 Hz ; beaucoup d\'orchestres jouent à 442 ou 443 Hz, la musique ancienne à 415 Hz.',
  notation: 'Notation des octaves',
  notationFr: 'Française — le diapason est La3',
  notationInt: 'Internationale — le diapason est A4',
  start: 'Autoriser le microphone et démarrer',
  stop: 'Arrêter et couper le microphone',
  waiting: 'En attente du microphone.',
  listening: 'Écoute en cours : jouez une note.',
  stopped: 'Microphone arrêté.',
  tooQuiet: 'Jouez une note — le niveau capté est trop faible.',
  uncertain: 'Hauteur incertaine : son trop court, bruité ou saturé.',
  measured: '{measured} Hz mesurés — cible {target} Hz',
  cents: '{sign}{value} cents',
  clarity: 'Indice de clarté : {n} sur 1 — {label}',
  clarityHigh: 'son très clair',
  clarityMid: 'son exploitable',
  clarityLow: 'son incertain, rapprochez le microphone',
  strings: 'Cordes — cliquez pour entendre la note de référence',
  stringButton: '{note} · {freq} Hz',
  denied: 'Accès au microphone refusé. Autorisez-le dans les réglages du navigateur, puis réessayez.',
  noDevice: 'Aucun microphone n\'a été détecté sur cet appareil.',
  busy: 'Le microphone est déjà utilisé par une autre application.',
  unavailable: 'Le microphone n\'est pas disponible sur cet appareil ou dans ce navigateur.',
  statThreshold: 'cents : seuil audible de justesse',
  statOctave: 'cents dans une octave',
  statRecorded: 'octet enregistré',
  privacy: 'Le son est analysé image par image dans cette page et n\'est jamais enregistré ni envoyé.',
  background: 'Sur téléphone, le système peut couper le son d\'un onglet en arrière-plan : gardez la page au premier plan.',
  fillIn: 'Saisissez un diapason entre 415 et 466 Hz.',
  diapasonHorsPlage: 'Choisissez un diapason entre 415 et 466 Hz.',
  t_guitare_standard: 'Guitare — standard', t_guitare_drop_d: 'Guitare — Drop D',
  t_guitare_demi_ton: 'Guitare — accordée un demi-ton plus bas', t_guitare_open_g: 'Guitare — Open G',
  t_guitare_open_d: 'Guitare — Open D', t_guitare_dadgad: 'Guitare — DADGAD', t_basse_4: 'Basse — 4 cordes',
  t_basse_5: 'Basse — 5 cordes', t_ukulele: 'Ukulélé — soprano (sol aigu)', t_violon: 'Violon', t_alto: 'Alto',
  t_violoncelle: 'Violoncelle', t_mandoline: 'Mandoline', t_banjo: 'Banjo 5 cordes — Open G',
  t_oud: 'Oud — accordage arabe courant',
});

const MOINS = '\u2212';
const AMBRE = '#d97706';
const ROUGE = '#dc2626';
const deux = { minimumFractionDigits: 2, maximumFractionDigits: 2 };

// The refusal of getUserMedia, by kind of error.
function refus(e) {
  switch (e?.name) {
    case 'NotAllowedError': case 'SecurityError': case 'PermissionDeniedError': return T('denied');
    case 'NotFoundError': case 'OverconstrainedError': case 'DevicesNotFoundError': return T('noDevice');
    case 'NotReadableError': case 'TrackStartError': case 'AbortError': return T('busy');
    default: return T('unavailable');
  }
}

export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('music', T);
  const { accordages } = moteur.appeler('scales-chords.lists').valeur;

  const choixAccordage = el('select', {}, [el('option', { value: 'chromatique', text: T('chromatic') }),
    ...accordages.map((a) => el('option', { value: a.id, text: T(`t_${a.id.replace(/-/g, '_')}`), selected: a.id === 'guitare-standard' }))]);
  const diapason = el('input', { type: 'text', inputmode: 'decimal', value: '440', autocomplete: 'off' });
  const notationPage = notationDuLieu();
  const choixNotation = el('select', {}, [['fr', T('notationFr')], ['int', T('notationInt')]]
    .map(([v, l]) => el('option', { value: v, text: l, selected: v === notationPage })));

  const demarrer = button(T('start'), () => { lancer(); });
  const arreter = button(T('stop'), () => couper(T('stopped')), true);
  arreter.disabled = true;
  const etat = el('p', { class: 'out-sentence tuner-state', role: 'status', text: T('waiting') });
  const note = el('div', { class: 'tuner-note', style: { fontSize: 'var(--t7)', fontWeight: '700', textAlign: 'center', minHeight: '1.2em' }, text: '—' });
  const mesure = el('p', { class: 'tuner-hz', style: { textAlign: 'center' } });
  const ecart = el('p', { class: 'tuner-cents', style: { textAlign: 'center', fontSize: 'var(--t4)', fontWeight: '700' } });
  const aiguille = el('div', { class: 'needle', style: { position: 'absolute', top: '0', bottom: '0', width: '4px', marginInlineStart: '-2px', left: '50%', background: 'var(--muted)' } });
  const jauge = el('div', { class: 'gauge', dir: 'ltr', style: { position: 'relative', height: '28px', borderRadius: 'var(--r1)', background: 'var(--soft)', border: '1px solid var(--line)', margin: '8px 0' } },
    [el('div', { style: { position: 'absolute', top: '0', bottom: '0', left: '45%', width: '10%', background: 'var(--line)' } }), aiguille]);
  const clarte = el('p', { class: 'tuner-clarity hint' });
  const cordes = el('div', { class: 'row tuner-strings' });
  const titreCordes = el('p', { class: 'hint', text: T('strings') });
  const erreur = el('div', { class: 'tuner-error' });

  box.append(
    field(T('tuning'), choixAccordage), field(T('pitch'), diapason, T('pitchHint')), field(T('notation'), choixNotation),
    el('div', { class: 'row' }, [demarrer, arreter]), erreur, etat, note, mesure, ecart, jauge, clarte, titreCordes, cordes,
    stats([['±5', T('statThreshold')], [nombre(1200), T('statOctave')], [nombre(0), T('statRecorded')]]),
    el('p', { class: 'note', text: T('privacy') }), el('p', { class: 'note', text: T('background') }),
  );

  const reglages = () => {
    const a = lireNombre(diapason.value);
    return { accordage: choixAccordage.value, diapason: a, notation: choixNotation.value };
  };
  const nom = (cible) => `${nomNote(cible.note, choixNotation.value, T('syllables'))}${cible.octave}`;

  // The strings of the tuning, each playing its reference tone.
  let cordesCourantes = [];
  let reference = null;
  const jouerReference = (f) => {
    const ctx = audioCtx();
    if (!ctx) return;
    try { reference?.stop(); } catch { /* already stopped */ }
    const t0 = ctx.currentTime;
    const osc = ctx.createOscillator();
    const gain = ctx.createGain();
    osc.type = 'triangle';
    osc.frequency.value = f;
    gain.gain.setValueAtTime(0, t0);
    gain.gain.linearRampToValueAtTime(0.25, t0 + 0.02);
    gain.gain.setValueAtTime(0.25, t0 + 1.6);
    gain.gain.linearRampToValueAtTime(0, t0 + 1.8);
    osc.connect(gain).connect(ctx.destination);
    osc.start(t0);
    osc.stop(t0 + 1.85);
    reference = osc;
  };
  function majCordes() {
    erreur.replaceChildren();
    const r = reglages();
    if (r.diapason === null) {
      erreur.replaceChildren(el('p', { class: 'fill-in', text: T('fillIn') }));
      cordes.replaceChildren();
      return;
    }
    try {
      cordesCourantes = moteur.appeler('tuner.strings', r).valeur.cordes;
    } catch (e) {
      erreur.replaceChildren(el('p', { class: 'err', role: 'alert', text: messageErreur(e, T) }));
      cordes.replaceChildren();
      return;
    }
    titreCordes.hidden = cordesCourantes.length === 0;
    cordes.replaceChildren(...cordesCourantes.map((c) => button(fill(T('stringButton'), { note: nom(c), freq: nombre(c.frequence, deux) }),
      () => jouerReference(c.frequence), true)).map((b, i) => { b.dataset.corde = String(i); return b; }));
  }
  for (const n of [choixAccordage, diapason, choixNotation]) n.addEventListener('input', majCordes);
  majCordes();

  // The microphone's life: idle → running → stopped (and started again).
  let flux = null, ctxMicro = null, minuterie = null;
  const vider = () => {
    note.textContent = '—';
    mesure.textContent = '';
    ecart.textContent = '';
    clarte.textContent = '';
    aiguille.style.left = '50%';
    aiguille.style.background = 'var(--muted)';
    for (const b of cordes.children) {
      b.removeAttribute('aria-pressed');
      b.style.outline = '';
    }
  };
  function couper(message) {
    clearInterval(minuterie);
    minuterie = null;
    flux?.getTracks().forEach((t) => t.stop());
    flux = null;
    ctxMicro?.close().catch(() => {});
    ctxMicro = null;
    demarrer.disabled = false;
    arreter.disabled = true;
    vider();
    if (message) etat.textContent = message;
  }
  async function lancer() {
    erreur.replaceChildren();
    if (!navigator.mediaDevices?.getUserMedia) {
      erreur.replaceChildren(el('p', { class: 'err', role: 'alert', text: T('unavailable') }));
      return;
    }
    demarrer.disabled = true;
    try {
      flux = await navigator.mediaDevices.getUserMedia({ audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: false } });
    } catch (e) {
      flux = null;
      demarrer.disabled = false;
      erreur.replaceChildren(el('p', { class: 'err', role: 'alert', text: refus(e) }));
      return;
    }
    const Ctx = globalThis.AudioContext ?? globalThis.webkitAudioContext;
    try {
      ctxMicro = new Ctx();
    } catch {
      couper();
      erreur.replaceChildren(el('p', { class: 'err', role: 'alert', text: T('unavailable') }));
      return;
    }
    // The source feeds the analyser only: nothing reaches the speakers.
    const analyseur = ctxMicro.createAnalyser();
    analyseur.fftSize = 4096;
    ctxMicro.createMediaStreamSource(flux).connect(analyseur);
    const trame = new Float32Array(analyseur.fftSize);
    arreter.disabled = false;
    etat.textContent = T('listening');
    minuterie = setInterval(() => analyser(analyseur, trame), 60);
  }

  function analyser(analyseur, trame) {
    const r = reglages();
    if (r.diapason === null || !ctxMicro) return;
    analyseur.getFloatTimeDomainData(trame);
    let l;
    try {
      l = moteur.appeler('tuner', { ...r, taux: ctxMicro.sampleRate }, [{ nom: 'trame', octets: new Uint8Array(trame.buffer) }]).valeur;
    } catch (e) {
      erreur.replaceChildren(el('p', { class: 'err', role: 'alert', text: messageErreur(e, T) }));
      return;
    }
    if (l.etat !== 'note') {
      vider();
      etat.textContent = T(l.etat === 'silence' ? 'tooQuiet' : 'uncertain');
      return;
    }
    const d = l.ecart;
    const couleur = Math.abs(d) <= 5 ? 'var(--accent)' : Math.abs(d) <= 20 ? AMBRE : ROUGE;
    etat.textContent = T('listening');
    note.textContent = nom(l.cible);
    mesure.textContent = fill(T('measured'), { measured: nombre(l.frequence, deux), target: nombre(l.cible.frequence, deux) });
    ecart.textContent = fill(T('cents'), { sign: d < 0 ? MOINS : '+', value: nombre(Math.abs(d), { minimumFractionDigits: 1, maximumFractionDigits: 1 }) });
    ecart.style.color = couleur;
    aiguille.style.left = `${50 + Math.max(-50, Math.min(50, d))}%`;
    aiguille.style.background = Math.abs(d) <= 5 ? 'var(--accent)' : 'var(--muted)';
    const niveau = l.clarte > 0.9 ? 'clarityHigh' : l.clarte > 0.7 ? 'clarityMid' : 'clarityLow';
    clarte.textContent = fill(T('clarity'), { n: nombre(l.clarte, deux), label: T(niveau) });
    [...cordes.children].forEach((b, i) => {
      const visee = i === l.corde;
      if (visee) b.setAttribute('aria-pressed', 'true');
      else b.removeAttribute('aria-pressed');
      b.style.outline = visee ? '3px solid var(--accent)' : '';
    });
  }

  // Leaving the page turns the microphone off.
  addEventListener('pagehide', () => couper());
  document.addEventListener('visibilitychange', () => { if (document.hidden && flux) couper(T('stopped')); });
  return { update: majCordes };
}
