// Paint: walls and ceiling of a room, less doors and windows, times the coats, over the
// coverage: litres of paint and undercoat and the tightest mix of retail pots. Offers a
// calculation note.
import { root, tr } from './_ui';
import { chargerMoteur } from './_engine';
import { fill, nf, fabriqueChamps, calculChantier } from './_chantier';

const T = tr('paint-calc', {
  outil: 'Calcul de peinture',
  longueur: 'Longueur de la pièce (m)',
  largeur: 'Largeur de la pièce (m)',
  hauteur: 'Hauteur sous plafond (m)',
  murs: 'Peindre les murs',
  plafond: 'Peindre le plafond',
  portes: 'Nombre de portes',
  surfacePorte: "Surface d'une porte (m²)",
  fenetres: 'Nombre de fenêtres',
  surfaceFenetre: "Surface d'une fenêtre (m²)",
  couches: 'Nombre de couches',
  rendement: 'Rendement (m² par litre et par couche)',
  rendementAide: 'Lisez-le sur le pot : 10 m²/L est une valeur courante.',
  sousCouche: 'Sous-couche (une couche, 8 m²/L)',
  perte: 'Perte (%)',
  headline: 'Il vous faut {litres} de peinture pour couvrir {area} en {coats} {coatWord}.',
  coatOne: 'couche',
  coatMany: 'couches',
  purchase: 'En pots du commerce : {packs}, soit {bought} L achetés.',
  sousCoucheAchat: 'Sous-couche : {litres} L, en pots : {packs}.',
  surfaces: 'Surfaces et quantités',
  colPoste: 'Poste',
  colValeur: 'Valeur',
  lMurs: 'Surface des murs',
  lOuvertures: 'Ouvertures',
  lSurface: 'Surface à peindre',
  lCouvrir: 'Surface à couvrir',
  lLitres: 'Peinture',
  lAchetes: 'Peinture achetée',
  lSousCouche: 'Sous-couche',
  calcul: 'Calcul pas à pas',
  colEtape: 'Étape',
  colCalcul: 'Calcul',
  prudenceTitre: 'Prudence',
  prudence: "Le rendement réel dépend du support : un plâtre neuf ou un mur poreux boit davantage. Vérifiez le rendement indiqué sur le pot et achetez toute la peinture d'une même teinte en une fois.",
  incomplet: 'Saisissez les dimensions de la pièce et sélectionnez au moins les murs ou le plafond.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  etape_surfaceMurs: 'Surface des murs',
  etape_ouvertures: 'Ouvertures',
  etape_surfacePeindre: 'Surface à peindre',
  etape_surfaceCouvrir: 'Surface à couvrir',
  etape_peinture: 'Peinture',
  etape_pots: 'Pots au plus juste',
  etape_sousCouche: 'Sous-couche',
  etape_potsSousCouche: 'Pots de sous-couche',
  hyp_longueur: 'Longueur de la pièce',
  hyp_largeur: 'Largeur de la pièce',
  hyp_hauteur: 'Hauteur sous plafond',
  hyp_murs: 'Murs peints',
  hyp_plafond: 'Plafond peint',
  hyp_portes: 'Portes',
  hyp_surfacePorte: "Surface d'une porte",
  hyp_fenetres: 'Fenêtres',
  hyp_surfaceFenetre: "Surface d'une fenêtre",
  hyp_couches: 'Nombre de couches',
  hyp_rendement: 'Rendement par couche',
  hyp_perte: 'Perte',
  hyp_sousCouche: 'Sous-couche',
  hyp_rendementSousCouche: 'Rendement de la sous-couche',
  val_oui: 'oui',
  val_non: 'non',
  val_uneCouche: 'une couche',
  note_objet: 'Quantité de peinture pour {area}\u00a0m² en {coats} {coatWord}.',
  note_resultat: 'Peinture nécessaire',
  note_reference: 'Aucune norme ne fixe cette quantité. Valeurs usuelles : rendement par couche indiqué par le fabricant (10 m²/L proposé), 8 m²/L pour une sous-couche, pots de 10, 5, 2,5, 1 et 0,5 L.',
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('building', T);
  const d = moteur.appeler('paint-calc.presets').valeur.defauts;
  const { nombre, coche } = fabriqueChamps(T, d);

  const pots = (achat) => achat.map((p) => `${p.nombre} × ${nf(p.taille, p.taille % 1 ? 1 : 0)} L`).join(' + ');

  const chantier = calculChantier(box, {
    T, moteur, calcul: 'paint-calc', bloc: 'surfaces', note: true,
    champs: [nombre('longueur'), nombre('largeur'), nombre('hauteur'), coche('murs'), coche('plafond'),
      nombre('portes'), nombre('surfacePorte'), nombre('fenetres'), nombre('surfaceFenetre'),
      nombre('couches'), nombre('rendement', T('rendementAide')), coche('sousCouche'), nombre('perte')],
    rendre: (r, args) => {
      const couches = Number(r.titre.valeurs.coats);
      const lignes = [fill(T('purchase'), r.detail.valeurs)];
      if (r.sousCoucheLitres > 0) lignes.push(fill(T('sousCoucheAchat'), { litres: nf(r.sousCoucheLitres), packs: pots(r.achatSousCouche) }));
      const rows = [[T('colPoste'), T('colValeur')]];
      if (args.murs) rows.push([T('lMurs'), `${nf(r.murs)} m²`], [T('lOuvertures'), `${nf(r.ouvertures)} m²`]);
      rows.push([T('lSurface'), `${nf(r.surface)} m²`], [T('lCouvrir'), `${nf(r.aCouvrir)} m²`],
        [T('lLitres'), `${nf(r.litres)} L`], [T('lAchetes'), `${nf(r.litresAchetes, r.litresAchetes % 1 ? 1 : 0)} L  (${pots(r.achat)})`]);
      if (r.sousCoucheLitres > 0) rows.push([T('lSousCouche'), `${nf(r.sousCoucheLitres)} L  (${pots(r.achatSousCouche)})`]);
      return {
        titre: fill(T('headline'), { ...r.titre.valeurs, coatWord: couches === 1 ? T('coatOne') : T('coatMany') }),
        ligne: lignes.join(' '),
        bloc: rows,
      };
    },
  });
  return { update: chantier.update };
}
