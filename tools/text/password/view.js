// Password generator: the engine draws every character from the system's cryptographic
// generator (the browser's, through the WebAssembly module), without modulo bias, and
// gives the entropy; this page regenerates on every change.
import { root, el, field, button, copy, tr, t, fill, nombre } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('password', {
  length: 'Longueur',
  lengthValue: '{count} caractères',
  uppercase: 'Majuscules (sans I ni O)',
  lowercase: 'Minuscules (sans l)',
  digits: 'Chiffres (sans 0 ni 1)',
  symbols: 'Symboles (!@#$%^&*-_=+?)',
  password: 'Mot de passe',
  generate: 'Générer',
  copy: 'Copier',
  aucunJeu: 'Sélectionnez au moins un type de caractère.',
  entropyLine: 'Entropie ≈ {bits} bits — {level}',
  level_excellent: 'excellent',
  level_solide: 'solide',
  level_correct: 'correct',
  level_faible: 'faible',
  fairDraw: 'Chaque caractère est tiré par le générateur cryptographique du système, à chances égales : un tirage qui favoriserait les premiers caractères de la liste est refait.',
  local: 'Le mot de passe est créé sur cet appareil et n’est envoyé nulle part.',
});


// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const longueur = el('input', { type: 'range', min: 8, max: 64, step: 1, value: 20 });
  const valeurLongueur = el('output', { 'aria-live': 'polite' });
  const coche = (label, cle) => {
    const input = el('input', { type: 'checkbox', checked: true, 'data-set': cle });
    return { input, node: el('div', { class: 'field' }, el('label', {}, [input, ` ${label}`])) };
  };
  const jeux = {
    majuscules: coche(T('uppercase'), 'majuscules'),
    minuscules: coche(T('lowercase'), 'minuscules'),
    chiffres: coche(T('digits'), 'chiffres'),
    symboles: coche(T('symbols'), 'symboles'),
  };

  const mot = el('div', { class: 'out password-value', dir: 'ltr', 'aria-live': 'polite' });
  const entropie = el('p', { class: 'out-sentence password-entropy' });
  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite', 'data-zone': 'message' });
  const btnCopier = button(T('copy'), () => copy(mot.textContent, btnCopier), true);
  const btnGenerer = button(T('generate'), () => update());

  const champLongueur = field(T('length'), longueur);
  champLongueur.append(valeurLongueur);
  box.append(
    champLongueur,
    el('div', { class: 'row' }, Object.values(jeux).map((j) => j.node)),
    message,
    el('div', { class: 'password-result' }, [
      el('h2', { class: 'sr-only', text: t('password') }),
      mot,
      entropie,
      el('div', { class: 'row actions' }, [btnGenerer, btnCopier]),
    ]),
    el('p', { class: 'note', text: T('fairDraw') }),
    el('p', { class: 'note', text: T('local') }),
  );
  const resultat = box.querySelector('.password-result');

  function update() {
    const n = Number(longueur.value);
    valeurLongueur.textContent = fill(T('lengthValue'), { count: nombre(n) });
    const args = { longueur: n };
    for (const [cle, j] of Object.entries(jeux)) args[cle] = j.input.checked;
    let r;
    try {
      r = moteur.appeler('password', args).valeur;
    } catch (e) {
      resultat.hidden = true;
      mot.textContent = '';
      message.textContent = messageErreur(e, T);
      message.className = 'out-sentence err';
      message.setAttribute('role', 'alert');
      return;
    }
    message.textContent = '';
    message.className = 'out-sentence';
    message.removeAttribute('role');
    resultat.hidden = false;
    mot.textContent = r.motDePasse;
    entropie.textContent = fill(T('entropyLine'), { bits: nombre(r.entropie), level: T(`level_${r.niveau}`) });
    entropie.dataset.level = r.niveau;
  }

  longueur.addEventListener('input', update);
  for (const j of Object.values(jeux)) j.input.addEventListener('change', update);
  update();
  return { update: update };
}
