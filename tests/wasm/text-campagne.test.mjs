// The text family's WebAssembly module through the pages' own loader: campaign links, test
// data and the favicon set, checked against the same values as natively.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { deflateSync } from 'node:zlib';
import path from 'node:path';
import { moteurWasm } from '../lib/moteur.mjs';

const source = process.env.QUORIX_SOURCE_DIR ?? '.';

const engine = () => moteurWasm('text');

test('campaign link: fragment, internal link, refusals, batch CSV', async () => {
  const { moteur, ErreurMoteur } = await engine();
  const v = moteur.appeler('utm-builder', {
    url: 'https://www.example.org/soldes#haut', source: ' Newsletter ', medium: 'email', campaign: 'Soldes Été',
  }).valeur;
  assert.equal(v.lien, 'https://www.example.org/soldes?utm_source=newsletter&utm_medium=email&utm_campaign=soldes-ete#haut');
  assert.deepEqual(v.corrections.map((c) => c.texte),
    ['utm_source : «  Newsletter  » → « newsletter »', 'utm_campaign : « Soldes Été » → « soldes-ete »']);
  assert.deepEqual(v.alertes.map((a) => a.code), ['fragment']);

  const interne = moteur.appeler('utm-builder', { url: 'https://www.example.org/', source: 'Example', medium: 'referral', campaign: 'x' }).valeur;
  assert.equal(interne.alertes[0].code, 'lienInterne');
  assert.equal(interne.alertes[0].niveau, 'erreur');

  assert.throws(() => moteur.appeler('utm-builder', { url: 'example.org' }),
    (e) => e instanceof ErreurMoteur && e.code === 'urlInvalide' && e.message === 'URL invalide. Elle doit commencer par http:// ou https://.');
  assert.throws(() => moteur.appeler('utm-builder', { url: 'ftp://example.org/' }),
    (e) => e.code === 'schemaNonWeb' && e.message === 'Seuls les liens http et https portent des paramètres de campagne.');

  const { valeur: lot, fichiers } = moteur.appeler('utm-builder.lot', {
    url: 'https://example.org/', lignes: 'google,cpc\ngoogle;cpc\nbing,cpc,=HYPERLINK("x")', campaign: 'hiver',
  });
  assert.equal(lot.resume, '2 lien(s) généré(s) sur 3 ligne(s) saisie(s).');
  assert.equal(lot.messages[0].texte, 'ligne 2 — doublon exact de la ligne 1, ignorée');
  assert.equal(fichiers[0].nom, 'liens-utm.csv');
  const csv = new TextDecoder('utf-8', { ignoreBOM: true }).decode(fichiers[0].octets);
  assert.ok(csv.startsWith('\ufeffutm_source;utm_medium;utm_campaign;utm_term;utm_content;lien\r\n'));
  assert.match(csv, /\r\nbing;cpc;"'=hyperlink\(""x""\)";;;https:\/\/example\.org\/\?utm_source=bing/);
});

test('test data: same seed and day give the same bytes, SQL runs in SQLite', async () => {
  const { moteur, ErreurMoteur } = await engine();
  const args = { graine: 'quorix', lignes: 25, champs: ['id', 'prenom', 'nom', 'email', 'ville', 'montant', 'statut'],
    format: 'json', aujourdhui: '2026-03-01' };
  const a = moteur.appeler('fake-data', args).fichiers[0];
  const b = moteur.appeler('fake-data', args).fichiers[0];
  assert.equal(a.nom, 'donnees-de-test.json');
  assert.deepEqual(a.octets, b.octets);
  const lignes = JSON.parse(new TextDecoder().decode(a.octets));
  assert.equal(lignes.length, 25);
  assert.deepEqual(Object.keys(lignes[0]), ['id', 'prenom', 'nom', 'email', 'ville', 'montant', 'statut']);

  assert.throws(() => moteur.appeler('fake-data', { ...args, champs: [] }),
    (e) => e instanceof ErreurMoteur && e.code === 'aucunChamp' && e.message === 'Choisissez au moins un champ.');

  const sql = moteur.appeler('fake-data', { ...args, format: 'sql', table: "t'; --" }).fichiers[0];
  const dossier = mkdtempSync(path.join(tmpdir(), 'donnees-wasm-'));
  try {
    writeFileSync(path.join(dossier, 'd.sql'), sql.octets);
    writeFileSync(path.join(dossier, 'd.json'), a.octets);
    const lu = execFileSync('python3', ['-c', `
import json, sqlite3, sys
rows = json.load(open(sys.argv[1] + '/d.json', encoding='utf-8'))
db = sqlite3.connect(':memory:')
db.execute('CREATE TABLE t (' + ', '.join(rows[0].keys()) + ')')
db.executescript(open(sys.argv[1] + '/d.sql', encoding='utf-8').read())
assert [list(r.values()) for r in rows] == [list(r) for r in db.execute('SELECT * FROM t ORDER BY id')]
print('ok')`, dossier], { encoding: 'utf8' });
    assert.equal(lu, 'ok\n');
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
});

// A minimal grey PNG of the given side, written with the system zlib.
function png(cote) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (b) => { let c = 0xffffffff; for (const x of b) c = crcTable[(c ^ x) & 255] ^ (c >>> 8); return (c ^ 0xffffffff) >>> 0; };
  const bloc = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(cote, 0);
  ihdr.writeUInt32BE(cote, 4);
  ihdr[8] = 8; // bit depth; colour type 0 (grey)
  const brut = Buffer.alloc(cote * (cote + 1), 0x80);
  for (let y = 0; y < cote; y++) brut[y * (cote + 1)] = 0;
  return new Uint8Array(Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10]), bloc('IHDR', ihdr),
    bloc('IDAT', deflateSync(brut)), bloc('IEND', Buffer.alloc(0))]));
}

test('favicons: ICO header of 54 bytes, stored ZIP that unzip accepts', async () => {
  const { moteur, ErreurMoteur } = await engine();
  const fichiers = [16, 32, 48, 64, 180, 192, 512].map((t) => ({ nom: `favicon-${t}.png`, type: 'image/png', octets: png(t) }));
  const { valeur, fichiers: sortie } = moteur.appeler('favicon-generator', { largeur: 100, hauteur: 120 }, fichiers);
  assert.equal(valeur.alerte.code, 'sourcePetite');
  const [zip, ico] = sortie;
  assert.equal(zip.nom, 'favicons.zip');
  assert.equal(ico.nom, 'favicon.ico');
  const dv = new DataView(ico.octets.buffer, ico.octets.byteOffset);
  assert.equal(dv.getUint16(4, true), 3);
  assert.equal(dv.getUint32(6 + 12, true), 54);
  assert.deepEqual(ico.octets.slice(54, 54 + fichiers[0].octets.length), fichiers[0].octets);
  assert.equal(valeur.zip, zip.octets.length);
  assert.match(valeur.manifeste, /"purpose": "maskable"/);
  assert.doesNotMatch(valeur.manifeste, /any maskable/);

  if (existsSync('/usr/bin/unzip')) {
    const dossier = mkdtempSync(path.join(tmpdir(), 'favicon-wasm-'));
    try {
      writeFileSync(path.join(dossier, 'f.zip'), zip.octets);
      execFileSync('unzip', ['-tq', path.join(dossier, 'f.zip')]);
      const liste = execFileSync('unzip', ['-Z1', path.join(dossier, 'f.zip')], { encoding: 'utf8' }).trim().split('\n');
      assert.equal(liste[0], 'favicon.ico');
      assert.equal(liste.length, 10);
    } finally {
      rmSync(dossier, { recursive: true, force: true });
    }
  }

  const abime = fichiers.map((f, i) => (i === 3 ? { ...f, octets: new Uint8Array([1, 2, 3]) } : f));
  assert.throws(() => moteur.appeler('favicon-generator', {}, abime),
    (e) => e instanceof ErreurMoteur && e.code === 'pngInvalide' && e.valeurs.name === 'favicon-64.png');
});
