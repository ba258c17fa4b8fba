// Blockwork: blocks per course and courses from the block and its joints, blocks to order
// with breakage, then the joint mortar (cement, sand, water) and the weight of the wall.
import { root, tr } from './_ui';
import { chargerMoteur } from './_engine';
import { fill, nf, fabriqueChamps, calculChantier } from './_chantier';

const T = tr('blockwork-calc', {
  bloc: 'Bloc',
  bloc_parpaing20: 'Parpaing creux 50 × 20, épaisseur 20 cm',
  bloc_parpaing15: 'Parpaing creux 50 × 20, épaisseur 15 cm',
  bloc_parpaing10: 'Parpaing creux 50 × 20, épaisseur 10 cm',
  bloc_beton20: 'Bloc béton plein 50 × 20, épaisseur 20 cm',
  bloc_brique20: 'Brique creuse 50 × 20, épaisseur 20 cm',
  bloc_briqueRouge: 'Brique pleine 22 × 10,5 × 10,5 cm',
  bloc_beton: 'Bloc à bancher 50 × 25, épaisseur 20 cm',
  bloc_cellulaire: 'Béton cellulaire 62,5 × 25, épaisseur 20 cm',
  bloc_libre: 'Bloc aux dimensions saisies',
  longueurBloc: 'Longueur du bloc (cm)',
  hauteurBloc: 'Hauteur du bloc (cm)',
  epaisseurBloc: 'Épaisseur du mur (cm)',
  poidsBloc: "Poids d'un bloc (kg)",
  longueurMur: 'Longueur du mur (m)',
  hauteurMur: 'Hauteur du mur (m)',
  ouvertures: 'Surface des ouvertures (m²)',
  joint: 'Épaisseur de joint (cm)',
  casse: 'Casse (%)',
  dosage: 'Dosage du mortier (kg de ciment par m³)',
  sac: 'Sac de ciment',
  headline: '{blocks} blocs à commander : {perCourse} par rang sur {courses} rangs, casse comprise.',
  detail: 'Mortier {mortar}, soit {cement} de ciment et {sand} de sable ; mur de {weight}.',
  achats: 'Quantités',
  colPoste: 'Poste',
  colValeur: 'Valeur',
  lParRang: 'Blocs par rang',
  lRangs: 'Rangs',
  lBrut: 'Blocs bruts',
  lCommande: 'Blocs à commander',
  lParM2: 'Blocs par m²',
  lSurface: 'Surface nette du mur',
  lMortier: 'Mortier',
  lCiment: 'Ciment',
  lSable: 'Sable',
  lEau: 'Eau',
  lAchatCiment: 'Ciment au plus juste',
  lPoids: 'Poids du mur',
  calcul: 'Calcul pas à pas',
  colEtape: 'Étape',
  colCalcul: 'Calcul',
  prudenceTitre: 'Prudence',
  prudence: 'Quantités indicatives pour un mur à joints épais. Un mur porteur, un soutènement ou un mur de clôture de grande hauteur se dimensionne avec un professionnel (fondation, chaînages, armatures).',
  incomplet: 'Renseignez les dimensions du mur et du bloc.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  expr_arrondiSuperieur: "arrondi à l'unité supérieure",
  unite_sac: 'sacs',
  etape_parRang: 'Blocs par rang',
  etape_rangs: 'Rangs',
  etape_brut: 'Blocs bruts',
  etape_surfaceNette: 'Surface nette du mur',
  etape_nets: 'Blocs nets',
  etape_aCommander: 'Blocs à commander, casse comprise',
  etape_parM2: 'Blocs par m²',
  etape_fraction: 'Part utile du bloc',
  etape_mortier: 'Mortier',
  etape_ciment: 'Ciment',
  etape_sable: 'Sable',
  etape_eau: 'Eau',
  etape_sacsCiment: 'Sacs de ciment',
  etape_achatCiment: 'Achat de ciment au plus juste',
  etape_poidsMur: 'Poids du mur',
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('building', T);
  const presets = moteur.appeler('blockwork-calc.presets').valeur;
  const { nombre, liste } = fabriqueChamps(T, presets.defauts);

  const champs = Object.fromEntries([
    liste('bloc', presets.blocs.map((b) => [b.cle, T(`bloc_${b.cle}`)])),
    nombre('longueurBloc'), nombre('hauteurBloc'), nombre('epaisseurBloc'), nombre('poidsBloc'),
    nombre('longueurMur'), nombre('hauteurMur'), nombre('ouvertures'), nombre('joint'), nombre('casse'),
    liste('dosage', presets.mortier.map((m) => [m.dosage, `${m.dosage} kg/m³`]), true),
    liste('sac', presets.sacs.map((s) => [s, `${s} kg`]), true),
  ].map((c) => [c.key, c]));
  const saisieLibre = ['longueurBloc', 'hauteurBloc', 'epaisseurBloc', 'poidsBloc'];

  const chantier = calculChantier(box, {
    T, moteur, calcul: 'blockwork-calc', champs, bloc: 'achats',
    preparer: () => {
      const libre = champs.bloc.val() === 'libre';
      for (const k of saisieLibre) champs[k].node.hidden = !libre;
    },
    rendre: (r) => ({
      titre: fill(T('headline'), r.titre.valeurs),
      ligne: fill(T('detail'), r.detail.valeurs),
      bloc: [[T('colPoste'), T('colValeur')],
        [T('lParRang'), String(r.parRang)], [T('lRangs'), String(r.rangs)], [T('lBrut'), String(r.brut)],
        [T('lCommande'), String(r.aCommander)], [T('lSurface'), `${nf(r.surfaceNette)} m²`], [T('lParM2'), nf(r.parM2, 1)],
        [T('lMortier'), `${nf(r.mortier * 1000, 1)} L`], [T('lCiment'), `${nf(r.ciment, 1)} kg`],
        [T('lAchatCiment'), r.achatCimentTexte], [T('lSable'), `${nf(r.sable, 1)} kg`], [T('lEau'), `${nf(r.eau, 1)} L`],
        [T('lPoids'), `${nf(r.poidsMur, 0)} kg`]],
    }),
  });
  return { update: chantier.update };
}
