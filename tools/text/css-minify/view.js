// CSS minifier: the engine minifies the typed sheet on every input; this page shows the
// result, the weights before and after, the saving and the comments removed, and offers
// the copy and the download of style.min.css.
import { root, el, field, button, copy, download, stats, tr, t, annoncer, bienForme, nombre } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('css-minify', {
  source: 'Votre CSS',
  placeholder: 'Collez ici votre feuille de style.',
  shorten: 'Raccourcir les couleurs et les décimales',
  shortenHint: '#ffffff devient #fff, 0.5rem devient .5rem.',
  result: 'CSS minifié',
  kilobytes: 'Ko',
  saving: 'de poids en moins',
  comments: 'commentaires retirés',
  copy: 'Copier',
  download: 'Télécharger style.min.css',
  fillIn: 'Collez une feuille de style : le résultat minifié s’affiche aussitôt.',
  licence: 'Les commentaires ouverts par /*! sont conservés : ils portent d’ordinaire une licence, que l’on doit garder avec le code.',
  local: 'La feuille de style est minifiée sur cet appareil : elle n’est envoyée nulle part.',
});

const ko = (v) => `${nombre(v, { minimumFractionDigits: 1, maximumFractionDigits: 1 })} ${T('kilobytes')}`;
const pourcent = (v) => nombre(v / 100, { style: 'percent', maximumFractionDigits: 0 });
// Lone surrogates cannot cross to the engine as UTF-8: they become U+FFFD.

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const saisie = el('textarea', { rows: 12, spellcheck: 'false', autocomplete: 'off', dir: 'ltr', placeholder: T('placeholder') });
  const raccourcir = el('input', { type: 'checkbox', checked: true });
  const resultat = el('textarea', { rows: 8, readonly: true, spellcheck: 'false', dir: 'ltr', class: 'css-result' });
  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
  const chiffres = el('div', { 'aria-live': 'polite' });

  const btnCopier = button(T('copy'), () => copy(resultat.value, btnCopier));
  const btnTelecharger = button(T('download'), () => {
    try {
      const { fichiers: [f] } = moteur.appeler('css-minify', { css: bienForme(saisie.value), raccourcir: raccourcir.checked, fichier: true });
      download(new Blob([f.octets], { type: f.type }), f.nom);
    } catch (e) {
      annoncer(message, messageErreur(e, T), 'err');
    }
  }, true);

  box.append(
    field(T('source'), saisie),
    el('div', { class: 'field' }, [el('label', {}, [raccourcir, ` ${T('shorten')}`]), el('p', { class: 'hint', text: T('shortenHint') })]),
    message,
    chiffres,
    field(T('result'), resultat),
    el('div', { class: 'row actions' }, [btnCopier, btnTelecharger]),
    el('p', { class: 'note', text: T('licence') }),
    el('p', { class: 'note', text: T('local') }),
  );

  function vider() {
    resultat.value = '';
    chiffres.replaceChildren();
    btnCopier.disabled = btnTelecharger.disabled = true;
  }

  function update() {
    if (saisie.value.trim() === '') {
      vider();
      return annoncer(message, T('fillIn'), 'fill-in');
    }
    let r;
    try {
      r = moteur.appeler('css-minify', { css: bienForme(saisie.value), raccourcir: raccourcir.checked }).valeur;
    } catch (e) {
      vider();
      return annoncer(message, messageErreur(e, T), 'err');
    }
    annoncer(message, '', '');
    resultat.value = r.css;
    chiffres.replaceChildren(stats([
      [ko(r.avantKo), t('before')],
      [ko(r.apresKo), t('after')],
      [pourcent(r.gain), T('saving')],
      [nombre(r.commentaires), T('comments')],
    ]));
    btnCopier.disabled = btnTelecharger.disabled = false;
  }

  saisie.addEventListener('input', update);
  raccourcir.addEventListener('change', update);
  update();
  return { update: update };
}
