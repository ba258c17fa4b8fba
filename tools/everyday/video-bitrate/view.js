// Video file size: the size for a duration, the bit rate that fits a target size, or the
// recording time on a card, with the bits per pixel as a quality guide.
import { root, el, stats, out, tr, LANGUE, fill, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('video-bitrate', {
  mode: 'Calcul',
  modeSize: 'Poids du fichier pour une durée',
  modeRate: 'Débit pour tenir dans une taille',
  modeCard: 'Durée d’enregistrement sur une carte',
  definition: 'Définition',
  custom: 'Personnalisée…',
  width: 'Largeur (pixels)',
  height: 'Hauteur (pixels)',
  fps: 'Images par seconde',
  video: 'Débit vidéo (Mbit/s)',
  audio: 'Débit audio (kbit/s)',
  hours: 'Heures', minutes: 'Minutes', seconds: 'Secondes',
  target: 'Taille visée',
  targetUnit: 'Unité de la taille visée',
  card: 'Carte ou disque',
  cardSize: 'Capacité personnalisée (Go)',
  share: 'Part utilisable de la carte (%)',
  shareHint: 'Le système de fichiers et la marge de sécurité réservent une partie de la capacité : 97 % par défaut, de 50 à 100 %.',
  cardName: '{n} Go',
  diskName: '{n} To',
  sizeDec: 'taille (décimale)',
  sizeBin: 'taille (binaire)',
  bpp: 'bit par pixel',
  videoRate: 'débit vidéo',
  totalRate: 'débit total',
  runtime: 'durée d’enregistrement',
  usable: 'espace utilisable',
  sentenceSize: 'À {total} Mbit/s pendant {duree}, le fichier pèse {dec} ({bin}).',
  sentenceRate: 'Pour tenir dans {dec} en {duree}, le débit total est de {total} Mbit/s, dont {video} Mbit/s pour la vidéo.',
  sentenceCard: 'À {total} Mbit/s, {dec} utilisables enregistrent {duree}.',
  verdict_genereux: 'Très généreux : la plage des codecs intra-image de montage.',
  verdict_confortable: 'Confortable pour cette définition et cette cadence.',
  verdict_correct: 'Correct en H.264.',
  verdict_serre265: 'Serré en H.264, confortable en H.265 ou AV1.',
  verdict_serre: 'Serré : des artefacts sont probables dans les scènes animées.',
  verdict_insuffisant: 'Insuffisant pour cette définition et cette cadence.',
  detailBytes: 'Octets exacts : {v}',
  detailMinute: 'Par minute : {v}',
  detailHour: 'Par heure : {v}',
  detailPixels: 'Pixels par seconde : {v}',
  detailRaw: 'Non compressé 4:4:4 : {b8} en 8 bits, {b10} en 10 bits (taux de compression {ratio} : 1)',
  detailCards: 'Sur une carte de 128 Go : {c} ; sur 1 To : {d} (à {part} % utilisables)',
  unit_1: 'ko', unit_2: 'Mo', unit_3: 'Go', unit_4: 'To',
  unitBin_1: 'Kio', unitBin_2: 'Mio', unitBin_3: 'Gio', unitBin_4: 'Tio',
  fillIn: 'Complétez les champs pour obtenir le poids, le débit ou la durée.',
  definitionInvalide: 'La largeur et la hauteur doivent être comprises entre 16 et 65 536 pixels.',
  debitInvalide: 'Le débit vidéo doit être compris entre 0,1 et 12 000 Mbit/s.',
  audioInvalide: 'Le débit audio doit être compris entre 0 et 12 288 kbit/s.',
  dureeVideoInvalide: 'Indiquez une durée supérieure à zéro.',
  cibleInvalide: 'Indiquez une taille visée supérieure à zéro.',
  carteInvalide: 'Indiquez une capacité de carte supérieure à zéro.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const lang = LANGUE;
const n = (v, max = 2, min = 0) => nombre(v, { minimumFractionDigits: min, maximumFractionDigits: max });
const taille = (t) => `${n(t.decimal, 2, 2)} ${T(`unit_${t.palier}`)}`;
const tailleBin = (t) => `${n(t.binaire, 2, 2)} ${T(`unitBin_${t.palier}`)}`;
// A value written back into a field must read back: Latin digits, no grouping.
const champNombre = new Intl.NumberFormat(lang, { numberingSystem: 'latn', useGrouping: false, maximumFractionDigits: 3 });
const UNITES = { Mo: 1e6, Mio: 2 ** 20, Go: 1e9, Gio: 2 ** 30 };

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  const { definitions, cadences, cartes } = moteur.appeler('video-bitrate.presets').valeur;

  const calc = calculatrice(box, {
    champs: [
      { key: 'mode', label: T('mode'), type: 'select', value: 'taille', options: [['taille', T('modeSize')], ['debit', T('modeRate')], ['carte', T('modeCard')]] },
      { key: 'definition', label: T('definition'), type: 'select', value: 'fhd',
        options: [...definitions.map((d) => [d.id, `${d.nom} (${d.largeur} × ${d.hauteur})`]), ['perso', T('custom')]] },
      { key: 'largeur', label: T('width'), value: '1920', optional: true },
      { key: 'hauteur', label: T('height'), value: '1080', optional: true },
      { key: 'fps', label: T('fps'), type: 'select', value: '25', options: cadences.map((f) => [String(f), n(f, 3)]) },
      { key: 'videoMbps', label: T('video'), value: '12' },
      { key: 'audioKbps', label: T('audio'), value: '256' },
      { key: 'h', label: T('hours'), value: '0', optional: true },
      { key: 'm', label: T('minutes'), value: '10', optional: true },
      { key: 's', label: T('seconds'), value: '0', optional: true },
      { key: 'cible', label: T('target'), value: '25', optional: true },
      { key: 'unite', label: T('targetUnit'), type: 'select', value: 'Mo', options: Object.keys(UNITES).map((u) => [u, T(`unit_${u.startsWith('M') ? 2 : 3}`) + (u.includes('i') ? ` / ${T(`unitBin_${u.startsWith('M') ? 2 : 3}`)}` : '')]) },
      { key: 'carte', label: T('card'), type: 'select', value: '128',
        options: [...cartes.map((g) => [String(g), g >= 1000 ? fill(T('diskName'), { n: n(g / 1000) }) : fill(T('cardName'), { n: n(g) })]), ['perso', T('custom')]] },
      { key: 'carteGo', label: T('cardSize'), value: '128', optional: true },
      { key: 'partUtile', label: T('share'), value: '97', hint: T('shareHint') },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      const perso = v.definition === 'perso';
      if (perso && (v.largeur === null || v.hauteur === null)) return null;
      if (v.mode === 'debit' && v.cible === null) return null;
      // An empty part of the duration counts as zero; no duration at all is incomplete.
      if (v.mode !== 'carte' && v.h === null && v.m === null && v.s === null) return null;
      if (v.mode === 'carte' && v.carte === 'perso' && v.carteGo === null) return null;
      const args = {
        mode: v.mode, definition: v.definition, fps: Number(v.fps), videoMbps: v.videoMbps, audioKbps: v.audioKbps,
        secondes: (v.h ?? 0) * 3600 + (v.m ?? 0) * 60 + (v.s ?? 0), partUtile: v.partUtile,
        cibleOctets: (v.cible ?? 0) * UNITES[v.unite], carteGo: v.carte === 'perso' ? v.carteGo : Number(v.carte),
      };
      if (perso) Object.assign(args, { largeur: v.largeur, hauteur: v.hauteur });
      return { ...moteur.appeler('video-bitrate', args).valeur, entree: v };
    },
    rendre: (r, zone) => {
      const mode = r.entree.mode;
      const duree = r.hms;
      const tiles = mode === 'taille' ? [[taille(r.taille), T('sizeDec')], [tailleBin(r.taille), T('sizeBin')]]
        : mode === 'debit' ? [[`${n(r.videoMbps, 3)} Mbit/s`, T('videoRate')], [`${n(r.totalMbps, 3)} Mbit/s`, T('totalRate')]]
          : [[duree, T('runtime')], [taille(r.taille), T('usable')]];
      tiles.push([n(r.bitsParPixel, 3, 3), T('bpp')]);
      const phrase = mode === 'taille' ? 'sentenceSize' : mode === 'debit' ? 'sentenceRate' : 'sentenceCard';
      const part = Math.min(100, Math.max(50, r.entree.partUtile));
      zone.append(
        stats(tiles),
        el('p', { class: 'out-sentence', text: fill(T(phrase), { total: n(r.totalMbps, 3), video: n(r.videoMbps, 3), duree, dec: taille(r.taille), bin: tailleBin(r.taille) }) }),
        el('p', { class: 'out-sentence verdict', text: T(`verdict_${r.verdict}`) }),
        out([
          fill(T('detailBytes'), { v: n(r.octets, 0) }),
          fill(T('detailMinute'), { v: `${taille(r.parMinute)} (${tailleBin(r.parMinute)})` }),
          fill(T('detailHour'), { v: `${taille(r.parHeure)} (${tailleBin(r.parHeure)})` }),
          fill(T('detailPixels'), { v: n(r.pixelsParSeconde, 0) }),
          fill(T('detailRaw'), { b8: taille(r.brut8), b10: taille(r.brut10), ratio: n(r.compression, 1) }),
          fill(T('detailCards'), { c: r.hms128Go, d: r.hms1To, part: n(part, 2) }),
        ].join('\n')),
      );
      // In bit-rate mode the computed video rate goes back into its field.
      if (mode === 'debit') calc.inputs.videoMbps.value = champNombre.format(r.videoMbps);
    },
  });

  // Only the fields of the chosen calculation are shown.
  const champ = (key) => calc.inputs[key].closest('.field');
  const montrer = () => {
    const mode = calc.inputs.mode.value;
    const perso = calc.inputs.definition.value === 'perso';
    champ('largeur').hidden = !perso;
    champ('hauteur').hidden = !perso;
    for (const k of ['h', 'm', 's']) champ(k).hidden = mode === 'carte';
    champ('cible').hidden = mode !== 'debit';
    champ('unite').hidden = mode !== 'debit';
    champ('videoMbps').querySelector('input').readOnly = mode === 'debit';
    for (const k of ['carte', 'partUtile']) champ(k).hidden = mode !== 'carte';
    champ('carteGo').hidden = mode !== 'carte' || calc.inputs.carte.value !== 'perso';
  };
  for (const k of ['mode', 'definition', 'carte']) calc.inputs[k].addEventListener('change', montrer);
  montrer();
  return { update: calc.update };
}
