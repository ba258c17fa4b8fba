// Word counter: words, characters with and without spaces, sentences, paragraphs and the
// reading time of the typed text, recounted by the engine on every keystroke.
import { root, el, field, button, copy, stats, err, tr, fill, nombre } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('word-count', {
  text: 'Votre texte',
  placeholder: 'Collez ou tapez votre texte ici.',
  words: 'mots',
  characters: 'caractères',
  noSpaces: 'sans espaces',
  sentences: 'phrases',
  paragraphs: 'paragraphes',
  readingTime: 'temps de lecture',
  minutes: '{n} min',
  readingHint: 'Temps de lecture estimé à 200 mots par minute.',
  copyCounts: 'Copier le décompte',
  countLine: '{label} : {value}',
  clear: 'Effacer',
  privacy: 'Le texte est compté sur cet appareil : il n’est envoyé nulle part.',
});

const n = (v) => nombre(v);

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  // The main input comes first: the workbench carries the first text area between modes.
  const saisie = el('textarea', { rows: 10, dir: 'auto', placeholder: T('placeholder'), spellcheck: 'true' });
  const zone = el('div', { 'aria-live': 'polite' });
  let lignes = [];  // [value, label] of the counts shown

  const btnCopier = button(T('copyCounts'), () => copy(lignes.map(([v, l]) => fill(T('countLine'), { label: l, value: v })).join('\n'), btnCopier), true);
  const btnEffacer = button(T('clear'), () => {
    saisie.value = '';
    compter();
    saisie.focus();
  }, true);

  box.append(
    field(T('text'), saisie, T('readingHint')),
    zone,
    el('div', { class: 'row' }, [btnCopier, btnEffacer]),
    el('p', { class: 'note', text: T('privacy') }),
  );

  function compter() {
    let r;
    try {
      r = moteur.appeler('word-count', { texte: saisie.value }).valeur;
    } catch (e) {
      lignes = [];
      zone.replaceChildren(err(messageErreur(e, T)));
      return;
    }
    const lecture = r.mots > 0 ? fill(T('minutes'), { n: n(r.minutes) }) : '—';
    lignes = [
      [n(r.mots), T('words')],
      [n(r.caracteres), T('characters')],
      [n(r.sansEspaces), T('noSpaces')],
      [n(r.phrases), T('sentences')],
      [n(r.paragraphes), T('paragraphs')],
      [lecture, T('readingTime')],
    ];
    const bloc = stats(lignes);
    bloc.classList.add('word-count');
    zone.replaceChildren(bloc);
  }

  saisie.addEventListener('input', compter);
  compter();
  return { update: compter };
}
