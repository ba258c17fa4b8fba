// JSON formatter and validator: the engine parses the text and writes it back indented on
// two spaces or compacted, numbers as typed and every member kept; a refusal names its
// position, shown here as a line and a column, and a name given twice in one object is
// pointed out beside the result. Once an action is chosen, the result follows the text as
// it is typed.
import { root, el, field, button, copy, download, tr, annoncer, bienForme, fill, nombre, isole, remplir } from './_ui';
import { chargerMoteur, ErreurMoteur } from './_engine';

const T = tr('json-format', {
  input: 'Votre JSON',
  placeholder: '{"nom": "Dupont", "articles": [1, 2, 3]}',
  format: 'Formater',
  compact: 'Compacter',
  validate: 'Valider seulement',
  actions: 'Action sur le JSON',
  result: 'Résultat',
  copy: 'Copier le résultat',
  download: 'Télécharger le résultat',
  fileName: 'resultat',
  preview: 'Aperçu : les {count} premiers caractères sur {total}. Copiez ou téléchargez le résultat pour l’avoir en entier.',
  fillIn: 'Collez votre JSON, puis choisissez Formater, Compacter ou Valider seulement.',
  valid: 'JSON valide',
  invalidAt: 'JSON invalide — ligne {line}, colonne {column} : {message}',
  invalid: 'JSON invalide : {message}',
  local: 'Le JSON est traité sur cet appareil : il n’est envoyé nulle part.',
  repeatedOne: 'Attention : le nom « {name} » est répété dans un même objet, ligne {line}, colonne {column} (chemin {path}) ; il était déjà donné ligne {firstLine}, colonne {firstColumn}. Les deux membres sont gardés.',
  repeatedMany: 'Attention : {count} noms sont répétés dans un même objet, le premier « {name} » ligne {line}, colonne {column} (chemin {path}). Tous les membres sont gardés.',
  // The engine's refusals, by code.
  jsonFin: 'Fin inattendue du JSON à la position {position}.',
  jsonValeur: 'Caractère inattendu « {caractere} » à la position {position} : une valeur était attendue.',
  jsonTableau: 'Caractère inattendu « {caractere} » à la position {position} : « , » ou « ] » était attendu.',
  jsonObjet: 'Caractère inattendu « {caractere} » à la position {position} : « , » ou « } » était attendu.',
  jsonCle: 'Caractère inattendu « {caractere} » à la position {position} : un nom entre guillemets doubles était attendu.',
  jsonDeuxPoints: 'Caractère inattendu « {caractere} » à la position {position} : « : » était attendu après le nom.',
  jsonVirgule: 'Virgule en trop à la position {position}, avant « {caractere} ».',
  jsonMot: 'Mot inconnu « {mot} » à la position {position} : seuls true, false et null s’écrivent sans guillemets.',
  jsonNombre: 'Nombre incomplet à la position {position} : un chiffre était attendu.',
  jsonChaine: 'Chaîne ouverte à la position {position} et jamais fermée.',
  jsonControle: 'Caractère de contrôle {caractere} non échappé dans une chaîne, à la position {position}.',
  jsonEchappement: 'Séquence d’échappement invalide « {caractere} » à la position {position}.',
  jsonEnTrop: 'Texte en trop après la fin du JSON, à la position {position}.',
  jsonProfondeur: 'Plus de {max} niveaux d’imbrication à la position {position}.',
  jsonTropGrand: 'Résultat trop volumineux : plus de {max} Mo une fois écrit.',
});

// A result longer than this is shown by its beginning: a text field holding megabytes takes
// the page tens of seconds to lay out, while copy and download give the whole of it.
const APERCU = 100000;
// A text longer than this is processed once typing pauses, not at every key.
const GRAND = 200000;
const PAUSE_MS = 300;

const MODES = [['formater', T('format')], ['compacter', T('compact')], ['valider', T('validate')]];
// Lone surrogates cannot cross to the engine as UTF-8: they become U+FFFD, one unit too,
// so that positions stay those of the text typed.

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const saisie = el('textarea', { rows: 12, dir: 'ltr', spellcheck: 'false', autocomplete: 'off', placeholder: T('placeholder') });
  const resultat = el('textarea', { rows: 12, dir: 'ltr', readonly: true, spellcheck: 'false' });
  const message = el('p', { class: 'out-sentence fill-in', 'aria-live': 'polite', text: T('fillIn') });
  const alerte = el('p', { class: 'out-sentence near', role: 'status', hidden: true });
  let mode = null;

  const boutons = MODES.map(([nom, libelle], i) => {
    const b = button(libelle, () => { mode = nom; update(); }, i > 0);
    b.dataset.mode = nom;
    b.setAttribute('aria-pressed', 'false');
    return b;
  });
  const apercu = el('p', { class: 'note', hidden: true });
  let sortieEntiere = '';
  const btnCopier = button(T('copy'), () => copy(sortieEntiere, btnCopier), true);
  const btnTelecharger = button(T('download'), () =>
    download(new Blob([sortieEntiere], { type: 'application/json' }), `${T('fileName')}.json`), true);

  box.append(
    field(T('input'), saisie),
    el('div', { class: 'row', role: 'group', 'aria-label': T('actions') }, boutons),
    message,
    alerte,
    field(T('result'), resultat),
    apercu,
    el('div', { class: 'row actions' }, [btnCopier, btnTelecharger]),
    el('p', { class: 'note', text: T('local') }),
  );

  function ecrire(texte) {
    sortieEntiere = texte;
    const coupe = texte.length > APERCU;
    resultat.value = coupe ? texte.slice(0, APERCU) : texte;
    apercu.hidden = !coupe;
    if (coupe) apercu.textContent = fill(T('preview'), { count: nombre(APERCU), total: nombre(texte.length) });
    btnCopier.disabled = texte === '';
    btnTelecharger.disabled = texte === '';
  }

  // A name given twice: the first repetition, and how many there are.
  function signaler(doublons, total) {
    if (!total) return annoncer(alerte, '');
    const [d] = doublons;
    // The name may be in any script; the path is code: each keeps its order in the sentence.
    const morceaux = remplir(T(total === 1 ? 'repeatedOne' : 'repeatedMany'), {
      count: nombre(total), name: isole(d.cle, 'auto'), path: isole(d.chemin), line: nombre(d.ligne), column: nombre(d.colonne),
      firstLine: nombre(d.premier.ligne), firstColumn: nombre(d.premier.colonne),
    });
    annoncer(alerte, morceaux.map((x) => (typeof x === 'string' ? x : x.textContent)).join(''), 'near');
    alerte.replaceChildren(...morceaux);
  }

  let attente = 0;
  function update() {
    clearTimeout(attente);
    for (const b of boutons) b.setAttribute('aria-pressed', String(b.dataset.mode === mode));
    if (mode === null || saisie.value.trim() === '') {
      ecrire('');
      signaler([], 0);
      return annoncer(message, T('fillIn'), 'fill-in');
    }
    try {
      const { sortie, doublons, nombreDoublons } = moteur.appeler('json-format', { texte: bienForme(saisie.value), mode }).valeur;
      ecrire(sortie);
      annoncer(message, T('valid'), 'success');
      signaler(doublons, nombreDoublons);
    } catch (e) {
      ecrire('');
      signaler([], 0);
      const v = e instanceof ErreurMoteur ? e.valeurs : {};
      if (Number.isInteger(v.ligne) && Number.isInteger(v.colonne)) {
        annoncer(message, fill(T('invalidAt'), { line: nombre(v.ligne), column: nombre(v.colonne), message: e.message }), 'err');
      } else {
        annoncer(message, fill(T('invalid'), { message: e.message }), 'err');
      }
    }
  }

  saisie.addEventListener('input', () => {
    clearTimeout(attente);
    if (saisie.value.length > GRAND && mode !== null) attente = setTimeout(update, PAUSE_MS);
    else update();
  });
  update();
  return { update: update };
}
