// The social character counter and the keyword density in the built app's site, in French
// and in Arabic: each page opens without a console error or policy violation, counts from
// typed text (graphemes from the browser's own segmenter), shows its messages in the page's
// language, and the density page downloads its CSV ranking, read back by Python's csv module.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue, moduleStrings } from '../lib/calculators.mjs';

const marketing = catalogue('marketing');
const routes = (impl) => {
  const entree = marketing.find((t) => t.impl === impl);
  return { fr: `/${entree.fr.slug}`, ar: `/ar/${entree.ar.slug}` };
};

const site = siteUnderTest({ acceptDownloads: true, permissions: ['clipboard-read', 'clipboard-write'] });
const open = (route) => site.open(route, undefined, '#tool textarea');

async function type(locator, value) {
  await locator.fill('');
  await locator.fill(value);
}
const entier = (s) => Number(s.replace(/\D/g, ''));
const fill = (text, values) => text.replace(/\{(\w+)\}/g, (_, k) => String(values[k]));

// The French text of a key, or its translation on the Arabic page.
function textes(impl) {
  const ar = moduleStrings(impl).ar;
  return (locale, fr, key) => (locale === 'fr' ? fr : ar[key]);
}

// ---- social character counter -------------------------------------------------------------------

test('social counter: graphemes, links, headline thresholds, SMS, cut', async () => {
  const S = textes('social-char-count');
  for (const [locale, route] of Object.entries(routes('social-char-count'))) {
    const { page, problems } = await open(route);
    const texte = page.locator('#tool textarea');
    const plateforme = page.locator('#tool select');
    const limite = page.locator('#tool input[type=number]');
    const titre = page.locator('#tool p.out-sentence');
    const barre = page.locator('#tool .social-bar');
    const valeur = async (cle) => entier(await page.locator(`#tool [data-cle="${cle}"] .v`).textContent());
    const sms = (cle) => page.locator(`#tool .social-sms [data-cle="${cle}"]`).textContent();

    // Nothing typed: a fill-in sentence, no result.
    assert.equal(await titre.textContent(), S(locale, 'Tapez ou collez votre texte : le décompte suit chaque frappe.', 'fillIn'));
    assert.equal(await page.locator('#tool .social-block').count(), 0);

    // X: a 60-character link counts 23.
    assert.equal(await plateforme.inputValue(), '0');
    const url = `https://exemple.fr/${'p'.repeat(41)}`;
    await type(texte, `Voir ${url}`);
    assert.equal(await valeur('graphemes'), 5 + 23);
    assert.match(await page.locator('#tool .social-links li').textContent(), /60.*23/);
    assert.equal(await titre.textContent(), fill(S(locale, '{count} sur {limit} — il reste {left} caractère(s).', 'left'), { count: 28, limit: 280, left: 252 }));
    assert.match(await page.locator('#tool .social-note').textContent(), locale === 'fr' ? /^Les liens comptent pour une longueur fixe\..*Valeur constatée et modifiable/ : /[\u0600-\u06ff]/);

    // X weighs an emoji or a CJK character 2, as the rule shown under the limit says: 150
    // emojis are 300, over 280; the family joined by zero-width joiners is one emoji.
    assert.equal(await page.locator('#tool .social-rule').textContent(), S(locale, "Règle de décompte de X : les lettres latines, grecques, cyrilliques, hébraïques, arabes ou indiennes et la ponctuation courante comptent 1, les emojis (même composés) et les caractères chinois, japonais ou coréens comptent 2, chaque lien compte 23.", 'ruleX'));
    await type(texte, '\u{1F600}'.repeat(150));
    assert.equal(await valeur('graphemes'), 300);
    assert.equal(await titre.textContent(), fill(S(locale, '{count} sur {limit} — {over} caractère(s) de trop.', 'over'), { count: 300, limit: 280, over: 20 }));
    await type(texte, '日本語 ok \u{1F468}\u200D\u{1F469}\u200D\u{1F467}');
    assert.equal(await valeur('graphemes'), 6 + 1 + 2 + 1 + 2);

    // A custom limit of 100: the family emoji is one character of 8 UTF-16 units.
    await plateforme.selectOption('17');
    assert.equal(await page.locator('#tool .social-rule').textContent(), S(locale, 'Règle de décompte : chaque caractère visible compte 1, un emoji compris ; un lien compte sa longueur.', 'ruleGraphemes'));
    assert.equal(await limite.inputValue(), '500');
    await type(limite, '100');
    await type(texte, '\u{1F468}\u200D\u{1F469}\u200D\u{1F467}');
    assert.equal(await valeur('graphemes'), 1);
    assert.equal(await valeur('utf16'), 8);
    assert.equal(await valeur('composes'), 1);
    assert.match(await page.locator('#tool .social-composed').textContent(), locale === 'fr' ? /8 au lieu de 1, soit 7 de différence\. C'est l'écart qui fait refuser/ : /8.*1.*7/);
    assert.equal(await sms('encodage'), S(locale, 'Encodage : UCS-2 (Unicode)', 'ucs2'));
    assert.equal(await sms('segments'), fill(S(locale, '{segments} segment(s) de {capacity} caractères', 'segments'), { segments: 1, capacity: 70 }));

    // Exactly 90 %: success and the accent bar; one more: near the limit; over: error.
    const etats = [];
    for (const n of [90, 91, 101]) {
      await type(texte, 'x'.repeat(n));
      etats.push([await titre.getAttribute('class'), await barre.getAttribute('data-teinte')]);
    }
    assert.deepEqual(etats, [['out-sentence success', 'accent'], ['out-sentence near', 'ambre'], ['out-sentence err', 'rouge']]);
    assert.equal(await titre.textContent(), fill(S(locale, '{count} sur {limit} — {over} caractère(s) de trop.', 'over'), { count: 101, limit: 100, over: 1 }));
    assert.equal(await page.locator('#tool .social-beyond').textContent(), 'x');
    await page.getByRole('button', { name: S(locale, 'Couper à la limite', 'cut') }).click();
    assert.equal(await texte.inputValue(), 'x'.repeat(100));
    assert.equal(await titre.getAttribute('class'), 'out-sentence near');

    // SMS: 161 GSM characters are two segments of 153 with 145 left; the euro costs two septets.
    await type(limite, '500');
    await type(texte, 'a'.repeat(161));
    assert.equal(await sms('segments'), fill(S(locale, '{segments} segment(s) de {capacity} caractères', 'segments'), { segments: 2, capacity: 153 })
      + S(locale, ', en-tête de concaténation déduit', 'concat'));
    assert.equal(await sms('restant'), fill(S(locale, 'Reste {left} caractère(s) dans le dernier segment.', 'smsLeft'), { left: 145 }));
    await type(texte, `€${'a'.repeat(160)}`);
    assert.equal(await sms('unites'), fill(S(locale, '{units} septet(s)', 'septets'), { units: 162 }));

    // Hashtags: one repeated whatever its case.
    await type(texte, '#Soldes et #soldes avec @quorix');
    assert.equal(await page.locator('#tool [data-bloc="hashtags"] p').first().textContent(),
      fill(S(locale, '{count} au total, {duplicates} doublon(s) sans tenir compte de la casse, {graphemes} caractère(s) occupé(s).', 'tagLine'), { count: 2, duplicates: 1, graphemes: 14 }));

    // A limit of 0 is refused in the page's language.
    await type(limite, '0');
    assert.equal(await titre.textContent(), S(locale, 'La limite doit être un nombre entier d\'au moins 1.', 'limite'));
    assert.equal(await titre.getAttribute('class'), 'out-sentence err');

    await page.getByRole('button', { name: S(locale, 'Copier le texte', 'copyText') }).click();
    assert.equal(await site.clipboard(page), '#Soldes et #soldes avec @quorix');
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// ---- keyword density -----------------------------------------------------------------------------

// Python's csv module reads the downloaded file: BOM, ";" and CR LF as a spreadsheet would.
function lireCsv(fichier) {
  const script = 'import csv,json,sys\nwith open(sys.argv[1], newline="", encoding="utf-8-sig") as f:\n print(json.dumps(list(csv.reader(f, delimiter=";"))))';
  return JSON.parse(execFileSync('python3', ['-c', script, fichier]).toString());
}

test('keyword density: figures, rankings in the collation order, diagnosis, comparison, CSV', async () => {
  const D = textes('keyword-density');
  const dossier = mkdtempSync(path.join(tmpdir(), 'densite-'));
  try {
    for (const [locale, route] of Object.entries(routes('keyword-density'))) {
      const { page, problems } = await open(route);
      const [texte, , second] = await page.locator('#tool textarea').all();
      const message = page.locator('#tool p.out-sentence');
      const chiffre = async (cle) => page.locator(`#tool [data-cle="${cle}"] .v`).textContent();
      const lignes = (bloc) => page.locator(`#tool [data-bloc="${bloc}"] tbody tr`).evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));

      assert.equal(await message.textContent(), D(locale, 'Collez un texte pour voir ses mots les plus répétés.', 'fillIn'));

      // Typographic apostrophe split, capitals lowered, stop words out; zèbre and Éclair tie
      // at 3 and come in the collation's order (é before z), not in code-point order.
      await type(texte, 'Le Zèbre et l’éclair. Zèbre, éclair, abricot ! Abricot ÉCLAIR zèbre');
      assert.equal(entier(await chiffre('total')), 11);
      assert.equal(entier(await chiffre('retenus')), 8);
      assert.equal(entier(await chiffre('phrases')), 3);
      const mots = await lignes('mots');
      assert.deepEqual(mots.map(([t, n]) => [t, entier(n)]), [['éclair', 3], ['zèbre', 3], ['abricot', 2]]);
      assert.match(mots[0][2], locale === 'fr' ? /^37,500\s%$/ : /^37\.500\s?\S*%/);
      assert.equal(await page.locator('#tool [data-bloc="diagnostic"] li').first().textContent(),
        D(locale, 'Aucune anomalie de répétition détectée.', 'aucune'));

      const [telechargement] = await Promise.all([page.waitForEvent('download'),
        page.getByRole('button', { name: D(locale, 'Télécharger le classement CSV', 'csv') }).click()]);
      assert.equal(telechargement.suggestedFilename(), 'densite-mots-cles.csv');
      const fichier = path.join(dossier, `${locale}.csv`);
      await telechargement.saveAs(fichier);
      assert.deepEqual(lireCsv(fichier), [['terme', 'occurrences', 'densite_pourcent'], ['éclair', '3', '37,5000'], ['zèbre', '3', '37,5000'], ['abricot', '2', '25,0000']]);

      // "Ignorer les accents" merges écrire and ecrire; a hammered term is flagged.
      await type(texte, 'prix prix prix prix prix prix alpha beta gamma delta epsilon zeta');
      assert.equal(await page.locator('#tool [data-bloc="diagnostic"] li').first().getAttribute('data-cle'), 'repetition');
      if (locale === 'fr')
        assert.match(await page.locator('#tool [data-bloc="diagnostic"] li').first().textContent(),
          /^« prix » revient 6 fois, soit 50,0\s% des mots retenus\. Une telle concentration se remarque à la lecture et alourdit le texte\.$/);
      await type(texte, 'écrire ecrire Écrire lire');
      assert.deepEqual((await lignes('mots'))[0].slice(0, 2), ['écrire', '2']);
      await page.locator('#tool input[data-option="ignorerAccents"]').check();
      assert.deepEqual((await lignes('mots'))[0].slice(0, 2), ['ecrire', '3']);
      await page.locator('#tool input[data-option="ignorerAccents"]').uncheck();

      // Comparison: common vocabulary and the words only in the second text.
      await type(texte, 'jardin potager tomates tomates');
      await type(second, 'jardin balcon tomates fraises fraises fraises balcon');
      assert.equal(entier(await chiffre('communs')), 2);
      assert.equal(await chiffre('jaccard'), locale === 'fr' ? '0,40' : '0.40');
      assert.deepEqual(await page.locator('#tool .density-new li').allTextContents(), ['fraises (3)', 'balcon (2)']);

      // Out of range: the engine's refusal in the page's language.
      await page.locator('#tool input[data-option="nombre"]').fill('101');
      assert.equal(await message.textContent(), D(locale, 'Le nombre de termes affichés doit être compris entre 5 et 100.', 'nombre'));
      assert.equal(await message.getAttribute('class'), 'out-sentence err');

      assert.deepEqual(problems, [], route);
      await page.close();
    }
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
});
