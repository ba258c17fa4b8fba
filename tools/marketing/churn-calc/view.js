// Churn: the share of customers lost in a period, its monthly and yearly equivalents
// (compounded), the lifetime and value it implies, the ceiling of the customer base and
// the net revenue churn.
import { root, el, stats, out, tr, fill } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { fixe, entier, pourcent, argent, champDevise } from './_marketing';

const T = tr('churn-calc', {
  customersStart: 'Clients en début de période',
  lost: 'Clients perdus pendant la période',
  period: 'Période des chiffres saisis',
  month: 'Un mois',
  year: 'Un an',
  currency: 'Devise',
  monthlyMargin: 'Marge mensuelle par client (facultatif)',
  newPerMonth: 'Nouveaux clients par mois (facultatif)',
  revenueStart: 'Revenu récurrent en début de période (facultatif)',
  revenueLost: 'Revenu perdu (résiliations et baisses, facultatif)',
  revenueExpansion: 'Revenu d\'expansion (hausses et ventes additionnelles, facultatif)',
  fillIn: 'Saisissez le nombre de clients en début de période et le nombre de clients perdus.',
  clientsInvalides: 'Saisissez le nombre de clients en début de période.',
  perdusInvalides: 'Les clients perdus ne peuvent pas dépasser les clients du début de période.',
  valeurNegative: 'Les marges, effectifs et revenus ne peuvent pas être négatifs.',
  revenuInvalide: 'Saisissez le revenu du début de période pour calculer le churn de revenu.',
  horsLimites: 'Les valeurs saisies sont trop grandes pour être calculées.',
  headlineMonth: 'Churn de {churn} par mois : {retention} des clients restent d\'un mois sur l\'autre.',
  headlineYear: 'Churn de {churn} par an : {retention} des clients restent d\'une année sur l\'autre.',
  churn: 'churn de la période',
  retention: 'rétention',
  lifetimeMonths: 'mois de durée de vie moyenne',
  lifetimeYears: 'ans de durée de vie moyenne',
  yearly: 'churn annuel équivalent',
  monthly: 'churn mensuel équivalent',
  ltv: 'valeur d\'un client (marge)',
  ceiling: 'clients au plafond',
  growth: 'croissance nette par mois',
  netRevenue: 'churn net de revenu',
  detail: 'Détail du calcul',
  lineChurn: 'Churn = {lost} ÷ {start} = {churn}',
  lineYearly: 'Sur un an : 1 − (1 − {monthly})¹² = {yearly}, et non {monthly} × 12.',
  lineMonthly: 'Sur un mois : 1 − (1 − {yearly})^(1/12) = {monthly}, et non {yearly} ÷ 12.',
  lineLifetime: 'Durée de vie = 1 ÷ churn = {lifetime}',
  lineLtv: 'Valeur d\'un client = marge mensuelle ÷ churn mensuel = {margin} ÷ {monthly} = {ltv}',
  lineCeiling: 'Plafond = nouveaux clients par mois ÷ churn mensuel = {customers} clients : à ce niveau, les départs compensent les arrivées.',
  lineGrowth: 'Croissance nette = nouveaux clients − clients perdus par mois = {growth}',
  lineRevenue: 'Churn net de revenu = (revenu perdu − revenu d\'expansion) ÷ revenu de départ = {churn}',
  negativeChurn: 'Churn de revenu négatif : l\'expansion dépasse les pertes.',
  noChurn: 'Aucun client perdu : la durée de vie et la valeur d\'un client ne se calculent pas.',
  past: 'Ces chiffres mesurent le passé : ils décrivent la période saisie et ne prédisent pas les départs à venir.',
});

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('marketing', T);

  const calc = calculatrice(box, {
    champs: [
      { key: 'clientsDebut', label: T('customersStart'), value: '1000' },
      { key: 'perdus', label: T('lost'), value: '50' },
      { key: 'periode', label: T('period'), type: 'select', value: 'mois', options: [['mois', T('month')], ['an', T('year')]] },
      champDevise(T('currency')),
      { key: 'margeMensuelle', label: T('monthlyMargin'), value: '40', optional: true },
      { key: 'nouveauxParMois', label: T('newPerMonth'), value: '100', optional: true },
      { key: 'revenuDebut', label: T('revenueStart'), optional: true },
      { key: 'revenuPerdu', label: T('revenueLost'), optional: true },
      { key: 'revenuExpansion', label: T('revenueExpansion'), optional: true },
    ],
    incomplet: T('fillIn'),
    calculer: ({ devise, ...v }) => ({ ...moteur.appeler('churn-calc', v).valeur, saisie: v, devise }),
    rendre: (r, zone) => {
      const v = r.saisie;
      const mensuel = v.periode === 'mois';
      const m = (x) => argent(x, r.devise);
      const chiffres = [[pourcent(r.churn), T('churn')], [pourcent(r.retention), T('retention')],
        [fixe(r.dureeVie, 1), T(mensuel ? 'lifetimeMonths' : 'lifetimeYears')],
        mensuel ? [pourcent(r.churnAnnuel, 4), T('yearly')] : [pourcent(r.churnMensuel, 4), T('monthly')]];
      if (r.ltv !== null) chiffres.push([m(r.ltv), T('ltv')]);
      if (r.plafond !== null) chiffres.push([entier(r.plafond), T('ceiling')]);
      if (r.croissanceNette !== null) chiffres.push([fixe(r.croissanceNette, 1, true), T('growth')]);
      if (r.churnRevenuNet !== null) chiffres.push([pourcent(r.churnRevenuNet, 2, true), T('netRevenue')]);
      const lignes = [
        fill(T('lineChurn'), { lost: entier(v.perdus), start: entier(v.clientsDebut), churn: pourcent(r.churn) }),
        mensuel ? fill(T('lineYearly'), { monthly: pourcent(r.churnMensuel, 2), yearly: pourcent(r.churnAnnuel, 4) })
          : fill(T('lineMonthly'), { yearly: pourcent(r.churnAnnuel, 2), monthly: pourcent(r.churnMensuel, 4) }),
        r.dureeVie === null ? T('noChurn') : fill(T('lineLifetime'), { lifetime: fixe(r.dureeVie, 1) }),
      ];
      if (r.ltv !== null) lignes.push(fill(T('lineLtv'), { margin: m(v.margeMensuelle), monthly: pourcent(r.churnMensuel, 2), ltv: m(r.ltv) }));
      if (r.croissanceNette !== null) lignes.push(fill(T('lineGrowth'), { growth: fixe(r.croissanceNette, 1, true) }));
      if (r.plafond !== null) lignes.push(fill(T('lineCeiling'), { customers: entier(r.plafond) }));
      if (r.churnRevenuNet !== null) lignes.push(fill(T('lineRevenue'), { churn: pourcent(r.churnRevenuNet, 2, true) }));
      zone.append(
        el('p', { class: 'out-sentence' }, el('strong', { text: fill(T(mensuel ? 'headlineMonth' : 'headlineYear'), { churn: pourcent(r.churn), retention: pourcent(r.retention) }) })),
        stats(chiffres),
        el('div', { class: 'calc-block detail' }, [el('h2', { text: T('detail') }), out(lignes.join('\n')),
          r.churnRevenuNet !== null && r.churnRevenuNet < 0 ? el('p', { class: 'note', text: T('negativeChurn') }) : null]),
      );
    },
  });
  box.append(el('p', { class: 'note', text: T('past') }));
  return { update: calc.update };
}
