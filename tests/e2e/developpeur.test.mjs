// The developer tools in the built app's site, in French and in Arabic: the JSON formatter
// (error line and column, both layouts with numbers as typed and a repeated name kept and
// pointed out), Base64 (w6k=),
// the URL encoder (both encodings, "Entrée invalide." in the result field), the SHA digest
// of a text and of a chosen or dropped file against the system's sha*sum tools, and the
// UUID generator (count clamping, version 4 shape).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import { siteUnderTest, catalogue, moduleStrings } from '../lib/calculators.mjs';

const dev = catalogue('dev');
const routes = (impl) => {
  const entree = dev.find((t) => t.impl === impl);
  return { fr: `/${entree.fr.slug}`, ar: `/ar/${entree.ar.slug}` };
};

const site = siteUnderTest({ permissions: ['clipboard-read', 'clipboard-write'] });
const open = (route, ready) => site.open(route, undefined, ready);

const fill = (text, values) => text.replace(/\{(\w+)\}/g, (_, k) => (k in values ? String(values[k]) : ''));
// The text a page shows for a key: the French given here, or the Arabic module string.
const texte = (impl, locale, fr) => (key) => (locale === 'fr' ? fr[key] : moduleStrings(impl).ar[key]);

async function type(locator, value) {
  await locator.fill('');
  await locator.fill(value);
}
const clipboard = (page) => site.clipboard(page);
const sentence = (page) => page.textContent('#tool .out-sentence');

// ---- JSON formatter ------------------------------------------------------------------------

const JSON_FR = {
  invalidAt: 'JSON invalide — ligne {line}, colonne {column} : {message}',
  jsonCle: 'Caractère inattendu « {caractere} » à la position {position} : un nom entre guillemets doubles était attendu.',
  jsonVirgule: 'Virgule en trop à la position {position}, avant « {caractere} ».',
  valid: 'JSON valide',
  repeatedOne: 'Attention : le nom « {name} » est répété dans un même objet, ligne {line}, colonne {column} (chemin {path}) ; il était déjà donné ligne {firstLine}, colonne {firstColumn}. Les deux membres sont gardés.',
  preview: 'Aperçu : les {count} premiers caractères sur {total}. Copiez ou téléchargez le résultat pour l’avoir en entier.',
};

test('JSON formatter: the error line and column, then both layouts keeping numbers and members as typed', async () => {
  for (const [locale, route] of Object.entries(routes('json-format'))) {
    const { page, problems } = await open(route, '#tool button[data-mode]');
    const T = texte('json-format', locale, JSON_FR);
    const [saisie, resultat] = [page.locator('#tool textarea').first(), page.locator('#tool textarea').nth(1)];
    const bouton = (mode) => page.click(`#tool button[data-mode=${mode}]`);

    // An error on the third line: the second comma, line 3, column 10, position 21.
    await type(saisie, '{\n  "a": 1,\n  "b": 2,,\n}');
    await bouton('valider');
    assert.equal(await sentence(page), fill(T('invalidAt'), { line: 3, column: 10,
      message: fill(T('jsonCle'), { caractere: ',', position: 21 }) }));
    if (locale === 'fr') {
      assert.equal(await sentence(page), 'JSON invalide — ligne 3, colonne 10 : Caractère inattendu « , » à la position 21 : un nom entre guillemets doubles était attendu.');
    }
    assert.equal(await resultat.inputValue(), '');

    // The chosen action follows the typing: a trailing comma after an emoji counts the
    // emoji as two units.
    await type(saisie, '["😀",\n 1,]');
    assert.equal(await sentence(page), fill(T('invalidAt'), { line: 2, column: 3,
      message: fill(T('jsonVirgule'), { caractere: ']', position: 9 }) }));

    // Numbers stay as typed (a double would give 1, 1e+21, 1e-7 and 0), and the name given
    // twice keeps both its members, the repetition pointed out beside the result.
    const doc = '{"nom":"Dupont","a":1.0,"n":[1e21,0.0000001,-0],"nom":"Durand","vide":{},"t":"\\u00e9\\n"}';
    const alerte = page.locator('#tool .out-sentence.near');
    await type(saisie, doc);
    assert.equal(await sentence(page), T('valid'));
    assert.equal(await resultat.inputValue(), '');
    const repete = doc.lastIndexOf('"nom"');
    const avertissement = fill(T('repeatedOne'), { name: 'nom', path: '/nom', line: 1, column: repete + 1, firstLine: 1, firstColumn: 2 });
    assert.equal(await alerte.textContent(), avertissement);
    if (locale === 'fr') {
      assert.equal(avertissement, 'Attention : le nom « nom » est répété dans un même objet, ligne 1, colonne 49 (chemin /nom) ; il était déjà donné ligne 1, colonne 2. Les deux membres sont gardés.');
    }
    await bouton('formater');
    assert.equal(await resultat.inputValue(), [
      '{', '  "nom": "Dupont",', '  "a": 1.0,', '  "n": [', '    1e21,', '    0.0000001,', '    -0', '  ],',
      '  "nom": "Durand",', '  "vide": {},', '  "t": "é\\n"', '}'].join('\n'));
    assert.equal(await page.getAttribute('#tool button[data-mode=formater]', 'aria-pressed'), 'true');
    assert.equal(await alerte.textContent(), avertissement);
    await bouton('compacter');
    await page.locator('#tool .actions button').first().click();
    assert.equal(await resultat.inputValue(), '{"nom":"Dupont","a":1.0,"n":[1e21,0.0000001,-0],"nom":"Durand","vide":{},"t":"é\\n"}');
    assert.equal(await clipboard(page), await resultat.inputValue());
    // Without a repetition the warning goes.
    await type(saisie, '{"nom":"Dupont","id":1234567890123456789}');
    assert.equal(await resultat.inputValue(), '{"nom":"Dupont","id":1234567890123456789}');
    assert.equal(await alerte.isHidden(), true);

    // A large result is shown by its beginning; the download holds all of it.
    const grand = JSON.stringify(Array.from({ length: 30000 }, (_, i) => ({ i })));
    await type(saisie, grand);
    await bouton('formater');
    const attendu = JSON.stringify(JSON.parse(grand), null, 2);
    assert.equal((await resultat.inputValue()).length, 100000);
    assert.ok(attendu.startsWith(await resultat.inputValue()));
    const note = await page.locator('#tool p.note:not([hidden])').first().textContent();
    assert.ok(note.startsWith(T('preview').split('{count}')[0]), note);
    const [fichier] = await Promise.all([page.waitForEvent('download'), page.locator('#tool .actions button').nth(1).click()]);
    assert.equal(readFileSync(await fichier.path(), 'utf8'), attendu);

    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// ---- Base64 --------------------------------------------------------------------------------

const BASE64_FR = { base64Invalide: 'Ce n’est pas du Base64 valide.', encodage: 'Encodage impossible.' };

test('Base64: é and w6k=, refusals in the page language', async () => {
  for (const [locale, route] of Object.entries(routes('base64'))) {
    const { page, problems } = await open(route, '#tool button[data-sens]');
    const T = texte('base64', locale, BASE64_FR);
    const [saisie, resultat] = [page.locator('#tool textarea').first(), page.locator('#tool textarea').nth(1)];

    await type(saisie, 'é');
    await page.click('#tool button[data-sens=encoder]');
    assert.equal(await resultat.inputValue(), 'w6k=');
    await type(saisie, 'Café crème — 😀');
    assert.equal(await resultat.inputValue(), Buffer.from('Café crème — 😀').toString('base64'));

    await page.click('#tool button[data-sens=decoder]');
    await type(saisie, '  w6k=\n');
    assert.equal(await resultat.inputValue(), 'é');
    // Bytes that are not UTF-8 read as replacement characters.
    await type(saisie, '/w==');
    assert.equal(await resultat.inputValue(), '\ufffd');
    await type(saisie, 'w6k==');
    assert.equal(await sentence(page), T('base64Invalide'));
    assert.equal(await resultat.inputValue(), '');
    if (locale === 'fr') assert.equal(await sentence(page), 'Ce n’est pas du Base64 valide.');

    // A lone surrogate has no UTF-8 form.
    await page.click('#tool button[data-sens=encoder]');
    await page.$eval('#tool textarea', (z) => { z.value = 'a\ud800'; z.dispatchEvent(new Event('input', { bubbles: true })); });
    assert.equal(await sentence(page), T('encodage'));

    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// ---- URL encoder ---------------------------------------------------------------------------

test('URL encoder: full URL, parameter value, decoding and the malformed sequence', async () => {
  const adresse = 'https://exemple.fr/chemin d’accès?q=crème brûlée&x=1#ancre';
  for (const [locale, route] of Object.entries(routes('url-encode'))) {
    const { page, problems } = await open(route, '#tool button[data-mode]');
    const [saisie, resultat] = [page.locator('#tool textarea').first(), page.locator('#tool textarea').nth(1)];

    await type(saisie, adresse);
    await page.click('#tool button[data-mode=url]');
    assert.equal(await resultat.inputValue(), encodeURI(adresse));
    await page.click('#tool button[data-mode=parametre]');
    assert.equal(await resultat.inputValue(), encodeURIComponent(adresse));
    await page.locator('#tool .actions button').click();
    assert.equal(await clipboard(page), encodeURIComponent(adresse));

    await page.click('#tool button[data-mode=decoder]');
    await type(saisie, encodeURIComponent(adresse));
    assert.equal(await resultat.inputValue(), adresse);
    for (const mauvais of ['100%', '%E9']) {
      await type(saisie, mauvais);
      const attendu = locale === 'fr' ? 'Entrée invalide.' : moduleStrings('url-encode').ar.invalide;
      assert.equal(await resultat.inputValue(), attendu, mauvais);
      assert.equal(await resultat.getAttribute('aria-invalid'), 'true');
      assert.equal(await page.locator('#tool .actions button').isDisabled(), true);
    }

    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// ---- SHA digest ----------------------------------------------------------------------------

// The independent oracle: coreutils' digest tools on the same bytes.
const somme = (algorithme, octets) => execFileSync(`${algorithme.toLowerCase().replace('-', '')}sum`, { input: octets })
  .toString().split(' ')[0];

test('SHA digest: a text in four algorithms, a chosen file and a dropped one', async () => {
  for (const [locale, route] of Object.entries(routes('hash'))) {
    const { page, problems } = await open(route, '#tool select');
    const empreinte = () => page.locator('#tool .digest').textContent();
    const attendre = (hex) => page.waitForFunction((h) => document.querySelector('#tool .digest')?.textContent === h, hex);

    // The SHA-1 choice is labelled as obsolete for security.
    const libelles = await page.locator('#tool select option').allTextContents();
    assert.equal(libelles[0], 'SHA-256');
    assert.equal(libelles[1], locale === 'fr' ? 'SHA-1 (obsolète en sécurité)' : moduleStrings('hash').ar.sha1);

    const phrase = 'Café crème — 😀\nligne 2';
    await type(page.locator('#tool textarea'), phrase);
    await page.locator('#tool .row button').first().click();
    await attendre(somme('SHA-256', Buffer.from(phrase)));
    for (const algorithme of ['SHA-1', 'SHA-384', 'SHA-512']) {
      await page.selectOption('#tool select', algorithme);
      await attendre(somme(algorithme, Buffer.from(phrase)));
    }
    if (locale === 'fr') assert.match(await sentence(page), /^Empreinte SHA-512 du texte \(/);
    // The digest then follows the typing.
    await type(page.locator('#tool textarea'), 'abc');
    await attendre(somme('SHA-512', Buffer.from('abc')));
    await page.selectOption('#tool select', 'SHA-256');
    await attendre('ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');

    // A file chosen: the page says it is computing, then shows the file's digest.
    await page.evaluate(() => {
      globalThis.messagesVus = [];
      const p = document.querySelector('#tool .out-sentence');
      new MutationObserver(() => globalThis.messagesVus.push(p.textContent)).observe(p, { childList: true, characterData: true, subtree: true });
    });
    const octets = randomBytes(3 * 1024 * 1024 + 17);
    await page.setInputFiles('#tool input[type=file]', { name: 'archive.bin', mimeType: 'application/octet-stream', buffer: octets });
    await attendre(somme('SHA-256', octets));
    const vus = await page.evaluate(() => globalThis.messagesVus);
    assert.equal(vus[0], locale === 'fr' ? 'Calcul en cours…' : 'جارٍ الحساب…');
    assert.match(await sentence(page), /archive\.bin/);
    await page.locator('#tool .actions button').click();
    assert.equal(await clipboard(page), await empreinte());

    // A file dropped on the zone.
    await page.evaluate(() => {
      const dt = new DataTransfer();
      dt.items.add(new File([new TextEncoder().encode('déposé\n')], 'note.txt', { type: 'text/plain' }));
      document.querySelector('#tool .drop').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
    });
    await attendre(somme('SHA-256', Buffer.from('déposé\n')));
    assert.match(await sentence(page), /note\.txt/);

    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// ---- UUID generator ------------------------------------------------------------------------

const V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

test('UUID generator: five on opening, the count clamped and truncated, version 4 each', async () => {
  for (const [locale, route] of Object.entries(routes('uuid'))) {
    const { page, problems } = await open(route, '#tool textarea');
    const liste = async () => (await page.inputValue('#tool textarea')).split('\n');
    const compte = page.locator('#tool input[type=number]');

    const premiere = await liste();
    assert.equal(premiere.length, 5);
    for (const u of premiere) assert.match(u, V4);
    if (locale === 'fr') assert.equal(await sentence(page), '5 UUID version 4 générés');

    for (const [saisi, attendu] of [['7.9', 7], ['0', 1], ['-3', 1], ['1000', 500], ['1', 1]]) {
      await compte.fill(saisi);
      await page.locator('#tool .row button').first().click();
      const uuids = await liste();
      assert.equal(uuids.length, attendu, saisi);
      assert.equal(await compte.inputValue(), String(attendu));
      assert.equal(new Set(uuids).size, attendu);
      for (const u of uuids) assert.match(u, V4);
    }
    if (locale === 'fr') assert.equal(await sentence(page), '1 UUID version 4 généré');
    else assert.equal(await sentence(page), fill(moduleStrings('uuid').ar.summaryOne, { count: 1 }));

    // Each "Générer" draws anew; Enter in the count field generates too.
    const avant = await liste();
    await compte.fill('2');
    await compte.press('Enter');
    const apres = await liste();
    assert.equal(apres.length, 2);
    assert.notEqual(apres[0], avant[0]);

    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
