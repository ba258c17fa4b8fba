// RFM segmentation: orders pasted or loaded from a CSV file, each customer scored on
// recency, frequency and amount by rank, placed in one of twelve segments, and the table
// offered as a CSV file. The engine reads and scores; the page words the figures.
import { root, el, tr, fill, filePicker, button, download, stats, LANGUE } from './_ui';
import { calculatrice } from './_calc';
import { chargerMoteur } from './_engine';
import { entier, argent, champDevise } from './_marketing';

const T = tr('rfm-segments', {
  orders: 'Commandes : une ligne par commande (client, date, montant)',
  placeholder: 'client;date;montant\nDupont;2024-03-05;120,50\nMartin;12/03/2024;89,90',
  file: 'Ou chargez un fichier CSV',
  fileLoaded: 'Fichier chargé : {name}. Saisir du texte ci-dessus remplace le fichier.',
  header: 'La première ligne est un en-tête',
  separator: 'Séparateur',
  sepAuto: 'Automatique',
  sepSemicolon: 'Point-virgule (;)',
  sepComma: 'Virgule (,)',
  sepTab: 'Tabulation',
  reference: 'Date de référence (facultatif : sinon la dernière commande)',
  currency: 'Devise des montants',
  fillIn: 'Collez vos commandes ou chargez un fichier CSV : une ligne par commande avec le client, la date et le montant.',
  texteTropLong: 'Le fichier dépasse 20 Mo : découpez-le avant de l\'analyser.',
  tropDeLignes: 'Le fichier compte plus de 500 000 lignes : découpez-le avant de l\'analyser.',
  dateInvalide: 'Saisissez une date de référence valide.',
  clientsInsuffisants: 'Pas assez de clients pour une notation en quintiles : aucun fichier à exporter.',
  summary: '{orders} commandes de {customers} clients, notées au {date}.',
  nothingUsable: 'Aucune commande exploitable.',
  skipped: '{count} lignes ignorées : {reasons}.',
  reason_champs: 'moins de trois champs ({count})',
  reason_client: 'client vide ({count})',
  reason_date: 'date illisible ({count})',
  reason_montant: 'montant illisible ({count})',
  example: 'Ligne {line} : « {text} » ({reason})',
  why_champs: 'moins de trois champs',
  why_client: 'client vide',
  why_date: 'date illisible',
  why_montant: 'montant illisible',
  later: '{count} commandes postérieures à la date de référence ont été ignorées.',
  tooFew: 'Seulement {count} clients exploitables. Une notation en quintiles demande au moins cinq clients ; en dessous, les notes n\'auraient aucun sens.',
  customers: 'clients',
  champions: 'Champions',
  championsText: 'Achats récents, fréquents et élevés : vos meilleurs clients.',
  fideles: 'Fidèles',
  fidelesText: 'Achètent souvent, et encore récemment.',
  prometteurs: 'Prometteurs',
  prometteursText: 'Récents, peu de commandes mais un bon montant.',
  nouveaux: 'Nouveaux clients',
  nouveauxText: 'Une première commande toute récente.',
  aConfirmer: 'Clients à confirmer',
  aConfirmerText: 'Récents, mais peu de commandes et un petit montant.',
  attention: 'Attention requise',
  attentionText: 'Réguliers dont la dernière commande commence à dater.',
  aReconquerir: 'À reconquérir en priorité',
  aReconquerirText: 'D\'anciens gros clients fréquents qui ne commandent plus.',
  aRisque: 'À risque',
  aRisqueText: 'Achetaient souvent, mais plus depuis longtemps.',
  grosPaniersEndormis: 'Gros paniers endormis',
  grosPaniersEndormisText: 'De gros montants, mais plus d\'achat depuis longtemps.',
  perdus: 'Perdus',
  perdusText: 'Peu de commandes, et la dernière est ancienne.',
  endormis: 'Endormis',
  endormisText: 'Peu actifs : récence et fréquence faibles.',
  occasionnels: 'Occasionnels',
  occasionnelsText: 'Un profil moyen, sans trait marqué.',
  segmentsTitle: 'Segments',
  colSegment: 'Segment',
  colCustomers: 'Clients',
  colAmount: 'Montant total',
  colDescription: 'Description',
  listTitle: 'Clients, du meilleur score au plus faible',
  colClient: 'Client',
  colScore: 'Score RFM',
  colRecency: 'Récence (jours)',
  colFrequency: 'Commandes',
  colBasket: 'Panier moyen',
  more: 'Les {count} autres clients figurent dans le fichier CSV.',
  download: 'Télécharger la segmentation (CSV)',
  scoring: 'Chaque note va de 1 à 5 selon le rang du client parmi les autres (par quintiles), pas selon une valeur fixe : des valeurs égales reçoivent la même note.',
  past: 'La segmentation décrit le passé : elle classe vos clients d\'après les commandes saisies, sans prédire leurs prochains achats. Vos données restent sur cet appareil.',
});

const SEGMENTS = ['champions', 'fideles', 'prometteurs', 'nouveaux', 'aConfirmer', 'attention', 'aReconquerir', 'aRisque',
  'grosPaniersEndormis', 'perdus', 'endormis', 'occasionnels'];
const AFFICHES = 200;

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('marketing', T);
  const dateLongue = new Intl.DateTimeFormat(LANGUE, { dateStyle: 'long', timeZone: 'UTC' });
  const date = (iso) => dateLongue.format(new Date(`${iso}T00:00:00Z`));
  let fichier = null;
  const etatFichier = el('p', { class: 'hint file-loaded', hidden: true });

  const args = (v) => ({ texte: fichier ? null : v.texte, entete: v.entete, separateur: v.separateur, reference: v.reference || null });
  const fichiers = () => (fichier ? [fichier] : []);

  const calc = calculatrice(box, {
    champs: [
      { key: 'texte', label: T('orders'), type: 'textarea', rows: 8, placeholder: T('placeholder') },
      { key: 'entete', label: T('header'), type: 'checkbox', value: true },
      { key: 'separateur', label: T('separator'), type: 'select', value: 'auto',
        options: [['auto', T('sepAuto')], [';', T('sepSemicolon')], [',', T('sepComma')], ['tab', T('sepTab')]] },
      { key: 'reference', label: T('reference'), type: 'date' },
      champDevise(T('currency')),
    ],
    incomplet: T('fillIn'),
    calculer: (v) => {
      if (!fichier && !v.texte.trim()) return null;
      return { ...moteur.appeler('rfm-segments', args(v), fichiers()).valeur, saisie: v };
    },
    rendre: (r, zone) => {
      const m = (x) => argent(x, r.saisie.devise);
      const raisons = Object.entries(r.raisons).map(([k, n]) => fill(T(`reason_${k}`), { count: entier(n) })).join(', ');
      if (r.commandes === 0) {
        zone.append(el('p', { class: 'err', text: T('nothingUsable') }));
        if (r.ignorees) zone.append(el('p', { class: 'skipped', text: fill(T('skipped'), { count: entier(r.ignorees), reasons: raisons }) }));
        zone.append(el('ul', { class: 'examples' }, r.exemples.map((x) => el('li', {
          text: fill(T('example'), { line: entier(x.ligne), text: x.texte, reason: T(`why_${x.raison}`) }) }))));
        return;
      }
      zone.append(el('p', { class: 'out-sentence' }, el('strong', { text: fill(T('summary'), {
        orders: entier(r.commandes - r.posterieures), customers: entier(r.nombreClients), date: date(r.reference) }) })));
      if (r.ignorees) zone.append(el('p', { class: 'skipped', text: fill(T('skipped'), { count: entier(r.ignorees), reasons: raisons }) }));
      if (r.posterieures) zone.append(el('p', { class: 'note later', text: fill(T('later'), { count: entier(r.posterieures) }) }));
      if (r.insuffisant) {
        zone.append(el('p', { class: 'err', text: fill(T('tooFew'), { count: entier(r.nombreClients) }) }));
        return;
      }
      // Cells spaced by CSSOM (the page's policy forbids style attributes); a customer's
      // name keeps its own direction on a page of the other one.
      const cellule = { padding: '4px 10px', textAlign: 'start' };
      const tableau = (entetes, lignes, classe) => el('table', { class: classe }, [
        el('thead', {}, el('tr', {}, entetes.map((h) => el('th', { scope: 'col', text: h, style: cellule })))),
        el('tbody', {}, lignes.map((l) => el('tr', {}, l.map((c, i) => el(i === 0 ? 'th' : 'td',
          i === 0 ? { scope: 'row', text: c, dir: 'auto', style: cellule } : { text: c, style: cellule }))))),
      ]);
      const presents = r.segments.filter((s) => s.clients > 0);
      const bouton = button(T('download'), () => {
        const libelles = Object.fromEntries(SEGMENTS.map((s) => [s, T(s)]));
        const { fichiers: produits } = moteur.appeler('rfm-segments.csv', { ...args(calc.valeurs()), libelles }, fichiers());
        const f = produits[0];
        download(new Blob([f.octets], { type: f.type }), f.nom);
      });
      zone.append(
        stats(presents.slice(0, 6).map((s) => [entier(s.clients), T(s.segment)])),
        el('div', { class: 'calc-block segments' }, [
          el('h2', { text: T('segmentsTitle') }),
          tableau([T('colSegment'), T('colCustomers'), T('colAmount'), T('colDescription')],
            presents.map((s) => [T(s.segment), entier(s.clients), m(s.montant), T(`${s.segment}Text`)]), 'rfm-segments'),
        ]),
        el('div', { class: 'calc-block customers' }, [
          el('h2', { text: T('listTitle') }),
          tableau([T('colClient'), T('colScore'), T('colSegment'), T('colRecency'), T('colFrequency'), T('colAmount'), T('colBasket')],
            r.clients.slice(0, AFFICHES).map((c) => [c.client, c.score, T(c.segment), entier(c.recence), entier(c.frequence), m(c.montant), m(c.panier)]),
            'rfm-customers'),
          r.clients.length > AFFICHES ? el('p', { class: 'hint', text: fill(T('more'), { count: entier(r.clients.length - AFFICHES) }) }) : null,
        ]),
        el('div', { class: 'actions' }, bouton),
        el('p', { class: 'note', text: T('scoring') }),
      );
    },
  });

  // A loaded file replaces the pasted text until the text is typed into again.
  const picker = filePicker('.csv,.txt,text/csv,text/plain', async (liste) => {
    const f = liste[0];
    if (!f) return;
    fichier = { nom: f.name, type: f.type, octets: new Uint8Array(await f.arrayBuffer()) };
    etatFichier.textContent = fill(T('fileLoaded'), { name: f.name });
    etatFichier.hidden = false;
    calc.update();
  });
  calc.inputs.texte.addEventListener('input', () => {
    if (!fichier) return;
    // The form's own listener recomputes next, from the text.
    fichier = null;
    etatFichier.hidden = true;
  });
  calc.inputs.texte.closest('.field').after(el('div', { class: 'field' }, [el('p', { class: 'label', text: T('file') }), picker, etatFichier]));
  box.append(el('p', { class: 'note', text: T('past') }));
  return { update: calc.update };
}
