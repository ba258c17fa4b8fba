// JWT reader: the engine strips "Bearer", decodes the header and the payload, lists the
// claims and says how the signature can be checked; this page writes the dates in the
// page's language and checks an HMAC signature with the platform's cryptography, the key
// never leaving the page.
import { root, el, field, tr, LANGUE, annoncer, fill } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('jwt-decode', {
  token: 'Jeton JWT',
  tokenHint: 'Collez le jeton, avec ou sans « Bearer ».',
  key: 'Clé secrète (HS256, HS384, HS512)',
  keyHint: 'Seulement pour vérifier la signature HMAC. Elle reste sur cet appareil.',
  header: 'En-tête',
  payload: 'Charge utile',
  claims: 'Contenu, champ par champ',
  claimName: 'Champ',
  claimValue: 'Valeur',
  signature: 'Signature',
  parties: 'Un JWT compte exactement trois parties séparées par un point.',
  illisible: "Jeton illisible : l'en-tête ou la charge utile n'est pas un JSON valide en base64url.",
  entetePasObjet: "Jeton illisible : l'en-tête n'est pas un objet JSON.",
  chargePasObjet: "Jeton illisible : la charge utile n'est pas un objet JSON.",
  expired: "Jeton expiré {relative}, le {date}.",
  valid: "Jeton valable encore {relative}, jusqu'au {date}.",
  noExpiry: "Aucune date d'expiration : ce jeton reste valable indéfiniment.",
  notYet: 'Jeton pas encore valable : il prend effet {relative}.',
  now: "à l'instant",
  dateRelative: '{date} ({relative})',
  algNone: "L'en-tête déclare l'algorithme « none » : ce jeton n'est pas signé. Un serveur qui l'accepte peut être leurré par n'importe qui.",
  algPublic: "Algorithme {alg} : la vérification demande une clé publique, elle n'est pas proposée ici. Le contenu affiché reste exact, mais rien ne prouve qu'il n'a pas été modifié.",
  algMissing: 'non déclaré',
  keyNeeded: "Saisissez la clé secrète pour vérifier la signature. Sans elle, le contenu est lisible mais son authenticité n'est pas établie.",
  checking: 'Vérification en cours…',
  signatureValid: "Signature valide ({alg}). Le contenu n'a pas été modifié depuis son émission.",
  signatureInvalid: 'Signature invalide. Soit la clé est différente, soit le jeton a été altéré.',
  checkFailed: 'Vérification impossible : {message}',
  claim_iss: 'Émetteur du jeton',
  claim_sub: 'Sujet — identifiant du porteur',
  claim_aud: 'Destinataire prévu',
  claim_exp: 'Expire le',
  claim_nbf: 'Non valable avant le',
  claim_iat: 'Émis le',
  claim_jti: 'Identifiant unique du jeton',
  claim_scope: 'Portée des droits',
  claim_azp: 'Application autorisée',
  claim_email: 'Adresse email',
  claim_name: 'Nom',
  claim_role: 'Rôle',
  claim_roles: 'Rôles',
  claim_typ: 'Type',
  local: 'Le jeton et la clé sont lus sur cet appareil : rien n’est envoyé.',
});

const dates = new Intl.DateTimeFormat(LANGUE, { dateStyle: 'long', timeStyle: 'medium' });
const relatif = new Intl.RelativeTimeFormat(LANGUE, { numeric: 'always' });

// An instant from the engine: its date (or the raw seconds when no calendar holds it)
// and its distance from now in the page's wording.
const date = (i) => (i.representable ? dates.format(new Date(i.ms)) : String(i.ms / 1000));
const relative = (i) => (i.ecart.unite === 'instant' ? T('now') : relatif.format(i.ecart.valeur, i.ecart.unite));

// Builds the tool into `conteneur` (the page's tool container) and returns { update }.
export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('text', T);

  const saisie = el('textarea', { rows: 5, spellcheck: 'false', autocomplete: 'off', dir: 'ltr', placeholder: 'eyJhbGciOi…' });
  // The key is a secret: typed masked, never remembered by the browser.
  const cle = el('input', { type: 'password', class: 'jwt-key', autocomplete: 'off', spellcheck: 'false', dir: 'ltr' });
  const champCle = field(T('key'), cle, T('keyHint'));

  const message = el('p', { class: 'out-sentence', 'aria-live': 'polite', 'data-zone': 'message' });
  const validite = el('div', { 'aria-live': 'polite', 'data-zone': 'validite' });
  const verdict = el('p', { class: 'out-sentence', 'aria-live': 'polite', 'data-zone': 'signature' });
  const entete = el('div', { class: 'out jwt-header', dir: 'ltr' });
  const charge = el('div', { class: 'out jwt-payload', dir: 'ltr' });
  const champs = el('tbody');
  const table = el('table', { class: 'jwt-claims' }, [
    el('thead', { class: 'sr-only' }, el('tr', {}, [el('th', { text: T('claimName') }), el('th', { text: T('claimValue') })])),
    champs,
  ]);
  const resultat = el('div', { class: 'jwt-result' }, [
    el('h2', { text: T('signature') }), verdict,
    el('h2', { text: T('header') }), entete,
    el('h2', { text: T('payload') }), charge,
    el('h2', { text: T('claims') }), table,
  ]);

  box.append(
    field(T('token'), saisie, T('tokenHint')),
    champCle,
    message,
    validite,
    resultat,
    el('p', { class: 'note', text: T('local') }),
  );

  function ligne(c) {
    const valeur = c.date ? fill(T('dateRelative'), { date: date(c.date), relative: relative(c.date) }) : c.valeur;
    const cellule = el('td', { dir: 'auto' }, [el('div', { class: 'jwt-value', text: valeur })]);
    if (c.libelle) {
      cellule.append(el('div', { class: 'jwt-label', text: T(`claim_${c.libelle}`) }));
    }
    const nom = el('th', { scope: 'row', dir: 'ltr', text: c.nom });
    return el('tr', {}, [nom, cellule]);
  }

  function notes(r) {
    const lignes = [];
    if (!r.expiration) lignes.push([T('noExpiry'), '']);
    else {
      const valeurs = { relative: relative(r.expiration), date: date(r.expiration) };
      lignes.push(r.expire ? [fill(T('expired'), valeurs), 'err'] : [fill(T('valid'), valeurs), 'success']);
    }
    if (r.pasAvant) lignes.push([fill(T('notYet'), { relative: relative(r.pasAvant) }), 'err']);
    validite.replaceChildren(...lignes.map(([texte, classe]) => {
      const p = el('p');
      annoncer(p, texte, classe);
      return p;
    }));
  }

  // The HMAC check is asynchronous: only the answer of the latest input is shown.
  let tour = 0;

  async function verifier(s, secret, numero) {
    const octets = new TextEncoder();
    let ok;
    try {
      if (!s.octets) ok = false;
      else {
        const k = await crypto.subtle.importKey('raw', octets.encode(secret), { name: 'HMAC', hash: s.hachage }, false, ['verify']);
        ok = await crypto.subtle.verify('HMAC', k, new Uint8Array(s.octets), octets.encode(s.donnees));
      }
    } catch (e) {
      if (numero === tour) annoncer(verdict, fill(T('checkFailed'), { message: e?.message ?? String(e) }), 'err');
      return;
    }
    if (numero !== tour) return;
    if (ok) annoncer(verdict, fill(T('signatureValid'), { alg: s.alg }), 'success');
    else annoncer(verdict, T('signatureInvalid'), 'err');
  }

  function signature(s) {
    champCle.hidden = s.genre !== 'hmac';
    if (s.genre === 'aucune') return annoncer(verdict, T('algNone'), 'err');
    if (s.genre === 'publique') return annoncer(verdict, fill(T('algPublic'), { alg: s.alg ?? T('algMissing') }), '');
    if (cle.value === '') return annoncer(verdict, T('keyNeeded'), '');
    annoncer(verdict, T('checking'), '');
    verifier(s, cle.value, tour);
  }

  function update() {
    ++tour;
    let r;
    try {
      r = moteur.appeler('jwt-decode', { jeton: saisie.value, maintenant: Date.now() }).valeur;
    } catch (e) {
      resultat.hidden = true;
      validite.replaceChildren();
      champCle.hidden = false;
      return annoncer(message, messageErreur(e, T), 'err');
    }
    annoncer(message, '', '');
    if (r.vide) {
      resultat.hidden = true;
      validite.replaceChildren();
      champCle.hidden = false;
      return;
    }
    resultat.hidden = false;
    entete.textContent = r.entete;
    charge.textContent = r.charge;
    champs.replaceChildren(...r.champs.map(ligne));
    notes(r);
    signature(r.signature);
  }

  saisie.addEventListener('input', update);
  cle.addEventListener('input', update);
  update();
  return { update: update };
}
