// Concrete and mortar: volume of the job, then cement, sand, gravel and water from the
// dosage table, cement bags and ready-mix bags. Offers a calculation note.
import { root, el, tr, nombre as formatNombre } from './_ui';
import { chargerMoteur } from './_engine';
import { fill, fabriqueChamps, calculChantier } from './_chantier';

const T = tr('concrete-mix', {
  outil: 'Dosage béton et mortier',
  materiau: 'Ce que vous préparez',
  beton: 'Béton (avec gravier)',
  mortier: 'Mortier (sable et ciment)',
  forme: 'Ouvrage',
  dalle: 'Dalle ou chape',
  semelle: 'Semelle de fondation',
  poteau: 'Poteau carré',
  volumeDirect: 'Volume saisi directement',
  longueur: 'Longueur (m)',
  largeur: 'Largeur (m)',
  epaisseur: 'Épaisseur (cm)',
  hauteur: 'Hauteur (m)',
  cote: 'Côté du poteau (cm)',
  hauteurPoteau: 'Hauteur du poteau (m)',
  volume: 'Volume (m³)',
  nombre: "Nombre d'ouvrages identiques",
  dosage: 'Dosage en ciment (kg par m³)',
  sac: 'Sac de ciment',
  marge: 'Marge de sécurité (%)',
  usage150: 'béton de propreté, remplissage',
  usage250: 'dalle non armée, terrasse piétonne',
  usage300: 'dalle de garage, allée carrossable',
  usage350: 'dalle armée, semelle de fondation, poteau',
  usage400: 'linteau, élément très sollicité',
  headline: '{volume} m³ de {material} à préparer, soit {bags} {bagWord} de ciment de {pack} kg.',
  materialBeton: 'béton',
  materialMortier: 'mortier',
  bagOne: 'sac',
  bagMany: 'sacs',
  detail: 'Ciment {cement}, sable {sand}, gravier {gravel}, eau {water}.',
  detailMortier: 'Ciment {cement}, sable {sand}, eau {water}.',
  achats: 'Quantités à acheter',
  colMateriau: 'Matériau',
  colQuantite: 'Quantité',
  colAchat: 'Achat',
  ciment: 'Ciment',
  sable: 'Sable 0/4',
  gravier: 'Gravier 4/20',
  eau: 'Eau',
  masse: 'Masse totale',
  eauAchat: 'à ajuster à la consistance voulue',
  ouSacs: 'ou {bags} sacs de 35 kg',
  calcul: 'Calcul pas à pas',
  colEtape: 'Étape',
  colCalcul: 'Calcul',
  readyMix: 'Béton prêt à gâcher : {bags} sacs de 35 kg.',
  readyMixPallets: 'Béton prêt à gâcher : {bags} sacs de 35 kg, soit {pallets} palettes de 40 sacs.',
  truck: 'À partir de 0,75 m³, demandez un devis de livraison par camion toupie.',
  bagsOk: 'Pour ce volume, les sacs restent le choix raisonnable.',
  achatJuste: 'Achat de ciment au plus juste : {packs}.',
  prudenceTitre: 'Prudence',
  prudence: "Pour tout ouvrage porteur (fondation, poteau, linteau, dalle armée), faites dimensionner le béton et ses armatures par un professionnel. Versez d'abord les trois quarts de l'eau, puis ajustez à la consistance voulue. Ne coulez pas par temps de gel ni de forte chaleur.",
  incomplet: "Renseignez les dimensions de l'ouvrage pour obtenir le volume et le dosage.",
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  expr_arrondiSuperieur: "arrondi à l'unité supérieure",
  expr_saisie: 'valeur saisie',
  unite_sac: 'sacs',
  etape_volumeNet: 'Volume net',
  etape_volumeMarge: 'Volume à préparer, marge comprise',
  etape_ciment: 'Ciment',
  etape_sable: 'Sable',
  etape_gravier: 'Gravier',
  etape_eau: 'Eau',
  etape_sacsCiment: 'Sacs de ciment',
  etape_controle: 'Contrôle du dosage',
  etape_rapportEC: 'Rapport eau / ciment',
  etape_achatCiment: 'Achat de ciment au plus juste',
  hyp_materiau: 'Matériau préparé',
  val_beton: 'Béton (avec gravier)',
  val_mortier: 'Mortier (sable et ciment)',
  hyp_forme: 'Ouvrage',
  val_volume: 'Volume saisi directement',
  hyp_volume: 'Volume',
  val_dalle: 'Dalle ou chape',
  hyp_longueur: 'Longueur',
  hyp_largeur: 'Largeur',
  hyp_epaisseur: 'Épaisseur',
  val_semelle: 'Semelle',
  hyp_hauteur: 'Hauteur',
  val_poteau: 'Poteau carré',
  hyp_cote: 'Côté',
  hyp_nombre: "Nombre d'ouvrages identiques",
  val_dosageUsage: '{dose} ({usage})',
  hyp_dosage: 'Dosage en ciment',
  hyp_sac: 'Sac de ciment',
  hyp_marge: 'Marge de sécurité',
  hyp_tableSable: 'Sable 0/4 par m³ (table de dosage)',
  hyp_tableGravier: 'Gravier 4/20 par m³ (table de dosage)',
  hyp_tableEau: 'Eau par m³ (table de dosage)',
  note_objetBeton: "Quantités de ciment, de sable, de gravier et d'eau pour préparer {volume}\u00a0m³ de béton.",
  note_objetMortier: "Quantités de ciment, de sable et d'eau pour préparer {volume}\u00a0m³ de mortier.",
  note_resultat: 'Ciment à acheter',
  note_resultatValeur: '{bags} {bagWord} de {pack} kg',
  note_reference: 'Aucune norme ne fixe ces quantités. Valeurs usuelles du métier : table de dosage par m³ de béton fini (sable 0/4, gravier 4/20, rapport eau/ciment 0,50), masse volumique apparente du sable 1 600 kg/m³ et du gravier 1 500 kg/m³, 17 litres de béton par sac de 35 kg de béton prêt à gâcher.',
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('building', T);
  const presets = moteur.appeler('concrete-mix.presets').valeur;
  const d = presets.defauts;
  const { nombre, liste } = fabriqueChamps(T, d);

  const optionsDosage = (materiau) => (materiau === 'mortier' ? presets.mortier : presets.beton)
    .map((r) => [r.dosage, r.usage ? `${r.dosage} — ${T(`usage${r.dosage}`)}` : String(r.dosage)]);

  const champs = {
    materiau: liste('materiau', [['beton', T('beton')], ['mortier', T('mortier')]]),
    forme: liste('forme', [['dalle', T('dalle')], ['semelle', T('semelle')], ['poteau', T('poteau')], ['volume', T('volumeDirect')]]),
    longueur: nombre('longueur'),
    largeur: nombre('largeur'),
    epaisseur: nombre('epaisseur'),
    hauteur: nombre('hauteur'),
    cote: nombre('cote'),
    hauteurPoteau: nombre('hauteurPoteau'),
    volume: nombre('volume'),
    nombre: nombre('nombre'),
    dosage: liste('dosage', optionsDosage(d.materiau)),
    sac: liste('sac', presets.sacs.map((s) => [s, `${s} kg`])),
    marge: nombre('marge'),
  };
  const parForme = {
    dalle: ['longueur', 'largeur', 'epaisseur', 'nombre'],
    semelle: ['longueur', 'largeur', 'hauteur', 'nombre'],
    poteau: ['cote', 'hauteurPoteau', 'nombre'],
    volume: ['volume'],
  };
  const visibles = () => new Set(['materiau', 'forme', 'dosage', 'sac', 'marge', ...parForme[champs.forme.val()]]);

  const chantier = calculChantier(box, {
    T, moteur, calcul: 'concrete-mix', champs, bloc: 'achats', remarque: true, note: true,
    preparer: () => {
      const v = visibles();
      for (const [k, c] of Object.entries(champs)) c.node.hidden = !v.has(k);
    },
    // The material and the shape go as they are; the lists of figures as numbers.
    lire: () => Object.fromEntries([...visibles()].map((k) => {
      const v = champs[k].val();
      return [k, ['materiau', 'forme'].includes(k) ? v : (typeof v === 'string' ? Number(v) : v)];
    })),
    rendre: (r) => {
      const beton = r.materiau === 'beton';
      const q = Object.fromEntries(r.achats.map((a) => [a.cle, a.quantite]));
      const m3 = (x) => formatNombre(x, { minimumFractionDigits: 2, maximumFractionDigits: 2 });
      const rows = [[T('colMateriau'), T('colQuantite'), T('colAchat')],
        [T('ciment'), q.ciment, `${r.sacs} × ${r.sacTaille} kg`],
        [T('sable'), q.sable, `≈ ${m3(r.sableM3)} m³ ${fill(T('ouSacs'), { bags: r.sableSacs })}`]];
      if (beton) rows.push([T('gravier'), q.gravier, `≈ ${m3(r.gravierM3)} m³ ${fill(T('ouSacs'), { bags: r.gravierSacs })}`]);
      rows.push([T('eau'), q.eau, T('eauAchat')]);
      return {
        titre: fill(T('headline'), { ...r.titre.valeurs,
          material: beton ? T('materialBeton') : T('materialMortier'), bagWord: r.sacs === 1 ? T('bagOne') : T('bagMany') }),
        ligne: fill(T(beton ? 'detail' : 'detailMortier'), r.detail.valeurs),
        bloc: { columns: [{ label: rows[0][0] }, { label: rows[0][1], align: 'n' }, { label: rows[0][2] }], rows: rows.slice(1),
          foot: [[T('masse'), q.masse, '']] },
        remarque: [fill(T('achatJuste'), { packs: r.achatCimentTexte }),
          ...(r.pret ? [`${fill(T(r.pret.cle), r.pret.valeurs)} ${r.camion ? T('truck') : T('bagsOk')}`] : [])].join(' '),
      };
    },
  });

  champs.materiau.input.addEventListener('change', () => {
    const avant = champs.dosage.val();
    const options = optionsDosage(champs.materiau.val());
    const garde = options.some(([v]) => String(v) === avant) ? avant : String(d.dosage);
    champs.dosage.input.replaceChildren(...options.map(([v, l]) => el('option', { value: String(v), text: l, selected: String(v) === garde })));
  });
  return { update: chantier.update };
}
