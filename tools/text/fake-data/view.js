// Test-data generator: the engine draws the rows from the seed and writes the CSV, JSON or
// SQL file; this page gives it the checked fields, the page's language (lists and column
// names) and today's date, shows the first rows and offers the file.
import { root, el, field, button, copy, download, tr, LOCALE, annoncer, bienForme, fill, nombre, isole, remplir } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('fake-data', {
  seed: 'Graine',
  seedHint: 'La même graine redonne le même tirage le même jour.',
  reroll: 'Autre tirage',
  rows: 'Nombre de lignes (1 à 5 000)',
  fields: 'Champs',
  format: 'Format',
  table: 'Nom de la table SQL',
  tableHint: 'Lettres, chiffres et « _ » uniquement ; les autres caractères sont retirés.',
  id: 'Identifiant',
  uuid: 'UUID',
  prenom: 'Prénom',
  nom: 'Nom',
  email: 'Email',
  telephone: 'Téléphone',
  societe: 'Société',
  adresse: 'Adresse',
  ville: 'Ville',
  code_postal: 'Code postal',
  date_naissance: 'Date de naissance',
  date: 'Date récente',
  iban: 'IBAN',
  produit: 'Produit',
  montant: 'Montant',
  quantite: 'Quantité',
  statut: 'Statut',
  actif: 'Actif',
  summary: '{rows} ligne(s) générée(s), aperçu des {shown} premières.',
  tableUsed: 'Table SQL : {table}',
  download: 'Télécharger {file}',
  copyAll: 'Copier le contenu',
  fillIn: 'Indiquez le nombre de lignes à générer.',
  previewLabel: 'Aperçu des premières lignes',
  fiction: 'Emails sur les domaines réservés example.org, example.com et example.net, numéros dans la plage +33 6 39 98 réservée à la fiction, IBAN de la banque fictive 99999 : aucune personne réelle n’est visée.',
  local: 'Les données sont générées sur cet appareil ; le générateur n’est pas cryptographique.',
  aucunChamp: 'Choisissez au moins un champ.',
  lignesHorsBornes: 'Nombre de lignes : de 1 à 5 000.',
});

const CHAMPS = ['id', 'uuid', 'prenom', 'nom', 'email', 'telephone', 'societe', 'adresse', 'ville', 'code_postal',
  'date_naissance', 'date', 'iban', 'produit', 'montant', 'quantite', 'statut', 'actif'];
const DEFAUT = new Set(['id', 'prenom', 'nom', 'email', 'ville', 'montant', 'statut']);

// Today in the user's own calendar day, which decides the recent dates.
const aujourdhui = () => {
  const d = new Date();
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
};

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const graine = el('input', { name: 'graine', type: 'text', spellcheck: 'false', autocomplete: 'off', dir: 'ltr' });
  graine.value = 'quorix';
  const btnTirage = button(T('reroll'), () => {
    graine.value = String(crypto.getRandomValues(new Uint32Array(1))[0]);
    update();
  }, true);
  const lignes = el('input', { name: 'lignes', type: 'number', min: 1, max: 5000, step: 1, inputmode: 'numeric' });
  lignes.value = '25';
  const format = el('select', { name: 'format' }, ['csv', 'json', 'sql'].map((f) => el('option', { value: f, text: f.toUpperCase() })));
  const table = el('input', { name: 'table', type: 'text', spellcheck: 'false', autocomplete: 'off', dir: 'ltr' });
  table.value = 'clients';
  const champTable = field(T('table'), table, T('tableHint'));

  const coches = CHAMPS.map((cle) => {
    const input = el('input', { type: 'checkbox', checked: DEFAUT.has(cle), 'data-champ': cle });
    return { cle, input, node: el('label', { class: 'fake-field' }, [input, ` ${T(cle)}`]) };
  });
  const grille = el('div', { class: 'fake-fields', role: 'group', 'aria-label': T('fields') }, coches.map((c) => c.node));

  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
  const infoTable = el('p', { class: 'note' });
  const apercu = el('div', { class: 'fake-preview' });
  let fichier = null;
  const btnTelecharger = button(T('download'), () => fichier && download(new Blob([fichier.octets], { type: fichier.type }), fichier.nom));
  const btnCopier = button(T('copyAll'), () => fichier && copy(new TextDecoder().decode(fichier.octets), btnCopier), true);

  box.append(
    el('div', { class: 'row' }, [field(T('seed'), graine, T('seedHint')), btnTirage]),
    field(T('rows'), lignes),
    el('fieldset', { class: 'field' }, [el('legend', { text: T('fields') }), grille]),
    field(T('format'), format),
    champTable,
    message,
    infoTable,
    apercu,
    el('div', { class: 'row actions' }, [btnTelecharger, btnCopier]),
    el('p', { class: 'note', text: T('fiction') }),
    el('p', { class: 'note', text: T('local') }),
  );

  function effacer() {
    fichier = null;
    apercu.replaceChildren();
    infoTable.textContent = '';
    infoTable.hidden = true;
    btnTelecharger.disabled = btnCopier.disabled = true;
    btnTelecharger.replaceChildren(...remplir(T('download'), { file: isole(`donnees-de-test.${format.value}`) }));
  }

  function update() {
    champTable.hidden = format.value !== 'sql';
    if (lignes.value.trim() === '') {
      effacer();
      annoncer(message, T('fillIn'), 'fill-in');
      return;
    }
    let r;
    try {
      r = moteur.appeler('fake-data', {
        graine: bienForme(graine.value), lignes: Number(lignes.value), format: format.value, table: bienForme(table.value),
        champs: coches.filter((c) => c.input.checked).map((c) => c.cle), aujourdhui: aujourdhui(), locale: LOCALE,
      });
    } catch (e) {
      effacer();
      annoncer(message, messageErreur(e, T), 'err');
      return;
    }
    const v = r.valeur;
    fichier = r.fichiers[0];
    annoncer(message, fill(T('summary'), { rows: nombre(v.lignes), shown: nombre(v.apercu.length) }), 'success');
    // The table's and the file's names are code: they keep their order in an Arabic sentence.
    infoTable.replaceChildren(...(format.value === 'sql' ? remplir(T('tableUsed'), { table: isole(v.table) }) : []));
    infoTable.hidden = format.value !== 'sql';
    apercu.replaceChildren(el('table', { class: 'fake-table', 'aria-label': T('previewLabel') }, [
      el('thead', {}, el('tr', {}, v.colonnes.map((c) => el('th', { dir: 'ltr', text: c })))),
      el('tbody', {}, v.apercu.map((l) => el('tr', {}, l.map((c) => el('td', { dir: 'auto', text: c }))))),
    ]));
    btnTelecharger.disabled = btnCopier.disabled = false;
    btnTelecharger.replaceChildren(...remplir(T('download'), { file: isole(fichier.nom) }));
  }

  for (const n of [graine, lignes, table]) n.addEventListener('input', update);
  format.addEventListener('change', update);
  for (const c of coches) c.input.addEventListener('change', update);
  update();
  return { update: update };
}
