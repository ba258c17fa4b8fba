// Chord-chart transposition: the chord lines of a chart moved by a shift (or to a wanted
// key, or for a transposing instrument), spacing and lyrics left as they are; and the capo
// that makes one key's shapes sound in another.
import { root, el, tr, nombre, fill, button, copy, out, stats, err, download } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur, messageErreur } from './_engine';
import { nomNote, notationDuLieu } from './_music';

const T = tr('chord-transpose', {
  syllables: 'Do Ré Mi Fa Sol La Si',
  chart: 'Grille d\'accords (avec ou sans paroles)',
  chartHint: 'Seules les lignes d\'accords changent ; les paroles, les espaces et la ponctuation restent tels quels.',
  sample: '[Couplet]\nC        G/B       Am\nA la claire fontaine\nF          G        C\nm\'en allant promener',
  startKey: 'Tonalité de départ',
  shift: 'Décalage',
  wantedKey: 'Tonalité voulue',
  wantedNone: '— (utiliser le décalage)',
  instrument: 'Instrument transpositeur',
  i_aucun: 'Aucun',
  'i_trompette-sib': 'Trompette ou clarinette en Si♭ — écrire la partie',
  'i_sax-alto': 'Saxophone alto en Mi♭ — écrire la partie',
  'i_sax-tenor': 'Saxophone ténor en Si♭ — écrire la partie',
  'i_cor-fa': 'Cor en Fa — écrire la partie',
  'i_sax-baryton': 'Saxophone baryton en Mi♭ — écrire la partie',
  'i_sib-vers-ut': 'Partie en Si♭ vers le son réel (sonne en ut)',
  'i_alto-vers-ut': 'Partie de saxophone alto vers le son réel',
  spelling: 'Orthographe des altérations',
  s_arrivee: 'D\'après la tonalité d\'arrivée (recommandé)',
  s_diese: 'Forcer les dièses',
  s_bemol: 'Forcer les bémols',
  output: 'Notation du résultat',
  notationSame: 'Comme la grille d\'origine',
  notationFr: 'Française — Do Ré Mi',
  notationInt: 'Internationale — C D E',
  allLines: 'Traiter toutes les lignes (grille sans paroles)',
  fillIn: 'Collez une grille d\'accords pour la transposer.',
  result: 'Grille transposée',
  copyResult: 'Copier la grille',
  downloadResult: 'Télécharger en .txt',
  semitoneOne: '{shift} demi-ton',
  semitoneMany: '{shift} demi-tons',
  statShift: 'décalage',
  statChords: 'accords transposés',
  statStart: 'tonalité de départ',
  statTarget: 'tonalité d\'arrivée',
  statSignature: 'armure d\'arrivée',
  signatureNone: 'aucune',
  noChord: 'Aucune ligne d\'accords reconnue : cochez « Traiter toutes les lignes » pour une grille sans paroles.',
  capoTitle: 'Capodastre',
  capoSounding: 'Tonalité qui doit sonner',
  capoShapes: 'Tonalité des positions jouées',
  capoNone: 'Aucun capodastre nécessaire : les positions de {shape} sonnent déjà en {real}.',
  capoFret: 'Capodastre à la case {fret} — jouez les positions de {shape}, cela sonnera en {real}.',
  capoShift: 'Pour réécrire la grille dans la tonalité des positions : {shift}.',
  capoHigh: 'Au-delà de la 7e case, le son devient aigu et le manche étroit : une autre tonalité de positions sera souvent plus confortable.',
  capoApply: 'Réécrire la grille dans la tonalité des positions',
  texteTropLong: 'Cette grille est trop longue (4 Mio au plus).',
  pasDuTexte: 'Ce fichier n\'est pas un texte lisible (UTF-8 attendu).',
});

const MOINS = '\u2212';
const signe = (n) => (n > 0 ? `+${nombre(n)}` : n < 0 ? `${MOINS}${nombre(-n)}` : nombre(0));

export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('music', T);
  const { instruments, tonalites } = moteur.appeler('chord-transpose.presets').valeur;
  const notationPage = notationDuLieu();
  const nom = (n) => nomNote(n, notationPage, T('syllables'));
  const demiTons = (d) => fill(T(Math.abs(d) === 1 ? 'semitoneOne' : 'semitoneMany'), { shift: signe(d) });
  const cles = tonalites.map((n, pc) => [String(pc), nom(n)]);
  const decalages = Array.from({ length: 23 }, (_, i) => i - 11).map((d) => [String(d), demiTons(d)]);

  // The form's first computation runs while it is built: `calc` is read once it exists.
  let calc = null;
  calc = calculatrice(box, {
    champs: [
      { key: 'texte', label: T('chart'), type: 'textarea', rows: 10, value: T('sample'), hint: T('chartHint') },
      { key: 'tonDepart', label: T('startKey'), type: 'select', value: '0', options: cles },
      { key: 'decalage', label: T('shift'), type: 'select', value: '2', options: decalages },
      { key: 'tonVoulu', label: T('wantedKey'), type: 'select', value: '', options: [['', T('wantedNone')], ...cles] },
      { key: 'instrument', label: T('instrument'), type: 'select', value: 'aucun', options: instruments.map((i) => [i.id, T(`i_${i.id}`)]) },
      { key: 'orthographe', label: T('spelling'), type: 'select', value: 'arrivee', options: ['arrivee', 'diese', 'bemol'].map((s) => [s, T(`s_${s}`)]) },
      { key: 'sortie', label: T('output'), type: 'select', value: 'comme',
        options: [['comme', T('notationSame')], ['int', T('notationInt')], ['fr', T('notationFr')]] },
      { key: 'toutesLignes', label: T('allLines'), type: 'checkbox', value: false },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      if (!v.texte.trim()) return null;
      const args = { texte: v.texte, tonDepart: Number(v.tonDepart), decalage: Number(v.decalage), orthographe: v.orthographe,
        sortie: v.sortie, toutesLignes: v.toutesLignes };
      if (v.tonVoulu !== '') args.tonVoulu = Number(v.tonVoulu);
      return moteur.appeler('chord-transpose', args).valeur;
    },
    rendre: (r, zone) => {
      // A wanted key sets the shift shown in its field.
      if (calc && calc.inputs.tonVoulu.value !== '') calc.inputs.decalage.value = String(r.decalage);
      const armure = r.armure.nombre === 0 ? T('signatureNone') : `${nombre(r.armure.nombre)} ${r.armure.sorte === 'dieses' ? '\u266f' : '\u266d'}`;
      zone.append(stats([
        [demiTons(r.decalage), T('statShift')], [nombre(r.accords), T('statChords')],
        [nom(r.depart), T('statStart')], [nom(r.arrivee), T('statTarget')], [armure, T('statSignature')],
      ]));
      if (r.accords === 0) zone.append(el('p', { class: 'note', text: T('noChord') }));
      zone.append(el('h3', { text: T('result') }));
      const bloc = out(r.texte);
      bloc.classList.add('transposed');
      bloc.dir = 'ltr';
      const copier = button(T('copyResult'), () => copy(r.texte, copier), true);
      const telecharger = button(T('downloadResult'), () => download(new Blob([r.texte], { type: 'text/plain;charset=utf-8' }), 'grille-transposee.txt'), true);
      zone.append(bloc, el('div', { class: 'row' }, [copier, telecharger]));
    },
  });
  calc.inputs.texte.dir = 'auto';
  calc.update();

  // A transposing instrument sets the shift; a shift chosen by hand drops the wanted key.
  calc.inputs.instrument.addEventListener('input', () => {
    const i = instruments.find((x) => x.id === calc.inputs.instrument.value);
    if (i && i.id !== 'aucun') {
      calc.inputs.decalage.value = String(i.decalage);
      calc.inputs.tonVoulu.value = '';
    }
  });
  calc.inputs.decalage.addEventListener('input', () => { calc.inputs.tonVoulu.value = ''; calc.inputs.instrument.value = 'aucun'; });
  calc.inputs.tonVoulu.addEventListener('input', () => { calc.inputs.instrument.value = 'aucun'; });

  // The capo.
  const selecteur = (valeur) => el('select', {}, cles.map(([v, l]) => el('option', { value: v, text: l, selected: v === valeur })));
  const sonore = selecteur('2'), formes = selecteur('0');
  const capoZone = el('div', { class: 'capo-result', 'aria-live': 'polite' });
  let dernierCapo = null;
  const appliquer = button(T('capoApply'), () => {
    if (!dernierCapo) return;
    calc.inputs.tonDepart.value = sonore.value;
    calc.inputs.decalage.value = String(dernierCapo.decalage);
    calc.inputs.tonVoulu.value = '';
    calc.inputs.instrument.value = 'aucun';
    calc.update();
  }, true);
  const majCapo = () => {
    try {
      const c = moteur.appeler('chord-transpose.capo', { sonore: Number(sonore.value), formes: Number(formes.value) }).valeur;
      dernierCapo = c;
      const valeurs = { shape: nom(c.formes), real: nom(c.sonore), fret: nombre(c.frette) };
      const lignes = [el('p', { class: 'out-sentence capo-line', text: fill(T(c.frette === 0 ? 'capoNone' : 'capoFret'), valeurs) })];
      if (c.frette !== 0) {
        lignes.push(el('p', { class: 'capo-shift', text: fill(T('capoShift'), { shift: demiTons(c.decalage) }) }));
        if (c.haute) lignes.push(el('p', { class: 'note caution', text: T('capoHigh') }));
      }
      capoZone.replaceChildren(...lignes);
      appliquer.disabled = c.frette === 0;
    } catch (e) {
      capoZone.replaceChildren(err(messageErreur(e, T)));
    }
  };
  sonore.addEventListener('change', majCapo);
  formes.addEventListener('change', majCapo);
  const idS = 'capo-sonore', idF = 'capo-formes';
  sonore.id = idS;
  formes.id = idF;
  box.append(el('section', { class: 'capo' }, [
    el('h2', { text: T('capoTitle') }),
    el('div', { class: 'field' }, [el('label', { for: idS, text: T('capoSounding') }), sonore]),
    el('div', { class: 'field' }, [el('label', { for: idF, text: T('capoShapes') }), formes]),
    capoZone, appliquer,
  ]));
  majCapo();
  return { update: () => { calc.update(); majCapo(); } };
}
