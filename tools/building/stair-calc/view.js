// Straight staircase: risers, going and run from the height to climb, checked against
// Blondel's rule, the slope and the usual minimum dimensions. Offers a calculation note.
import { root, tr } from './_ui';
import { chargerMoteur } from './_engine';
import { fill, fabriqueChamps, calculChantier } from './_chantier';

const T = tr('stair-calc', {
  outil: "Calcul d'escalier",
  lHauteurTotale: 'Hauteur à monter, sol fini à sol fini (cm)',
  lMode: 'Calculer à partir',
  modeHauteur: "d'une hauteur de marche visée",
  modeNombre: "d'un nombre de marches",
  modeReculement: "d'un reculement disponible",
  lHauteurVisee: 'Hauteur de marche visée (cm)',
  lContremarches: 'Nombre de contremarches',
  lReculement: 'Reculement disponible (cm)',
  lLargeur: "Largeur d'emmarchement (cm)",
  lNez: 'Débord du nez de marche (cm)',
  headline: '{count} marches de {height} de hauteur et {going} de giron, sur un reculement de {run}.',
  comfortable: 'Escalier confortable : Blondel à {value} cm (fourchette {min}–{max} cm), pente de {angle} degrés.',
  review: 'À revoir : {alerts}.',
  alertBlondelLow: '2h + g = {value} cm, sous le minimum de 60 cm',
  alertBlondelHigh: '2h + g = {value} cm, au-dessus du maximum de 64 cm',
  alertRiser: 'marche de {value} de haut, au-delà de 21 cm',
  alertGoing: 'giron de {value}, sous 24 cm',
  alertWidth: 'largeur de {value}, sous 80 cm',
  alertSlope: 'pente de {value} degrés, au-delà de 40 degrés',
  separateur: ' ; ',
  resume: "Tracé de l'escalier",
  colCote: 'Cote',
  colValeur: 'Valeur',
  r_contremarches: 'Contremarches',
  r_hauteur: 'Hauteur de marche',
  r_giron: 'Giron',
  r_reculement: 'Reculement',
  r_blondel: 'Loi de Blondel (2h + g)',
  r_pente: 'Pente',
  r_limon: 'Longueur du limon',
  r_profondeur: 'Profondeur de la planche',
  r_echappee: 'Échappée (hauteur libre)',
  r_gardeCorps: 'Garde-corps',
  degres: 'degrés',
  calcul: 'Calcul pas à pas',
  colEtape: 'Étape',
  colCalcul: 'Calcul',
  prudenceTitre: 'Prudence',
  prudence: "Ce calcul donne le tracé d'un escalier droit ; il ne dimensionne ni les limons ni les marches. Vérifiez l'échappée (au moins 190 cm de hauteur libre) et posez un garde-corps d'au moins 100 cm. Faites valider la structure par un professionnel.",
  incomplet: 'Renseignez la hauteur totale à monter, sol fini à sol fini.',
  hauteurVisee: 'Renseignez la hauteur de marche visée.',
  reculement: 'Renseignez le reculement disponible.',
  gironNul: 'Ces marches sont trop hautes pour laisser un giron : augmentez le nombre de marches ou visez une marche moins haute.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  expr_auMoins: 'arrondi (au moins {min})',
  etape_nombreContremarches: 'Nombre de contremarches',
  etape_hauteurMarche: 'Hauteur de marche',
  etape_gironBlondel: 'Giron (Blondel visé à 63 cm)',
  etape_giron: 'Giron',
  etape_reculement: 'Reculement',
  etape_blondel: 'Loi de Blondel',
  etape_pente: 'Pente',
  etape_limon: 'Longueur du limon',
  etape_profondeur: 'Profondeur de la planche',
  unite_degre: 'degrés',
  hyp_hauteurTotale: 'Hauteur à monter, sol fini à sol fini',
  hyp_mode: 'Méthode',
  val_modeHauteur: "À partir d'une hauteur de marche visée",
  val_modeNombre: "À partir d'un nombre de contremarches",
  val_modeReculement: 'À partir du reculement disponible',
  hyp_hauteurVisee: 'Hauteur de marche visée',
  hyp_contremarches: 'Nombre de contremarches',
  hyp_reculement: 'Reculement disponible',
  hyp_hauteurReference: 'Hauteur de marche de référence',
  hyp_largeur: "Largeur d'emmarchement",
  hyp_nez: 'Débord de nez de marche',
  note_objet: "Tracé d'un escalier droit montant {rise}\u00a0cm, sol fini à sol fini.",
  note_resultat: 'Escalier',
  note_resultatValeur: '{count} marches de {height}\u00a0cm × {going}\u00a0cm',
  note_reference: "Aucune norme ne fixe le tracé d'un escalier privatif. Règle de l'art appliquée : loi de Blondel, 60 cm ≤ 2h + g ≤ 64 cm (63 cm visés), hauteur de marche au plus 21 cm, giron au moins 24 cm, largeur au moins 80 cm, pente au plus 40 degrés.",
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('building', T);
  const d = moteur.appeler('stair-calc.presets').valeur.defauts;
  const { nombre, liste } = fabriqueChamps((key) => T(`l${key[0].toUpperCase()}${key.slice(1)}`), d);

  const mode = liste('mode', [['hauteur', T('modeHauteur')], ['nombre', T('modeNombre')], ['reculement', T('modeReculement')]]);
  const champs = Object.fromEntries([nombre('hauteurTotale'), mode, nombre('hauteurVisee'), nombre('contremarches'),
    nombre('reculement'), nombre('largeur'), nombre('nez')].map((c) => [c.key, c]));
  const parMode = { hauteur: 'hauteurVisee', nombre: 'contremarches', reculement: 'reculement' };

  const uniteFr = (s) => s.replace(/ degrés$/, ` ${T('degres')}`);

  const chantier = calculChantier(box, {
    T, moteur, calcul: 'stair-calc', champs, ligne: 'verdict', bloc: 'resume', note: true,
    preparer: () => {
      const m = champs.mode.val();
      for (const [k, c] of Object.entries(parMode)) champs[c].node.hidden = k !== m;
    },
    rendre: (r) => ({
      titre: fill(T('headline'), r.titre.valeurs),
      ligne: r.confortable
        ? fill(T('comfortable'), r.verdict.valeurs)
        : fill(T('review'), { alerts: r.alertes.map((a) => fill(T(a.cle), a.valeurs)).join(T('separateur')) }),
      ligneEnErreur: !r.confortable,
      bloc: [[T('colCote'), T('colValeur')], ...r.resume.map((x) => [T(`r_${x.cle}`), uniteFr(x.valeur)])],
    }),
  });
  return { update: chantier.update };
}
