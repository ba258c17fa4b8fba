// Tiling: floor area less what is not tiled, plus the layout waste, in tiles and packs;
// adhesive and grout bought in the tightest mix of bags. Offers a calculation note.
import { root, el, field, err, tr, LOCALE, LANGUE } from './_ui?v=21';
import { lireNombre } from './_calc';
import { chargerMoteur, ErreurMoteur } from './_engine';
import { boutonNote } from './_note';
import { fill, nf, virgule, tableau } from './_chantier';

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
  'Surface nette': 'Surface nette',
  'Surface à acheter': 'Surface à acheter',
  Carreaux: 'Carreaux',
  Paquets: 'Paquets',
  Colle: 'Colle',
  'Sacs de colle': 'Sacs de colle',
  'Joint par m²': 'Joint par m²',
  Joint: 'Joint',
  'Sacs de joint': 'Sacs de joint',
});

const box = root();
const moteur = await chargerMoteur('building', T);
const presets = moteur.appeler('tile-calc.presets').valeur;
const d = presets.defauts;
const touches = new Set();
let dernier = null;

function nombre(key, hint) {
  const v = String(d[key]);
  const input = el('input', { type: 'text', inputmode: 'decimal', autocomplete: 'off', value: virgule ? v.replace('.', ',') : v });
  return { key, input, node: field(T(key), input, hint), val: () => lireNombre(input.value) };
}
// A list from a reference table: its visible text, and the engine's French label for the note.
function liste(key, table, prefixe, unite) {
  const input = el('select', {}, table.map((o) => el('option', { value: String(o.valeur), text: `${T(prefixe + o.valeur)} (${o.valeur} ${unite})`, selected: o.valeur === d[key] })));
  const francais = () => { const o = table.find((x) => String(x.valeur) === input.value); return o ? `${o.libelle} (${o.valeur} ${unite})` : input.value; };
  return { key, input, node: field(T(key), input), val: () => Number(input.value),
    texte: () => (LOCALE === 'ar' ? francais() : input.selectedOptions[0]?.textContent ?? input.value) };
}

const champs = [nombre('longueur'), nombre('largeur'), nombre('deduction', T('deductionAide')), nombre('carreauLongueur'),
  nombre('carreauLargeur'), nombre('epaisseur'), liste('chute', presets.chutes, 'chute', '%'),
  nombre('surfacePaquet', T('surfacePaquetAide')), liste('colle', presets.colles, 'colle', 'kg/m²'), nombre('joint')];

const form = el('form', { class: 'calc', novalidate: true, on: { submit: (e) => e.preventDefault() } }, champs.map((c) => c.node));
// The answer the user came for, in large bold type.
const titre = el('p', { class: 'out-sentence headline' });
const detail = el('p', { class: 'out-sentence' });
detail.style.color = 'var(--muted)';
const blocAchats = el('div', { class: 'out', dir: 'ltr' });
const blocCalcul = el('div', { class: 'out', dir: 'ltr' });
const erreur = el('div');
box.append(form, el('div', { class: 'calc-result', 'aria-live': 'polite' }, [
  titre, detail, erreur,
  el('h2', { text: T('achats') }), blocAchats,
  el('h2', { text: T('calcul') }), blocCalcul,
  el('div', { class: 'note caution', role: 'note' }, [el('strong', { text: T('prudenceTitre') }), el('p', { text: T('prudence') })]),
]));

// The note reports each list by the text of its selected option.
box.append(boutonNote(() => {
  if (!dernier) return null;
  const listes = Object.fromEntries(champs.filter((c) => c.texte).map((c) => [c.key, c.texte()]));
  const hypotheses = dernier.note.hypotheses.map((h) => (h.cle in listes ? { ...h, valeur: listes[h.cle], unite: '' } : h));
  return { ...dernier.note, hypotheses, outil: T('outil') };
}));

function vider(message) {
  dernier = null;
  titre.textContent = message;
  detail.textContent = '';
  blocAchats.textContent = '—';
  blocCalcul.textContent = '—';
}

function recalculer() {
  erreur.replaceChildren();
  const args = { locale: LOCALE, saisis: [...touches] };
  for (const c of champs) args[c.key] = c.val();
  let r;
  try {
    r = moteur.appeler('tile-calc', args).valeur;
  } catch (e) {
    if (e instanceof ErreurMoteur && e.valeurs?.incomplet) return vider(e.message);
    vider(T('incomplet'));
    erreur.replaceChildren(err(e?.message ?? String(e)));
    return;
  }
  dernier = r;
  titre.textContent = fill(T(r.titre.cle), { ...r.titre.valeurs, packWord: r.paquets === 1 ? T('packOne') : T('packMany') });
  detail.textContent = fill(T('detail'), r.detail.valeurs);
  const rows = [[T('colPoste'), T('colQuantite'), T('colAchat')], [T('lCarreaux'), `${nf(r.aAcheter)} m²`, String(r.carreaux)]];
  if (r.paquets > 0) rows.push([T('lPaquets'), `${nf(r.surfaceLivree)} m²`, String(r.paquets)]);
  rows.push([T('lColle'), `${nf(r.colle, 1)} kg`, r.achatColleTexte], [T('lJoint'), `${nf(r.jointKg)} kg`, r.achatJointTexte]);
  blocAchats.textContent = tableau(rows);
  blocCalcul.textContent = tableau([[T('colEtape'), T('colCalcul')],
    ...r.etapes.map((e) => [T(e.libelle), `${e.expression} = ${e.resultat}${e.unite ? ` ${e.unite}` : ''}`])]);
}

for (const c of champs) {
  const marquer = () => touches.add(c.key);
  c.input.addEventListener('input', marquer);
  c.input.addEventListener('change', marquer);
}
form.addEventListener('input', recalculer);
form.addEventListener('change', recalculer);
recalculer();
