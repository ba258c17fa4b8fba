// Invisible characters and look-alike letters: the engine scans the text, counts what it
// finds, builds the preview and the cleaned text with the chosen options; this page shows
// the summary, the detail list, the tinted preview and the cleaned text to copy.
import { root, el, field, button, copy, stats, tr, annoncer, bienForme, fill, nombre } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('invisible-chars', {
  input: 'Texte à vérifier',
  placeholder: 'Collez ici le texte copié d’un site, d’un PDF ou d’une messagerie.',
  retirerParasites: 'Retirer les caractères invisibles parasites',
  retirerDirection: 'Retirer les marques de direction (bidi)',
  remplacerEspaces: 'Remplacer les espaces exotiques par une espace normale',
  remplacerInsecables: 'Remplacer aussi les espaces insécables françaises',
  remplacerInsecablesHint: 'L’espace insécable et l’espace fine insécable sont légitimes en typographie française (avant « ; : ! ? », dans les guillemets, entre les milliers) : laissez cette case décochée pour les garder.',
  corrigerLettres: 'Corriger les lettres non latines trompeuses',
  propre: 'Aucun caractère parasite. Ce texte est propre.',
  parasites: '{parasites} caractère(s) parasite(s) dans ce texte.',
  trompeuses: '{parasites} caractère(s) parasite(s) et {deceptive} lettre(s) trompeuse(s) dans ce texte.',
  longueur: 'caractères en entrée',
  longueurNettoyee: 'après nettoyage',
  nombreParasites: 'parasites',
  typographiques: 'espaces typographiques conservés',
  parasite: 'Caractère invisible',
  direction: 'Marque de direction',
  typographique: 'Espace typographique',
  espace: 'Variante d’espace',
  lettre: 'Lettre non latine au tracé de « {latin} »',
  count: '× {count}',
  details: 'Caractères trouvés',
  apercu: 'Aperçu',
  apercuTronque: 'Aperçu limité aux {count} premiers caractères.',
  nettoye: 'Texte nettoyé',
  copier: 'Copier le texte nettoyé',
  fillIn: 'Collez un texte pour y chercher les caractères invisibles et les lettres trompeuses.',
  local: 'L’analyse se fait sur cet appareil : votre texte n’est envoyé nulle part.',
});

const OPTIONS = [
  ['retirerParasites', true],
  ['retirerDirection', true],
  ['remplacerEspaces', true],
  ['remplacerInsecables', false],
  ['corrigerLettres', true],
];

// Lone surrogates cannot cross to the engine as UTF-8: they become U+FFFD (one unit too).

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const texte = el('textarea', { rows: 8, spellcheck: 'false', dir: 'auto', placeholder: T('placeholder') });
  const cases = {};
  const options = el('div', { class: 'invisible-options' }, OPTIONS.map(([cle, defaut]) => {
    const input = el('input', { type: 'checkbox', checked: defaut, 'data-option': cle });
    cases[cle] = input;
    const bloc = el('div', { class: 'field' }, el('label', {}, [input, ` ${T(cle)}`]));
    if (cle === 'remplacerInsecables') bloc.append(el('p', { class: 'hint', text: T('remplacerInsecablesHint') }));
    return bloc;
  }));
  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
  const resultat = el('div', { class: 'invisible-result' });
  const nettoye = el('textarea', { rows: 6, readonly: true, spellcheck: 'false', dir: 'auto' });
  const btnCopier = button(T('copier'), () => copy(nettoye.value, btnCopier));
  const blocNettoye = el('div', { class: 'invisible-clean' }, [field(T('nettoye'), nettoye), el('div', { class: 'row actions' }, btnCopier)]);

  box.append(
    field(T('input'), texte),
    options,
    message,
    resultat,
    blocNettoye,
    el('p', { class: 'note', text: T('local') }),
  );

  function ligneDetail(code, libelle, n, lettre) {
    const li = el('li', { class: 'invisible-item' }, [
      el('code', { text: code }),
      lettre ? ` (${lettre})` : null,
      ' — ',
      el('span', { class: 'invisible-label', text: libelle }),
      ' — ',
      el('span', { class: 'invisible-count', text: fill(T('count'), { count: nombre(n) }) }),
    ]);
    li.querySelector('code').dir = 'ltr';
    return li;
  }

  function apercu(morceaux) {
    const cadre = el('div', { class: 'out invisible-preview', dir: 'auto' });
    for (const m of morceaux) {
      if (m.jeton === undefined) {
        cadre.append(m.texte);
        continue;
      }
      const jeton = el('mark', { class: `invisible-token ${m.teinte === 'rouge' ? 'is-red' : 'is-amber'}`, text: m.jeton });
      cadre.append(jeton);
    }
    return cadre;
  }

  function update() {
    resultat.replaceChildren();
    if (texte.value === '') {
      blocNettoye.hidden = true;
      nettoye.value = '';
      return annoncer(message, T('fillIn'), 'fill-in');
    }
    const args = { texte: bienForme(texte.value) };
    for (const [cle] of OPTIONS) args[cle] = cases[cle].checked;
    let r;
    try {
      r = moteur.appeler('invisible-chars', args).valeur;
    } catch (e) {
      blocNettoye.hidden = true;
      return annoncer(message, messageErreur(e, T), 'err');
    }
    const valeurs = { parasites: nombre(r.parasites), deceptive: nombre(r.trompeuses) };
    annoncer(message, fill(T(r.resume.cle), valeurs), r.resume.style === 'succes' ? 'success' : 'err');
    resultat.append(stats([
      [nombre(r.longueur), T('longueur')],
      [nombre(r.longueurNettoyee), T('longueurNettoyee')],
      [nombre(r.parasites), T('nombreParasites')],
      [nombre(r.typographiques), T('typographiques')],
    ]));
    if (r.details.length || r.lettres.length) {
      const liste = el('ul', { class: 'invisible-list' }, [
        ...r.details.map((d) => ligneDetail(d.code, T(d.classe), d.nombre)),
        ...r.lettres.map((l) => ligneDetail(l.code, fill(T('lettre'), { latin: l.latin }), l.nombre, l.lettre)),
      ]);
      resultat.append(el('h3', { class: 'invisible-heading', text: T('details') }), liste);
    }
    if (r.apercu.length) {
      resultat.append(el('h3', { class: 'invisible-heading', text: T('apercu') }), apercu(r.apercu));
      if (r.apercuTronque) resultat.append(el('p', { class: 'fill-in', text: fill(T('apercuTronque'), { count: nombre(4000) }) }));
    }
    nettoye.value = r.nettoye;
    blocNettoye.hidden = false;
  }

  texte.addEventListener('input', update);
  options.addEventListener('change', update);
  update();
  return { update: update };
}
