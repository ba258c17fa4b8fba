// Contrast checker: the platform's CSS colour parser reads both colours (canvas fill style,
// then one painted pixel); the engine gives the WCAG ratio, the four verdicts and, below
// 4.5, the nearest compliant text and background colours of the same hue. Text fields and
// colour pickers stay in step.
import { root, el, field, button, copy, tr, annoncer, fill, nombre } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';
import { lireCouleur } from './_couleur';

const T = tr('contrast-check', {
  text: 'Couleur du texte',
  background: 'Couleur du fond',
  picker: 'Sélecteur de couleur',
  ratio: 'Rapport de contraste',
  ratioValue: '{ratio} : 1',
  sample: 'Voici un exemple de texte courant, écrit à 15 pixels sur ce fond.',
  sampleLarge: 'Grand texte en gras, 24 pixels',
  pass: 'Conforme',
  fail: 'Insuffisant',
  aaTexte: 'AA texte courant',
  aaGrand: 'AA grand texte',
  aaaTexte: 'AAA texte courant',
  interface: 'Éléments d’interface',
  largeHint: 'Grand texte : à partir de 24 px, ou 18,66 px en gras.',
  fixes: 'Corrections possibles',
  fixText: 'En modifiant le texte',
  fixBackground: 'En modifiant le fond',
  fixLine: '{target} : {code} — rapport {ratio}:1, teinte conservée.',
  apply: 'Appliquer {code}',
  noFix: 'Aucune teinte voisine n’atteint 4,5 : 1 ; changez de couleur.',
  copyCss: 'Copier {text} sur {background}',
  fillIn: 'Saisissez la couleur du texte et celle du fond.',
  unknown: 'Couleur non reconnue. Formats acceptés : #a1b2c3, rgb(), hsl() ou un nom CSS.',
  local: 'Les couleurs sont analysées sur cet appareil : rien n’est envoyé.',
});

const rapport = (v) => nombre(v, { minimumFractionDigits: 2, maximumFractionDigits: 2 });
const seuil = (v) => nombre(v, { maximumFractionDigits: 1 });

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  function entree(label, valeur) {
    const texte = el('input', { type: 'text', value: valeur, spellcheck: 'false', autocomplete: 'off', dir: 'ltr' });
    const choix = el('input', { type: 'color', value: valeur, 'aria-label': `${label} — ${T('picker')}` });
    const bloc = field(label, texte);
    bloc.append(choix);
    return { texte, choix, bloc };
  }

  const texte = entree(T('text'), '#5b8def');
  const fond = entree(T('background'), '#ffffff');

  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
  const resultat = el('div', { class: 'contrast-result', 'aria-live': 'polite' });

  box.append(
    el('div', { class: 'row' }, [texte.bloc, fond.bloc]),
    message,
    resultat,
    el('p', { class: 'note', text: T('local') }),
  );

  function appliquer(cible, code) {
    const e = cible === 'texte' ? texte : fond;
    e.texte.value = code;
    e.choix.value = code;
    update();
  }

  function apercu(r) {
    const courant = el('p', { class: 'contrast-sample', text: T('sample') });
    const grand = el('p', { class: 'contrast-sample-large', text: T('sampleLarge') });
    const cadre = el('div', { class: 'contrast-preview' }, [courant, grand]);
    // The two colours under test.
    Object.assign(cadre.style, { color: r.hexTexte, background: r.hexFond });
    return cadre;
  }

  function verdicts(r) {
    const liste = el('ul', { class: 'contrast-verdicts' });
    for (const v of r.verdicts) {
      liste.append(el('li', { 'data-cle': v.cle }, [
        `${T(v.cle)} (${seuil(v.seuil)} : 1) — `,
        el('span', { class: v.conforme ? 'success' : 'err', text: v.conforme ? T('pass') : T('fail') }),
      ]));
    }
    return [liste, el('p', { class: 'hint', text: T('largeHint') })];
  }

  function corrections(r) {
    const bloc = el('div', { class: 'contrast-fixes' }, el('h3', { text: T('fixes') }));
    if (r.corrections.length === 0) bloc.append(el('p', { text: T('noFix') }));
    for (const c of r.corrections) {
      const ligne = fill(T('fixLine'), { target: T(c.cible === 'texte' ? 'fixText' : 'fixBackground'), code: c.hex, ratio: rapport(c.rapport) });
      bloc.append(el('div', { class: 'row', 'data-cible': c.cible }, [
        el('span', { text: ligne }),
        button(fill(T('apply'), { code: c.hex }), () => appliquer(c.cible, c.hex), true),
      ]));
    }
    return bloc;
  }

  function update() {
    resultat.replaceChildren();
    const valeurs = [texte.texte.value.trim(), fond.texte.value.trim()];
    if (!valeurs[0] || !valeurs[1]) return annoncer(message, T('fillIn'), 'fill-in');
    const [ct, cf] = valeurs.map(lireCouleur);
    if (!ct || !cf) return annoncer(message, T('unknown'), 'err');
    let r;
    try {
      r = moteur.appeler('contrast-check', { texte: ct, fond: cf }).valeur;
    } catch (e) {
      return annoncer(message, messageErreur(e, T), 'err');
    }
    annoncer(message, '', '');
    // The pickers follow the fields.
    texte.choix.value = r.hexTexte;
    fond.choix.value = r.hexFond;

    const chiffre = el('p', { class: 'out-sentence headline contrast-ratio', dir: 'ltr', 'data-teinte': r.teinte,
      'aria-label': T('ratio'), text: fill(T('ratioValue'), { ratio: rapport(r.rapport) }) });
    resultat.append(chiffre, apercu(r), ...verdicts(r));
    if (r.css) {
      const btn = button(fill(T('copyCss'), { text: r.hexTexte, background: r.hexFond }), () => copy(r.css, btn));
      btn.classList.add('contrast-copy');
      resultat.append(el('div', { class: 'row actions' }, btn));
    } else {
      resultat.append(corrections(r));
    }
  }

  for (const e of [texte, fond]) {
    e.texte.addEventListener('input', update);
    e.choix.addEventListener('input', () => {
      e.texte.value = e.choix.value;
      update();
    });
  }
  update();
  return { update: update };
}
