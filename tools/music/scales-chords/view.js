// Scales and chords: the notes of a scale spelt by degree, its steps, frequencies and seven
// chords, its positions on a fretboard, and a chord with its inversions, each playable.
import { root, el, tr, nombre, fill, button, copy, out } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { nomNote, notationDuLieu, tableau, jouerNotes } from './_music';

const T = tr('scales-chords', {
  syllables: 'Do Ré Mi Fa Sol La Si',
  notation: 'Notation',
  notationFr: 'Française — Do Ré Mi',
  notationInt: 'Internationale — C D E',
  tonic: 'Tonique',
  scale: 'Gamme',
  pitch: 'Diapason (Hz)',
  pitchHint: 'De 415 à 466 Hz par pas de 0,5 ; 440 Hz par défaut.',
  tuning: 'Accordage du manche',
  root: 'Fondamentale de l\'accord',
  chord: 'Type d\'accord',
  fillIn: 'Saisissez un diapason entre 415 et 466 Hz pour obtenir les notes et leurs fréquences.',
  scaleTitle: 'Gamme de {tonic} — {scale}',
  steps: '{count} notes. Écart entre notes successives, en demi-tons : {steps}.',
  colNote: 'Note',
  colDegree: 'Degré',
  degree: 'degré {degree}',
  colDistance: 'Écart depuis la tonique',
  semitonesOne: '{count} demi-ton',
  semitonesMany: '{count} demi-tons',
  colInterval: 'Intervalle',
  colFrequency: 'Fréquence',
  hz: '{value} Hz',
  sevenChords: 'Les sept accords du ton',
  colTriad: 'Accord',
  colQuality: 'Qualité',
  colSeventh: 'Septième',
  colNotes: 'Notes',
  q_majeur: 'majeur',
  q_mineur: 'mineur',
  q_diminue: 'diminué',
  q_augmente: 'augmenté',
  q_inhabituel: 'structure inhabituelle',
  fretboard: 'Positions sur le manche',
  fretOpen: '0 (à vide)',
  fretLegend: 'Les cases marquées sont dans la gamme ; la tonique est en ambre. Aucun doigté n\'est proposé.',
  stringLine: 'Corde de {note} : cases {frets}',
  copyStrings: 'Copier les positions',
  chordTitle: 'Accord de {symbol} — {name}',
  inversions: 'Renversements',
  rootPosition: 'position fondamentale',
  inversion: 'renversement {number}',
  playChord: 'Jouer l\'accord',
  playNotes: 'Jouer note par note',
  noAudio: 'Ce navigateur ne peut pas jouer de son.',
  maqam: 'Les gammes hijaz et nikriz sont données ici en approximation tempérée : leurs intervalles réels ne tombent pas sur les demi-tons.',
  diapasonHorsPlage: 'Choisissez un diapason entre 415 et 466 Hz.',
  iv0: 'unisson', iv1: 'seconde mineure', iv2: 'seconde majeure', iv3: 'tierce mineure', iv4: 'tierce majeure',
  iv5: 'quarte juste', iv6: 'quarte augmentée', iv7: 'quinte juste', iv8: 'sixte mineure', iv9: 'sixte majeure',
  iv10: 'septième mineure', iv11: 'septième majeure', iv12: 'octave', iv13: 'neuvième mineure', iv14: 'neuvième majeure',
  iv15: 'neuvième augmentée', iv17: 'onzième juste', iv18: 'onzième augmentée', iv21: 'treizième majeure',
  g_majeure: 'Majeure (ionien)', g_mineure: 'Mineure naturelle (éolien)', g_mineure_harmonique: 'Mineure harmonique',
  g_mineure_melodique: 'Mineure mélodique (ascendante)', g_dorien: 'Dorien', g_phrygien: 'Phrygien', g_lydien: 'Lydien',
  g_mixolydien: 'Mixolydien', g_locrien: 'Locrien', g_majeure_harmonique: 'Majeure harmonique',
  g_penta_majeure: 'Pentatonique majeure', g_penta_mineure: 'Pentatonique mineure', g_blues: 'Blues (hexatonique)',
  g_tons: 'Gamme par tons', g_hijaz: 'Hijaz (approximation tempérée)', g_nikriz: 'Nikriz (approximation tempérée)',
  c_maj: 'Majeur', c_min: 'Mineur', c_dim: 'Diminué', c_aug: 'Augmenté', c_sus2: 'Suspendu 2', c_sus4: 'Suspendu 4',
  c_pow: 'Quinte (accord de puissance)', c_6: 'Majeur sixte', c_m6: 'Mineur sixte', c_7: 'Septième de dominante',
  c_maj7: 'Majeur septième', c_m7: 'Mineur septième', c_mmaj7: 'Mineur majeur septième', c_m7b5: 'Mineur septième quinte bémol',
  c_dim7: 'Diminué septième', c_7sus4: 'Septième suspendu 4', c_7b5: 'Septième quinte bémol', c_7s5: 'Septième quinte augmentée',
  c_add9: 'Majeur neuvième ajoutée', c_9: 'Neuvième de dominante', c_maj9: 'Majeur neuvième', c_m9: 'Mineur neuvième',
  c_69: 'Sixte neuvième', c_7b9: 'Septième neuvième bémol', c_7s9: 'Septième neuvième augmentée', c_11: 'Onzième', c_13: 'Treizième',
  t_guitare_standard: 'Guitare — standard', t_guitare_drop_d: 'Guitare — Drop D',
  t_guitare_demi_ton: 'Guitare — accordée un demi-ton plus bas', t_guitare_open_g: 'Guitare — Open G',
  t_guitare_open_d: 'Guitare — Open D', t_guitare_dadgad: 'Guitare — DADGAD', t_basse_4: 'Basse — 4 cordes',
  t_basse_5: 'Basse — 5 cordes', t_ukulele: 'Ukulélé — soprano (sol aigu)', t_violon: 'Violon', t_alto: 'Alto',
  t_violoncelle: 'Violoncelle', t_mandoline: 'Mandoline', t_banjo: 'Banjo 5 cordes — Open G',
  t_oud: 'Oud — accordage arabe courant',
});

const cle = (prefixe, id) => `${prefixe}_${id.replace(/-/g, '_')}`;
const hz = (v) => fill(T('hz'), { value: nombre(v, { minimumFractionDigits: 2, maximumFractionDigits: 2 }) });
const demiTons = (n) => fill(T(n === 1 ? 'semitonesOne' : 'semitonesMany'), { count: nombre(n) });
const intervalle = (n) => (T(`iv${n}`) !== `iv${n}` ? T(`iv${n}`) : demiTons(n));

export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('music', T);
  const listes = moteur.appeler('scales-chords.lists').valeur;
  let notation = notationDuLieu();
  const nom = (n) => nomNote(n, notation, T('syllables'));
  const optionsNotes = () => listes.toniques.map((n, i) => [String(i), nom(n)]);

  const calc = calculatrice(box, {
    champs: [
      { key: 'notation', label: T('notation'), type: 'select', value: notation, options: [['fr', T('notationFr')], ['int', T('notationInt')]] },
      { key: 'tonique', label: T('tonic'), type: 'select', value: '0', options: optionsNotes() },
      { key: 'gamme', label: T('scale'), type: 'select', value: 'majeure', options: listes.gammes.map((g) => [g.id, T(cle('g', g.id))]) },
      { key: 'diapason', label: T('pitch'), value: '440', hint: T('pitchHint') },
      { key: 'accordage', label: T('tuning'), type: 'select', value: 'guitare-standard',
        options: listes.accordages.filter((a) => a.cordes.length >= 4).map((a) => [a.id, T(cle('t', a.id))]) },
      { key: 'racine', label: T('root'), type: 'select', value: '0', options: optionsNotes() },
      { key: 'accord', label: T('chord'), type: 'select', value: 'maj',
        options: listes.accords.map((a) => [a.id, `${a.suffixe || '—'} · ${T(cle('c', a.id))}`]) },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => moteur.appeler('scales-chords', {
      notation: v.notation, tonique: Number(v.tonique), gamme: v.gamme, diapason: v.diapason,
      accordage: v.accordage, racine: Number(v.racine), accord: v.accord,
    }).valeur,
    rendre: (r, zone) => rendre(r, zone),
  });

  // The note lists follow the notation.
  calc.inputs.notation.addEventListener('change', () => {
    notation = calc.inputs.notation.value;
    for (const k of ['tonique', 'racine']) {
      const choix = calc.inputs[k].value;
      calc.inputs[k].replaceChildren(...optionsNotes().map(([v, l]) => el('option', { value: v, text: l, selected: v === choix })));
    }
    calc.update();
  });

  function rendre(r, zone) {
    const g = r.gamme;
    const nomGamme = T(cle('g', g.id));
    zone.append(el('h2', { text: fill(T('scaleTitle'), { tonic: nom(g.tonique), scale: nomGamme }) }));
    zone.append(el('p', { class: 'out-sentence scale-notes', text: g.notes.map(nom).join('  ') }));
    zone.append(el('p', { text: fill(T('steps'), { count: nombre(g.notes.length), steps: g.ecarts.map((e) => nombre(e)).join(' · ') }) }));
    if (g.id === 'hijaz' || g.id === 'nikriz') zone.append(el('p', { class: 'note', text: T('maqam') }));
    zone.append(tableau([T('colNote'), T('colDegree'), T('colDistance'), T('colInterval'), T('colFrequency')],
      g.notes.map((n) => [nom(n), fill(T('degree'), { degree: nombre(n.degre) }), demiTons(n.demiTons), intervalle(n.demiTons), hz(n.frequence)])));

    if (g.accords.length) {
      zone.append(el('h3', { text: T('sevenChords') }));
      zone.append(tableau([T('colDegree'), T('colTriad'), T('colQuality'), T('colSeventh'), T('colNotes')],
        g.accords.map((a) => [a.chiffre, nom(a.racine) + a.triade, T(`q_${a.qualite}`), nom(a.racine) + a.septieme, a.notes.map(nom).join(' ')])));
    }

    // The fretboard: highest string on top, frets 0 to 15.
    zone.append(el('h3', { text: T('fretboard') }));
    const frettes = Array.from({ length: 16 }, (_, i) => i);
    const cellule = (corde, f) => {
      const dans = corde.cases.includes(f), tonique = corde.toniques.includes(f);
      return el('td', {
        class: dans ? (tonique ? 'fret tonic' : 'fret in') : 'fret',
        style: { width: '26px', height: '24px', textAlign: 'center', border: '1px solid var(--line)',
          background: tonique ? '#f59e0b' : dans ? 'var(--accent)' : 'transparent', color: dans ? '#fff' : 'inherit' },
        text: dans ? '●' : '',
      });
    };
    const lignesCordes = g.manche.map((c) => `${nom(c.note)}${c.octave}`);
    zone.append(el('div', { style: { overflowX: 'auto' } }, el('table', { class: 'fretboard', style: { borderCollapse: 'collapse' } }, [
      el('thead', {}, el('tr', {}, [el('th', {}), ...frettes.map((f) => el('th', { style: { fontSize: 'var(--t0)', padding: '2px 4px' }, text: f === 0 ? T('fretOpen') : nombre(f) }))])),
      el('tbody', {}, g.manche.map((c, i) => el('tr', {}, [el('th', { style: { paddingInlineEnd: '8px' }, text: lignesCordes[i] }), ...frettes.map((f) => cellule(c, f))]))),
    ])));
    zone.append(el('p', { class: 'hint', text: T('fretLegend') }));
    const texteCordes = g.manche.map((c, i) => fill(T('stringLine'), { note: lignesCordes[i], frets: c.cases.map((f) => nombre(f)).join(', ') })).join('\n');
    const bloc = out(texteCordes);
    bloc.classList.add('strings-text');
    const copier = button(T('copyStrings'), () => copy(texteCordes, copier), true);
    zone.append(bloc, copier);

    // The chord.
    const a = r.accord;
    zone.append(el('h2', { text: fill(T('chordTitle'), { symbol: nom(a.racine) + a.suffixe, name: T(cle('c', a.id)) }) }));
    zone.append(el('p', { class: 'out-sentence chord-notes', text: a.notes.map(nom).join('  ') }));
    zone.append(tableau([T('colNote'), T('colDegree'), T('colDistance'), T('colInterval'), T('colFrequency')],
      a.notes.map((n) => [nom(n), fill(T('degree'), { degree: nombre(n.degre) }), demiTons(n.demiTons), intervalle(n.demiTons), hz(n.frequence)])));
    if (a.renversements.length) {
      zone.append(el('h3', { text: T('inversions') }));
      zone.append(el('ul', { class: 'inversions' }, a.renversements.map((v) => el('li', {
        text: `${v.numero === 0 ? T('rootPosition') : fill(T('inversion'), { number: nombre(v.numero) })} — ${nom(a.racine)}${a.suffixe}${v.numero ? `/${nom(v.basse)}` : ''}`,
      }))));
    }
    const etat = el('p', { class: 'hint', role: 'status' });
    const jouer = (ensemble) => () => { etat.textContent = jouerNotes(a.notes.map((n) => n.frequence), ensemble) ? '' : T('noAudio'); };
    zone.append(el('div', { class: 'row' }, [button(T('playChord'), jouer(true)), button(T('playNotes'), jouer(false), true)]), etat);
  }

  return { update: calc.update };
}
