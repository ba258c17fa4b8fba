// The word counter, the case changer and the duplicate remover in the built app's site, in
// French and in Arabic: each page opens without a console error or policy violation,
// computes from typed text and copies its result; and the text workbench carries the typed
// text from the word counter to the case changer and back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue } from '../lib/calculators.mjs';

const bureautique = catalogue('bureautique');
const routes = (impl) => {
  const entree = bureautique.find((t) => t.impl === impl);
  return { fr: `/${entree.fr.slug}`, ar: `/ar/${entree.ar.slug}` };
};

const site = siteUnderTest({ permissions: ['clipboard-read', 'clipboard-write'] });
const open = (route, ready) => site.open(route, undefined, ready);

// Fills a text area as typing would: one input event with the whole text.
async function type(locator, value) {
  await locator.fill('');
  await locator.fill(value);
}

const clipboard = (page) => site.clipboard(page);
// A formatted count back to its integer, whatever the locale's grouping.
const entier = (s) => Number(s.replace(/\D/g, ''));

// ---- word counter -----------------------------------------------------------------------

// The six values: words, characters, without spaces, sentences, paragraphs, reading time.
async function comptes(page) {
  const v = await page.locator('#tool .stat .v').allTextContents();
  assert.equal(v.length, 6);
  return { mots: entier(v[0]), caracteres: entier(v[1]), sansEspaces: entier(v[2]), phrases: entier(v[3]),
    paragraphes: entier(v[4]), lecture: v[5] };
}

const MILLE = 'mot '.repeat(401).trim();
const COMPTAGES = [
  // No white space after the full stop: one word, one sentence.
  { texte: 'Bonjour.Salut', mots: 1, phrases: 1, paragraphes: 1, minutes: 1 },
  // Every ending counts when white space or the end follows it; a blank line parts paragraphs.
  // The spaced marks of French typography are not words.
  { texte: 'Un deux trois. Quatre !\n\nCinq…', mots: 5, phrases: 3, paragraphes: 2, minutes: 1 },
  { texte: 'Bonjour ! Ça va ? « Oui » : très bien ; merci.', mots: 7, phrases: 3, paragraphes: 1, minutes: 1 },
  { texte: '— ! ? …', mots: 0, phrases: 0, paragraphes: 0, minutes: 0 },
  { texte: 'Sans ponctuation du tout', mots: 4, phrases: 1, paragraphes: 1, minutes: 1 },
  { texte: ' \n\t ', mots: 0, phrases: 0, paragraphes: 0, minutes: 0 },
  // Characters in UTF-16 units: the emoji counts two (and is no word); the narrow no-break
  // space is white space.
  { texte: 'Café 😀 ok\u202f?', mots: 2, phrases: 1, paragraphes: 1, minutes: 1 },
  // 401 words at 200 a minute: 2 minutes.
  { texte: MILLE, mots: 401, phrases: 1, paragraphes: 1, minutes: 2 },
];

test('word counter: live counts, reading time, copy of the counts', async () => {
  for (const [locale, route] of Object.entries(routes('word-count'))) {
    const { page, problems } = await open(route, '#tool .stat');
    const saisie = page.locator('#tool textarea').first();
    // Empty on opening: zeros and no reading time.
    assert.deepEqual(await comptes(page), { mots: 0, caracteres: 0, sansEspaces: 0, phrases: 0, paragraphes: 0, lecture: '—' });

    for (const cas of COMPTAGES) {
      await type(saisie, cas.texte);
      const c = await comptes(page);
      const attendu = {
        mots: cas.mots, phrases: cas.phrases, paragraphes: cas.paragraphes,
        // Independent reading of the lengths: the browser's own string length and \s.
        caracteres: cas.texte.length, sansEspaces: cas.texte.replace(/\s/g, '').length,
      };
      assert.deepEqual({ mots: c.mots, phrases: c.phrases, paragraphes: c.paragraphes, caracteres: c.caracteres,
        sansEspaces: c.sansEspaces }, attendu, `${route} ${JSON.stringify(cas.texte.slice(0, 30))}`);
      if (cas.minutes === 0) assert.equal(c.lecture, '—');
      else assert.equal(entier(c.lecture), cas.minutes);
      if (locale === 'fr' && cas.minutes) assert.equal(c.lecture, `${cas.minutes} min`);
    }

    await type(saisie, 'Deux mots');
    await page.locator('#tool button').first().click();
    const copie = await clipboard(page);
    assert.equal(copie.split('\n').length, 6, copie);
    if (locale === 'fr') assert.match(copie, /^mots : 2\ncaractères : 9\nsans espaces : 8\nphrases : 1\nparagraphes : 1\ntemps de lecture : 1 min$/);
    else assert.match(copie, /2/);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// ---- case changer -----------------------------------------------------------------------

const CASSES = [
  // Lower case first, then the first letter of each word; apostrophes and hyphens stay inside.
  ['titre', "L'ÉTÉ INDIEN", "L'été Indien"],
  ['titre', "aujourd'hui JEAN-PIERRE l’œuvre", "Aujourd'hui Jean-pierre L’œuvre"],
  ['majuscules', 'élève œuvre straße ça', 'ÉLÈVE ŒUVRE STRASSE ÇA'],
  ['minuscules', 'ÉCOLE ŒUF À Ÿ', 'école œuf à ÿ'],
  // The first letter after leading white space, then after . ! ? … and white space only.
  ['phrase', '  BONJOUR. ÇA VA ? OUI…NON!FIN', '  Bonjour. Ça va ? Oui…non!fin'],
];

test('case changer: French casing in the four cases, the copy, and the result reused', async () => {
  for (const route of Object.values(routes('text-case'))) {
    const { page, problems } = await open(route, '#tool button[data-casse]');
    const saisie = page.locator('#tool textarea').first();
    const resultat = page.locator('#tool textarea').nth(1);

    // No result before a case is chosen.
    await type(saisie, 'abc');
    assert.equal(await resultat.inputValue(), '');

    for (const [casse, texte, attendu] of CASSES) {
      await type(saisie, texte);
      await page.click(`#tool button[data-casse=${casse}]`);
      assert.equal(await resultat.inputValue(), attendu, `${route} ${casse} ${texte}`);
      assert.equal(await page.getAttribute(`#tool button[data-casse=${casse}]`, 'aria-pressed'), 'true');
    }
    // The chosen case then follows the typing.
    await type(saisie, 'deux. phrases');
    assert.equal(await resultat.inputValue(), 'Deux. Phrases');

    await page.locator('#tool .row').nth(1).locator('button').first().click();
    assert.equal(await clipboard(page), 'Deux. Phrases');
    await page.locator('#tool .row').nth(1).locator('button').nth(1).click();
    assert.equal(await saisie.inputValue(), 'Deux. Phrases');
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// ---- duplicate remover ------------------------------------------------------------------

const DOUBLONS = [
  // Defaults: case and edge spaces ignored, the first occurrence kept, trimmed.
  { texte: 'Paris\n paris ', options: {}, attendu: 'Paris', stats: [2, 1, 1] },
  // Both off: only identical lines are duplicates, kept untrimmed.
  { texte: 'Paris\n paris ', options: { casse: false, espaces: false }, attendu: 'Paris\n paris ', stats: [2, 2, 0] },
  { texte: 'Paris\n paris \nparis', options: { casse: false }, attendu: 'Paris\nparis', stats: [3, 2, 1] },
  // Blank lines are not read; French lower case folds accented capitals.
  { texte: 'ÉCOLE\n\n   \nécole\r\nÉcole', options: {}, attendu: 'ÉCOLE', stats: [3, 1, 2] },
  // Sorted by French collation: accents sort with their base letter, after it on a tie.
  { texte: 'zèbre\nÉcole\nabricot\necole\nZÈBRE', options: { trier: true }, attendu: 'abricot\necole\nÉcole\nzèbre', stats: [5, 4, 1] },
];

test('duplicate remover: options, French lower case and collation, counts and copy', async () => {
  for (const route of Object.values(routes('dedupe-lines'))) {
    const { page, problems } = await open(route, '#tool input[type=checkbox]');
    const saisie = page.locator('#tool textarea').first();
    const resultat = page.locator('#tool textarea').nth(1);
    const [casse, espaces, trier] = await page.locator('#tool input[type=checkbox]').all();
    const lancer = page.locator('#tool .row').first().locator('button');
    assert.deepEqual([await casse.isChecked(), await espaces.isChecked(), await trier.isChecked()], [true, true, false]);

    // Nothing happens before the button.
    await type(saisie, 'a\na');
    assert.equal(await resultat.inputValue(), '');
    await lancer.click();
    assert.equal(await resultat.inputValue(), 'a');

    for (const cas of DOUBLONS) {
      await casse.setChecked(cas.options.casse ?? true);
      await espaces.setChecked(cas.options.espaces ?? true);
      await trier.setChecked(cas.options.trier ?? false);
      await type(saisie, cas.texte);
      await lancer.click();
      assert.equal(await resultat.inputValue(), cas.attendu, `${route} ${JSON.stringify(cas)}`);
      const chiffres = (await page.locator('#tool .stat .v').allTextContents()).map(entier);
      assert.deepEqual(chiffres, cas.stats, `${route} ${JSON.stringify(cas)}`);
    }

    await page.locator('#tool .row').nth(1).locator('button').click();
    assert.equal(await clipboard(page), 'abricot\necole\nÉcole\nzèbre');
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// ---- the text workbench -----------------------------------------------------------------

test('workbench: the typed text goes from the word counter to the case changer and back', async () => {
  for (const route of Object.values(routes('word-count'))) {
    const { page, problems } = await open(route, '#tool .stat');
    const texte = 'Le texte voyage. Il reste le même.';
    await type(page.locator('#tool textarea').first(), texte);
    assert.equal((await comptes(page)).mots, 7);

    await page.click('a[data-workbench-mode][data-impl="text-case"]');
    await page.waitForSelector('#tool button[data-casse]');
    assert.equal(await page.getAttribute('#tool', 'data-impl'), 'text-case');
    assert.equal(await page.locator('#tool textarea').first().inputValue(), texte, route);
    assert.equal(await page.getAttribute('a[data-workbench-mode][data-impl="text-case"]', 'aria-current'), 'page');
    await page.click('#tool button[data-casse=majuscules]');
    assert.equal(await page.locator('#tool textarea').nth(1).inputValue(), texte.toUpperCase());

    // Back to the counter: restored as it was, with its counts.
    await page.click('a[data-workbench-mode][data-impl="word-count"]');
    await page.waitForSelector('#tool .stat');
    assert.equal(await page.getAttribute('#tool', 'data-impl'), 'word-count');
    assert.equal(await page.locator('#tool textarea').first().inputValue(), texte, route);
    assert.equal((await comptes(page)).phrases, 2);

    // And on to the duplicate remover, which gets the same text too.
    await page.click('a[data-workbench-mode][data-impl="dedupe-lines"]');
    await page.waitForSelector('#tool input[type=checkbox]');
    assert.equal(await page.locator('#tool textarea').first().inputValue(), texte, route);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
