// The campaign-link builder, the test-data generator and the favicon generator in the built
// app's site, in French and in Arabic: each page opens without a console error or policy
// violation, computes from typed input, shows its messages in the page's language, and its
// files are read back by independent readers (Python's csv, sqlite3 and zipfile, unzip,
// icotool).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { siteUnderTest, catalogue, moduleStrings } from '../lib/calculators.mjs';

const require = createRequire(import.meta.url);
const kit = require(path.resolve(process.env.QUORIX_SOURCE_DIR ?? '.', 'site/i18n/kit.json'));

const routes = (famille, impl) => {
  const entree = catalogue(famille).find((t) => t.impl === impl);
  return { fr: `/${entree.fr.slug}`, ar: `/ar/${entree.ar.slug}` };
};

const site = siteUnderTest({ acceptDownloads: true, permissions: ['clipboard-read', 'clipboard-write'] });
const open = (route, ready) => site.open(route, undefined, ready);
const fill = (text, values) => text.replace(/\{(\w+)\}/g, (_, k) => (k in values ? String(values[k]) : ''));

// The module's text in the page's locale: French from the view, others from the strings table.
function texts(impl, locale, francais) {
  return (key, values = {}) => fill(locale === 'fr' ? francais[key] : moduleStrings(impl)[locale][key], values);
}

async function saisir(page, selector, valeur) {
  const champ = page.locator(selector);
  await champ.fill('');
  await champ.fill(valeur);
}

async function telecharger(page, bouton, dossier) {
  const [d] = await Promise.all([page.waitForEvent('download'), bouton.click()]);
  const fichier = path.join(dossier, d.suggestedFilename());
  await d.saveAs(fichier);
  return { nom: d.suggestedFilename(), fichier };
}

const python = (script, ...args) => execFileSync('python3', ['-c', script, ...args], { encoding: 'utf8' });

// ---- campaign links ---------------------------------------------------------------------

const UTM_FR = {
  correction: '{key} : « {before} » → « {after} »',
  lienInterne: 'La source « {source} » est le site de destination lui-même : sur un lien interne, les paramètres de campagne effacent la vraie provenance des visites.',
  urlInvalide: 'URL invalide. Elle doit commencer par http:// ou https://.',
  schemaNonWeb: 'Seuls les liens http et https portent des paramètres de campagne.',
  doublon: 'ligne {line} — doublon exact de la ligne {duplicate}, ignorée',
  resumeLot: '{generated} lien(s) généré(s) sur {total} ligne(s) saisie(s).',
};

test('campaign links: fragment, corrections, internal link, refusals and the batch CSV', async () => {
  const dossier = mkdtempSync(path.join(os.tmpdir(), 'utm-'));
  try {
    for (const [locale, route] of Object.entries(routes('marketing', 'utm-builder'))) {
      const T = texts('utm-builder', locale, UTM_FR);
      const { page, problems } = await open(route, '#tool .utm-link');
      await saisir(page, '#tool input[name=url]', 'https://www.example.org/soldes#haut');
      await saisir(page, '#tool input[name=utm_source]', 'Newsletter');
      await saisir(page, '#tool input[name=utm_medium]', 'email');
      await saisir(page, '#tool input[name=utm_campaign]', 'Soldes Été');
      assert.equal(await page.textContent('#tool .utm-link'),
        'https://www.example.org/soldes?utm_source=newsletter&utm_medium=email&utm_campaign=soldes-ete#haut', route);
      const corrections = await page.locator('#tool .utm-corrections li').allTextContents();
      assert.deepEqual(corrections, [
        T('correction', { key: 'utm_source', before: 'Newsletter', after: 'newsletter' }),
        T('correction', { key: 'utm_campaign', before: 'Soldes Été', after: 'soldes-ete' }),
      ]);
      assert.equal(await page.locator('#tool p[data-code=fragment]').count(), 1);

      // The source names the destination site: an internal link, an error.
      await saisir(page, '#tool input[name=utm_source]', 'example');
      assert.equal(await page.textContent('#tool p.err[data-code=lienInterne]'), T('lienInterne', { source: 'example' }));

      await saisir(page, '#tool input[name=url]', 'example.org/soldes');
      assert.equal(await page.textContent('#tool .out-sentence.err'), T('urlInvalide'));
      assert.equal(await page.isHidden('#tool .utm-link'), true);
      await saisir(page, '#tool input[name=url]', 'ftp://example.org/');
      assert.equal(await page.textContent('#tool .out-sentence.err'), T('schemaNonWeb'));

      // The batch: a duplicate skipped, a formula-looking value guarded in the CSV.
      await saisir(page, '#tool input[name=url]', 'https://example.org/offre');
      await saisir(page, '#tool textarea[name=lot]', 'google, cpc\ngoogle;cpc\nbing,cpc,=SUM(1)');
      assert.equal(await page.textContent('#tool .utm-batch-messages p'), T('doublon', { line: 2, duplicate: 1 }));
      assert.equal(await page.locator('#tool .out-sentence.success').textContent(), T('resumeLot', { generated: 2, total: 3 }));
      const boutons = page.locator('#tool .row.actions').last().locator('button');
      const csv = await telecharger(page, boutons.first(), dossier);
      assert.equal(csv.nom, 'liens-utm.csv');
      const lu = JSON.parse(python(
        'import csv, json, sys; print(json.dumps(list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline=""), delimiter=";"))))',
        csv.fichier));
      assert.deepEqual(lu.map((l) => l[2]), ['utm_campaign', 'soldes-ete', "'=sum(1)"]);
      assert.equal(lu[1][5], 'https://example.org/offre?utm_source=google&utm_medium=cpc&utm_campaign=soldes-ete');
      assert.ok(readFileSync(csv.fichier, 'latin1').startsWith('\xef\xbb\xbf'));
      assert.deepEqual(problems, [], route);
      await page.close();
    }
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
});

// ---- test data --------------------------------------------------------------------------

const FAKE_FR = {
  summary: '{rows} ligne(s) générée(s), aperçu des {shown} premières.',
  aucunChamp: 'Choisissez au moins un champ.',
  tableUsed: 'Table SQL : {table}',
};

test('test data: reproducible table, no field refused, SQL read back by SQLite', async () => {
  const dossier = mkdtempSync(path.join(os.tmpdir(), 'donnees-'));
  try {
    for (const [locale, route] of Object.entries(routes('bureautique', 'fake-data'))) {
      const T = texts('fake-data', locale, FAKE_FR);
      const { page, problems } = await open(route, '#tool .fake-table');
      // Arabic pages format numbers with Western digits.
      assert.equal(await page.textContent('#tool .out-sentence'), T('summary', { rows: 25, shown: 10 }));
      const colonnes = await page.locator('#tool .fake-table th').allTextContents();
      assert.deepEqual(colonnes, locale === 'fr'
        ? ['id', 'prenom', 'nom', 'email', 'ville', 'montant', 'statut']
        : ['id', 'first_name', 'last_name', 'email', 'city', 'amount', 'status']);
      assert.equal(await page.locator('#tool .fake-table tbody tr').count(), 10);
      const premier = await page.locator('#tool .fake-table tbody').textContent();

      // Same seed, same day, another opening: the same rows.
      const second = await open(route, '#tool .fake-table');
      assert.equal(await second.page.locator('#tool .fake-table tbody').textContent(), premier);
      await second.page.close();

      // A new draw changes the seed to a number and the rows.
      await page.locator('#tool .row').first().locator('button').click();
      assert.match(await page.inputValue('#tool input[name=graine]'), /^\d+$/);
      assert.notEqual(await page.locator('#tool .fake-table tbody').textContent(), premier);

      // No field: the refusal, and nothing to download.
      for (const c of await page.locator('#tool .fake-fields input').all()) await c.uncheck();
      assert.equal(await page.textContent('#tool .out-sentence.err'), T('aucunChamp'));
      assert.equal(await page.locator('#tool .fake-table').count(), 0);

      // SQL with a hostile table name: letters, digits and "_" only; the script runs.
      for (const cle of ['id', 'prenom', 'adresse', 'montant', 'actif']) await page.check(`#tool input[data-champ=${cle}]`);
      await page.selectOption('#tool select[name=format]', 'sql');
      await saisir(page, '#tool input[name=table]', "clients'; DROP TABLE x; --");
      assert.equal(await page.textContent('#tool .note >> nth=0'), T('tableUsed', { table: 'clientsDROPTABLEx' }));
      const sql = await telecharger(page, page.locator('#tool .row.actions button').first(), dossier);
      assert.equal(sql.nom, 'donnees-de-test.sql');
      const n = python(`
import sqlite3, sys
db = sqlite3.connect(':memory:')
first = open(sys.argv[1], encoding='utf-8').readline()
cols = first[first.index('(') + 1:first.index(')')]
db.execute('CREATE TABLE clientsDROPTABLEx (' + cols + ')')
db.executescript(open(sys.argv[1], encoding='utf-8').read())
print(db.execute('SELECT count(*), count(DISTINCT id) FROM clientsDROPTABLEx').fetchone())`, sql.fichier);
      assert.equal(n.trim(), '(25, 25)');
      assert.deepEqual(problems, [], route);
      await page.close();
    }
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
});

// ---- favicons ---------------------------------------------------------------------------

// An RGB PNG of the given size: a coloured diagonal, so that the scaled sizes differ.
function png(largeur, hauteur) {
  const table = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (b) => { let c = 0xffffffff; for (const x of b) c = table[(c ^ x) & 255] ^ (c >>> 8); return (c ^ 0xffffffff) >>> 0; };
  const bloc = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(largeur, 0);
  ihdr.writeUInt32BE(hauteur, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  const brut = Buffer.alloc(hauteur * (1 + 3 * largeur));
  for (let y = 0; y < hauteur; y++)
    for (let x = 0; x < largeur; x++) {
      const p = y * (1 + 3 * largeur) + 1 + 3 * x;
      brut[p] = (x * 255) / largeur;
      brut[p + 1] = (y * 255) / hauteur;
      brut[p + 2] = x > y ? 200 : 30;
    }
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10]), bloc('IHDR', ihdr), bloc('IDAT', deflateSync(brut)),
    bloc('IEND', Buffer.alloc(0))]);
}

const FAV_FR = {
  sourcePetite: 'Image de départ inférieure à 180 pixels : les grandes tailles seront floues. Fournissez au moins 512 pixels de côté, idéalement carré.',
};

test('favicons: warning, ZIP and ICO read back by unzip, zipfile and icotool, unreadable file', async () => {
  const dossier = mkdtempSync(path.join(os.tmpdir(), 'favicon-'));
  try {
    for (const [locale, route] of Object.entries(routes('dev', 'favicon-generator'))) {
      const T = texts('favicon-generator', locale, FAV_FR);
      const { page, problems } = await open(route, '#tool .favicon-report');
      const entree = page.locator('#tool input[type=file]');

      await entree.setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: png(120, 90) });
      await page.waitForSelector('#tool .favicon-zip');
      assert.equal(await page.textContent('#tool .favicon-warning'), T('sourcePetite'));
      assert.equal(await page.isVisible('#tool .favicon-warning'), true);
      assert.equal(await page.locator('#tool .favicon-report li').count(), 11);

      await page.selectOption('#tool select', 'couleur');
      await page.waitForSelector('#tool .favicon-zip');
      const boutons = page.locator('#tool .row.actions button');
      const zip = await telecharger(page, boutons.nth(0), dossier);
      assert.equal(zip.nom, 'favicons.zip');
      const ico = await telecharger(page, boutons.nth(1), dossier);
      assert.equal(ico.nom, 'favicon.ico');
      execFileSync('unzip', ['-tq', zip.fichier]);
      const extrait = path.join(dossier, `zip-${locale}`);
      const lu = python(`
import sys, zipfile, json
z = zipfile.ZipFile(sys.argv[1])
print(' '.join(i.filename for i in z.infolist()))
assert all(i.compress_type == zipfile.ZIP_STORED for i in z.infolist())
assert z.read('favicon.ico') == open(sys.argv[2], 'rb').read()
z.extractall(sys.argv[3])
m = json.loads(z.read('site.webmanifest'))
print(sorted(i.get('purpose', '') for i in m['icons']))`, zip.fichier, ico.fichier, extrait);
      assert.equal(lu, 'favicon.ico favicon-16.png favicon-32.png favicon-48.png favicon-64.png favicon-180.png favicon-192.png '
        + "favicon-512.png site.webmanifest a-coller-dans-le-head.html\n['', 'any', 'maskable']\n");
      if (existsSync('/usr/bin/icotool')) {
        assert.equal(execFileSync('icotool', ['-l', ico.fichier], { encoding: 'utf8' }),
          '--icon --index=1 --width=16 --height=16 --bit-depth=32 --palette-size=0\n'
          + '--icon --index=2 --width=32 --height=32 --bit-depth=32 --palette-size=0\n'
          + '--icon --index=3 --width=48 --height=48 --bit-depth=32 --palette-size=0\n');
        const icones = path.join(dossier, `ico-${locale}`);
        mkdirSync(icones);
        execFileSync('icotool', ['-x', '-o', icones, ico.fichier], { stdio: 'ignore' });
        for (const [i, t] of [[1, 16], [2, 32], [3, 48]])
          assert.deepEqual(readFileSync(path.join(icones, `favicon_${i}_${t}x${t}x32.png`)), readFileSync(path.join(extrait, `favicon-${t}.png`)));
      }

      // A large enough source: no warning.
      await entree.setInputFiles({ name: 'grand.png', mimeType: 'image/png', buffer: png(600, 600) });
      await page.waitForSelector('#tool .favicon-zip');
      assert.equal(await page.isHidden('#tool .favicon-warning'), true);

      // Not an image: the kit's "unreadable" label, and nothing left to download.
      await entree.setInputFiles({ name: 'faux.png', mimeType: 'image/png', buffer: Buffer.from('pas une image') });
      await page.waitForSelector('#tool .out-sentence.err');
      assert.equal(await page.textContent('#tool .out-sentence.err'), kit.labels[locale].unreadable);
      assert.equal(await boutons.nth(0).isDisabled(), true);
      assert.deepEqual(problems, [], route);
      await page.close();
    }
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
});
