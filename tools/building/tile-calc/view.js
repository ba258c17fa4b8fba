// Tiling: floor area less what is not tiled, plus the layout waste, in tiles and packs;
// adhesive and grout bought in the tightest mix of bags. Offers a calculation note.
import { root, tr } from './_ui';
import { chargerMoteur } from './_engine';
import { fill, nf, fabriqueChamps, calculChantier } from './_chantier';

const T = tr('tile-calc', {
  outil: 'Calcul de carrelage',
  longueur: 'Longueur de la pièce (m)',
  largeur: 'Largeur de la pièce (m)',
  deduction: 'Surface à déduire (m²)',
  deductionAide: 'Placards, îlot, receveur de douche…',
  carreauLongueur: 'Longueur du carreau (cm)',
  carreauLargeur: 'Largeur du carreau (cm)',
  epaisseur: 'Épaisseur du carreau (mm)',
  chute: 'Pose et chute',
  chute5: 'Pose droite simple',
  chute10: 'Pose droite ordinaire',
  chute15: 'Pose en diagonale ou à chevrons',
  chute20: 'Pièce très découpée',
  surfacePaquet: 'Surface par paquet (m²)',
  surfacePaquetAide: '0 si vous achetez les carreaux à l’unité.',
  colle: 'Colle',
  colle3: 'Peigne de 6 mm',
  colle4: 'Peigne de 8 mm',
  colle5: 'Peigne de 10 mm',
  colle7: 'Double encollage',
  joint: 'Largeur de joint (mm)',
  headline: '{tiles} carreaux à poser, soit {packs} {packWord} ({delivered}).',
  headlineNoPacks: '{tiles} carreaux à poser.',
  packOne: 'paquet',
  packMany: 'paquets',
  detail: 'Surface nette {net}, majorée de {waste} % de chute : {order} à couvrir.',
  achats: 'Quantités à acheter',
  colPoste: 'Poste',
  colQuantite: 'Quantité',
  colAchat: 'Achat',
  lCarreaux: 'Carreaux',
  lPaquets: 'Paquets',
  lColle: 'Colle',
  lJoint: 'Joint',
  calcul: 'Calcul pas à pas',
  colEtape: 'Étape',
  colCalcul: 'Calcul',
  prudenceTitre: 'Prudence',
  prudence: 'Achetez tous les paquets dans un même lot de fabrication (même bain de teinte). Gardez au moins un demi-paquet de côté pour les réparations futures. Sur un sol irrégulier, la colle est consommée en plus grande quantité que le chiffre indiqué.',
  incomplet: 'Renseignez la surface et les dimensions du carreau.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  expr_arrondiSuperieur: "arrondi à l'unité supérieure",
  etape_surfaceNette: 'Surface nette',
  etape_surfaceAcheter: 'Surface à acheter',
  etape_carreaux: 'Carreaux',
  etape_paquets: 'Paquets',
  etape_colle: 'Colle',
  etape_sacsColle: 'Sacs de colle',
  etape_jointM2: 'Joint par m²',
  etape_joint: 'Joint',
  etape_sacsJoint: 'Sacs de joint',
  etape_surfaceLivree: 'Surface livrée',
  unite_carreau: 'carreaux',
  unite_paquet: 'paquets',
  hyp_longueur: 'Longueur de la pièce',
  hyp_largeur: 'Largeur de la pièce',
  hyp_deduction: 'Surface à déduire',
  hyp_carreauLongueur: 'Longueur du carreau',
  hyp_carreauLargeur: 'Largeur du carreau',
  hyp_epaisseur: 'Épaisseur du carreau',
  hyp_chute: 'Chute selon la pose',
  hyp_surfacePaquet: 'Surface par paquet',
  hyp_colle: 'Consommation de colle',
  hyp_joint: 'Largeur du joint',
  hyp_densiteJoint: 'Masse volumique du mortier de joint',
  val_chute: '{label} ({value} %)',
  val_colle: '{label} ({value} kg/m²)',
  note_objet: 'Quantités de carreaux, de colle et de joint pour carreler {area}\u00a0m².',
  note_resultat: 'Carreaux à acheter',
  note_resultatPaquets: '{tiles} carreaux, {packs} {packWord}',
  note_resultatCarreaux: '{tiles} carreaux',
  note_reference: 'Aucune norme ne fixe ces quantités. Valeurs usuelles du métier : chute de 5 à 20 % selon la pose, consommation de colle selon le peigne (3 à 7 kg/m²), joint calculé sur une masse volumique de 1,6 kg/dm³.',
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('building', T);
  const presets = moteur.appeler('tile-calc.presets').valeur;
  const { nombre, liste: choix } = fabriqueChamps(T, presets.defauts);

  // A list from a reference table, each option its label and its figure (the note reports
  // the list by the same text, from the engine's keys).
  const liste = (key, table, prefixe, unite) => choix(key, table.map((o) => [o.valeur, `${T(prefixe + o.valeur)} (${o.valeur} ${unite})`]), true);

  const champs = [nombre('longueur'), nombre('largeur'), nombre('deduction', T('deductionAide')), nombre('carreauLongueur'),
    nombre('carreauLargeur'), nombre('epaisseur'), liste('chute', presets.chutes, 'chute', '%'),
    nombre('surfacePaquet', T('surfacePaquetAide')), liste('colle', presets.colles, 'colle', 'kg/m²'), nombre('joint')];

  const chantier = calculChantier(box, {
    T, moteur, calcul: 'tile-calc', champs, bloc: 'achats', note: true,
    rendre: (r) => {
      const rows = [[T('colPoste'), T('colQuantite'), T('colAchat')], [T('lCarreaux'), `${nf(r.aAcheter)} m²`, String(r.carreaux)]];
      if (r.paquets > 0) rows.push([T('lPaquets'), `${nf(r.surfaceLivree)} m²`, String(r.paquets)]);
      rows.push([T('lColle'), `${nf(r.colle, 1)} kg`, r.achatColleTexte], [T('lJoint'), `${nf(r.jointKg)} kg`, r.achatJointTexte]);
      return {
        titre: fill(T(r.titre.cle), { ...r.titre.valeurs, packWord: r.paquets === 1 ? T('packOne') : T('packMany') }),
        ligne: fill(T('detail'), r.detail.valeurs),
        bloc: rows,
      };
    },
  });
  return { update: chantier.update };
}
