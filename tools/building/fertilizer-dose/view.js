// Fertiliser and treatment doses: converts the dose read on a product's label into the
// quantity for a sprayer or an area, and an N-P-K fertiliser into the mass to spread for a
// nitrogen target. Prescribes nothing.
import { root, tr } from './_ui';
import { chargerMoteur } from './_engine';
import { fill, fabriqueChamps, calculChantier } from './_chantier';

const T = tr('fertilizer-dose', {
  lPartie: 'Ce que vous préparez',
  liquide: 'Un traitement ou un engrais liquide (dose de l’étiquette)',
  solide: 'Un engrais N-P-K en granulés (apport d’azote)',
  lUnite: "Unité de la dose sur l'étiquette",
  unite_mlL: 'mL/L',
  unite_gL: 'g/L',
  unite_pct: '% en volume',
  unite_Lha: 'L/ha',
  unite_kgha: 'kg/ha',
  unite_mlm2: 'mL/m²',
  lDose: "Dose indiquée sur l'étiquette",
  lPulverisateur: 'Volume du pulvérisateur (L)',
  lSurface: 'Surface à traiter (m²)',
  surfaceAide: 'Facultative pour une dose par litre.',
  lBouillieHa: "Volume de bouillie par hectare (L/ha)",
  bouillieHaAide: "0 si l'étiquette ne l'indique pas.",
  lN: 'Azote N (%)',
  lP: 'Phosphore P₂O₅ (%)',
  lK: 'Potasse K₂O (%)',
  lCibleN: "Apport d'azote visé (g de N par m²)",
  lSurfaceEngrais: 'Surface à fertiliser (m²)',
  volumeResult: "{product} de produit dans {water} d'eau.",
  areaResult: '{product} de produit pour {area}.',
  volumeDetail: "Sur {area}, soit {perM2} par m², l'équivalent de {perHa}.",
  sprayDetail: 'Dans {spray} de bouillie, soit {conc} ; {fills} {fillWord} du pulvérisateur.',
  fillOne: 'plein',
  fillMany: 'pleins',
  npkResult: "{product} d'engrais {grade} pour {area}.",
  npkDetail: "Apport de {n} d'azote, {p} de P₂O₅ et {k} de K₂O.",
  calcul: 'Calcul pas à pas',
  colEtape: 'Étape',
  colCalcul: 'Calcul',
  prudenceTitre: 'Prudence',
  prudence: "L'outil ne prescrit ni produit ni dose : il convertit la dose lue sur l'étiquette. Respectez la dose homologuée, les conditions d'emploi et les équipements de protection indiqués sur l'étiquette du produit.",
  dose: 'Recopiez la dose indiquée sur l’étiquette du produit.',
  pulverisateur: 'Saisissez le volume de votre pulvérisateur.',
  surface: 'Saisissez la surface à traiter : une dose par hectare ne peut pas être convertie sans elle.',
  azote: "Saisissez la teneur en azote (N) de l'engrais, la dose d'azote visée et la surface.",
  incomplet: 'Recopiez la dose indiquée sur l’étiquette du produit.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  etape_produit: 'Produit',
  etape_bouillieM2: 'Bouillie par m²',
  etape_produitM2: 'Produit par m²',
  etape_parHectare: 'Équivalent par hectare',
  etape_bouillie: 'Bouillie',
  etape_concentration: 'Concentration',
  etape_pleins: 'Pleins du pulvérisateur',
  etape_engrais: 'Engrais',
  etape_p2o5: 'P₂O₅ apporté',
  etape_k2o: 'K₂O apporté',
  etape_parLitre: 'Dose par litre',
  expr_arrondiSuperieur: "arrondi à l'unité supérieure",
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('building', T);
  const presets = moteur.appeler('fertilizer-dose.presets').valeur;
  const { nombre, liste } = fabriqueChamps((key) => T(`l${key[0].toUpperCase()}${key.slice(1)}`), presets.defauts);

  const champs = Object.fromEntries([
    liste('partie', [['liquide', T('liquide')], ['solide', T('solide')]]),
    liste('unite', presets.unites.map((u) => [u.cle, T(`unite_${u.cle}`)])),
    nombre('dose'), nombre('pulverisateur'), nombre('surface', T('surfaceAide')), nombre('bouillieHa', T('bouillieHaAide')),
    nombre('n'), nombre('p'), nombre('k'), nombre('cibleN'), nombre('surfaceEngrais'),
  ].map((c) => [c.key, c]));
  const parPartie = { liquide: ['unite', 'dose', 'pulverisateur', 'surface', 'bouillieHa'], solide: ['n', 'p', 'k', 'cibleN', 'surfaceEngrais'] };
  const parSurface = ['Lha', 'kgha', 'mlm2'];

  function visibles() {
    const partie = champs.partie.val();
    const v = new Set(['partie', ...parPartie[partie]]);
    // A dose per litre needs no spray volume per hectare.
    if (partie === 'liquide' && !parSurface.includes(champs.unite.val())) v.delete('bouillieHa');
    return v;
  }

  const chantier = calculChantier(box, {
    T, moteur, calcul: 'fertilizer-dose', champs,
    preparer: () => {
      const v = visibles();
      for (const [k, c] of Object.entries(champs)) c.node.hidden = !v.has(k);
      champs.surface.node.querySelector('.hint').hidden = parSurface.includes(champs.unite.val());
    },
    // An optional figure left empty counts as not given.
    lire: () => Object.fromEntries([...visibles()].map((k) => {
      const v = champs[k].val();
      return [k, v === null && ['surface', 'bouillieHa', 'p', 'k'].includes(k) && !(k === 'surface' && parSurface.includes(champs.unite.val())) ? 0 : v];
    })),
    rendre: (r) => ({
      titre: fill(T(r.titre.cle), r.titre.valeurs),
      ligne: r.detail
        ? fill(T(r.detail.cle), { ...r.detail.valeurs, ...(r.detail.valeurs.fillWord ? { fillWord: r.pleins === 1 ? T('fillOne') : T('fillMany') } : {}) })
        : '',
    }),
  });
  return { update: chantier.update };
}
