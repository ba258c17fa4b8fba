// Sound-track extraction: the audio of a video file, whole or in part, written as WAV —
// decoded by the platform, processed by the engine.
import { root, tr } from './_ui';
import { chargerMoteur } from './_engine';
import { outilAudio } from './_audio';

const T = tr('video-audio-extract', {
  decoding: 'Décodage de la piste audio…',
  decodeFailed: 'La piste audio de cette vidéo n\'a pas pu être décodée sur cet appareil.',
  decodeHint: 'Causes probables : un codec audio que ce navigateur ne lit pas, un fichier trop lourd pour être décodé en mémoire, ou une vidéo sans piste audio.',
  statDuration: 'durée',
  statRate: 'fréquence d\'échantillonnage',
  statChannels: 'canaux',
  statPeak: 'crête de la piste',
  statVideoSize: 'poids de la vidéo',
  monoLabel: 'mono',
  channels: '{count} canaux',
  silence: 'silence',
  wholeTrack: 'Extraire toute la bande-son',
  start: 'Début (s)',
  end: 'Fin (s)',
  normalize: 'Normaliser le niveau à −1 dBFS',
  depth: 'Profondeur',
  bits16: '16 bits — usage courant',
  bits24: '24 bits — montage',
  rate: 'Fréquence de sortie',
  rateKeep: 'Conserver la fréquence d\'origine',
  rateHz: '{rate} Hz',
  mono: 'Réduire en mono (divise le poids par deux)',
  summarySelection: 'Extrait : de {start} à {end} — durée {duration} s',
  summaryLevels: 'Crête : {peak}   ·   niveau efficace : {rms}',
  summaryFile: 'Fichier produit : WAV {depth} bits, {channels}, {rate} Hz — {size} ({bytes} octets)',
  listen: 'Écouter',
  download: 'Télécharger la bande-son en WAV',
  memoryNote: 'Toute la piste est décodée en mémoire (environ 10 Mo par minute en stéréo) : une longue vidéo peut dépasser ce que l\'appareil accepte.',
  selectionVide: 'Sélectionnez d\'abord un intervalle non vide.',
  wavTropGrand: 'Ce fichier WAV dépasserait 4 Gio, la limite du format : raccourcissez l\'extrait, passez en mono, en 16 bits ou à une fréquence plus basse.',
  audioInvalide: 'Ce son n\'a pas pu être lu.',
  argument: 'Une valeur saisie est hors des limites permises.',
});

export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('music', T);
  return outilAudio(box, T, moteur, { extraction: true });
}
