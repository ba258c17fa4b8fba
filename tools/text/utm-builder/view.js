// Campaign-link builder: the engine parses the destination, cleans the six values, sets them
// before the fragment and checks the usual mistakes; the batch turns one line per link into
// a list and the file "liens-utm.csv". This page reads the fields and shows the reports.
import { root, el, field, button, copy, download, tr, annoncer, bienForme, fill } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('utm-builder', {
  url: 'URL de destination',
  urlHint: 'L’adresse complète de la page visée, avec http:// ou https://.',
  source: 'utm_source — d’où viennent les visites',
  medium: 'utm_medium — type de canal',
  mediumHint: 'Choisissez dans la liste ou saisissez votre propre valeur.',
  campaign: 'utm_campaign — nom de la campagne',
  term: 'utm_term — mot-clé (facultatif)',
  content: 'utm_content — variante d’annonce (facultatif)',
  id: 'utm_id — identifiant de campagne (facultatif)',
  lowercase: 'Tout en minuscules',
  dashes: 'Remplacer les espaces par des tirets',
  accents: 'Retirer les accents',
  link: 'Lien de campagne',
  copyLink: 'Copier le lien',
  fillIn: 'Saisissez l’URL de destination pour construire le lien.',
  corrections: 'Valeurs corrigées',
  batch: 'Mode par lot',
  batchHint: 'Une ligne par lien : source, support, campagne, mot-clé, contenu, séparés par « , » ou « ; ». Sans campagne, la ligne prend celle du formulaire.',
  batchLinks: 'Liens générés',
  downloadCsv: 'Télécharger liens-utm.csv',
  copyAll: 'Copier tous les liens',
  lineCol: 'Ligne',
  linkCol: 'Lien',
  incomplete: 'incomplet',
  local: 'Les liens sont construits sur cet appareil : rien n’est envoyé.',
  urlInvalide: 'URL invalide. Elle doit commencer par http:// ou https://.',
  schemaNonWeb: 'Seuls les liens http et https portent des paramètres de campagne.',
  correction: '{key} : « {before} » → « {after} »',
  sourceManquante: 'utm_source manquant : indiquez d’où viennent les visites (google, newsletter, facebook…).',
  supportManquant: 'utm_medium manquant : indiquez le type de canal (cpc, email, social…).',
  campagneManquante: 'utm_campaign manquant : nommez la campagne pour regrouper ses visites.',
  lienInterne: 'La source « {source} » est le site de destination lui-même : sur un lien interne, les paramètres de campagne effacent la vraie provenance des visites.',
  arobase: 'Le lien contient un « @ » alors que le support est email : ne faites jamais passer une adresse électronique ou une autre donnée personnelle dans un lien suivi.',
  utmDansChemin: 'Le chemin de l’URL contient « utm_ » : ce lien a sans doute été copié depuis un rapport. Repartez de l’adresse de la page.',
  idSansCampagne: 'utm_id est renseigné sans utm_campaign : les rapports attendent les deux.',
  remplace: '{key} valait « {before} » dans l’URL : remplacé par « {after} ».',
  fragment: 'Le fragment « #{fragment} » a été replacé après les paramètres.',
  ligne: 'ligne {line} — {error}',
  doublon: 'ligne {line} — doublon exact de la ligne {duplicate}, ignorée',
  resumeLot: '{generated} lien(s) généré(s) sur {total} ligne(s) saisie(s).',
});

const MEDIUMS = ['cpc', 'paid_social', 'social', 'email', 'affiliate', 'referral', 'display', 'video', 'influencer', 'qr',
  'sms', 'push', 'print'];

// Lone surrogates cannot cross to the engine as UTF-8.

// An engine report in the page's language: the module's text for its code, else the engine's French.
const texteMessage = (m) => (T(m.code) === m.code ? m.texte : fill(T(m.code), m.valeurs ?? {}));

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const champ = (valeur, attrs = {}) => {
    const input = el('input', { type: 'text', spellcheck: 'false', autocomplete: 'off', dir: 'ltr', ...attrs });
    input.value = valeur;
    return input;
  };
  const url = champ('https://example.org/soldes', { name: 'url', inputmode: 'url' });
  const source = champ('google', { name: 'utm_source' });
  const listeSupports = el('datalist', { id: 'utm-mediums' }, MEDIUMS.map((m) => el('option', { value: m })));
  const medium = champ('cpc', { name: 'utm_medium', list: 'utm-mediums' });
  const campaign = champ('soldes-printemps', { name: 'utm_campaign' });
  const term = champ('', { name: 'utm_term' });
  const content = champ('', { name: 'utm_content' });
  const id = champ('', { name: 'utm_id' });
  const coche = (label) => {
    const input = el('input', { type: 'checkbox', checked: true });
    return { input, node: el('div', { class: 'field' }, el('label', {}, [input, ` ${label}`])) };
  };
  const minuscules = coche(T('lowercase'));
  const tirets = coche(T('dashes'));
  const accents = coche(T('accents'));

  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
  const lien = el('div', { class: 'out utm-link', dir: 'ltr' });
  const rapports = el('div', { class: 'utm-reports', 'aria-live': 'polite' });
  const btnCopier = button(T('copyLink'), () => copy(lien.textContent, btnCopier));

  const lot = el('textarea', { name: 'lot', rows: 6, spellcheck: 'false', dir: 'ltr', placeholder: 'google, cpc\nfacebook; paid_social; lancement; ; visuel-a' });
  const resumeLot = el('p', { class: 'out-sentence', 'aria-live': 'polite' });
  const messagesLot = el('div', { class: 'utm-batch-messages' });
  const tableLot = el('div', { class: 'utm-batch-links' });
  let csv = null;
  let liensLot = [];
  const btnCsv = button(T('downloadCsv'), () => csv && download(new Blob([csv.octets], { type: csv.type }), csv.nom));
  const btnTous = button(T('copyAll'), () => copy(liensLot.join('\n'), btnTous), true);

  box.append(
    field(T('url'), url, T('urlHint')),
    field(T('source'), source),
    field(T('medium'), medium, T('mediumHint')),
    listeSupports,
    field(T('campaign'), campaign),
    field(T('term'), term),
    field(T('content'), content),
    field(T('id'), id),
    el('div', { class: 'row' }, [minuscules.node, tirets.node, accents.node]),
    message,
    lien,
    el('div', { class: 'row actions' }, [btnCopier]),
    rapports,
    field(T('batch'), lot, T('batchHint')),
    resumeLot,
    messagesLot,
    tableLot,
    el('div', { class: 'row actions' }, [btnCsv, btnTous]),
    el('p', { class: 'note', text: T('local') }),
  );

  const options = () => ({ minuscules: minuscules.input.checked, tirets: tirets.input.checked, accents: accents.input.checked });

  const paragraphe = (m) => el('p', { class: m.niveau === 'erreur' ? 'err' : 'note', 'data-code': m.code, dir: 'auto', text: texteMessage(m) });

  function viderLot() {
    csv = null;
    liensLot = [];
    resumeLot.textContent = '';
    resumeLot.className = 'out-sentence';
    messagesLot.replaceChildren();
    tableLot.replaceChildren();
    btnCsv.disabled = btnTous.disabled = true;
  }

  function update() {
    const adresse = bienForme(url.value).trim();
    if (!adresse) {
      annoncer(message, T('fillIn'), 'fill-in');
      lien.textContent = '';
      lien.hidden = true;
      btnCopier.disabled = true;
      rapports.replaceChildren();
      viderLot();
      return;
    }
    try {
      const v = moteur.appeler('utm-builder', {
        url: adresse, source: bienForme(source.value), medium: bienForme(medium.value), campaign: bienForme(campaign.value),
        term: bienForme(term.value), content: bienForme(content.value), id: bienForme(id.value), ...options(),
      }).valeur;
      message.textContent = '';
      message.className = 'out-sentence';
      lien.textContent = v.lien;
      lien.hidden = false;
      btnCopier.disabled = false;
      const blocs = [];
      if (v.alertes.length) blocs.push(...v.alertes.map(paragraphe));
      if (v.corrections.length) {
        blocs.push(el('p', { class: 'note', text: `${T('corrections')} :` }));
        blocs.push(el('ul', { class: 'utm-corrections' }, v.corrections.map((m) => el('li', { dir: 'auto', text: texteMessage(m) }))));
      }
      rapports.replaceChildren(...blocs);
    } catch (e) {
      annoncer(message, messageErreur(e, T), 'err');
      lien.textContent = '';
      lien.hidden = true;
      btnCopier.disabled = true;
      rapports.replaceChildren();
      viderLot();
      return;
    }
    updateLot(adresse);
  }

  function updateLot(adresse) {
    viderLot();
    if (!lot.value.trim()) return;
    const { valeur: v, fichiers } = moteur.appeler('utm-builder.lot', {
      url: adresse, lignes: bienForme(lot.value), campaign: bienForme(campaign.value), ...options(),
    });
    annoncer(resumeLot, fill(T('resumeLot'), { generated: v.genere, total: v.total }), v.genere ? 'success' : 'err');
    messagesLot.replaceChildren(...v.messages.map((m) => {
      const texte = m.code === 'ligne'
        ? fill(T('ligne'), { line: m.valeurs.line, error: texteMessage({ code: m.valeurs.code, texte: m.valeurs.error, valeurs: m.valeurs.details }) })
        : texteMessage(m);
      return el('p', { class: m.niveau === 'erreur' ? 'err' : 'note', 'data-code': m.code, dir: 'auto', text: texte });
    }));
    liensLot = v.liens.map((l) => l.lien);
    if (v.liens.length) {
      tableLot.replaceChildren(el('table', { class: 'utm-table', 'aria-label': T('batchLinks') }, [
        el('thead', {}, el('tr', {}, [el('th', { text: T('lineCol') }), el('th', { text: T('linkCol') })])),
        el('tbody', {}, v.liens.map((l) => el('tr', {}, [
          el('td', { text: String(l.ligne) }),
          el('td', { dir: 'ltr', text: l.complet ? l.lien : `${l.lien} (${T('incomplete')})` }),
        ]))),
      ]));
    }
    csv = fichiers[0] ?? null;
    btnCsv.disabled = !csv;
    btnTous.disabled = !liensLot.length;
  }

  for (const n of [url, source, medium, campaign, term, content, id, lot]) n.addEventListener('input', update);
  for (const c of [minuscules, tirets, accents]) c.input.addEventListener('change', update);
  update();
  return { update: update };
}
