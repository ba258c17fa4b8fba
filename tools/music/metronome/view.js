// The metronome: clicks laid ahead of time on the audio clock by the engine's scheduler (the
// page's timer only fills the schedule, so a late timer never moves a click), lit beat dots,
// the tempo found from taps, and the delay times of the tempo.
import { root, el, tr, nombre, fill, button, stats, field } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';
import { audioCtx, tableau } from './_music';
import { lireNombre } from './_calc';

const T = tr('metronome', {
  tempo: 'Tempo (battements par minute)',
  tempoHint: 'De 20 à 300 ; une valeur hors limites est ramenée dans l\'intervalle.',
  beats: 'Mesure',
  beatsOption: '{n} temps par mesure',
  subdivision: 'Subdivision',
  sub1: 'Noires — un clic par temps',
  sub2: 'Croches — deux clics par temps',
  sub3: 'Triolets — trois clics par temps',
  sub4: 'Doubles croches — quatre clics par temps',
  volume: 'Volume',
  accent: 'Accent sur le premier temps',
  start: 'Démarrer',
  stop: 'Arrêter',
  noAudio: 'Ce navigateur ne peut pas produire de son : le métronome ne peut pas démarrer.',
  tap: 'Battre le tempo',
  tapMore: 'Continuez — {n} frappe(s) sur au moins 3.',
  tapDone: '{n} frappes retenues — intervalle moyen de {ms} ms.',
  statTempo: 'battements par minute',
  statBeat: 'durée d\'un temps',
  statBar: 'durée d\'une mesure',
  statClick: 'entre deux clics',
  ms: '{value} ms',
  s: '{value} s',
  hz: '{value} Hz',
  mark: 'Indication de tempo usuelle : {mark}',
  markNone: '—',
  m_grave: 'Grave / Lento', m_largo: 'Largo', m_larghetto: 'Larghetto', m_adagio: 'Adagio', m_andante: 'Andante',
  m_moderato: 'Moderato', m_allegro: 'Allegro', m_presto: 'Presto', m_prestissimo: 'Prestissimo',
  delays: 'Temps de délai et de modulation',
  colDivision: 'Valeur',
  colDuration: 'Durée',
  colFrequency: 'Fréquence équivalente',
  delayNote: 'À {tempo} battements par minute, un temps (une noire) dure {ms} ms.',
  d_ronde: 'Ronde (1/1)', d_blanche: 'Blanche (1/2)', d_noire: 'Noire (1/4)', d_croche: 'Croche (1/8)',
  d_double: 'Double croche (1/16)', d_triple: 'Triple croche (1/32)', d_noirePointee: 'Noire pointée',
  d_crochePointee: 'Croche pointée', d_doublePointee: 'Double pointée', d_noireTriolet: 'Noire de triolet',
  d_crocheTriolet: 'Croche de triolet', d_doubleTriolet: 'Double de triolet',
  background: 'Sur téléphone, le système peut couper le son d\'un onglet en arrière-plan : gardez la page au premier plan.',
});

const TEMPS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 12];
const AMBRE = '#f59e0b';
const decimales = (n) => ({ minimumFractionDigits: n, maximumFractionDigits: n });

export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('music', T);

  const tempo = el('input', { type: 'text', inputmode: 'decimal', value: '120', autocomplete: 'off' });
  const temps = el('select', {}, TEMPS.map((n) => el('option', { value: String(n), text: fill(T('beatsOption'), { n: nombre(n) }), selected: n === 4 })));
  const subdivision = el('select', {}, [1, 2, 3, 4].map((n) => el('option', { value: String(n), text: T(`sub${n}`) })));
  const volume = el('input', { type: 'range', min: 0, max: 100, step: 1, value: 70 });
  const accent = el('input', { type: 'checkbox', checked: true });
  const marche = button(T('start'), () => (enMarche ? arreter() : demarrer()));
  marche.classList.add('metronome-toggle');
  const erreur = el('div', { class: 'metronome-error' });
  const points = el('div', { class: 'beats', 'aria-hidden': 'true', style: { display: 'flex', gap: '10px', alignItems: 'center', margin: '16px 0', flexWrap: 'wrap' } });
  const frappe = button(T('tap'), () => battre(), true);
  frappe.classList.add('tap');
  const messageFrappe = el('p', { class: 'hint tap-message', role: 'status' });
  const figures = el('div', { class: 'metronome-figures', 'aria-live': 'polite' });

  box.append(
    field(T('tempo'), tempo, T('tempoHint')), field(T('beats'), temps), field(T('subdivision'), subdivision), field(T('volume'), volume),
    el('label', { class: 'check' }, [accent, ` ${T('accent')}`]),
    el('div', { class: 'row' }, [marche, frappe]), messageFrappe, erreur, points, figures,
    el('p', { class: 'note', text: T('background') }),
  );

  const reglages = () => ({
    tempo: lireNombre(tempo.value), temps: Number(temps.value), subdivision: Number(subdivision.value),
    volume: Number(volume.value), accent: accent.checked,
  });

  // The dots of the bar: the first larger and amber when lit, the others in the accent colour.
  const dessinerPoints = () => {
    const n = Number(temps.value);
    points.replaceChildren(...Array.from({ length: n }, (_, i) => el('span', { class: 'dot', 'data-index': i, style: {
      width: i === 0 ? '26px' : '18px', height: i === 0 ? '26px' : '18px', borderRadius: '50%', border: '2px solid var(--line)', background: 'var(--soft)',
    } })));
  };
  const allumer = (indice) => [...points.children].forEach((p, i) => {
    const lit = i === indice;
    p.classList.toggle('lit', lit);
    p.style.background = lit ? (i === 0 ? AMBRE : 'var(--accent)') : 'var(--soft)';
  });

  function majFigures() {
    let f;
    try {
      f = moteur.appeler('metronome', reglages()).valeur;
    } catch (e) {
      figures.replaceChildren(el('p', { class: 'err', role: 'alert', text: messageErreur(e, T) }));
      return;
    }
    const ms = (v, d = 1) => fill(T('ms'), { value: nombre(v, decimales(d)) });
    figures.replaceChildren(
      stats([[nombre(f.tempo), T('statTempo')], [ms(f.noireMs), T('statBeat')], [fill(T('s'), { value: nombre(f.mesureS, decimales(2)) }), T('statBar')], [ms(f.clicMs), T('statClick')]]),
      el('p', { class: 'out-sentence tempo-mark', text: fill(T('mark'), { mark: f.indication ? T(`m_${f.indication}`) : T('markNone') }) }),
      el('h3', { text: T('delays') }),
      tableau([T('colDivision'), T('colDuration'), T('colFrequency')],
        f.delais.map((d) => [T(`d_${d.id}`), ms(d.ms, 2), fill(T('hz'), { value: nombre(d.hz, decimales(3)) })])),
      el('p', { class: 'hint delay-note', text: fill(T('delayNote'), { tempo: nombre(f.tempo), ms: nombre(f.noireMs, decimales(1)) }) }),
    );
  }

  // Scheduling: the timer lays the clicks of the next 0.12 s; the animation lights the dots.
  let enMarche = false, minuterie = null, animation = null, ctx = null;
  let etat = { prochain: 0, pas: 0 };
  let file = [];
  const cliquer = (c) => {
    const osc = ctx.createOscillator();
    const gain = ctx.createGain();
    osc.type = 'square';
    osc.frequency.value = c.frequence;
    gain.gain.setValueAtTime(0, c.temps);
    gain.gain.linearRampToValueAtTime(Math.max(c.amplitude, 0.0002), c.temps + 0.001);
    gain.gain.exponentialRampToValueAtTime(0.0001, c.temps + 0.035);
    osc.connect(gain).connect(ctx.destination);
    osc.start(c.temps);
    osc.stop(c.temps + 0.05);
  };
  const planifier = () => {
    let r;
    try {
      r = moteur.appeler('metronome.schedule', { ...reglages(), ...etat, maintenant: ctx.currentTime }).valeur;
    } catch (e) {
      arreter();
      erreur.replaceChildren(el('p', { class: 'err', role: 'alert', text: messageErreur(e, T) }));
      return;
    }
    etat = { prochain: r.prochain, pas: r.pas };
    for (const c of r.clics) {
      cliquer(c);
      if (c.battue) file.push(c);
    }
  };
  const animer = () => {
    while (file.length && file[0].temps <= ctx.currentTime + 0.01) allumer(file.shift().indice);
    animation = requestAnimationFrame(animer);
  };
  function demarrer() {
    erreur.replaceChildren();
    ctx = audioCtx();
    if (!ctx) {
      erreur.replaceChildren(el('p', { class: 'err', role: 'alert', text: T('noAudio') }));
      return;
    }
    etat = { prochain: ctx.currentTime + 0.08, pas: 0 };
    file = [];
    enMarche = true;
    marche.textContent = T('stop');
    marche.setAttribute('aria-pressed', 'true');
    planifier();
    minuterie = setInterval(planifier, 25);
    animation = requestAnimationFrame(animer);
  }
  function arreter() {
    enMarche = false;
    clearInterval(minuterie);
    cancelAnimationFrame(animation);
    file = [];
    allumer(-1);
    marche.textContent = T('start');
    marche.setAttribute('aria-pressed', 'false');
  }

  // Tap tempo: the engine keeps the series, the median and the mean.
  let frappes = [];
  function battre() {
    frappes.push(performance.now());
    if (frappes.length > 32) frappes = frappes.slice(-32);
    let r;
    try {
      r = moteur.appeler('metronome.tap', { frappes }).valeur;
    } catch (e) {
      messageFrappe.textContent = messageErreur(e, T);
      return;
    }
    if (!r.pret) {
      messageFrappe.textContent = fill(T('tapMore'), { n: nombre(r.frappes) });
      return;
    }
    tempo.value = String(r.tempo);
    messageFrappe.textContent = fill(T('tapDone'), { n: nombre(r.retenues), ms: nombre(Math.round(r.intervalle)) });
    majFigures();
  }

  tempo.addEventListener('input', majFigures);
  subdivision.addEventListener('input', majFigures);
  temps.addEventListener('input', () => { dessinerPoints(); majFigures(); });
  dessinerPoints();
  majFigures();
  addEventListener('pagehide', () => { if (enMarche) arreter(); });
  return { update: majFigures };
}
