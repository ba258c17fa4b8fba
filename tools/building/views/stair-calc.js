// Straight staircase: risers, going and run from the height to climb, checked against
// Blondel's rule, the slope and the usual minimum dimensions. Offers a calculation note.
import { root, el, field, err, tr, LOCALE } from './_ui?v=21';
import { lireNombre } from './_calc';
import { chargerMoteur, ErreurMoteur } from './_engine';
import { boutonNote } from './_note';
import { fill, virgule, tableau } from './_chantier';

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
  'Nombre de contremarches': 'Nombre de contremarches',
  'Hauteur de marche': 'Hauteur de marche',
  'Giron (Blondel visé à 63 cm)': 'Giron (Blondel visé à 63 cm)',
  Giron: 'Giron',
  Reculement: 'Reculement',
  'Loi de Blondel': 'Loi de Blondel',
  Pente: 'Pente',
  'Longueur du limon': 'Longueur du limon',
  'Profondeur de la planche': 'Profondeur de la planche',
});

const box = root();
const moteur = await chargerMoteur('building', T);
const presets = moteur.appeler('stair-calc.presets').valeur;
const d = presets.defauts;
const touches = new Set();
let dernier = null;

const libelle = (key) => T(`l${key[0].toUpperCase()}${key.slice(1)}`);
function nombre(key) {
  const v = String(d[key]);
  const input = el('input', { type: 'text', inputmode: 'decimal', autocomplete: 'off', value: virgule ? v.replace('.', ',') : v });
  return { key, input, node: field(libelle(key), input), val: () => lireNombre(input.value) };
}
const mode = (() => {
  const options = [['hauteur', T('modeHauteur')], ['nombre', T('modeNombre')], ['reculement', T('modeReculement')]];
  const input = el('select', {}, options.map(([v, l]) => el('option', { value: v, text: l, selected: v === d.mode })));
  return { key: 'mode', input, node: field(libelle('mode'), input), val: () => input.value };
})();

const champs = Object.fromEntries([nombre('hauteurTotale'), mode, nombre('hauteurVisee'), nombre('contremarches'),
  nombre('reculement'), nombre('largeur'), nombre('nez')].map((c) => [c.key, c]));
const parMode = { hauteur: 'hauteurVisee', nombre: 'contremarches', reculement: 'reculement' };

const form = el('form', { class: 'calc', novalidate: true, on: { submit: (e) => e.preventDefault() } }, Object.values(champs).map((c) => c.node));
// The answer the user came for, in large bold type.
const titre = el('p', { class: 'out-sentence headline' });
const verdict = el('p', { class: 'out-sentence' });
const blocResume = el('div', { class: 'out', dir: 'ltr' });
const blocCalcul = el('div', { class: 'out', dir: 'ltr' });
const erreur = el('div');
box.append(form, el('div', { class: 'calc-result', 'aria-live': 'polite' }, [
  titre, verdict, erreur,
  el('h2', { text: T('resume') }), blocResume,
  el('h2', { text: T('calcul') }), blocCalcul,
  el('div', { class: 'note caution', role: 'note' }, [el('strong', { text: T('prudenceTitre') }), el('p', { text: T('prudence') })]),
]));
box.append(boutonNote(() => dernier && { ...dernier.note, outil: T('outil') }));

function vider(message) {
  dernier = null;
  titre.textContent = message;
  verdict.textContent = '';
  verdict.classList.remove('err');
  blocResume.textContent = '—';
  blocCalcul.textContent = '—';
}

const uniteFr = (s) => s.replace(/ degrés$/, ` ${T('degres')}`);

function recalculer() {
  const m = champs.mode.val();
  for (const [k, c] of Object.entries(parMode)) champs[c].node.hidden = k !== m;
  erreur.replaceChildren();
  const args = { locale: LOCALE, saisis: [...touches] };
  for (const c of Object.values(champs)) if (!c.node.hidden) args[c.key] = c.val();
  let r;
  try {
    r = moteur.appeler('stair-calc', args).valeur;
  } catch (e) {
    if (e instanceof ErreurMoteur && e.valeurs?.incomplet) return vider(e.message);
    vider(T('incomplet'));
    erreur.replaceChildren(err(e?.message ?? String(e)));
    return;
  }
  dernier = r;
  titre.textContent = fill(T('headline'), r.titre.valeurs);
  verdict.textContent = r.confortable
    ? fill(T('comfortable'), r.verdict.valeurs)
    : fill(T('review'), { alerts: r.alertes.map((a) => fill(T(a.cle), a.valeurs)).join(T('separateur')) });
  verdict.classList.toggle('err', !r.confortable);
  blocResume.textContent = tableau([[T('colCote'), T('colValeur')], ...r.resume.map((x) => [T(`r_${x.cle}`), uniteFr(x.valeur)])]);
  blocCalcul.textContent = tableau([[T('colEtape'), T('colCalcul')],
    ...r.etapes.map((e) => [T(e.libelle), `${e.expression} = ${e.resultat}${e.unite ? ` ${e.unite === 'degrés' ? T('degres') : e.unite}` : ''}`])]);
}

for (const c of Object.values(champs)) {
  const marquer = () => touches.add(c.key);
  c.input.addEventListener('input', marquer);
  c.input.addEventListener('change', marquer);
}
form.addEventListener('input', recalculer);
form.addEventListener('change', recalculer);
recalculer();
