// Audio cutting: an interval of an audio file, with fades, optional peak normalisation, mono
// and resampling, written as WAV — decoded by the platform, processed by the engine.
import { root, tr } from './_ui';
import { chargerMoteur } from './_engine';
import { outilAudio } from './_audio';

const T = tr('audio-trim', {
  decoding: 'Décodage en cours…',
  decodeFailed: 'Ce fichier n\'a pas pu être décodé. Essayez un WAV ou un MP3 depuis le logiciel qui l\'a produit.',
  statDuration: 'durée',
  statRate: 'fréquence d\'échantillonnage',
  statChannels: 'canaux',
  statPeak: 'crête du fichier',
  statSize: 'poids d\'origine',
  monoLabel: 'mono',
  channels: '{count} canaux',
  silence: 'silence',
  start: 'Début (s)',
  end: 'Fin (s)',
  selectAll: 'Tout sélectionner',
  fadeIn: 'Fondu d\'entrée (ms)',
  fadeOut: 'Fondu de sortie (ms)',
  normalize: 'Normaliser le niveau',
  target: 'Crête visée (dBFS)',
  depth: 'Profondeur',
  bits16: '16 bits — usage courant',
  bits24: '24 bits — montage et archivage',
  rate: 'Fréquence de sortie',
  rateKeep: 'Conserver la fréquence d\'origine',
  rateHz: '{rate} Hz',
  mono: 'Réduire en mono',
  summarySelection: 'Sélection de {start} à {end} — durée {duration} s',
  summaryLevels: 'Crête de la sélection {peak} ; niveau efficace {rms}',
  summaryNormalized: 'Normalisation active ; gain {gain} dB vers {target} dBFS',
  summaryNotNormalized: 'Normalisation désactivée ; niveau d\'origine conservé',
  summaryFile: 'Fichier produit WAV {depth} bits, {channels}, {rate} Hz — {size} octets',
  listen: 'Écouter la sélection',
  download: 'Télécharger l\'extrait en WAV',
  memoryNote: 'Le fichier est entièrement décodé en mémoire avant la découpe : une heure de stéréo occupe plusieurs centaines de mégaoctets. Le WAV produit n\'est pas compressé et pèse plus lourd que l\'original.',
  selectionVide: 'Sélectionnez d\'abord un intervalle non vide.',
  wavTropGrand: 'Ce fichier WAV dépasserait 4 Gio, la limite du format : raccourcissez la sélection, passez en mono, en 16 bits ou à une fréquence plus basse.',
  audioInvalide: 'Ce son n\'a pas pu être lu.',
  argument: 'Une valeur saisie est hors des limites permises.',
});

export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('music', T);
  return outilAudio(box, T, moteur);
}
