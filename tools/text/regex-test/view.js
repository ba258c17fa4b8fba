// Regular-expression tester: matching is the browser's own engine, so that what this page
// finds is what the same pattern finds in a script; the engine reads the pattern aloud, one
// sentence per construct, and this page lists, highlights and replaces.
import { root, el, field, stats, tr, annoncer, bienForme, fill, nombre } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';
import { rechercher } from './_regex';

const T = tr('regex-test', {
  pattern: 'Motif',
  options: 'Options',
  optionsHint: 'g, i, m, s, u, y — toutes les occurrences sont listées dans tous les cas.',
  text: 'Texte à analyser',
  replacement: 'Remplacer par',
  replacementHint: '$1, $2… pour les groupes, $<nom> pour un groupe nommé, $& pour la correspondance entière.',
  sampleText: 'Facture n° 2026-0147 émise le 14/03/2026, à régler au plus tard le 13/04/2026 par virement.',
  fillIn: 'Saisissez un motif pour tester l’expression.',
  invalid: 'Motif invalide',
  invalidLine: '{label} : {message}',
  explanation: 'Ce que dit ce motif',
  activeOptions: 'Options actives : {options}.',
  option_g: 'toutes les occurrences',
  option_i: 'sans distinction de casse',
  option_m: '^ et $ à chaque ligne',
  option_s: 'le point accepte aussi le saut de ligne',
  option_u: 'mode Unicode',
  option_y: 'position collante',
  chiffre: 'un chiffre',
  nonChiffre: 'tout caractère sauf un chiffre',
  mot: 'un caractère de mot (lettre, chiffre ou tiret bas)',
  nonMot: 'tout caractère sauf un caractère de mot',
  espace: 'un blanc (espace, tabulation, saut de ligne)',
  nonEspace: 'tout caractère sauf un blanc',
  limite: 'une limite de mot',
  nonLimite: 'une position qui n’est pas une limite de mot',
  sautLigne: 'un saut de ligne',
  tabulation: 'une tabulation',
  litteral: 'le caractère « {character} » pris au pied de la lettre',
  debut: 'début du texte (de chaque ligne avec l’option m)',
  fin: 'fin du texte (de chaque ligne avec l’option m)',
  point: 'n’importe quel caractère',
  unDes: 'l’un des caractères : {characters}',
  sauf: 'tout caractère sauf : {characters}',
  groupeNomme: 'début du groupe nommé « {name} »',
  sansCapture: 'début d’un groupe sans capture',
  suiviDe: 'début d’une condition : à condition d’être suivi de',
  pasSuiviDe: 'début d’une condition : à condition de ne pas être suivi de',
  precedeDe: 'début d’une condition : à condition d’être précédé de',
  pasPrecedeDe: 'début d’une condition : à condition de ne pas être précédé de',
  groupe: 'début du groupe {number}',
  finGroupe: 'fin du groupe',
  ouBien: 'ou bien',
  exactement: 'répété exactement {count} fois',
  auMoins: 'répété au moins {count} fois',
  entre: 'répété entre {min} et {max} fois',
  zeroOuPlus: 'répété zéro fois ou plus',
  unOuPlus: 'répété une fois ou plus',
  facultatif: 'facultatif (zéro ou une fois)',
  auPlusCourt: ', au plus court',
  texte: 'le texte « {text} »',
  matchOne: 'correspondance',
  matchMany: 'correspondances',
  analysed: 'caractères analysés',
  matches: 'Correspondances',
  highlight: 'Texte surligné',
  empty: '(vide)',
  matchLine: '{number}. « {value} » {position} {index}',
  position: 'à la position',
  groupsLine: '{label} : {values}',
  groups: 'Groupes',
  named: 'Nommés',
  notCaptured: '(non capturé)',
  replaced: 'Texte après remplacement',
  cut: 'Texte coupé à ses {count} premiers caractères.',
  capped: 'Recherche arrêtée après {count} correspondances.',
  highlightCapped: 'Seules les {count} premières correspondances sont surlignées.',
  listCapped: 'Seules les {count} premières correspondances sont détaillées.',
  local: 'Le motif et le texte sont analysés sur cet appareil : rien n’est envoyé.',
  tooSlow: 'Recherche interrompue après {seconds} s : ce motif revient sans fin sur ses pas (comme (a+)+$ sur une longue suite de « a »). Simplifiez-le ou raccourcissez le texte.',
});

const COUPE = 200000;
const MAX_CORRESPONDANCES = 5000;
const MAX_SURLIGNEES = 500;
const MAX_LISTEES = 60;
// A search still running after this delay is stopped and reported, so the page never freezes.
const DELAI_MS = 3000;

const unite = (key, n) => T(n === 1 ? `${key}One` : `${key}Many`);
// Lone surrogates cannot cross to the engine as UTF-8: they become U+FFFD.

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const motif = el('input', { type: 'text', class: 'regex-pattern', spellcheck: 'false', autocomplete: 'off', dir: 'ltr' });
  motif.value = '(\\d{2})/(\\d{2})/(\\d{4})';
  const options = el('input', { type: 'text', spellcheck: 'false', autocomplete: 'off', dir: 'ltr', size: 8 });
  options.value = 'g';
  const texte = el('textarea', { rows: 6, spellcheck: 'false', dir: 'auto' });
  texte.value = T('sampleText');
  const remplacement = el('input', { type: 'text', spellcheck: 'false', autocomplete: 'off', dir: 'auto' });

  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite', 'data-zone': 'message' });
  const explication = el('ol', { class: 'regex-explanation' });
  const optionsActives = el('p', { class: 'regex-options' });
  const chiffres = el('div', { 'aria-live': 'polite' });
  const avis = el('div');
  const surligne = el('div', { class: 'out regex-highlight', dir: 'auto' });
  const liste = el('div', { class: 'out regex-matches', dir: 'auto' });
  const remplace = el('div', { class: 'out regex-replaced', dir: 'auto' });
  const blocRemplace = el('div', {}, [el('h2', { text: T('replaced') }), remplace]);
  const resultat = el('div', { class: 'regex-result' }, [
    chiffres, avis,
    el('h2', { text: T('highlight') }), surligne,
    el('h2', { text: T('matches') }), liste,
    blocRemplace,
  ]);

  const champMotif = field(T('pattern'), motif);
  champMotif.classList.add('regex-pattern-field');
  const ligneMotif = el('div', { class: 'row' }, [champMotif, field(T('options'), options)]);
  box.append(
    ligneMotif,
    el('p', { class: 'hint', text: T('optionsHint') }),
    field(T('text'), texte),
    field(T('replacement'), remplacement, T('replacementHint')),
    message,
    el('section', { class: 'regex-reading' }, [el('h2', { text: T('explanation') }), explication, optionsActives]),
    resultat,
    el('p', { class: 'note', text: T('local') }),
  );

  // The engine's reading of the pattern, one translated sentence per construct.
  function lire(r) {
    explication.replaceChildren(...r.phrases.map((p) => {
      const valeurs = { ...p.valeurs };
      if ('number' in valeurs) valeurs.number = nombre(valeurs.number);
      const phrase = fill(T(p.cle), valeurs) + (p.court ? T('auPlusCourt') : '');
      return el('li', { dir: 'auto', text: phrase });
    }));
    const actives = [...r.options].map((o) => T(`option_${o}`));
    optionsActives.textContent = actives.length ? fill(T('activeOptions'), { options: actives.join(', ') }) : '';
  }

  // Every occurrence, at most 5,000, found by the worker (_regex.js), which this page ends when a
  // search outlasts DELAI_MS. Where a worker cannot start, the same search runs here.
  let travailleur = null;
  let sansTravailleur = false;
  let tache = 0;
  let minuterie = 0;
  let enCours = false;
  let rappel = null;  // shows the answer of the search in progress

  function arreter() {
    clearTimeout(minuterie);
    if (travailleur && enCours) {
      travailleur.terminate();
      travailleur = null;
    }
    enCours = false;
  }

  function chercher(demande, afficher) {
    arreter();
    rappel = afficher;
    if (!travailleur && !sansTravailleur) {
      try {
        travailleur = new Worker(new URL('./_regex', import.meta.url), { type: 'module' });
        travailleur.onmessage = ({ data }) => {
          if (data.id !== tache) return;
          clearTimeout(minuterie);
          enCours = false;
          rappel(data);
        };
        travailleur.onerror = (e) => {
          // The worker could not start: search here from now on.
          e.preventDefault?.();
          sansTravailleur = true;
          arreter();
          travailleur = null;
          update();
        };
      } catch {
        sansTravailleur = true;
      }
    }
    if (sansTravailleur) return afficher(rechercher({ ...demande, echeance: performance.now() + DELAI_MS }));
    enCours = true;
    minuterie = setTimeout(() => {
      arreter();
      tropLong();
    }, DELAI_MS);
    travailleur.postMessage(demande);
  }

  function tropLong() {
    resultat.hidden = true;
    annoncer(message, fill(T('tooSlow'), { seconds: nombre(DELAI_MS / 1000) }), 'err');
    resultat.dataset.etat = 'pret';
  }

  // A reply's match in the shape of RegExp.exec's result.
  const enCorrespondance = (t) => Object.assign([...t.valeurs], { index: t.index, groups: t.nommes ?? undefined });

  function surligner(chaine, trouvees) {
    const morceaux = [];
    let pos = 0;
    for (const m of trouvees.slice(0, MAX_SURLIGNEES)) {
      if (m.index > pos) morceaux.push(chaine.slice(pos, m.index));
      const vide = m[0] === '';
      morceaux.push(el('mark', { class: vide ? 'regex-empty-match' : null, text: vide ? T('empty') : m[0] }));
      pos = m.index + m[0].length;
    }
    if (pos < chaine.length) morceaux.push(chaine.slice(pos));
    surligne.replaceChildren(...morceaux);
  }

  function detail(m, numero) {
    const lignes = [fill(T('matchLine'), { number: nombre(numero), value: m[0], position: T('position'), index: nombre(m.index) })];
    if (m.length > 1) {
      const valeurs = [];
      for (let g = 1; g < m.length; g++) valeurs.push(`${g} = ${m[g] === undefined ? T('notCaptured') : m[g]}`);
      lignes.push(fill(T('groupsLine'), { label: T('groups'), values: valeurs.join(' · ') }));
    }
    if (m.groups) {
      const valeurs = Object.entries(m.groups).map(([nom, v]) => `${nom} = ${v === undefined ? T('notCaptured') : v}`);
      lignes.push(fill(T('groupsLine'), { label: T('named'), values: valeurs.join(' · ') }));
    }
    const bloc = el('div', { class: 'regex-match' }, lignes.map((l, i) => el('div', { text: i ? `   ${l}` : l })));
    return bloc;
  }

  function vider() {
    explication.replaceChildren();
    optionsActives.textContent = '';
    resultat.hidden = true;
  }

  function update() {
    // Whatever happens now, the answer to an earlier search no longer counts.
    const id = ++tache;
    arreter();
    resultat.dataset.etat = 'pret';
    if (motif.value === '') {
      vider();
      return annoncer(message, T('fillIn'), 'fill-in');
    }
    let r;
    try {
      r = moteur.appeler('regex-test', { motif: bienForme(motif.value), options: options.value }).valeur;
    } catch (e) {
      vider();
      return annoncer(message, messageErreur(e, T), 'err');
    }
    lire(r);
    try {
      void new RegExp(motif.value, r.drapeaux);  // compiling never hangs: the error shows at once
    } catch (e) {
      resultat.hidden = true;
      return annoncer(message, fill(T('invalidLine'), { label: T('invalid'), message: e.message }), 'err');
    }
    const chaine = texte.value.slice(0, COUPE);
    resultat.dataset.etat = 'calcul';
    chercher({ id, motif: motif.value, drapeaux: r.drapeaux, chaine, remplacement: remplacement.value, max: MAX_CORRESPONDANCES },
      (reponse) => afficher(reponse, chaine));
  }

  function afficher(reponse, chaine) {
    if (reponse.tropLong) return tropLong();
    if (reponse.erreur !== undefined) {
      resultat.hidden = true;
      annoncer(message, fill(T('invalidLine'), { label: T('invalid'), message: reponse.erreur }), 'err');
      resultat.dataset.etat = 'pret';
      return;
    }
    annoncer(message, '', '');
    resultat.hidden = false;
    const trouvees = reponse.trouvees.map(enCorrespondance);
    chiffres.replaceChildren(stats([
      [nombre(trouvees.length), unite('match', trouvees.length)],
      [nombre(chaine.length), T('analysed')],
    ]));
    const notes = [];
    if (texte.value.length > COUPE) notes.push(fill(T('cut'), { count: nombre(COUPE) }));
    if (trouvees.length >= MAX_CORRESPONDANCES) notes.push(fill(T('capped'), { count: nombre(MAX_CORRESPONDANCES) }));
    if (trouvees.length > MAX_SURLIGNEES) notes.push(fill(T('highlightCapped'), { count: nombre(MAX_SURLIGNEES) }));
    if (trouvees.length > MAX_LISTEES) notes.push(fill(T('listCapped'), { count: nombre(MAX_LISTEES) }));
    avis.replaceChildren(...notes.map((n) => el('p', { class: 'note', text: n })));

    surligner(chaine, trouvees);
    liste.replaceChildren(...trouvees.slice(0, MAX_LISTEES).map((m, i) => detail(m, i + 1)));
    liste.hidden = trouvees.length === 0;

    blocRemplace.hidden = reponse.remplace === null;
    if (reponse.remplace !== null) remplace.textContent = reponse.remplace;
    resultat.dataset.etat = 'pret';
  }

  for (const n of [motif, options, texte, remplacement]) n.addEventListener('input', update);
  update();
  return { update: update };
}
