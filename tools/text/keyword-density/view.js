// Keyword density: this page does the locale's part of reading words (lower-casing in the
// page's language, typographic apostrophes and dashes, accent stripping) and orders terms of
// equal count with the page's collation; the engine cuts words, filters them, counts words,
// pairs and triplets, computes the figures, the diagnosis, the comparison and the CSV file.
import { root, el, field, button, stats, download, tr, LANGUE, annoncer, bienForme, fill, nombre as formatNombre } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('keyword-density', {
  text: 'Votre texte',
  placeholder: 'Collez ici l\'article, la page ou la fiche à analyser.',
  minLength: 'Longueur minimale des mots',
  shown: 'Termes affichés',
  removeStop: 'Retirer les mots outils',
  ignoreAccents: 'Ignorer les accents',
  stopWords: 'Mots outils (français, anglais, espagnol ; modifiables)',
  stopWordsHint: 'Séparez les mots par des espaces, des virgules ou des retours à la ligne.',
  second: 'Second texte à comparer (facultatif)',
  secondPlaceholder: 'Collez ici une page concurrente ou une version précédente.',
  fillIn: 'Collez un texte pour voir ses mots les plus répétés.',
  fillInNumbers: 'Indiquez la longueur minimale et le nombre de termes affichés.',
  longueurMin: 'La longueur minimale doit être comprise entre 1 et 12.',
  nombre: 'Le nombre de termes affichés doit être compris entre 5 et 100.',
  figures: 'Chiffres du texte',
  total: 'mots au total',
  distinct: 'mots distincts',
  diversity: 'diversité lexicale',
  kept: 'mots retenus',
  sentences: 'phrases',
  perSentence: 'mots par phrase',
  perWord: 'lettres par mot',
  characters: 'caractères',
  diagnosis: 'Diagnostic',
  repetition: '« {term} » revient {count} fois, soit {density} des mots retenus. Une telle concentration se remarque à la lecture et alourdit le texte.',
  diversite: 'Vocabulaire peu varié : {diversity} de mots distincts sur {total} mots. Des synonymes et des reformulations allégeraient le texte.',
  phrases: 'Phrases longues : {perSentence} mots par phrase en moyenne. Au-delà de 30, la lecture se fatigue ; coupez les plus longues.',
  aucune: 'Aucune anomalie de répétition détectée.',
  words: 'Mots',
  pairs: 'Paires',
  triplets: 'Triplets',
  term: 'Terme',
  occurrences: 'Occurrences',
  density: 'Densité',
  none: 'Aucun terme à afficher.',
  comparison: 'Comparaison avec le second texte',
  keptA: 'mots retenus (texte 1)',
  keptB: 'mots retenus (texte 2)',
  common: 'mots en commun',
  jaccard: 'indice de Jaccard',
  onlyA: 'mots seulement dans le texte 1',
  onlyB: 'mots seulement dans le texte 2',
  newWords: 'Mots présents seulement dans le second texte',
  noNewWords: 'Le second texte n\'apporte aucun mot nouveau.',
  csv: 'Télécharger le classement CSV',
  local: 'L\'analyse se fait sur cet appareil : vos textes ne sont envoyés nulle part.',
});

// Stop words shipped with the page, editable: French, English and Spanish.
const MOTS_OUTILS = [
  // français
  'a à afin ai aie aient ainsi alors au aucun aucune aujourd auprès aussi autre autres aux avait avec avoir ayant',
  'c ça car ce ceci cela celle celles celui ces cet cette ceux chaque chez ci comme comment d dans de des deux dès',
  'doit donc dont du elle elles en encore entre es est et était été être eu eux fait faire fois font hors ici il',
  'ils j je jusqu l la là le les leur leurs lors lorsque lui m ma mais me même mêmes mes moi moins mon n ne ni non',
  'nos notre nous on ont ou où par parce pas peu peut plus pour pourquoi qu quand que quel quelle quelles quels qui',
  'quoi s sa sans se selon ses si sien son sont sous sur t ta tant te tes toi ton tous tout toute toutes très tu un',
  'une unes uns vers voici voilà vos votre vous y',
  // English
  'about above after again against all also am an and any are as at be because been before being below between',
  'both but by can could did do does doing down during each few for from further had has have having he her here',
  'hers him his how i if in into is it its itself just me more most my no nor not now of off on once only or other',
  'our ours out over own same she should so some such than that the their theirs them then there these they this',
  'those through to too under until up very was we were what when where which while who whom why will with would',
  'you your yours',
  // español
  'al algo algunos ante antes como con contra cual cuando del desde donde durante e el ella ellas ellos entre era',
  'eran es esa esas ese eso esos esta estaba estas este esto estos fue fueron ha han hasta hay la las le les lo los',
  'más me mi mis mucho muy nada ni no nos nosotros o otra otras otro otros para pero poco por porque que quien se',
  'sea ser si sido sin sobre su sus también tanto te tiene tienen todo todos tu tus un una uno unos usted y ya yo',
].join('\n');

const nombre = (v, d = 0) => formatNombre(v, { minimumFractionDigits: d, maximumFractionDigits: d });
const pourcent = (v, d) => formatNombre(v / 100, { style: 'percent', minimumFractionDigits: d, maximumFractionDigits: d });
const collation = new Intl.Collator(LANGUE);

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const saisie = el('textarea', { rows: 10, dir: 'auto', placeholder: T('placeholder'), spellcheck: 'true' });
  const longueurMin = el('input', { type: 'number', min: 1, max: 12, step: 1, value: 3, inputmode: 'numeric', 'data-option': 'longueurMin' });
  const affiches = el('input', { type: 'number', min: 5, max: 100, step: 1, value: 20, inputmode: 'numeric', 'data-option': 'nombre' });
  const retirer = el('input', { type: 'checkbox', checked: true, 'data-option': 'retirerMotsOutils' });
  const accents = el('input', { type: 'checkbox', 'data-option': 'ignorerAccents' });
  const outils = el('textarea', { rows: 4, dir: 'ltr', spellcheck: 'false', 'data-option': 'motsOutils' });
  outils.value = MOTS_OUTILS;
  const second = el('textarea', { rows: 6, dir: 'auto', placeholder: T('secondPlaceholder'), spellcheck: 'true' });
  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
  const resultat = el('div', { class: 'density-result' });
  let dernier = null;  // the arguments and the single words as shown
  const btnCsv = button(T('csv'), () => {
    if (!dernier) return;
    try {
      const { fichiers: [f] } = moteur.appeler('keyword-density', { ...dernier.args, csv: true, ordre: dernier.ordre });
      download(new Blob([f.octets], { type: 'text/csv;charset=utf-8' }), f.nom);
    } catch (e) {
      annoncer(message, messageErreur(e, T), 'err');
    }
  }, true);

  box.append(
    field(T('text'), saisie),
    el('div', { class: 'row' }, [field(T('minLength'), longueurMin), field(T('shown'), affiches)]),
    el('div', { class: 'row' }, [
      el('label', {}, [retirer, ` ${T('removeStop')}`]),
      el('label', {}, [accents, ` ${T('ignoreAccents')}`]),
    ]),
    el('details', {}, [el('summary', { text: T('stopWords') }), field(T('stopWords'), outils, T('stopWordsHint'))]),
    field(T('second'), second),
    message,
    resultat,
    el('div', { class: 'row actions' }, btnCsv),
    el('p', { class: 'note', text: T('local') }),
  );

  // The locale's half of reading words, applied alike to the texts and the stop words.
  function preparer(s) {
    let t = bienForme(s).toLocaleLowerCase(LANGUE).replace(/[\u2019\u2018]/g, '\'').replace(/[\u2013\u2014]/g, '-');
    t = accents.checked ? t.normalize('NFD').replace(/\p{M}/gu, '') : t.normalize('NFC');
    return t;
  }

  // By descending count, then the page language's collation; the engine sends every tie of the
  // last kept term so that the cut happens here.
  const ordonner = (termes, n) => [...termes].sort((a, b) => b.occurrences - a.occurrences || collation.compare(a.terme, b.terme)).slice(0, n);

  function tableau(titre, cle, termes) {
    const section = el('section', { class: 'density-block', 'data-bloc': cle }, el('h3', { text: titre }));
    if (!termes.length) {
      section.append(el('p', { class: 'fill-in', text: T('none') }));
      return section;
    }
    const tete = el('tr', {}, [T('term'), T('occurrences'), T('density')].map((h) => el('th', { scope: 'col', text: h })));
    const corps = termes.map((x) => el('tr', {}, [
      el('td', { dir: 'auto', text: x.terme }),
      el('td', { text: nombre(x.occurrences) }),
      el('td', { text: pourcent(x.densite, 3) }),
    ]));
    section.append(el('table', { class: 'world-clock density-table' }, [el('thead', {}, tete), el('tbody', {}, corps)]));
    return section;
  }

  function chiffres(paires) {
    const s = stats(paires.map(([v, l]) => [v, l]));
    [...s.children].forEach((d, i) => { d.dataset.cle = paires[i][2]; });
    return s;
  }

  function update() {
    resultat.replaceChildren();
    dernier = null;
    btnCsv.disabled = true;
    if (saisie.value.trim() === '') return annoncer(message, T('fillIn'), 'fill-in');
    if (longueurMin.value.trim() === '' || affiches.value.trim() === '') return annoncer(message, T('fillInNumbers'), 'fill-in');
    const n = Number(affiches.value);
    const args = {
      texte: bienForme(saisie.value),
      prepare: preparer(saisie.value),
      longueurMin: Number(longueurMin.value),
      nombre: n,
      retirerMotsOutils: retirer.checked,
      motsOutils: preparer(outils.value).split(/[\s,;]+/).filter(Boolean),
    };
    if (second.value.trim() !== '') args.prepareB = preparer(second.value);
    let r;
    try {
      r = moteur.appeler('keyword-density', args).valeur;
    } catch (e) {
      return annoncer(message, messageErreur(e, T), 'err');
    }
    annoncer(message, '', 'success');

    const mots = ordonner(r.mots.termes, n);
    dernier = { args, ordre: mots.map((x) => x.terme) };
    btnCsv.disabled = mots.length === 0;

    resultat.append(el('section', { class: 'density-block', 'data-bloc': 'chiffres' }, [el('h3', { text: T('figures') }), chiffres([
      [nombre(r.total), T('total'), 'total'],
      [nombre(r.distincts), T('distinct'), 'distincts'],
      [pourcent(r.diversite, 1), T('diversity'), 'diversite'],
      [nombre(r.retenus), T('kept'), 'retenus'],
      [nombre(r.phrases), T('sentences'), 'phrases'],
      [nombre(r.motsParPhrase, 1), T('perSentence'), 'motsParPhrase'],
      [nombre(r.lettresParMot, 1), T('perWord'), 'lettresParMot'],
      [nombre(r.caracteres), T('characters'), 'caracteres'],
    ])]));

    const diagnostic = r.diagnostic.map((d) => el('li', { 'data-cle': d.cle, dir: 'auto', text: fill(T(d.cle), {
      term: d.terme, count: nombre(d.occurrences), density: pourcent(d.valeur, 1),
      diversity: pourcent(d.valeur, 1), total: nombre(r.total), perSentence: nombre(d.valeur, 1),
    }) }));
    resultat.append(el('section', { class: 'density-block', 'data-bloc': 'diagnostic' }, [el('h3', { text: T('diagnosis') }), el('ul', {}, diagnostic)]));

    resultat.append(
      tableau(T('words'), 'mots', mots),
      tableau(T('pairs'), 'paires', ordonner(r.paires.termes, n)),
      tableau(T('triplets'), 'triplets', ordonner(r.triplets.termes, n)),
    );

    if (r.comparaison) {
      const c = r.comparaison;
      const nouveaux = ordonner(c.nouveaux.termes, 25);
      resultat.append(el('section', { class: 'density-block', 'data-bloc': 'comparaison' }, [
        el('h3', { text: T('comparison') }),
        chiffres([
          [nombre(c.retenusA), T('keptA'), 'retenusA'],
          [nombre(c.retenusB), T('keptB'), 'retenusB'],
          [nombre(c.communs), T('common'), 'communs'],
          [nombre(c.jaccard, 2), T('jaccard'), 'jaccard'],
          [nombre(c.seulementA), T('onlyA'), 'seulementA'],
          [nombre(c.seulementB), T('onlyB'), 'seulementB'],
        ]),
        el('h4', { text: T('newWords') }),
        nouveaux.length
          ? el('ul', { class: 'density-new' }, nouveaux.map((x) => el('li', { dir: 'auto', text: `${x.terme} (${nombre(x.occurrences)})` })))
          : el('p', { class: 'fill-in', text: T('noNewWords') }),
      ]));
    }
  }

  for (const champ of [saisie, longueurMin, affiches, outils, second]) champ.addEventListener('input', update);
  for (const c of [retirer, accents]) c.addEventListener('change', update);
  update();
  return { update: update };
}
