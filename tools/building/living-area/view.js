// Living area and Carrez area of a dwelling, room by room: each line's floor area, its part
// under 1.80 m of ceiling height and its nature; both totals, every exclusion explained,
// the lot rule of the 8 m² threshold, and a calculation note.
import { root, el, tr, button, field, stats, out, err, LOCALE, LANGUE, nombre } from './_ui';
import { lireNombre } from './_calc';
import { chargerMoteur } from './_engine';
import { boutonNote } from './_note';
import { tableau } from './_tableau';
import { fill, nf, demandeNote, LANGUE_NOTE } from './_chantier';

const T = tr('living-area', {
  toolName: 'Surface habitable et Carrez',
  rooms: 'Locaux du logement',
  name: 'Nom du local',
  floor: 'Surface au sol (m²)',
  under: 'Dont partie sous 1,80 m de hauteur (m²)',
  nature: 'Nature du local',
  remove: 'Retirer ce local',
  add: 'Ajouter un local',
  nature_piece: 'Pièce close et couverte (séjour, chambre, cuisine, salle d\'eau, couloir)',
  nature_veranda: 'Véranda ou volume vitré clos et couvert',
  nature_combleNonAmenage: 'Comble non aménagé',
  nature_annexe: 'Cave, sous-sol, remise, garage, stationnement',
  nature_exterieur: 'Balcon, terrasse, loggia, séchoir extérieur',
  short_piece: 'pièce close et couverte',
  short_veranda: 'véranda ou volume vitré',
  short_combleNonAmenage: 'comble non aménagé',
  short_annexe: 'cave, sous-sol, remise, garage ou stationnement',
  short_exterieur: 'balcon, terrasse, loggia ou séchoir extérieur',
  ex1: 'Séjour',
  ex2: 'Chambre',
  ex3: 'Chambre mansardée',
  ex4: 'Salle d\'eau',
  ex5: 'Véranda',
  ex6: 'Cave',
  ex7: 'Balcon',
  unnamed: 'Local sans nom',
  headline: 'Surface habitable {habitable} — surface Carrez {carrez}.',
  equal: 'Les deux mesures coïncident sur ce logement : aucun local ne relève d\'un traitement différent.',
  carrezLarger: 'La surface Carrez dépasse la surface habitable de {diff}, soit {percent} % de la surface habitable.',
  livingLarger: 'La surface habitable dépasse la surface Carrez de {diff}, soit {percent} % de la surface habitable.',
  excludedHeight: '{name} : {part} sous 1,80 m de hauteur, exclus des deux surfaces.',
  excludedLiving: '{name} : {nature}, hors surface habitable mais compté dans la surface Carrez.',
  excludedBoth: '{name} : {nature}, exclu des deux surfaces.',
  lotUnderThreshold: 'Le lot mesure {carrez} au sens de la loi Carrez, moins de 8 m² : il n\'entre pas dans le champ de la mention de superficie.',
  lotRule: 'Le seuil de 8 m² de la loi Carrez s\'apprécie sur le lot entier, pas pièce par pièce : une petite pièce close et couverte (salle d\'eau, cellier, dressing) compte dans la surface Carrez ; seul un lot de moins de 8 m² sort du champ de la mention de superficie.',
  statLiving: 'surface habitable',
  statCarrez: 'surface Carrez',
  statGap: 'écart Carrez − habitable',
  exclusionsTitle: 'Ce qui est exclu, et pourquoi',
  noExclusion: 'Aucune exclusion : chaque local compte dans les deux surfaces.',
  calcTitle: 'Calcul pièce par pièce',
  colRoom: 'Local',
  colFloor: 'Sol',
  colUnder: 'Sous 1,80 m',
  colKept: 'Retenu',
  colLiving: 'Habitable',
  colCarrez: 'Carrez',
  totalLine: 'Total',
  sumLiving: 'Surface habitable = {terms} = {total}',
  sumCarrez: 'Surface Carrez = {terms} = {total}',
  caution: 'Le mesurage légal se fait sur place, déduction faite des murs, cloisons, marches, cages d\'escalier, gaines et embrasures de portes et de fenêtres. Cet outil additionne les surfaces que vous saisissez ; il ne remplace pas le certificat d\'un professionnel du mesurage.',
  notANumber: 'Saisissez un nombre : « {value} » n\'en est pas un.',
  incomplet: 'Ajoutez les locaux du logement pour obtenir les deux surfaces.',
  surfaceNegative: 'La surface d\'un local ne peut pas être négative.',
  tropDeLignes: 'Au plus 500 locaux.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  etape_local: '{name}',
  etape_localSous: '{name} ({part}\u00a0m² sous 1,80 m)',
  etape_localHorsHabitable: '{name} ({nature} : hors surface habitable)',
  etape_localExclu: '{name} ({nature} : exclu des deux surfaces)',
  etape_localSousHorsHabitable: '{name} ({part}\u00a0m² sous 1,80 m) ({nature} : hors surface habitable)',
  etape_localSousExclu: '{name} ({part}\u00a0m² sous 1,80 m) ({nature} : exclu des deux surfaces)',
  etape_totaux: 'Totaux',
  etape_seuilLot: 'Seuil de 8 m², apprécié sur le lot entier',
  expr_retenue: '{floor} − {under} = {kept} m² retenus ; habitable {living} m² ; Carrez',
  expr_totaux: 'habitable {living} = {livingTotal} m² ; Carrez {carrez}',
  expr_lotMesure: 'Carrez du lot {carrez} m² ≥ 8 m² ou nul : lot mesuré',
  expr_lotHorsChamp: 'Carrez du lot {carrez} m² < 8 m² : hors du champ de la mention',
  hyp_surface: '{name} — surface au sol',
  hyp_sousHauteur: '{name} — partie sous 1,80 m',
  hyp_nature: '{name} — nature',
  note_objet: "Surface habitable et surface privative (loi Carrez) d'un logement, établies à partir des surfaces relevées pièce par pièce.",
  note_resultat: 'Surface habitable / surface Carrez',
  note_resultatValeur: '{living} / {carrez}',
  note_reference: "Surface habitable : article R. 156-1 du code de la construction et de l'habitation (planchers construits après déduction des parties de moins de 1,80 m de hauteur ; combles non aménagés, caves, sous-sols, remises, garages, terrasses, loggias, balcons, séchoirs extérieurs, vérandas et volumes vitrés exclus). Surface Carrez : article 46 de la loi n° 65-557 du 10 juillet 1965 issu de la loi n° 96-1107 du 18 décembre 1996, et articles 4-1 et 4-2 du décret n° 67-223 du 17 mars 1967 (planchers des locaux clos et couverts, parties de moins de 1,80 m de hauteur exclues, lots ou fractions de lots de moins de 8 m² non pris en compte).",
  note_prudence: '{caution} {lotRule}',
});

const NATURES = ['piece', 'veranda', 'combleNonAmenage', 'annexe', 'exterieur'];
const MAX_LIGNES = 500;
const m2 = (v) => `${nf(v)}\u00a0m²`;
// A value written into a field must read back: Latin digits, no grouping.
const champ = (v) => nombre(v, { numberingSystem: 'latn', useGrouping: false, maximumFractionDigits: 2 });

// The engine's French names of natures (in exclusion sentences) and of unnamed rooms, in the page's language.
const FR_SHORT = {
  'pièce close et couverte': 'piece', 'véranda ou volume vitré': 'veranda', 'comble non aménagé': 'combleNonAmenage',
  'cave, sous-sol, remise, garage ou stationnement': 'annexe', 'balcon, terrasse, loggia ou séchoir extérieur': 'exterieur',
};
const nomLocal = (n) => (n === 'Local sans nom' ? T('unnamed') : n);
function texte(t) {
  if (!t) return '';
  const v = { ...(t.valeurs ?? {}) };
  if ('name' in v) v.name = nomLocal(v.name);
  if ('nature' in v && FR_SHORT[v.nature]) v.nature = T(`short_${FR_SHORT[v.nature]}`);
  return fill(T(t.cle), v);
}

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('building', T);
  const presets = moteur.appeler('living-area.presets').valeur;
  // The note names the tool as its page does when the note is in the page's language;
  // otherwise by the name its strings give in the note's language.
  const nomPage = LANGUE_NOTE === LOCALE ? document.querySelector('nav.crumb [aria-current=page]')?.textContent?.trim() : null;

  const form = el('form', { class: 'calc rooms', novalidate: true, on: { submit: (e) => e.preventDefault() } });
  const ajouter = button(T('add'), () => { nouvelleLigne({ ...presets.nouvelleLigne, nom: '' }); recalculer(); const r = lignes.at(-1); r.nom.focus(); }, true);
  const zone = el('div', { class: 'calc-result', 'aria-live': 'polite' });
  // The note is worded from the engine's keys, in the note's language.
  const note = boutonNote(async () => {
    if (!dernier) return null;
    const demande = await demandeNote('living-area', T, dernier, 'toolName');
    return nomPage ? { ...demande, outil: nomPage } : demande;
  });
  box.append(el('h2', { text: T('rooms') }), form, el('div', { class: 'row' }, ajouter), zone,
    el('p', { class: 'note caution', text: T('caution') }), el('div', { class: 'row' }, note));

  const lignes = [];
  let dernier = null;

  function nouvelleLigne(p) {
    const r = { touches: new Set() };
    r.nom = el('input', { type: 'text', value: p.nom ?? '', autocomplete: 'off', maxlength: 200 });
    r.surface = el('input', { type: 'text', inputmode: 'decimal', autocomplete: 'off', value: champ(p.surface ?? 0) });
    r.sous = el('input', { type: 'text', inputmode: 'decimal', autocomplete: 'off', value: champ(p.sousHauteur ?? 0) });
    r.nature = el('select', {}, NATURES.map((k) => el('option', { value: k, text: T(`nature_${k}`), selected: k === (p.nature ?? 'piece') })));
    const retirer = button(T('remove'), () => {
      lignes.splice(lignes.indexOf(r), 1);
      r.node.remove();
      recalculer();
    }, true);
    r.node = el('fieldset', { class: 'room' }, [field(T('name'), r.nom), field(T('floor'), r.surface), field(T('under'), r.sous),
      field(T('nature'), r.nature), retirer]);
    // Cards of the grid kept apart (a property set through CSSOM, never a style attribute).
    r.node.style.marginBlockEnd = '14px';
    // Touched fields make the note's "entered" assumptions.
    for (const [cle, input] of [['surface', r.surface], ['sousHauteur', r.sous], ['nature', r.nature]])
      for (const ev of ['input', 'change']) input.addEventListener(ev, () => r.touches.add(cle));
    lignes.push(r);
    form.append(r.node);
    ajouter.disabled = lignes.length >= MAX_LIGNES;
  }

  function recalculer() {
    ajouter.disabled = lignes.length >= MAX_LIGNES;
    dernier = null;
    zone.replaceChildren();
    const pieces = [];
    const saisis = [];
    for (const [i, r] of lignes.entries()) {
      const valeur = (input) => {
        const brut = input.value.trim();
        const n = lireNombre(brut);
        if (brut !== '' && n === null) throw new Error(fill(T('notANumber'), { value: brut }));
        return n;
      };
      let surface, sous;
      try {
        surface = valeur(r.surface);
        sous = valeur(r.sous);
      } catch (e) {
        zone.append(err(e.message));
        return;
      }
      pieces.push({ nom: r.nom.value, surface, sousHauteur: sous, nature: r.nature.value });
      for (const k of r.touches) saisis.push(`pieces.${i}.${k}`);
    }
    let res;
    try {
      res = moteur.appeler('living-area', { pieces, saisis, locale: LANGUE }).valeur;
    } catch (e) {
      zone.append(e?.valeurs?.incomplet ? el('p', { class: 'fill-in', text: e.message }) : err(e?.message ?? String(e)));
      return;
    }
    dernier = res;
    const ecart = res.ecart;
    const chiffre = (cle) => ({ label: T(cle), align: 'n' });
    const table = {
      caption: T('calcTitle'),
      columns: [{ label: T('colRoom') }, chiffre('colFloor'), chiffre('colUnder'), chiffre('colKept'),
        { ...chiffre('colLiving'), hi: true }, { ...chiffre('colCarrez'), hi: true }],
      rows: res.lignes.map((l) => [nomLocal(l.nom), nf(l.surface), nf(l.sousHauteur), nf(l.retenue), nf(l.habitable), nf(l.carrez)]),
      foot: [[T('totalLine'), '', '', '', nf(res.habitable), nf(res.carrez)]],
    };
    const termes = (cle) => res.lignes.filter((l) => l[cle] > 0).map((l) => nf(l[cle])).join(' + ') || nf(0);
    const exclusions = res.exclusions.map(texte);
    zone.append(
      el('p', { class: 'out-sentence' }, el('strong', { text: texte(res.titre) })),
      el('p', { class: 'detail', text: texte(res.detail) }),
      stats([[m2(res.habitable), T('statLiving')], [m2(res.carrez), T('statCarrez')], [`${ecart > 0 ? '+' : ''}${m2(ecart)}`, T('statGap')]]),
      el('p', { class: 'note lot-rule', text: T('lotRule') }),
      el('div', { class: 'calc-block' }, [
        el('h2', { text: T('exclusionsTitle') }),
        exclusions.length ? el('ul', { class: 'exclusions' }, exclusions.map((x) => el('li', { text: x }))) : el('p', { text: T('noExclusion') }),
      ]),
      el('div', { class: 'calc-block' }, [
        el('h2', { text: T('calcTitle') }),
        tableau(table, { legendeMasquee: true }),
        out([fill(T('sumLiving'), { terms: termes('habitable'), total: m2(res.habitable) }),
          fill(T('sumCarrez'), { terms: termes('carrez'), total: m2(res.carrez) })].join('\n')),
      ]),
    );
  }

  // The page opens on the worked example, its names in the page's language.
  presets.defauts.pieces.forEach((p, i) => nouvelleLigne({ ...p, nom: T(`ex${i + 1}`) }));
  form.addEventListener('input', recalculer);
  form.addEventListener('change', recalculer);
  recalculer();
  return { update: recalculer };
}
