// Line sorter: the engine reads the non-blank lines and orders them by number, by length
// or in reverse; the two alphabetical orders are finished here with the platform's French
// collation. Once an order is chosen, typing in the list sorts it again.
import { root, el, field, button, copy, stats, out, t, tr, annoncer, bienForme, nombre } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('sort-lines', {
  placeholder: 'Martin\nÉmilie\nDurand\nelodie\n10 cartons\n2 cartons',
  hint: 'Un élément par ligne. Les lignes vides sont retirées, les autres gardées telles quelles.',
  az: 'A → Z',
  za: 'Z → A',
  numerique: 'Numérique',
  longueur: 'Par longueur',
  inverser: 'Inverser',
  orderLabel: 'Ordre du tri',
  numericHint: 'Numérique : selon le nombre en début de ligne (une ligne sans nombre compte pour 0). Alphabétique : les accents sont classés avec leur lettre, comme dans un dictionnaire.',
  fillIn: 'Collez une liste, un élément par ligne, pour la trier.',
  choose: 'Choisissez un ordre de tri.',
  local: 'Le tri se fait sur cet appareil : votre liste n’est envoyée nulle part.',
});

const ORDRES = ['az', 'za', 'numerique', 'longueur', 'inverser'];
const collation = new Intl.Collator('fr');
// Lone surrogates cannot cross to the engine as UTF-8: they become U+FFFD (one unit too).

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const liste = el('textarea', { rows: 10, spellcheck: 'false', dir: 'auto', placeholder: T('placeholder') });
  const boutons = ORDRES.map((o) => {
    const b = button(T(o), () => choisir(o), true);
    b.dataset.ordre = o;
    b.setAttribute('aria-pressed', 'false');
    return b;
  });
  const aide = el('p', { class: 'hint sort-hint', text: T('numericHint') });
  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
  const zone = el('div', { class: 'sort-result' });
  const compte = el('div');
  const resultat = out('');
  resultat.setAttribute('dir', 'auto');
  const btnCopier = button(t('copy'), () => copy(resultat.textContent, btnCopier));
  zone.append(compte, resultat, el('div', { class: 'row actions' }, btnCopier));

  box.append(
    field(t('yourList'), liste, T('hint')),
    el('div', { class: 'row actions', role: 'group', 'aria-label': T('orderLabel') }, boutons),
    aide,
    message,
    zone,
    el('p', { class: 'note', text: T('local') }),
  );

  let ordre = null;

  function choisir(o) {
    ordre = o;
    for (const b of boutons) {
      const actif = b.dataset.ordre === o;
      b.setAttribute('aria-pressed', String(actif));
      b.classList.toggle('ghost', !actif);
    }
    update();
  }

  function trier(texte) {
    const { valeur } = moteur.appeler('sort-lines', { texte: bienForme(texte), ordre });
    if (!valeur.collation) return valeur.lignes;
    // A stable sort, reversed comparison for Z → A: equal lines keep their order.
    const sens = valeur.collation === 'za' ? -1 : 1;
    return [...valeur.lignes].sort((a, b) => sens * collation.compare(a, b));
  }

  function update() {
    zone.hidden = true;
    if (liste.value.trim() === '') return annoncer(message, T('fillIn'), 'fill-in');
    if (!ordre) return annoncer(message, T('choose'), 'fill-in');
    try {
      const lignes = trier(liste.value);
      resultat.textContent = lignes.join('\n');
      compte.replaceChildren(stats([[nombre(lignes.length), t('lines')]]));
      zone.hidden = false;
      message.hidden = true;
    } catch (e) {
      annoncer(message, messageErreur(e, T), 'err');
    }
  }

  liste.addEventListener('input', update);
  update();
  return { update: update };
}
