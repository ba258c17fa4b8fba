// Cable section and voltage drop: the drop of a circuit over its length, the smallest
// commercial section that holds the limit and suits the protective device, and the
// longest run each section allows. Offers a calculation note.
import { root, el, tr, nombre as formatNombre } from './_ui';
import { chargerMoteur } from './_engine';
import { fill, nf, ecrire, fabriqueChamps, calculChantier } from './_chantier';

const T = tr('cable-section', {
  outil: 'Section de câble électrique',
  circuit: 'Circuit',
  circuit_libre: 'Saisie libre',
  circuit_eclairage: 'Éclairage',
  circuit_prises8: "Prises 16 A (jusqu'à 8)",
  circuit_prises12: "Prises 16 A (jusqu'à 12)",
  circuit_specialise: 'Circuit spécialisé (lave-linge, four, lave-vaisselle…)',
  circuit_plaque: 'Plaque de cuisson monophasée',
  circuit_volets: 'Volets roulants',
  circuit_borne: 'Borne de recharge 7,4 kW',
  reseau: 'Réseau',
  mono: 'Monophasé 230 V',
  tri: 'Triphasé 400 V',
  tension: 'Tension (V)',
  entree: 'Le circuit est connu par',
  entreeIntensite: 'son intensité',
  entreePuissance: 'sa puissance',
  intensite: 'Intensité (A)',
  puissance: 'Puissance (W)',
  cosphi: 'Facteur de puissance (cos φ)',
  cosphiAide: 'Entre 0,1 et 1 ; 1 pour un appareil de chauffage.',
  section: 'Section (mm²)',
  protection: 'Calibre de la protection (A)',
  protectionAide: '0 si vous ne le connaissez pas encore.',
  protectionType: 'Protection',
  disjoncteur: 'disjoncteur',
  fusible: 'fusible',
  courantEmploi: "courant d'emploi",
  longueur: 'Longueur du câble, aller simple (m)',
  conducteur: 'Conducteur',
  cuivre: 'Cuivre',
  aluminium: 'Aluminium',
  limite: 'Chute de tension admise',
  limite3: 'Éclairage, réseau public',
  limite5: 'Autres usages, réseau public',
  limite6: 'Éclairage, poste privé HTA',
  limite8: 'Autres usages, poste privé',
  headline: 'Chute de tension de {drop}, soit {percent} % de {voltage} V, sur {length} en {section} mm².',
  underLimit: 'Sous la limite de {limit} % : la section de {section} mm² tient la chute de tension sur cette longueur.',
  overLimit: 'Au-dessus de la limite de {limit} % : il faut au minimum {section} pour cette longueur et ce courant.',
  protectionOk: 'Protection de {rating} A ({device}) : la section de {section} mm² convient à ce calibre.',
  currentOk: 'Courant de {rating} A : la section de {section} mm² le supporte ; vérifiez le calibre de la protection.',
  protectionLow: 'Protection de {rating} A ({device}) : la section de {section} mm² est trop faible, il faut au moins {required}.',
  currentLow: 'Courant de {rating} A : la section de {section} mm² est trop faible, il faut au moins {required}.',
  bothOk: 'La section de {section} mm² respecte la chute de tension et le calibre de la protection.',
  bothRequired: 'Section à retenir : {required}, la plus forte des deux exigences (chute de tension : {drop} ; protection : {protection}).',
  ratingBelowCurrent: 'Le calibre de {rating} A est inférieur au courant d’emploi de {current} A : la protection déclenchera.',
  abaque: 'Longueur maximale par section',
  colSection: 'Section',
  colLongueur: 'Longueur maximale',
  colProtection: 'Protection',
  oui: 'convient',
  non: 'trop faible',
  calcul: 'Calcul pas à pas',
  colEtape: 'Étape',
  colCalcul: 'Calcul',
  prudenceTitre: 'Prudence',
  prudence: "Calcul indicatif. La section est vérifiée sur deux critères : la chute de tension (réactance négligée) et le calibre de la protection, d'après le tableau usuel des circuits domestiques en cuivre (disjoncteur : 1,5 mm² jusqu'à 16 A, 2,5 mm² jusqu'à 20 A, 4 mm² jusqu'à 25 A, 6 mm² jusqu'à 32 A, 10 mm² jusqu'à 40 A, 16 mm² jusqu'à 63 A ; fusible : 10, 16, 20 et 25 A de 1,5 à 6 mm²) ; l'aluminium prend la section du dessus. Le mode de pose, la température et le regroupement des câbles peuvent imposer davantage. Faites valider l'installation par un électricien qualifié.",
  incomplet: 'Saisissez la tension, la longueur, l’intensité et la section pour obtenir la chute de tension.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  etape_intensite: 'Intensité',
  etape_chute: 'Chute de tension',
  etape_pourcentage: 'En pourcentage',
  etape_sectionMinimale: 'Section minimale pour la chute de tension',
  etape_sectionProtection: 'Section minimale pour la protection',
  etape_sectionRequise: 'Section requise par les deux critères',
  etape_sectionChute: 'Section courante pour la chute de tension',
  expr_premiereSection: "première section courante d'au moins {m} mm²",
  expr_tableDisjoncteur: 'calibre {c} A (disjoncteur), tableau usuel',
  expr_tableFusible: 'calibre {c} A (fusible), tableau usuel',
  expr_tableCourant: "courant d'emploi {c} A, tableau usuel",
  expr_tableDisjoncteurAlu: 'calibre {c} A (disjoncteur), tableau usuel, une section de plus en aluminium',
  expr_tableFusibleAlu: 'calibre {c} A (fusible), tableau usuel, une section de plus en aluminium',
  expr_tableCourantAlu: "courant d'emploi {c} A, tableau usuel, une section de plus en aluminium",
  expr_gammeDepassee: 'la plus grande section courante, {max} mm², ne suffit pas',
  resultat_auDela120: 'au-delà de 120 mm²',
  hyp_circuit: 'Circuit',
  hyp_reseau: 'Réseau',
  hyp_tension: 'Tension',
  hyp_intensite: 'Intensité',
  hyp_puissance: 'Puissance',
  hyp_cosphi: 'Facteur de puissance (cos φ)',
  hyp_section: 'Section',
  hyp_protection: 'Calibre de la protection',
  hyp_protectionType: 'Protection',
  val_fusible: 'Fusible',
  val_disjoncteur: 'Disjoncteur',
  hyp_courantCircuit: "Courant d'emploi du circuit",
  hyp_sectionCircuit: 'Section du circuit',
  hyp_disjoncteurCircuit: 'Disjoncteur du circuit',
  hyp_longueur: 'Longueur (aller simple)',
  hyp_conducteur: 'Conducteur',
  hyp_rho: 'Résistivité du conducteur',
  hyp_limite: 'Chute de tension admise',
  val_limite: '{value} % ({label})',
  val_section: '{section}\u00a0mm²',
  val_sectionHorsGamme: 'une section au-delà de 120 mm²',
  note_objet: "Chute de tension d'un circuit de {length}\u00a0m en {section}\u00a0mm² et section exigée par la chute de tension et par la protection.",
  note_resultat: 'Chute de tension ; section requise',
  note_resultatValeur: '{drop}\u00a0V ({percent} %) ; {required}',
  note_reference: "NF C 15-100 : chute de tension ΔU = k × ρ × L × I / S (k = 2 en monophasé, √3 en triphasé, réactance négligée), limitée à 3 % pour l'éclairage et 5 % pour les autres usages depuis le réseau public, 6 % et 8 % depuis un poste privé ; section minimale selon le calibre de la protection d'après le tableau usuel des circuits domestiques en cuivre (disjoncteur : 1,5 mm² → 16 A, 2,5 mm² → 20 A, 4 mm² → 25 A, 6 mm² → 32 A, 10 mm² → 40 A, 16 mm² → 63 A).",
});

const nfs = (x) => formatNombre(x, { maximumFractionDigits: 2 });

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('building', T);
  const presets = moteur.appeler('cable-section.presets').valeur;
  const { nombre, liste } = fabriqueChamps(T, presets.defauts);

  const champs = Object.fromEntries([
    liste('circuit', presets.circuits.map((c) => [c.cle, T(`circuit_${c.cle}`)])),
    liste('reseau', presets.reseaux.map((r) => [r.cle, T(r.cle)])),
    nombre('tension'),
    liste('entree', [['intensite', T('entreeIntensite')], ['puissance', T('entreePuissance')]]),
    nombre('intensite'),
    nombre('puissance'),
    nombre('cosphi', T('cosphiAide')),
    liste('section', presets.sections.map((s) => [s, nfs(s)]), true),
    nombre('protection', T('protectionAide')),
    liste('protectionType', [['disjoncteur', T('disjoncteur')], ['fusible', T('fusible')]]),
    nombre('longueur'),
    liste('conducteur', presets.conducteurs.map((c) => [c.cle, T(c.cle)])),
    liste('limite', presets.limites.map((l) => [l.valeur, `${nfs(l.valeur)} % — ${T(`limite${l.valeur}`)}`]), true),
  ].map((c) => [c.key, c]));

  const appareil = { disjoncteur: 'disjoncteur', fusible: 'fusible', "courant d'emploi": 'courantEmploi' };
  const texte = (t) => fill(T(t.cle), { ...t.valeurs, ...(t.valeurs.device ? { device: T(appareil[t.valeurs.device] ?? t.valeurs.device) } : {}) });

  const chantier = calculChantier(box, {
    T, moteur, calcul: 'cable-section', champs, ligne: 'verdicts', bloc: 'abaque', note: true,
    preparer: () => {
      const libre = champs.circuit.val() === 'libre';
      const parPuissance = champs.entree.val() === 'puissance';
      const libres = { entree: true, intensite: !parPuissance, puissance: parPuissance, cosphi: parPuissance, section: true, protection: true, protectionType: true };
      for (const [k, montre] of Object.entries(libres)) champs[k].node.hidden = !(libre && montre);
    },
    rendre: (r) => ({
      titre: fill(T('headline'), r.titre.valeurs),
      ligne: [
        el('p', { class: r.conformeChute ? 'out-sentence' : 'out-sentence err', text: texte(r.verdictChute) }),
        el('p', { class: r.conformeProtection ? 'out-sentence' : 'out-sentence err', text: texte(r.verdictProtection) }),
        el('p', { class: 'out-sentence', text: texte(r.synthese) }),
        ...r.alertes.map((a) => el('p', { class: 'err', text: texte(a) }))],
      bloc: { columns: [{ label: T('colSection'), align: 'n' }, { label: T('colLongueur'), align: 'n' }, { label: T('colProtection') }],
        rows: r.abaque.map((a) => [`${nfs(a.section)} mm²`, `${nf(a.longueurMax, 1)} m`, a.protection ? T('oui') : T('non')]) },
    }),
  });

  // Changing the network resets the voltage to the network's own.
  champs.reseau.input.addEventListener('change', () => {
    const r = presets.reseaux.find((x) => x.cle === champs.reseau.val());
    if (r) champs.tension.input.value = ecrire(r.tension);
  });
  return { update: chantier.update };
}
