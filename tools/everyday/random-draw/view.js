// Random draw: numbers between two bounds, winners from a list, a random order or teams,
// drawn by the engine from the platform's cryptographic generator.
import { root, el, out, button, copy, tr, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';

const T = tr('random-draw', {
  mode: 'Que voulez-vous tirer ?',
  modeNombres: 'Des nombres entre deux bornes',
  modeNoms: 'Un ou plusieurs gagnants dans une liste',
  modeOrdre: 'Un ordre de passage (toute la liste mélangée)',
  modeEquipes: 'Des équipes',
  min: 'Minimum',
  max: 'Maximum',
  count: 'Combien de tirages ?',
  countNumbersHint: 'Avec remise : un même nombre peut sortir plusieurs fois.',
  countNamesHint: 'Sans remise : un nom ne sort qu’une fois.',
  list: 'Participants (un par ligne)',
  listPlaceholder: 'Alice\nBruno\nChloé',
  teams: 'Nombre d’équipes',
  numbers: 'Nombres tirés',
  winners: 'Gagnants',
  order: 'Ordre de passage',
  team: 'Équipe {n}',
  chance: 'Chaque participant avait {chance} % de chances d’être tiré au premier rang ({n} participants).',
  again: 'Tirer à nouveau',
  copyResult: 'Copier le résultat',
  fillIn: 'Saisissez deux bornes et le nombre de tirages, ou une liste de noms, un par ligne.',
  proof: 'Ce tirage n’est ni horodaté ni reproductible : il ne peut pas servir de preuve pour un jeu-concours réglementé.',
  bornesInvalides: 'Le maximum doit être supérieur ou égal au minimum.',
  bornesTropEloignees: 'L’écart entre les bornes est trop grand.',
  tropDeTirages: 'Tirez au plus {max} nombres à la fois.',
  listeVide: 'Saisissez au moins un nom, un par ligne.',
  pasAssezDeNoms: 'Il faut au moins deux noms pour former des équipes.',
  aleatoire: 'Le générateur aléatoire du système est indisponible.',
});

const entier = (v) => nombre(v, { maximumFractionDigits: 0 });
const decimal = (v) => nombre(v, { minimumFractionDigits: 2, maximumFractionDigits: 2 });

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  let texteResultat = '';

  const calc = calculatrice(box, {
    champs: [
      { key: 'mode', label: T('mode'), type: 'select', value: 'nombres',
        options: [['nombres', T('modeNombres')], ['noms', T('modeNoms')], ['ordre', T('modeOrdre')], ['equipes', T('modeEquipes')]] },
      { key: 'min', label: T('min'), value: '1', optional: true },
      { key: 'max', label: T('max'), value: '100', optional: true },
      { key: 'nombre', label: T('count'), value: '1', optional: true, hint: T('countNumbersHint') },
      { key: 'liste', label: T('list'), type: 'textarea', rows: 8, placeholder: T('listPlaceholder') },
      { key: 'equipes', label: T('teams'), value: '2', optional: true },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      texteResultat = '';
      let args;
      if (v.mode === 'nombres') {
        if (v.min === null || v.max === null || v.nombre === null) return null;
        args = { mode: 'nombres', min: v.min, max: v.max, nombre: v.nombre };
      } else {
        if (!v.liste.trim()) return null;
        if (v.mode === 'noms' && v.nombre === null) return null;
        if (v.mode === 'equipes' && v.equipes === null) return null;
        args = { mode: v.mode, liste: v.liste, nombre: v.nombre ?? 1, equipes: v.equipes ?? 2 };
      }
      return { mode: v.mode, ...moteur.appeler('random-draw', args).valeur };
    },
    rendre: (r, zone) => {
      let lignes = [];
      if (r.mode === 'nombres') {
        const texte = r.nombres.map(entier).join(' · ');
        lignes = [texte];
        zone.append(el('p', { class: 'out-sentence', text: T('numbers') }), out(texte));
      } else if (r.mode === 'noms') {
        lignes = r.gagnants.map((g, i) => `${entier(i + 1)}. ${g}`);
        zone.append(el('p', { class: 'out-sentence', text: T('winners') }), el('ol', {}, r.gagnants.map((g) => el('li', { text: g }))),
          el('p', { class: 'note', text: T('chance').replace('{chance}', decimal(r.chance)).replace('{n}', entier(r.participants)) }));
      } else if (r.mode === 'ordre') {
        lignes = r.ordre.map((g, i) => `${entier(i + 1)}. ${g}`);
        zone.append(el('p', { class: 'out-sentence', text: T('order') }), el('ol', {}, r.ordre.map((g) => el('li', { text: g }))));
      } else {
        r.equipes.forEach((membres, i) => {
          const titre = T('team').replace('{n}', entier(i + 1));
          lignes.push(`${titre} : ${membres.join(', ')}`);
          zone.append(el('div', { class: 'team' }, [el('h3', { text: titre }), el('ul', {}, membres.map((m) => el('li', { text: m })))]));
        });
      }
      texteResultat = lignes.join('\n');
    },
  });

  // The buttons live outside the result zone: leaving a field re-renders the zone, and a
  // button rebuilt between the press and the release would lose the click.
  const btnCopie = button(T('copyResult'), () => { if (texteResultat) copy(texteResultat, btnCopie); }, true);
  calc.zone.after(el('div', { class: 'row actions' }, [button(T('again'), () => calc.update()), btnCopie]));

  // Only the fields of the chosen mode are shown.
  const champ = (k) => calc.inputs[k].closest('.field');
  const labelNombre = box.querySelector(`label[for="${calc.inputs.nombre.id}"]`);
  const hintNombre = champ('nombre').querySelector('.hint');
  function adapter() {
    const mode = calc.inputs.mode.value;
    champ('min').hidden = champ('max').hidden = mode !== 'nombres';
    champ('nombre').hidden = mode !== 'nombres' && mode !== 'noms';
    champ('liste').hidden = mode === 'nombres';
    champ('equipes').hidden = mode !== 'equipes';
    labelNombre.textContent = T('count');
    if (hintNombre) hintNombre.textContent = mode === 'nombres' ? T('countNumbersHint') : T('countNamesHint');
  }
  calc.inputs.mode.addEventListener('change', adapter);
  adapter();
  box.append(el('p', { class: 'note caution', text: T('proof') }));
  return { update: calc.update };
}
