// The JWT reader, the pattern reading and the password generator through the text family's
// WebAssembly module and the pages' own binding.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { moteurWasm } from '../lib/moteur.mjs';

const engine = () => moteurWasm('text');

// Node's Buffer writes the tokens: an encoder independent of the engine's decoder.
const b64url = (o) => Buffer.from(JSON.stringify(o)).toString('base64url');
const jeton = (h, p, sig = 'c2ln') => `${b64url(h)}.${b64url(p)}.${sig}`;

test('a token reads the same with and without Bearer, claims and dates included', async () => {
  const { moteur } = await engine();
  const maintenant = Date.UTC(2026, 11, 15, 12);
  const charge = { sub: 'u-42', name: 'Zoé', exp: maintenant / 1000 - 3 * 86400 - 60, scp: ['lire'], org: { id: 7 } };
  const t = jeton({ alg: 'HS256', typ: 'JWT' }, charge);
  const r = moteur.appeler('jwt-decode', { jeton: t, maintenant }).valeur;
  for (const saisie of [`Bearer ${t}`, `  bearer\t\n${t}\n`]) {
    assert.deepEqual(moteur.appeler('jwt-decode', { jeton: saisie, maintenant }).valeur, r);
  }
  assert.equal(r.entete, JSON.stringify({ alg: 'HS256', typ: 'JWT' }, null, 2));
  assert.equal(r.charge, JSON.stringify(charge, null, 2));
  assert.deepEqual(r.champs.map((c) => [c.nom, c.valeur, c.libelle]), [
    ['sub', 'u-42', 'sub'], ['name', 'Zoé', 'name'], ['exp', String(charge.exp), 'exp'], ['scp', '["lire"]', 'scope'],
    ['org', '{"id":7}', null],
  ]);
  assert.equal(r.expire, true);
  assert.deepEqual(r.expiration, { ms: charge.exp * 1000, representable: true, ecart: { unite: 'day', valeur: -3 } });
  assert.deepEqual(r.champs[2].date, r.expiration);
  assert.equal(r.pasAvant, null);
  assert.deepEqual(r.signature, { genre: 'hmac', alg: 'HS256', hachage: 'SHA-256', donnees: t.split('.').slice(0, 2).join('.'),
    octets: [...Buffer.from('sig')] });
  assert.deepEqual(moteur.appeler('jwt-decode', { jeton: ' \n ', maintenant }).valeur, { vide: true });
});

test('refusals cross with their code and French text', async () => {
  const { moteur, ErreurMoteur } = await engine();
  const cas = [
    ['a.b', 'parties', 'Un JWT compte exactement trois parties séparées par un point.'],
    ['Bearer a.b.c.d', 'parties', 'Un JWT compte exactement trois parties séparées par un point.'],
    [`${b64url({})}.bm9u.x`, 'illisible', "Jeton illisible : l'en-tête ou la charge utile n'est pas un JSON valide en base64url."],
  ];
  for (const [saisie, code, message] of cas) {
    assert.throws(() => moteur.appeler('jwt-decode', { jeton: saisie, maintenant: 0 }), (e) => {
      assert.ok(e instanceof ErreurMoteur);
      assert.equal(e.code, code);
      assert.equal(e.message, message);
      return true;
    }, saisie);
  }
});

test('the pattern is read into sentences and the options are filtered', async () => {
  const { moteur } = await engine();
  const r = moteur.appeler('regex-test', { motif: '(\\d{2})/(?<an>\\d+?)', options: 'ixgg' }).valeur;
  assert.equal(r.options, 'ig');
  assert.equal(r.drapeaux, 'ig');
  assert.deepEqual(r.phrases.map((p) => [p.cle, p.valeurs, p.court]), [
    ['groupe', { number: 1 }, false], ['chiffre', {}, false], ['exactement', { count: '2' }, false], ['finGroupe', {}, false],
    ['texte', { text: '/' }, false], ['groupeNomme', { name: 'an', number: 2 }, false], ['chiffre', {}, false],
    ['unOuPlus', {}, true], ['finGroupe', {}, false],
  ]);
  assert.equal(moteur.appeler('regex-test', { motif: 'a', options: 'm' }).valeur.drapeaux, 'gm');
});

test('passwords come from the platform generator, within the pool, with their entropy', async () => {
  const { moteur, ErreurMoteur } = await engine();
  const tous = /^[ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789!@#$%^&*\-_=+?]{20}$/;
  const a = moteur.appeler('password', { longueur: 20 }).valeur;
  const b = moteur.appeler('password', { longueur: 20 }).valeur;
  assert.match(a.motDePasse, tous);
  assert.notEqual(a.motDePasse, b.motDePasse);
  // Only the passwords holding each of the four sets are drawn: log2 of their number is 122.4.
  assert.deepEqual({ taille: a.taille, entropie: a.entropie, niveau: a.niveau }, { taille: 70, entropie: 122, niveau: 'excellent' });

  const chiffres = moteur.appeler('password', { longueur: 8, majuscules: false, minuscules: false, symboles: false }).valeur;
  assert.match(chiffres.motDePasse, /^[2-9]{8}$/);
  assert.deepEqual([chiffres.entropie, chiffres.niveau], [24, 'faible']);

  for (const [args, code] of [
    [{ longueur: 20, majuscules: false, minuscules: false, chiffres: false, symboles: false }, 'aucunJeu'],
    [{ longueur: 7 }, 'longueur'], [{ longueur: 65 }, 'longueur'], [{ longueur: 12.5 }, 'longueur'],
  ]) {
    assert.throws(() => moteur.appeler('password', args), (e) => e instanceof ErreurMoteur && e.code === code, JSON.stringify(args));
  }
});
