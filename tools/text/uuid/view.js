// UUID generator: version-4 UUIDs drawn by the platform's secure generator
// (crypto.randomUUID), one per line. The page generates once on opening and again on each
// "Générer"; the count is brought into 1–500, fractions dropped.
import { root, el, field, button, copy, tr, fill, nombre } from './_ui';

const T = tr('uuid', {
  count: 'Nombre d’UUID',
  countHint: 'De 1 à 500 ; une valeur hors limites est ramenée dans cet intervalle.',
  generate: 'Générer',
  result: 'UUID version 4',
  copy: 'Copier la liste',
  summaryOne: '{count} UUID version 4 généré',
  summaryMany: '{count} UUID version 4 générés',
  unavailable: 'Le générateur aléatoire sécurisé n’est pas disponible dans ce navigateur.',
  local: 'Les UUID sont tirés sur cet appareil par le générateur aléatoire sécurisé du système : rien n’est envoyé.',
});

const MIN = 1;
const MAX = 500;
const DEFAUT = 5;

// The count asked, fractions truncated toward zero and brought into 1–500; a field left
// empty (or holding what a number field cannot read, which it reports as empty) gives
// the default.
function nombreDemande(saisi) {
  const texte = String(saisi).trim();
  const v = Number(texte);
  if (texte === '' || Number.isNaN(v)) return DEFAUT;
  return Math.min(MAX, Math.max(MIN, Math.trunc(v)));
}

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);

  const compte = el('input', { type: 'number', min: MIN, max: MAX, step: 1, value: DEFAUT, inputmode: 'numeric' });
  const liste = el('textarea', { rows: 10, dir: 'ltr', readonly: true, spellcheck: 'false' });
  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
  const btnGenerer = button(T('generate'), generer);
  const btnCopier = button(T('copy'), () => copy(liste.value, btnCopier), true);

  box.append(
    el('div', { class: 'row' }, [field(T('count'), compte, T('countHint')), btnGenerer]),
    message,
    field(T('result'), liste),
    el('div', { class: 'row actions' }, btnCopier),
    el('p', { class: 'note', text: T('local') }),
  );

  function generer() {
    const n = nombreDemande(compte.value);
    compte.value = String(n);
    if (typeof globalThis.crypto?.randomUUID !== 'function') {
      liste.value = '';
      btnCopier.disabled = true;
      message.className = 'out-sentence err';
      message.textContent = T('unavailable');
      return;
    }
    liste.value = Array.from({ length: n }, () => crypto.randomUUID()).join('\n');
    btnCopier.disabled = false;
    message.className = 'out-sentence';
    message.textContent = fill(T(n === 1 ? 'summaryOne' : 'summaryMany'), { count: nombre(n) });
  }

  compte.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      generer();
    }
  });
  generer();
  return { update: generer };
}
