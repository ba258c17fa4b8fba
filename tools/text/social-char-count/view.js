// Character counter per social platform: the page cuts the text into user-perceived
// characters with the platform's segmenter (in the page's language) and hands their starts
// to the engine, which counts against the chosen limit, replaces links by the platform's
// fixed length, applies the SMS segment rules and finds hashtags and mentions.
import { root, el, field, button, copy, stats, tr, LANGUE, bienForme, fill, nombre } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('social-char-count', {
  platform: 'Plateforme ou format',
  limit: 'Limite (caractères)',
  text: 'Votre texte',
  placeholder: 'Tapez ou collez votre publication ici.',
  plat0: 'X (anciennement Twitter) — publication',
  plat1: 'Instagram — légende de publication',
  plat2: 'Instagram — biographie du profil',
  plat3: 'Facebook — publication de page',
  plat4: 'LinkedIn — publication',
  plat5: 'LinkedIn — titre du profil',
  plat6: 'LinkedIn — article',
  plat7: 'YouTube — titre de vidéo',
  plat8: 'YouTube — description',
  plat9: 'TikTok — légende',
  plat10: 'Pinterest — description d\'épingle',
  plat11: 'Google Ads — titre',
  plat12: 'Google Ads — description',
  plat13: 'Balise titre d\'une page web',
  plat14: 'Méta description d\'une page web',
  plat15: 'Objet d\'un message électronique',
  plat16: 'Message texte — un segment',
  plat17: 'Limite personnalisée',
  note0: 'Les liens comptent pour une longueur fixe. Les formules payantes autorisent des textes bien plus longs.',
  note1: 'Dans le fil, la légende est repliée après deux lignes environ : placez l\'essentiel au début.',
  note2: 'La biographie s\'affiche en entier sur le profil : une phrase claire et un appel à l\'action suffisent.',
  note3: 'La limite est très haute, mais les publications longues sont repliées après quelques lignes.',
  note4: 'Le texte est replié après environ trois lignes : l\'accroche doit tenir avant « voir plus ».',
  note5: 'Le titre suit votre nom dans les recherches et les commentaires : les premiers mots comptent le plus.',
  note6: 'Limite du corps de l\'article ; son titre a sa propre limite, plus courte.',
  note7: 'Les titres longs sont tronqués dans les résultats et sur mobile : gardez l\'essentiel au début.',
  note8: 'Seules les premières lignes s\'affichent sous la vidéo avant « plus ».',
  note9: 'Les hashtags et les mentions comptent dans la limite.',
  note10: 'Les premiers caractères apparaissent dans le fil : placez les mots-clés au début.',
  note11: 'La limite s\'applique à chacun des titres de l\'annonce.',
  note12: 'La limite s\'applique à chacune des descriptions de l\'annonce.',
  note13: 'Les moteurs de recherche coupent l\'affichage selon la largeur en pixels : 60 caractères est un repère, pas une règle.',
  note14: 'Au-delà, le moteur coupe l\'extrait ou en choisit un autre dans la page.',
  note15: 'Sur mobile, les messageries en affichent souvent moins : placez l\'information utile au début.',
  note16: 'Un seul caractère hors de l\'alphabet GSM, un emoji par exemple, fait passer le message à 70 caractères par segment : voyez le bloc SMS.',
  note17: 'Saisissez la limite de votre choix.',
  noteCommune: 'Valeur constatée et modifiable : les plateformes changent leurs limites sans préavis.',
  ruleX: 'Règle de décompte de X : les lettres latines, grecques, cyrilliques, hébraïques, arabes ou indiennes et la ponctuation courante comptent 1, les emojis (même composés) et les caractères chinois, japonais ou coréens comptent 2, chaque lien compte 23.',
  ruleGraphemes: 'Règle de décompte : chaque caractère visible compte 1, un emoji compris ; un lien compte sa longueur.',
  ruleSms: 'Règle de décompte : chaque caractère visible compte 1 ; le bloc SMS donne les segments selon l\'encodage.',
  weighted: 'caractères pondérés selon X',
  over: '{count} sur {limit} — {over} caractère(s) de trop.',
  left: '{count} sur {limit} — il reste {left} caractère(s).',
  fillIn: 'Tapez ou collez votre texte : le décompte suit chaque frappe.',
  fillInLimit: 'Indiquez une limite d\'au moins 1 caractère.',
  limite: 'La limite doit être un nombre entier d\'au moins 1.',
  approximation: 'approximation : Intl.Segmenter indisponible',
  details: 'Détail du décompte',
  graphemes: 'caractères',
  pointsCode: 'points de code',
  utf16: 'unités UTF-16',
  utf8: 'octets UTF-8',
  words: 'mots',
  lineBreaks: 'sauts de ligne',
  composed: 'emojis ou caractères composés',
  composed1: 'Ce texte contient {composed} emoji(s) ou caractère(s) composé(s) : chacun se voit comme un seul caractère mais occupe plusieurs unités.',
  composed2: 'Un formulaire, une base de données ou une ancienne application qui compte en unités UTF-16 trouve',
  composed3: '{utf16} au lieu de {graphemes}, soit {difference} de différence. C\'est l\'écart qui fait refuser',
  composed4: 'un texte que ce compteur annonce dans la limite : gardez une marge quand il y a beaucoup d\'emojis.',
  links: 'Liens',
  linkLine: '{link} — {real} caractère(s), compté(s) {counted}',
  linkSaving: 'Économie : {saving} caractère(s). Sans remplacement des liens, le texte compterait {raw} caractère(s).',
  beyond: 'Au-delà de la limite',
  beyondMore: 'Seuls les {count} premiers caractères au-delà de la limite sont montrés.',
  sms: 'SMS',
  gsm: 'Encodage : GSM 7 bits',
  ucs2: 'Encodage : UCS-2 (Unicode)',
  septets: '{units} septet(s)',
  units16: '{units} unité(s) UTF-16',
  segments: '{segments} segment(s) de {capacity} caractères',
  concat: ', en-tête de concaténation déduit',
  smsLeft: 'Reste {left} caractère(s) dans le dernier segment.',
  hashtags: 'Hashtags',
  mentions: 'Mentions',
  tagLine: '{count} au total, {duplicates} doublon(s) sans tenir compte de la casse, {graphemes} caractère(s) occupé(s).',
  repeated: 'Répétés : {list}',
  cut: 'Couper à la limite',
  copyText: 'Copier le texte',
  local: 'Le décompte se fait sur cet appareil : votre texte n\'est envoyé nulle part.',
});

// Observed limit, counted length of a link (0: links count at their length), and the rule
// that weighs the characters: X's weights, or each visible character 1.
const PLATEFORMES = [
  [280, 23, 'x'], [2200, 0, 'graphemes'], [150, 0, 'graphemes'], [63206, 0, 'graphemes'], [3000, 0, 'graphemes'],
  [220, 0, 'graphemes'], [110000, 0, 'graphemes'], [100, 0, 'graphemes'], [5000, 0, 'graphemes'], [2200, 0, 'graphemes'],
  [500, 0, 'graphemes'], [30, 0, 'graphemes'], [90, 0, 'graphemes'], [60, 0, 'graphemes'], [155, 0, 'graphemes'],
  [50, 0, 'graphemes'], [160, 0, 'sms'], [500, 0, 'graphemes'],
];

// Lone surrogates cannot cross to the engine as UTF-8: they become U+FFFD (one unit too, so
// the segmenter's offsets still hold).
const segmenteur = typeof Intl.Segmenter === 'function' ? new Intl.Segmenter(LANGUE, { granularity: 'grapheme' }) : null;

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const saisie = el('textarea', { rows: 8, dir: 'auto', placeholder: T('placeholder'), spellcheck: 'true' });
  const choix = el('select', {}, PLATEFORMES.map((_, i) => el('option', { value: String(i), text: T(`plat${i}`) })));
  const limite = el('input', { type: 'number', min: 1, step: 1, value: PLATEFORMES[0][0], inputmode: 'numeric' });
  const noteLigne = el('p', { class: 'note social-note' });
  const regleLigne = el('p', { class: 'note social-rule' });
  const titre = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
  const remplissage = el('div', { class: 'social-bar-fill' });
  const barre = el('div', { class: 'social-bar', role: 'progressbar', 'aria-valuemin': 0, 'aria-valuemax': 100 }, remplissage);
  const resultat = el('div', { class: 'social-result' });
  const btnCouper = button(T('cut'), () => {
    if (dernier) {
      saisie.value = dernier.coupe;
      update();
    }
  }, true);
  const btnCopier = button(T('copyText'), () => copy(saisie.value, btnCopier), true);

  box.append(
    el('div', { class: 'row' }, [field(T('platform'), choix), field(T('limit'), limite)]),
    noteLigne,
    regleLigne,
    field(T('text'), saisie),
    titre,
    barre,
    el('div', { class: 'row actions' }, [btnCouper, btnCopier]),
    resultat,
    el('p', { class: 'note', text: T('local') }),
  );

  let dernier = null;

  function annoncer(texte, classe) {
    titre.textContent = texte;
    titre.className = `out-sentence ${classe}`;
    titre.dataset.etat = classe;
  }

  function peindreBarre(part, teinte) {
    remplissage.style.width = `${(part * 100).toFixed(2)}%`;
    barre.dataset.teinte = teinte ?? '';
    barre.setAttribute('aria-valuenow', String(Math.round(part * 100)));
  }

  function bloc(titreBloc, cle, enfants) {
    return el('section', { class: 'social-block', 'data-bloc': cle }, [el('h3', { text: titreBloc }), ...enfants]);
  }

  function valeurs(paires) {
    const s = stats(paires.map(([v, l]) => [nombre(v), l]));
    [...s.children].forEach((d, i) => { d.dataset.cle = paires[i][2]; });
    return s;
  }

  function choisirPlateforme() {
    const [lim] = PLATEFORMES[Number(choix.value)];
    limite.value = String(lim);
    const i = Number(choix.value);
    noteLigne.textContent = `${T(`note${i}`)} ${T('noteCommune')}`;
    const regle = PLATEFORMES[i][2];
    regleLigne.textContent = T(regle === 'x' ? 'ruleX' : regle === 'sms' ? 'ruleSms' : 'ruleGraphemes');
    regleLigne.dataset.regle = regle;
    update();
  }

  function update() {
    resultat.replaceChildren();
    dernier = null;
    btnCouper.disabled = true;
    const texte = bienForme(saisie.value);
    const lim = Number(limite.value);
    if (limite.value.trim() === '') {
      peindreBarre(0, null);
      return annoncer(T('fillInLimit'), 'fill-in');
    }
    if (texte === '') {
      peindreBarre(0, null);
      return annoncer(T('fillIn'), 'fill-in');
    }
    const [, lien, regle] = PLATEFORMES[Number(choix.value)];
    const args = { texte, limite: lim, lien, ponderation: regle === 'x' ? 'x' : 'aucune' };
    if (segmenteur) args.graphemes = Array.from(segmenteur.segment(texte), (s) => s.index);
    let r;
    try {
      r = moteur.appeler('social-char-count', args).valeur;
    } catch (e) {
      peindreBarre(0, null);
      return annoncer(messageErreur(e, T), 'err');
    }
    dernier = r;
    btnCouper.disabled = r.titre.cle !== 'over';
    const v = Object.fromEntries(Object.entries(r.titre.valeurs).map(([k, x]) => [k, nombre(x)]));
    annoncer(fill(T(r.titre.cle), v), { succes: 'success', neutre: 'near', erreur: 'err' }[r.titre.style]);
    peindreBarre(r.barre.remplissage, r.barre.teinte);

    // Every count, and the gap between units and characters explained.
    const details = [valeurs([
      [r.compte, T(r.ponderation === 'x' ? 'weighted' : 'graphemes'), 'graphemes'],
      [r.pointsCode, T('pointsCode'), 'pointsCode'],
      [r.utf16, T('utf16'), 'utf16'],
      [r.utf8, T('utf8'), 'utf8'],
      [r.mots, T('words'), 'mots'],
      [r.sautsLigne, T('lineBreaks'), 'sautsLigne'],
      [r.composes, T('composed'), 'composes'],
    ])];
    if (r.approximation) details.push(el('p', { class: 'fill-in social-approx', text: T('approximation') }));
    if (r.utf16 !== r.graphemes) {
      const n = { composed: nombre(r.composes), utf16: nombre(r.utf16), graphemes: nombre(r.graphemes), difference: nombre(r.utf16 - r.graphemes) };
      details.push(el('p', { class: 'social-composed', text: ['composed1', 'composed2', 'composed3', 'composed4'].map((k) => fill(T(k), n)).join(' ') }));
    }
    if (r.liens.length) {
      const liste = el('ul', { class: 'social-links' }, r.liens.map((l) => {
        const li = el('li', {}, fill(T('linkLine'), { link: l.lien, real: nombre(l.reelle), counted: nombre(l.comptee) }));
        li.dir = 'auto';
        return li;
      }));
      details.push(el('h4', { text: T('links') }), liste);
      if (r.economie > 0) details.push(el('p', { class: 'social-saving', text: fill(T('linkSaving'), { saving: nombre(r.economie), raw: nombre(r.compteBrut) }) }));
    }
    if (r.extrait) {
      details.push(el('h4', { text: T('beyond') }), el('div', { class: 'out social-beyond', dir: 'auto', text: r.extrait }));
      if (r.extraitTronque) details.push(el('p', { class: 'fill-in', text: fill(T('beyondMore'), { count: nombre(120) }) }));
    }
    resultat.append(bloc(T('details'), 'details', details));

    const s = r.sms;
    resultat.append(bloc(T('sms'), 'sms', [el('ul', { class: 'social-sms' }, [
      el('li', { 'data-cle': 'encodage', text: T(s.encodage === 'gsm' ? 'gsm' : 'ucs2') }),
      el('li', { 'data-cle': 'unites', text: fill(T(s.encodage === 'gsm' ? 'septets' : 'units16'), { units: nombre(s.unites) }) }),
      el('li', { 'data-cle': 'segments', text: fill(T('segments'), { segments: nombre(s.segments), capacity: nombre(s.capacite) }) + (s.concatene ? T('concat') : '') }),
      el('li', { 'data-cle': 'restant', text: fill(T('smsLeft'), { left: nombre(s.restant) }) }),
    ])]));

    for (const [cle, e] of [['hashtags', r.hashtags], ['mentions', r.mentions]]) {
      if (!e.nombre) continue;
      const enfants = [el('p', { 'data-cle': cle, text: fill(T('tagLine'), { count: nombre(e.nombre), duplicates: nombre(e.doublons), graphemes: nombre(e.graphemes) }) })];
      if (e.repetees.length) enfants.push(el('p', { dir: 'auto', text: fill(T('repeated'), { list: e.repetees.join(', ') }) }));
      resultat.append(bloc(T(cle), cle, enfants));
    }
  }

  saisie.addEventListener('input', update);
  limite.addEventListener('input', update);
  choix.addEventListener('change', choisirPlateforme);
  choisirPlateforme();
  return { update: update };
}
