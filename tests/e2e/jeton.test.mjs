// The JWT reader, the regular-expression tester and the password generator in the built
// app's site, in French and in Arabic, from typed input: tokens signed here by node:crypto
// (an HMAC independent of the browser's) are verified by the page, expiry sentences follow
// the clock, every match is listed whatever the options, and passwords stay in their pool.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHmac } from 'node:crypto';
import { siteUnderTest, catalogue, moduleStrings, inWindow } from '../lib/calculators.mjs';

const route = (famille, impl) => {
  const entree = catalogue(famille).find((t) => t.impl === impl);
  return { fr: `/${entree.fr.slug}`, ar: `/ar/${entree.ar.slug}` };
};

const site = siteUnderTest({ permissions: ['clipboard-read', 'clipboard-write'] });
const open = (r, ready) => site.open(r, undefined, ready);

// The page's text for a key: the built-in French, or the Arabic module string.
function textes(impl, francais) {
  const ar = moduleStrings(impl).ar;
  return (locale, key) => (locale === 'fr' ? francais[key] : ar[key]);
}
const fill = (text, values) => text.replace(/\{(\w+)\}/g, (_, k) => values[k]);

async function type(locator, value) {
  await locator.fill('');
  await locator.fill(value);
}

// ---- JWT reader -------------------------------------------------------------------------

const b64url = (o) => Buffer.from(JSON.stringify(o)).toString('base64url');
function signe(entete, charge, cle) {
  const donnees = `${b64url(entete)}.${b64url(charge)}`;
  const hachage = { HS256: 'sha256', HS384: 'sha384', HS512: 'sha512' }[entete.alg];
  return `${donnees}.${createHmac(hachage, cle).update(donnees).digest('base64url')}`;
}

const JWT = textes('jwt-decode', {
  parties: 'Un JWT compte exactement trois parties séparées par un point.',
  illisible: "Jeton illisible : l'en-tête ou la charge utile n'est pas un JSON valide en base64url.",
  entetePasObjet: "Jeton illisible : l'en-tête n'est pas un objet JSON.",
  chargePasObjet: "Jeton illisible : la charge utile n'est pas un objet JSON.",
  noExpiry: "Aucune date d'expiration : ce jeton reste valable indéfiniment.",
  algNone: "L'en-tête déclare l'algorithme « none » : ce jeton n'est pas signé. Un serveur qui l'accepte peut être leurré par n'importe qui.",
  algPublic: "Algorithme {alg} : la vérification demande une clé publique, elle n'est pas proposée ici. Le contenu affiché reste exact, mais rien ne prouve qu'il n'a pas été modifié.",
  algMissing: 'non déclaré',
  keyNeeded: "Saisissez la clé secrète pour vérifier la signature. Sans elle, le contenu est lisible mais son authenticité n'est pas établie.",
  signatureValid: "Signature valide ({alg}). Le contenu n'a pas été modifié depuis son émission.",
  signatureInvalid: 'Signature invalide. Soit la clé est différente, soit le jeton a été altéré.',
  claim_iss: 'Émetteur du jeton',
  claim_scope: 'Portée des droits',
});

test('JWT reader: Bearer, decoding, claims, expiry sentences and HMAC verdicts', async () => {
  for (const [locale, r] of Object.entries(route('dev', 'jwt-decode'))) {
    const { page, problems } = await open(r, '#tool textarea');
    const jeton = page.locator('#tool textarea');
    const cle = page.locator('#tool input[type=password]');
    const message = () => page.textContent('#tool [data-zone=message]');
    const validite = () => page.locator('#tool [data-zone=validite] p').allTextContents();
    const verdict = page.locator('#tool [data-zone=signature]');
    const attendreVerdict = async (texte) => {
      await page.waitForFunction((t) => document.querySelector('#tool [data-zone=signature]').textContent === t, texte);
    };

    // Empty: nothing shown.
    assert.equal(await message(), '');
    assert.equal(await page.isVisible('#tool .jwt-result'), false);

    // JSON that is not an object (an array, a number) in either part is refused by its name.
    const refus = [['a.b', 'parties'], ['Bearer a.b.c.d', 'parties'], [`${b64url({})}.bm9u.x`, 'illisible'],
      [`${b64url([{ alg: 'HS256' }])}.${b64url({ sub: 'x' })}.x`, 'entetePasObjet'],
      [`${b64url({ alg: 'HS256' })}.${b64url(42)}.x`, 'chargePasObjet']];
    for (const [saisie, cle2] of refus) {
      await type(jeton, saisie);
      assert.equal(await message(), JWT(locale, cle2), saisie);
      assert.equal(await page.isVisible('#tool .jwt-result'), false);
    }

    // An HS256 token, expired 3 days and an hour ago, pasted with its Bearer prefix.
    const maintenant = Math.floor(Date.now() / 1000);
    const charge = { iss: 'https://auth.example', sub: 'u-42', scp: ['lire', 'écrire'], exp: maintenant - 3 * 86400 - 3600, ctx: { a: 1 } };
    const entete = { alg: 'HS256', typ: 'JWT' };
    const t256 = signe(entete, charge, 'clé secrète');
    await type(jeton, `Bearer  ${t256}`);
    assert.equal(await message(), '');
    assert.equal(await page.textContent('#tool .jwt-header'), JSON.stringify(entete, null, 2));
    assert.equal(await page.textContent('#tool .jwt-payload'), JSON.stringify(charge, null, 2));
    const [expiration] = await validite();
    if (locale === 'fr') assert.match(expiration, /^Jeton expiré il y a 3 jours, le \d+ \S+ \d{4} à \d\d:\d\d:\d\d\.$/);
    else assert.match(expiration, /^انتهت صلاحية الرمز .*3.*، في .*\d{4}.*\.$/);
    assert.equal(await page.getAttribute('#tool [data-zone=validite] p', 'class'), 'out-sentence err');
    const lignes = await page.locator('#tool .jwt-claims tbody tr').evaluateAll((trs) => trs.map((tr) => [
      tr.querySelector('th').textContent, tr.querySelector('.jwt-value').textContent, tr.querySelector('.jwt-label')?.textContent ?? null]));
    assert.deepEqual(lignes.map((l) => l[0]), ['iss', 'sub', 'scp', 'exp', 'ctx']);
    assert.deepEqual(lignes[0], ['iss', 'https://auth.example', JWT(locale, 'claim_iss')]);
    assert.deepEqual(lignes[2], ['scp', '["lire","écrire"]', JWT(locale, 'claim_scope')]);
    assert.equal(lignes[4][1], '{"a":1}');
    assert.equal(lignes[4][2], null);
    assert.match(lignes[3][1], /\d{4}.*\(.*3.*\)$/);

    // The HMAC verdicts: no key, the right key, a wrong key, a tampered payload.
    assert.equal(await verdict.textContent(), JWT(locale, 'keyNeeded'));
    await cle.fill('clé secrète');
    await attendreVerdict(fill(JWT(locale, 'signatureValid'), { alg: 'HS256' }));
    assert.equal(await verdict.getAttribute('class'), 'out-sentence success');
    await cle.fill('clé secrètE');
    await attendreVerdict(JWT(locale, 'signatureInvalid'));
    const [h, , s] = t256.split('.');
    await cle.fill('clé secrète');
    await type(jeton, `${h}.${b64url({ ...charge, sub: 'admin' })}.${s}`);
    await attendreVerdict(JWT(locale, 'signatureInvalid'));
    for (const alg of ['HS384', 'HS512']) {
      await type(jeton, signe({ alg }, { exp: maintenant + 2 * 3600 + 120 }, 'clé secrète'));
      await attendreVerdict(fill(JWT(locale, 'signatureValid'), { alg }));
      const [v] = await validite();
      if (locale === 'fr') assert.match(v, /^Jeton valable encore dans 2 heures, jusqu'au .*\d{4}.*\.$/);
      assert.equal(await page.getAttribute('#tool [data-zone=validite] p', 'class'), 'out-sentence success');
    }

    // Unsigned ("none" in any case) never asks for a key; public-key algorithms are named.
    await type(jeton, `${b64url({ alg: 'NoNe' })}.${b64url({ sub: 'x', nbf: maintenant + 5 * 60 + 30 })}.`);
    assert.equal(await verdict.textContent(), JWT(locale, 'algNone'));
    assert.equal(await cle.isVisible(), false);
    const notes = await validite();
    assert.equal(notes[0], JWT(locale, 'noExpiry'));
    if (locale === 'fr') assert.equal(notes[1], 'Jeton pas encore valable : il prend effet dans 5 minutes.');
    await type(jeton, `${b64url({ alg: 'RS256' })}.${b64url({})}.c2ln`);
    assert.equal(await verdict.textContent(), fill(JWT(locale, 'algPublic'), { alg: 'RS256' }));
    await type(jeton, `${b64url({ typ: 'JWT' })}.${b64url({})}.c2ln`);
    assert.equal(await verdict.textContent(), fill(JWT(locale, 'algPublic'), { alg: JWT(locale, 'algMissing') }));

    await type(jeton, '');
    assert.equal(await page.isVisible('#tool .jwt-result'), false);
    assert.deepEqual(problems, [], r);
    await page.close();
  }
});

// ---- Regular-expression tester ------------------------------------------------------------

const RX = textes('regex-test', {
  sampleText: 'Facture n° 2026-0147 émise le 14/03/2026, à régler au plus tard le 13/04/2026 par virement.',
  groupe: 'début du groupe {number}',
  chiffre: 'un chiffre',
  exactement: 'répété exactement {count} fois',
  finGroupe: 'fin du groupe',
  texte: 'le texte « {text} »',
  activeOptions: 'Options actives : {options}.',
  option_g: 'toutes les occurrences',
  option_i: 'sans distinction de casse',
  matchOne: 'correspondance',
  matchMany: 'correspondances',
  empty: '(vide)',
  invalid: 'Motif invalide',
  tooSlow: 'Recherche interrompue après {seconds} s : ce motif revient sans fin sur ses pas (comme (a+)+$ sur une longue suite de « a »). Simplifiez-le ou raccourcissez le texte.',
});

test('regular-expression tester: the sample, every occurrence, empty matches, replacement, limits', async () => {
  for (const [locale, r] of Object.entries(route('dev', 'regex-test'))) {
    const { page, problems } = await open(r, '#tool .regex-explanation li');
    const [motif, options] = await page.locator('#tool input[type=text]').all();
    const remplacement = page.locator('#tool input[type=text]').nth(2);
    const texte = page.locator('#tool textarea');
    const chiffres = async () => (await page.locator('#tool .stat .v').allTextContents()).map((v) => Number(v.replace(/\D/g, '')));
    const unite = () => page.textContent('#tool .stat .l');
    const details = () => page.locator('#tool .regex-match').evaluateAll((ms) => ms.map((m) => [...m.children].map((d) => d.textContent.trim())));
    // The search runs in a worker: each change is read once its answer is shown.
    const pret = () => page.waitForSelector('#tool .regex-result[data-etat=pret]', { state: 'attached' });
    await pret();

    // Opening: the date pattern on the sample invoice sentence, two dates.
    const exemple = RX(locale, 'sampleText');
    assert.equal(await motif.inputValue(), '(\\d{2})/(\\d{2})/(\\d{4})');
    assert.equal(await texte.inputValue(), exemple);
    assert.deepEqual(await chiffres(), [2, exemple.length]);
    assert.equal(await unite(), RX(locale, 'matchMany'));
    const lecture = await page.locator('#tool .regex-explanation li').allTextContents();
    assert.deepEqual(lecture.slice(0, 5), [fill(RX(locale, 'groupe'), { number: '1' }), RX(locale, 'chiffre'),
      fill(RX(locale, 'exactement'), { count: '2' }), RX(locale, 'finGroupe'), fill(RX(locale, 'texte'), { text: '/' })]);
    assert.equal(lecture.length, 14);
    assert.equal(await page.textContent('#tool .regex-options'), fill(RX(locale, 'activeOptions'), { options: RX(locale, 'option_g') }));
    assert.deepEqual(await page.locator('#tool .regex-highlight mark').allTextContents(), ['14/03/2026', '13/04/2026']);
    const [premiere] = await details();
    if (locale === 'fr') {
      assert.deepEqual(premiere, [`1. « 14/03/2026 » à la position ${exemple.indexOf('14/03/2026')}`, 'Groupes : 1 = 14 · 2 = 03 · 3 = 2026']);
    } else assert.match(premiere[1], /1 = 14 · 2 = 03 · 3 = 2026$/);

    // Without "g" every occurrence is still listed and replaced.
    await options.fill('i'); await pret();
    assert.deepEqual(await chiffres(), [2, exemple.length]);
    assert.equal(await page.textContent('#tool .regex-options'), fill(RX(locale, 'activeOptions'), { options: RX(locale, 'option_i') }));
    await remplacement.fill('$3-$2-$1'); await pret();
    assert.equal(await page.textContent('#tool .regex-replaced'), exemple.replace(/(\d{2})\/(\d{2})\/(\d{4})/g, '$3-$2-$1'));
    assert.match(await page.textContent('#tool .regex-replaced'), /2026-03-14.*2026-04-13/);

    // Named groups, and a single match in the singular.
    await motif.fill('(?<jour>\\d{2})/03/(?<x>z)?'); await pret();
    assert.deepEqual(await chiffres(), [1, exemple.length]);
    assert.equal(await unite(), RX(locale, 'matchOne'));
    await remplacement.fill('$<jour>'); await pret();
    const [nommee] = await details();
    if (locale === 'fr') assert.deepEqual(nommee.slice(1), ['Groupes : 1 = 14 · 2 = (non capturé)', 'Nommés : jour = 14 · x = (non capturé)']);
    assert.equal(nommee.length, 3);

    // (a|) on "ab": "a", then two empty matches, and the search ends.
    await remplacement.fill('');
    await motif.fill('(a|)');
    await type(texte, 'ab'); await pret();
    assert.deepEqual(await chiffres(), [[...'ab'.matchAll(/(a|)/g)].length, 2]);
    assert.deepEqual(await page.locator('#tool .regex-highlight mark').allTextContents(), ['a', RX(locale, 'empty'), RX(locale, 'empty')]);
    assert.equal(await page.isVisible('#tool .regex-replaced'), false);

    // A compile error gives the label and the engine's message.
    await motif.fill('(');
    const erreur = await page.textContent('#tool [data-zone=message]');
    assert.ok(erreur.startsWith(RX(locale, 'invalid')), erreur);
    // The platform's own words for the fault follow: V8's in Chromium, JavaScriptCore's in the window.
    assert.match(erreur, /Unterminated group|missing \)/);
    assert.equal(await page.isVisible('#tool .regex-result'), false);

    // Limits: 200,000 characters analysed, 5,000 matches, 500 highlighted, 60 detailed.
    await motif.fill('a');
    await type(texte, 'a'.repeat(200010)); await pret();
    assert.deepEqual(await chiffres(), [5000, 200000]);
    assert.equal(await page.locator('#tool .regex-highlight mark').count(), 500);
    assert.equal(await page.locator('#tool .regex-match').count(), 60);
    assert.equal(await page.locator('#tool .regex-result .note').count(), 4);

    // A pattern that backtracks without end is stopped after a few seconds and said so; the page
    // answers the next pattern at once. (The window's JavaScriptCore never runs that long: it
    // gives up on such a search within a second and answers "no match", a platform limit.)
    if (!inWindow) {
      await motif.fill('(a+)+$');
      await type(texte, `${'a'.repeat(40)}!`);
      await page.waitForFunction((debut) => document.querySelector('#tool [data-zone=message]').textContent.startsWith(debut),
        RX(locale, 'tooSlow').split('{seconds}')[0], { timeout: 15000 });
      assert.equal(await page.getAttribute('#tool [data-zone=message]', 'role'), 'alert');
      assert.equal(await page.isVisible('#tool .regex-result'), false);
    } else {
      await type(texte, `${'a'.repeat(40)}!`);
    }
    await motif.fill('a+'); await pret();
    assert.deepEqual(await chiffres(), [1, 41]);

    assert.deepEqual(problems, [], r);
    await page.close();
  }
});

// ---- Password generator ---------------------------------------------------------------------

const PW = textes('password', {
  aucunJeu: 'Sélectionnez au moins un type de caractère.',
  entropyLine: 'Entropie ≈ {bits} bits — {level}',
  level_excellent: 'excellent',
  level_faible: 'faible',
});

test('password generator: the pool, the entropy and its colour, no set, regenerate and copy', async () => {
  for (const [locale, r] of Object.entries(route('confidentialite', 'password'))) {
    const { page, problems } = await open(r, '#tool .password-value');
    const mot = () => page.textContent('#tool .password-value');
    const entropie = () => page.textContent('#tool .password-entropy');
    const couleur = () => page.$eval('#tool .password-entropy', (e) => getComputedStyle(e).color);
    const cases = page.locator('#tool input[type=checkbox]');

    // Defaults: 20 characters from the 70 of the four sets, each set used: 122 bits, in the
    // site's green.
    assert.match(await mot(), /^[ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789!@#$%^&*\-_=+?]{20}$/);
    assert.equal(await entropie(), fill(PW(locale, 'entropyLine'), { bits: '122', level: PW(locale, 'level_excellent') }));
    assert.equal(await couleur(), 'rgb(13, 138, 104)');

    // Regenerated on demand and copied as shown.
    const avant = await mot();
    await page.locator('#tool .password-result button').first().click();
    assert.notEqual(await mot(), avant);
    await page.locator('#tool .password-result button').nth(1).click();
    assert.equal(await site.clipboard(page), await mot());

    // At 8 characters, where a free draw misses a set more than half the time, every password
    // shown holds an upper-case letter, a lower-case one, a digit and a symbol.
    await page.$eval('#tool input[type=range]', (e) => { e.value = '8'; e.dispatchEvent(new Event('input')); });
    assert.equal(await entropie(), fill(PW(locale, 'entropyLine'), { bits: '48', level: PW(locale, 'level_faible') }));
    for (let k = 0; k < 25; k++) {
      const m = await mot();
      for (const jeu of [/[A-Z]/, /[a-z]/, /[2-9]/, /[!@#$%^&*\-_=+?]/]) assert.match(m, jeu, m);
      await page.locator('#tool .password-result button').first().click();
    }

    // Digits only at length 8: 24 bits, weak, in red.
    for (const i of [0, 1, 3]) await cases.nth(i).uncheck();
    await page.$eval('#tool input[type=range]', (e) => { e.value = '8'; e.dispatchEvent(new Event('input')); });
    assert.match(await mot(), /^[2-9]{8}$/);
    assert.equal(await entropie(), fill(PW(locale, 'entropyLine'), { bits: '24', level: PW(locale, 'level_faible') }));
    assert.equal(await couleur(), 'rgb(220, 38, 38)');

    // No set at all.
    await cases.nth(2).uncheck();
    assert.equal(await page.textContent('#tool [data-zone=message]'), PW(locale, 'aucunJeu'));
    assert.equal(await page.isVisible('#tool .password-value'), false);
    await cases.nth(3).check();
    await page.$eval('#tool input[type=range]', (e) => { e.value = '64'; e.dispatchEvent(new Event('input')); });
    assert.match(await mot(), /^[!@#$%^&*\-_=+?]{64}$/);
    assert.equal(await page.textContent('#tool [data-zone=message]'), '');

    assert.deepEqual(problems, [], r);
    await page.close();
  }
});
