// Bill splitting: equal shares with the tip and an optional round-up, or each guest's own
// consumption plus the tip.
import { root, el, stats, out, button, copy, tr, LOCALE, LANGUE, fill, nombre } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('bill-split', {
  mode: 'Partage',
  equal: 'À parts égales',
  unequal: 'Selon les consommations',
  bill: 'Montant de l’addition',
  tip: 'Pourboire (%)',
  tipHint: 'Calculé sur l’addition elle-même, jamais sur un total arrondi.',
  people: 'Nombre de convives',
  roundUp: 'Arrondir chaque part à l’unité supérieure',
  currency: 'Devise',
  orders: 'Consommations (une ligne par convive)',
  ordersHint: 'Un nom puis le montant consommé, par exemple « Léa 23,50 ». Le dernier nombre de la ligne est le montant.',
  ordersDefault: 'Léa 23,50\nMarc 31\nSam 18,20',
  tipAmount: 'Pourboire',
  total: 'Total à payer',
  share: 'Par personne',
  bill2: 'Addition',
  equalSentence: 'Chacun paie {part} : {total} pour {n}, dont {tip} de pourboire.',
  roundedSentence: 'Avec l’arrondi, chacun paie {part} : les {surplus} collectés en plus s’ajoutent au pourboire, qui passe à {tipFinal} (total réglé : {collected}).',
  extraOne: 'Pour que les parts fassent exactement {total}, la première personne paie {plus} au lieu de {part}.',
  extraMany: 'Pour que les parts fassent exactement {total}, les {k} premières personnes paient {plus} au lieu de {part}.',
  personOne: 'personne', personMany: 'personnes',
  guestLine: '{name} : {order} + {tip} de pourboire = {pay}',
  guestUnnamed: 'Convive {n}',
  unequalSentence: 'Chacun paie sa consommation majorée de {rate} % : {total} au total, dont {tip} de pourboire.',
  tipsAddUp: 'Chaque pourboire est arrondi au centime, les centimes restants allant aux parts les plus proches du centime supérieur : les pourboires font exactement {tip}.',
  copyDetail: 'Copier le détail',
  fillIn: 'Saisissez le montant de l’addition et le nombre de convives, ou une ligne par convive avec son montant.',
  caution: 'Les parts sont comptées en centimes entiers : sans arrondi, leur somme fait exactement le total.',
  personnesInvalide: 'Le nombre de convives doit être un nombre entier d’au moins 1.',
  pourboireNegatif: 'Le pourboire ne peut pas être négatif.',
  additionNegative: 'Le montant de l’addition ne peut pas être négatif.',
  aucuneConsommation: 'Saisissez au moins une consommation, une par ligne.',
  tropDeConvives: 'Au plus 1 000 convives.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
});

const lang = LANGUE;
const virgule = ['fr', 'es', 'de', 'pt'].includes(LOCALE);
const saisie = (texte) => (virgule ? texte : texte.replace(/(\d),(\d)/g, '$1.$2'));
const pluriel = (n, cle) => T(new Intl.PluralRules(lang).select(n) === 'one' ? `${cle}One` : `${cle}Many`);

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('everyday', T);
  let detail = '';

  const calc = calculatrice(box, {
    champs: [
      { key: 'mode', label: T('mode'), type: 'select', value: 'egal', options: [['egal', T('equal')], ['inegal', T('unequal')]] },
      { key: 'addition', label: T('bill'), value: saisie('87,50'), optional: true },
      { key: 'personnes', label: T('people'), value: '4', optional: true },
      { key: 'consommations', label: T('orders'), type: 'textarea', value: saisie(T('ordersDefault')), hint: T('ordersHint') },
      { key: 'pourboire', label: T('tip'), value: '10', hint: T('tipHint') },
      { key: 'arrondir', label: T('roundUp'), type: 'checkbox', value: false },
      { key: 'devise', label: T('currency'), type: 'select', value: 'EUR', options: ['EUR', 'CHF', 'CAD', 'USD', 'GBP', 'MAD'].map((c) => [c, c]) },
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      if (v.mode === 'egal' && (v.addition === null || v.personnes === null)) return null;
      if (v.mode === 'inegal' && v.consommations.trim() === '') return null;
      try {
        const args = v.mode === 'egal'
          ? { mode: 'egal', addition: v.addition, pourboire: v.pourboire, personnes: v.personnes, arrondir: v.arrondir }
          : { mode: 'inegal', consommations: v.consommations, pourboire: v.pourboire };
        return { ...moteur.appeler('bill-split', args).valeur, v };
      } catch (e) {
        throw new Error(messageErreur(e, T));
      }
    },
    rendre: (r, zone) => {
      const argent = (x) => nombre(x, { style: 'currency', currency: r.v.devise });
      if (r.v.mode === 'egal') {
        const n = r.v.personnes;
        zone.append(
          stats([[argent(r.part), T('share')], [argent(r.pourboire), T('tipAmount')], [argent(r.total), T('total')]]),
          el('p', { class: 'out-sentence', text: fill(T('equalSentence'), {
            part: argent(r.part), total: argent(r.total), n: `${nombre(n)} ${pluriel(n, 'person')}`, tip: argent(r.pourboire),
          }) }),
        );
        // The cents the division leaves are paid one each by the first guests, who are named.
        if (!r.v.arrondir && r.personnesMajorees > 0) {
          zone.append(el('p', { class: 'out-sentence extra-cent', text: fill(pluriel(r.personnesMajorees, 'extra'), {
            total: argent(r.total), k: nombre(r.personnesMajorees), plus: argent(r.partMajoree), part: argent(r.part),
          }) }));
        }
        if (r.v.arrondir && r.surplus > 0) {
          zone.append(el('p', { class: 'out-sentence', text: fill(T('roundedSentence'), {
            part: argent(r.part), surplus: argent(r.surplus), tipFinal: argent(r.pourboireFinal), collected: argent(r.collecte),
          }) }));
        }
        detail = '';
        return;
      }
      const taux = nombre(r.v.pourboire, { maximumFractionDigits: 2 });
      detail = r.convives.map((c, i) => fill(T('guestLine'), {
        name: c.nom || fill(T('guestUnnamed'), { n: i + 1 }), order: argent(c.consommation), tip: argent(c.pourboire), pay: argent(c.aPayer),
      })).join('\n');
      zone.append(
        stats([[argent(r.addition), T('bill2')], [argent(r.pourboire), T('tipAmount')], [argent(r.total), T('total')]]),
        el('p', { class: 'out-sentence', text: fill(T('unequalSentence'), { rate: taux, total: argent(r.total), tip: argent(r.pourboire) }) }),
        out(detail),
        el('p', { class: 'note', text: fill(T('tipsAddUp'), { tip: argent(r.pourboire) }) }),
        button(T('copyDetail'), (e) => copy(detail, e.currentTarget), true),
      );
    },
  });

  // Each mode shows only its own fields.
  const bloc = (input) => input.closest('.field');
  const montrerMode = () => {
    const egal = calc.inputs.mode.value === 'egal';
    for (const k of ['addition', 'personnes', 'arrondir']) bloc(calc.inputs[k]).hidden = !egal;
    bloc(calc.inputs.consommations).hidden = egal;
  };
  calc.inputs.mode.addEventListener('change', montrerMode);
  montrerMode();
  box.append(el('p', { class: 'note caution', text: T('caution') }));
  return { update: calc.update };
}
