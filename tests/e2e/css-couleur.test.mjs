// The CSS minifier, the colour converter and the contrast checker in the built app's site,
// in French and in Arabic: each page opens without a console error or policy violation,
// computes from typed input, shows its messages, and copies or downloads its result.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { siteUnderTest, catalogue, moduleStrings } from '../lib/calculators.mjs';

const routes = (famille, impl) => {
  const entree = catalogue(famille).find((t) => t.impl === impl);
  return { fr: `/${entree.fr.slug}`, ar: `/ar/${entree.ar.slug}` };
};

const site = siteUnderTest({ acceptDownloads: true, permissions: ['clipboard-read', 'clipboard-write'] });
const open = (route, ready) => site.open(route, undefined, ready);
const clipboard = (page) => site.clipboard(page);
// The module's text in the page's locale (French: the view's own text, given here).
const texte = (impl, locale, cle, francais) => (locale === 'fr' ? francais : moduleStrings(impl)[locale][cle]);
// A number as the page formats it, in the page's own language.
const format = (page, v, options) => page.evaluate(([v, o]) => {
  const lang = document.documentElement.lang;
  return new Intl.NumberFormat(lang.startsWith('ar') ? `${lang}-u-nu-latn` : lang, o).format(v);
}, [v, options]);

async function type(locator, value) {
  await locator.fill('');
  await locator.fill(value);
}

// ---- CSS minifier -----------------------------------------------------------------------

const FEUILLE = `/*! Licence MIT */
/* réglages — thème */
.a :hover { color : #FFFFFF ; margin: 0.5rem 0 ; }
#aabbcc { content: "  «  guillemets  »  " }
@media screen and (min-width: 600px) {
  .b { width: calc( 100% - (2px + 3px) ); box-shadow: 0 0 1px rgba(0, 0, 0, 0.06) }
}
`;
const MINIFIEE = '/*! Licence MIT */ .a :hover{color:#FFF;margin:.5rem 0}#aabbcc{content:"  «  guillemets  »  "}'
  + '@media screen and (min-width:600px){.b{width:calc(100% - (2px + 3px));box-shadow:0 0 1px rgba(0,0,0,0.06)}}';

test('CSS minifier: result, report, option, copy and download', async () => {
  for (const [locale, route] of Object.entries(routes('dev', 'css-minify'))) {
    const { page, problems } = await open(route, '#tool textarea');
    const [saisie, resultat] = await page.locator('#tool textarea').all();
    assert.equal(await page.locator('#tool .out-sentence').textContent(),
      texte('css-minify', locale, 'fillIn', 'Collez une feuille de style : le résultat minifié s’affiche aussitôt.'));

    await type(saisie, FEUILLE);
    assert.equal(await resultat.inputValue(), MINIFIEE);
    const valeurs = await page.locator('#tool .stat .v').allTextContents();
    const ko = texte('css-minify', locale, 'kilobytes', 'Ko');
    const un = { minimumFractionDigits: 1, maximumFractionDigits: 1 };
    const avant = Buffer.byteLength(FEUILLE), apres = Buffer.byteLength(MINIFIEE);
    assert.deepEqual(valeurs, [
      `${await format(page, Math.round(avant / 102.4) / 10, un)} ${ko}`,
      `${await format(page, Math.round(apres / 102.4) / 10, un)} ${ko}`,
      await format(page, Math.round((1 - apres / avant) * 100) / 100, { style: 'percent' }),
      '1',
    ], route);
    const libelles = await page.locator('#tool .stat .l').allTextContents();
    assert.equal(libelles[2], texte('css-minify', locale, 'saving', 'de poids en moins'));
    assert.equal(libelles[3], texte('css-minify', locale, 'comments', 'commentaires retirés'));
    assert.equal(await page.locator('#tool .note').first().textContent(), texte('css-minify', locale, 'licence',
      'Les commentaires ouverts par /*! sont conservés : ils portent d’ordinaire une licence, que l’on doit garder avec le code.'));

    await page.locator('#tool .row.actions button').first().click();
    assert.equal(await clipboard(page), MINIFIEE);
    const [fichier] = await Promise.all([page.waitForEvent('download'), page.locator('#tool .row.actions button').nth(1).click()]);
    assert.equal(fichier.suggestedFilename(), 'style.min.css');
    assert.equal(readFileSync(await fichier.path(), 'utf8'), MINIFIEE);

    // Without shortening, colours and decimals stay as written.
    await page.locator('#tool input[type=checkbox]').uncheck();
    assert.match(await resultat.inputValue(), /color:#FFFFFF;margin:0\.5rem 0}/);
    await type(saisie, '   ');
    assert.equal(await resultat.inputValue(), '');
    assert.equal(await page.locator('#tool .stat').count(), 0);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// ---- Colour converter ---------------------------------------------------------------------

test('colour converter: notations, contrasts, black spellings and the refusal', async () => {
  for (const [locale, route] of Object.entries(routes('quotidien', 'color-convert'))) {
    const { page, problems } = await open(route, '#tool .color-lines div');
    const saisie = page.locator('#tool input[type=text]');
    const lignes = () => page.locator('#tool .color-lines > div').allTextContents();
    const t = (cle, fr) => texte('color-convert', locale, cle, fr);

    // The default colour.
    assert.equal(await saisie.inputValue(), '#16a07d');
    assert.deepEqual((await lignes()).slice(0, 3), ['HEX  #16a07d', 'RGB  rgb(22, 160, 125)', 'HSL  hsl(165, 76%, 36%)']);

    for (const valeur of ['#fff', 'white', '  WHITE ', 'rgb(255 255 255)', 'hsl(0, 0%, 100%)']) {
      await type(saisie, valeur);
      assert.deepEqual(await lignes(), [
        'HEX  #ffffff', 'RGB  rgb(255, 255, 255)', 'HSL  hsl(0, 0%, 100%)',
        `${t('onWhite', 'Contraste sur blanc')}  1.00:1 ✗ ${t('fail', 'insuffisant pour du texte')}`,
        `${t('onBlack', 'Contraste sur noir')}  21.00:1 ✓ ${t('pass', 'conforme AA')}`,
      ], `${route} ${valeur}`);
    }
    // Every spelling of black is a colour, not a refusal.
    for (const valeur of ['black', '#000', 'rgb(0, 0, 0)']) {
      await type(saisie, valeur);
      assert.equal((await lignes())[0], 'HEX  #000000', valeur);
    }
    await type(saisie, 'teal');
    assert.equal((await lignes())[0], 'HEX  #008080');

    for (const valeur of ['banane', '#12345', 'rgb(1, 2)']) {
      await type(saisie, valeur);
      assert.equal(await page.locator('#tool .out-sentence').textContent(), t('unknown', 'Couleur non reconnue.'), valeur);
      assert.equal(await page.locator('#tool .color-lines > div').count(), 0);
    }
    await type(saisie, '');
    assert.equal(await page.locator('#tool .out-sentence').textContent(), t('fillIn', 'Saisissez une couleur pour la convertir.'));
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// ---- Contrast checker ---------------------------------------------------------------------

test('contrast checker: ratio, verdicts, fixes, pickers in step and the CSS copy', async () => {
  for (const [locale, route] of Object.entries(routes('dev', 'contrast-check'))) {
    const { page, problems } = await open(route, '#tool .contrast-ratio');
    const t = (cle, fr) => texte('contrast-check', locale, cle, fr);
    const [texteCouleur, fondCouleur] = await page.locator('#tool input[type=text]').all();
    const [texteChoix, fondChoix] = await page.locator('#tool input[type=color]').all();
    const rapport = page.locator('#tool .contrast-ratio');
    const deux = { minimumFractionDigits: 2, maximumFractionDigits: 2 };

    // The defaults: blue #5b8def on white, 3.23, amber, two fixes.
    assert.equal(await texteCouleur.inputValue(), '#5b8def');
    assert.equal(await fondCouleur.inputValue(), '#ffffff');
    assert.equal(await rapport.textContent(), `${await format(page, 3.23, deux)} : 1`);
    assert.equal(await rapport.evaluate((n) => getComputedStyle(n).color), 'rgb(201, 138, 31)');
    const verdicts = await page.locator('#tool .contrast-verdicts li span').allTextContents();
    const [oui, non] = [t('pass', 'Conforme'), t('fail', 'Insuffisant')];
    assert.deepEqual(verdicts, [non, oui, non, oui]);
    assert.equal(await page.locator('#tool .contrast-fixes h3').textContent(), t('fixes', 'Corrections possibles'));
    const ligneTexte = await page.locator('#tool .contrast-fixes [data-cible=texte] span').textContent();
    const prefixe = t('fixText', 'En modifiant le texte');
    assert.ok(ligneTexte.startsWith(prefixe), ligneTexte);
    if (locale === 'fr') assert.match(ligneTexte, /^En modifiant le texte : #[0-9a-f]{6} — rapport 4,\d\d:1, teinte conservée\.$/);
    const code = ligneTexte.match(/#[0-9a-f]{6}/)[0];
    assert.equal(await page.locator('#tool .contrast-fixes [data-cible=fond]').count(), 1);

    // Applying the darker text: the field and the picker take it, the ratio reaches 4.5.
    await page.locator('#tool .contrast-fixes [data-cible=texte] button').click();
    assert.equal(await texteCouleur.inputValue(), code);
    assert.equal(await texteChoix.inputValue(), code);
    const nouveau = Number((await rapport.textContent()).replace(/[^\d.,]/g, '').replace(',', '.'));
    assert.ok(nouveau >= 4.5, String(nouveau));
    const theme = await page.evaluate(() => {
      const p = document.createElement('p');
      p.style.color = 'var(--theme)';
      document.body.append(p);
      const c = getComputedStyle(p).color;
      p.remove();
      return c;
    });
    assert.equal(await rapport.evaluate((n) => getComputedStyle(n).color), theme);
    assert.equal(await page.locator('#tool .contrast-fixes').count(), 0);
    const copier = page.locator('#tool .contrast-copy');
    assert.equal(await copier.textContent(), locale === 'fr' ? `Copier ${code} sur #ffffff`
      : t('copyCss').replace('{text}', code).replace('{background}', '#ffffff'));
    await copier.click();
    assert.equal(await clipboard(page), `color: ${code}; background: #ffffff;`);

    // The background picker moves the field; black on white is the maximum.
    await fondChoix.fill('#000000');
    assert.equal(await fondCouleur.inputValue(), '#000000');
    await texteCouleur.fill('white');
    assert.equal(await texteChoix.inputValue(), '#ffffff');
    assert.equal(await rapport.textContent(), `${await format(page, 21, deux)} : 1`);
    assert.deepEqual(await page.locator('#tool .contrast-verdicts li span').allTextContents(), [oui, oui, oui, oui]);

    // A word that is no colour, then an empty field.
    await type(fondCouleur, 'bleu nuit');
    assert.equal(await page.locator('#tool .out-sentence').textContent(),
      t('unknown', 'Couleur non reconnue. Formats acceptés : #a1b2c3, rgb(), hsl() ou un nom CSS.'));
    assert.equal(await page.locator('#tool .contrast-ratio').count(), 0);
    await type(fondCouleur, '');
    assert.equal(await page.locator('#tool .out-sentence').textContent(), t('fillIn', 'Saisissez la couleur du texte et celle du fond.'));
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
