// No French on the pages of the other locales, in Chromium: every page the build wrote in
// English, Spanish, German, Portuguese and Arabic (homes, family pages, all-tools page,
// informational pages, every tool page) is loaded and left to compute with its default
// inputs; then each other choice of the tool's short lists and each of its check boxes is
// tried in turn, its text box given a malformed text and, on a calculator, the first number
// field emptied, filled with a word and with a figure too large for any engine, so that the
// fill-in sentences and the error messages are read too. What the page shows (text,
// disclosures opened, status and alert zones, labels, placeholders, titles, options) is
// searched for French: words and fragments no other of the site's languages writes, French
// letters, French number writing. A failure names the page, the state, the element and the
// French it holds; what stays French on purpose is listed, with its reason, in
// langue-permis.json. The detector is tuned on the French pages: it must recognise nearly
// all of their sentences.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { startServer, launchBrowser } from '../lib/serve.mjs';

const source = process.env.QUORIX_SOURCE_DIR ?? '.';
const siteRoot = process.env.QUORIX_SITE_ROOT ?? path.join(source, 'build/native/site/root');
const TABS = 8;

// The pages the build wrote, as the server addresses them ("/", "/en/", "/en/vat-calculator").
function writtenPages(dir, prefix = '') {
  const pages = [];
  for (const name of readdirSync(dir)) {
    const full = path.join(dir, name);
    if (statSync(full).isDirectory()) pages.push(...writtenPages(full, `${prefix}/${name}`));
    else if (name === 'index.html') pages.push(prefix === '' || /^\/[a-z]{2}$/.test(prefix) ? `${prefix}/` : prefix);
  }
  return pages;
}
const localeOf = (route) => route.match(/^\/(en|es|de|pt|ar)(\/|$)/)?.[1] ?? 'fr';

// ---- the detector ---------------------------------------------------------------------

// French words that are no word of the page's language: each with the locales where the
// same letters are a word of their own ("sur" is Spanish for south, "ou" Portuguese for or).
const MOTS = [
  ['arrondi'], ['arrondie'], ['arrondis'], ['environ'], ['puis'], ['avec'], ['sont'], ['aucun'], ['aucune'],
  ['fichier'], ['fichiers'], ['saisissez'], ['renseignez'], ['choisissez'], ['indiquez'], ['entrez'], ['cliquez'],
  ['collez'], ['ajoutez'], ['glissez'], ['tapez'], ['votre'], ['vos'], ['vous'], ['nous'], ['notre'], ['leur'], ['leurs'],
  ['cette'], ['ces'], ['ceux'], ['celle'], ['aux'], ['au'], ['dans'], ['chaque'], ['tous'], ['tout'], ['toute'], ['toutes'],
  ['peut'], ['peuvent'], ['doit'], ['faut'], ['ici'], ['mais', 'pt'], ['donc'], ['alors'], ['aussi'], ['comme'], ['selon'],
  ['sous'], ['chez'], ['rien'], ['jamais'], ['toujours'], ['seulement'], ['quand'], ['lorsque'], ['depuis'],
  ['trop'], ['moins'], ['avant'], ['encore', 'en'], ['et'], ['ou', 'pt'], ['ne'], ['pas'], ['qui'], ['que', 'es', 'pt'], ['une', 'es'],
  ['les', 'es'], ['le', 'es'], ['des', 'de'], ['du', 'de'], ['sur', 'es'], ['pour', 'en'], ['par', 'en', 'es', 'pt'],
  ['sans', 'en'], ['jour'], ['jours'], ['mois'], ['semaine'], ['semaines'], ['heure'], ['heures'], ['secondes'], ['ans', 'de'],
  ['montant'], ['taux'], ['nombre', 'es'], ['calcul'], ['calculer'], ['moyenne'], ['outil'], ['outils'], ['ouvrir'],
  ['accueil'], ['rechercher'], ['langue'], ['compte'], ['soutenir'], ['navigateur'], ['appareil'], ['lignes'], ['ligne'],
  ['mots'], ['paragraphes'], ['largeur'], ['hauteur'], ['longueur'], ['poids'], ['couleur'], ['valeur'], ['contenu'],
  ['chiffres'], ['symboles'], ['doublons'], ['casse'], ['trier'], ['supprimer'], ['combien'], ['conserver'], ['perte'],
  ['copier', 'en'], ['effacer'], ['formater'], ['valider'], ['compacter', 'en'], ['illisible'], ['minuscules', 'en'], ['majuscules'],
  ['taille'], ['prix'], ['mot'], ['passe', 'pt'], ['texte', 'de'], ['liste', 'de', 'pt'], ['somme'], ['lettres'], ['partir', 'es', 'pt'],
  ['entier'], ['nul'], ['vide'], ['autre'], ['autres'], ['oui'], ['non', 'en', 'es', 'pt'], ['aujourd'], ['hui'],
];
// Letters of French that the page's language does not write.
const LETTRES = { fr: 'àâçèéêëîïôûùœ', en: 'àâçèéêëîïôûùœ', de: 'àâçèéêëîïôûùœ', ar: 'àâçèéêëîïôûùœ', es: 'àâçèêëîïôûùœ', pt: 'èëîïûùœ' };

const capitalised = (w) => w[0].toUpperCase() + w.slice(1);
const motifs = Object.fromEntries(Object.keys(LETTRES).map((locale) => {
  const mots = MOTS.filter(([, ...chez]) => !chez.includes(locale)).map(([w]) => w);
  // Capitals too, and whole capitals for the longer words (short ones in capitals are codes).
  const liste = [...new Set(mots.flatMap((w) => [w, capitalised(w), ...(w.length >= 5 ? [w.toUpperCase()] : [])]))].join('|');
  return [locale, [
    // A listed word, alone.
    new RegExp(`(?<![\\p{L}\\p{M}\\p{N}_'’-])(?:${liste})(?![\\p{L}\\p{M}\\p{N}_'’-])`, 'gu'),
    // A word holding a letter of French that the page's language does not write.
    new RegExp(`[\\p{L}\\p{M}]*[${LETTRES[locale]}${LETTRES[locale].toUpperCase()}][\\p{L}\\p{M}]*`, 'gu'),
    // The elided article or pronoun before a vowel: l'outil, d'origine, qu'il, n'est.
    /(?<![\p{L}\p{M}])(?:[lLdDnNjJcCsS]|[qQ]u)['’](?=[aeiouyhàâéèêîôûAEIOUYHÀÂÉÈÊÎÔÛ])[\p{L}\p{M}]*/gu,
    // Figures, on the other locales' pages: sizes in French units,
    ...(locale === 'fr' ? [] : [/\d\s?(?:Ko|Mo|Go)(?![\p{L}])/gu]),
    // the French grouping of thousands (a narrow no-break space; Portugal's is a wide one),
    ...(locale === 'fr' ? [] : [/\d\u202f\d{3}/g]),
    // and where the page writes a decimal point, a decimal comma and thousands grouped by
    // spaces; French quotation marks on English pages (Arabic, Spanish and Portuguese write
    // them too).
    ...(locale === 'en' || locale === 'ar' ? [/\d,(?!\d{3}(?![\d]))\d+/g, /(?<![\p{L}\d.,/])\d{1,3}(?:[ \u00a0]\d{3})+(?![\d,./]|\p{L})/gu] : []),
    ...(locale === 'en' ? [/[«»]/g] : []),
  ]];
}));

// The French found in a text: each distinct match.
function francais(texte, locale) {
  const trouve = new Set();
  for (const re of motifs[locale]) for (const m of texte.matchAll(re)) trouve.add(m[0]);
  return [...trouve];
}

// ---- what is let through ----------------------------------------------------------------

const permis = JSON.parse(readFileSync(path.join(source, 'tests/e2e/langue-permis.json'), 'utf8'));
// Longer texts first, so that a short entry never breaks a longer one that holds it.
const PERMIS = Object.entries(permis).filter(([k]) => k !== 'about').flatMap(([, liste]) => liste)
  .sort((a, b) => (b.text ?? '').length - (a.text ?? '').length);
for (const p of PERMIS) assert.ok((p.text || p.element) && p.reason, `allow-list entry without a text or an element, or a reason: ${JSON.stringify(p)}`);
// The text with what the list lets through on this page and element blanked out.
function masquer(texte, route, impl, where) {
  let t = texte;
  for (const p of PERMIS) {
    if (p.tool && p.tool !== impl) continue;
    if (p.element && !where.includes(p.element)) continue;
    if (p.pages && !new RegExp(p.pages).test(route)) continue;
    // An entry without a text lets the element's whole text through.
    const reste = p.text ? t.split(p.text).join(' '.repeat(p.text.length)) : '';
    if (reste !== t) servis.add(p);
    t = reste;
  }
  return t;
}
// The entries that let something through, to name those that no longer do.
const servis = new Set();

// ---- in the page ------------------------------------------------------------------------

// What the page shows: blocks of text (an element's whole text where it holds text of its
// own), the texts of its attributes, its options and its title, each with a short path.
function lire(scope) {
  const base = scope ? document.querySelector(scope) : document.body;
  const describe = (el) => {
    const parts = [];
    for (let e = el; e && e !== document.body && parts.length < 4; e = e.parentElement) {
      let s = e.localName;
      if (e.id) s += `#${e.id}`;
      else if (e.classList.length) s += `.${[...e.classList].slice(0, 2).join('.')}`;
      parts.unshift(s);
      if (e.id) break;
    }
    return parts.join(' > ');
  };
  const SAUTER = new Set(['script', 'style', 'noscript', 'template']);
  // Status and alert zones are read even when shown only to assistive technology; the
  // search dialog is read closed, as it opens from every page.
  const lu = (el) => el.checkVisibility() || el.closest('[role=status],[role=alert],[aria-live],dialog.palette');
  const ATTRIBUTS = ['aria-label', 'placeholder', 'title', 'alt', 'aria-description', 'aria-roledescription',
    'aria-valuetext', 'data-label', 'data-done'];
  const blocs = [];
  const visiter = (el) => {
    if (SAUTER.has(el.localName) || !lu(el)) return;
    for (const a of ATTRIBUTS) {
      const v = el.getAttribute(a);
      if (v && v.trim()) blocs.push({ where: `${describe(el)} [${a}]`, text: v });
    }
    if (el.localName === 'input' && /^(button|submit|reset)$/.test(el.type) && el.value) blocs.push({ where: describe(el), text: el.value });
    if (el.localName === 'select') {
      for (const o of el.querySelectorAll('option, optgroup')) {
        const v = o.localName === 'optgroup' ? o.label : o.textContent;
        if (v.trim()) blocs.push({ where: `${describe(el)} > ${o.localName}`, text: v });
      }
      return;
    }
    const propre = [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.data.trim());
    if (propre) {
      blocs.push({ where: describe(el), text: el.textContent.replace(/\s+/g, ' ').trim() });
      // The attributes and options further down are still read.
      for (const c of el.querySelectorAll('*')) {
        if (!lu(c)) continue;
        for (const a of ATTRIBUTS) {
          const v = c.getAttribute(a);
          if (v && v.trim()) blocs.push({ where: `${describe(c)} [${a}]`, text: v });
        }
      }
      return;
    }
    for (const c of el.children) visiter(c);
  };
  if (base) visiter(base);
  if (!scope) blocs.push({ where: 'title', text: document.title });
  return { blocs, impl: document.getElementById('tool')?.dataset.impl ?? null };
}

async function settle(page) {
  await page.waitForFunction(() => {
    const tool = document.getElementById('tool');
    return document.readyState === 'complete' && document.querySelector('dialog.palette') &&
      (!tool || [...tool.children].some((c) => c.localName !== 'noscript'));
  }, undefined, { timeout: 20000 });
  // What a view computes after its first paint (a digest, a preview) has a moment to land.
  await page.evaluate(() => new Promise((r) => setTimeout(() => requestAnimationFrame(() => requestAnimationFrame(r)), 120)));
}

// In the page: the first number field of a calculator, given a text; false without one.
function saisir(texte) {
  const champ = [...document.querySelectorAll('#tool form.calc input[inputmode=decimal]')].find((f) => f.checkVisibility() && !f.disabled);
  if (!champ) return false;
  champ.value = texte;
  champ.dispatchEvent(new Event('input', { bubbles: true }));
  return true;
}

// In the page: the tool's own choices, its short lists (a mode, a unit, a method) and its
// check boxes, each as a control and the value that changes it → [[control, value]], at most
// `max` in all. Controls are numbered in the order of the page.
function choix(max) {
  const controles = [...document.querySelectorAll('#tool select, #tool input[type=checkbox]')].filter((c) => c.checkVisibility() && !c.disabled);
  const paires = [];
  controles.forEach((c, i) => {
    if (c.localName === 'input') paires.push([i, !c.checked]);
    else if (c.options.length <= 8) for (const o of c.options) if (o.value !== c.value && !o.disabled) paires.push([i, o.value]);
  });
  return paires.slice(0, max);
}

// In the page: control `i` given `valeur` (→ the value it had before, null without it).
function choisir([i, valeur]) {
  const c = [...document.querySelectorAll('#tool select, #tool input[type=checkbox]')].filter((x) => x.checkVisibility() && !x.disabled)[i];
  if (!c) return null;
  const avant = c.localName === 'input' ? c.checked : c.value;
  if (c.localName === 'input') c.checked = valeur;
  else c.value = valeur;
  c.dispatchEvent(new Event('input', { bubbles: true }));
  c.dispatchEvent(new Event('change', { bubbles: true }));
  return avant;
}

// In the page: the tool's first text box given a text no tool reads as it should (broken
// JSON, a bad escape, a truncated token); false without one.
function gacher() {
  const zone = [...document.querySelectorAll('#tool textarea')].find((t) => t.checkVisibility() && !t.readOnly && !t.disabled);
  if (!zone) return false;
  zone.value = '{"a": [1, 2 %zz \\u12 eyJhbGciOi.x';
  zone.dispatchEvent(new Event('input', { bubbles: true }));
  return true;
}

const pause = (page, ms) => page.evaluate((t) => new Promise((r) => setTimeout(r, t)), ms);

// ---- the walk ---------------------------------------------------------------------------

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// Every page of the given routes, read as loaded (disclosures open), then with each other
// choice of its lists and boxes, a malformed text in its text box and, on a calculator,
// three entries in its first number field: → [{ route, impl, state, blocs }].
async function parcourir(routes, { etats = true } = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const lus = [];
  const queue = [...routes];
  const worker = async () => {
    const page = await context.newPage();
    for (let route = queue.shift(); route; route = queue.shift()) {
      await page.goto(server.origin + route);
      await settle(page);
      await page.evaluate(() => { for (const d of document.querySelectorAll('details')) d.open = true; });
      const { blocs, impl } = await page.evaluate(lire);
      lus.push({ route, impl, state: 'as loaded', blocs });
      if (!etats) continue;
      const etat = async (state) => {
        await pause(page, 30);
        lus.push({ route, impl, state, blocs: (await page.evaluate(lire, '#tool')).blocs });
      };
      // Each other choice of the tool's lists and boxes, one at a time.
      for (const [i, valeur] of await page.evaluate(choix, 16)) {
        const avant = await page.evaluate(choisir, [i, valeur]);
        if (avant === null) continue;
        await etat(`control ${i + 1} set to ${JSON.stringify(valeur)}`);
        await page.evaluate(choisir, [i, avant]);
      }
      if (await page.evaluate(gacher)) await etat('a malformed text in the first text box');
      for (const [state, texte] of [['first number emptied', ''], ['a word in the first number', 'abc'], ['a huge first number', '1e300']]) {
        if (!(await page.evaluate(saisir, texte))) break;
        await etat(state);
      }
    }
    await page.close();
  };
  await Promise.all(Array.from({ length: TABS }, worker));
  await context.close();
  return lus;
}

const PAGES = writtenPages(siteRoot).sort();

test('the detector recognises most sentences of the French pages', async () => {
  const routes = PAGES.filter((p) => localeOf(p) === 'fr' && p !== '/404.html');
  assert.ok(routes.includes('/calcul-tva') && routes.includes('/'), `pages found under ${siteRoot}: ${routes.length}`);
  const vus = new Set();
  let phrases = 0;
  const manquees = [];
  for (const { blocs } of await parcourir(routes, { etats: false })) {
    for (const { text } of blocs) {
      // A sentence: six words or more, read once however many pages show it.
      if (vus.has(text) || (text.match(/\p{L}+/gu) ?? []).length < 6) continue;
      vus.add(text);
      phrases += 1;
      if (!francais(text, 'fr').length) manquees.push(text);
    }
  }
  const part = 1 - manquees.length / phrases;
  console.log(`French sentences recognised: ${phrases - manquees.length} of ${phrases} (${(100 * part).toFixed(1)} %); missed:\n  ${manquees.slice(0, 40).join('\n  ')}`);
  assert.ok(phrases > 500, `${phrases} sentences read`);
  assert.ok(part > 0.95, `only ${(100 * part).toFixed(1)} % of the French sentences recognised`);
});

test('no French on the English, Spanish, German, Portuguese and Arabic pages', async () => {
  const routes = PAGES.filter((p) => localeOf(p) !== 'fr');
  for (const l of ['en', 'es', 'de', 'pt', 'ar']) assert.ok(routes.includes(`/${l}/`), `/${l}/ among the pages`);
  const fautes = [];
  let calculs = 0;
  for (const { route, impl, state, blocs } of await parcourir(routes)) {
    if (state !== 'as loaded') calculs += 1;
    const locale = localeOf(route);
    const dejaVu = new Set();
    for (const { where, text } of blocs) {
      const mots = francais(masquer(text, route, impl, where), locale);
      const cle = `${where}|${text}`;
      if (!mots.length || dejaVu.has(cle)) continue;
      dejaVu.add(cle);
      fautes.push(`${route} (${state}) ${where}: ${mots.map((m) => `«${m}»`).join(' ')} in "${text.slice(0, 160)}"`);
    }
  }
  console.log(`${routes.length} pages read, with ${calculs} states after a change`);
  const inutiles = PERMIS.filter((p) => !servis.has(p));
  if (inutiles.length) console.log(`allow-list entries that let nothing through (to remove):\n  ${inutiles.map((p) => JSON.stringify(p)).join('\n  ')}`);
  assert.ok(calculs > 100, `${calculs} states after a change read`);
  assert.deepEqual(fautes, [], `${fautes.length} texts with French:\n${fautes.join('\n')}`);
});
