// quorix pdf … from a terminal, on files made by Ghostscript: listing, merging with the
// bookmarks, extracting, text, and the refusals, each checked by qpdf and poppler's tools.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const quorix = process.env.QUORIX_RUNNER ?? 'build/native/cli/quorix';
let dir;

const run = (...args) => spawnSync(quorix, args, { encoding: 'utf8' });
const ici = (nom) => path.join(dir, nom);

// A document of `pages` pages reading "Texte <lettre><n>", one bookmark per page.
function fabriquer(nom, lettre, pages, { format = 'a4' } = {}) {
  let ps = '%!PS\n/Helvetica findfont 14 scalefont setfont\n';
  for (let i = 1; i <= pages; ++i) {
    ps += `[ /Title (Page ${lettre}${i}) /Page ${i} /View [/XYZ 0 600 0] /OUT pdfmark\n`;
    ps += `72 700 moveto (Texte ${lettre}${i}) show showpage\n`;
  }
  writeFileSync(ici(`${nom}.ps`), ps);
  execFileSync('ps2pdf', [`-sPAPERSIZE=${format}`, ici(`${nom}.ps`), ici(nom)]);
  return ici(nom);
}

const outlines = (f) => JSON.parse(execFileSync('qpdf', ['--json', '--json-key=outlines', f]).toString())
  .outlines.map((o) => `${o.title}→${o.destpageposfrom1}`);
const texte = (f) => execFileSync('pdftotext', ['-layout', f, '-']).toString();

before(() => {
  dir = mkdtempSync(path.join(os.tmpdir(), 'quorix-cli-'));
  fabriquer('a.pdf', 'A', 3);
  fabriquer('b.pdf', 'B', 2, { format: 'letter' });
});
after(() => rmSync(dir, { recursive: true, force: true }));

test('pages lists each page with its size, as pdfinfo sees it', () => {
  const r = run('pdf', 'pages', ici('b.pdf'));
  assert.equal(r.status, 0, r.stderr);
  assert.equal(r.stdout, '2 pages\npage 1\t612.00 x 792.00 pt\t215.9 x 279.4 mm\npage 2\t612.00 x 792.00 pt\t215.9 x 279.4 mm\n');
  assert.match(execFileSync('pdfinfo', [ici('b.pdf')]).toString(), /Page size:\s+612 x 792 pts/);
});

test('merge writes one file whose bookmarks open the right pages, and says so', () => {
  const r = run('pdf', 'merge', '-o', ici('fusion.pdf'), ici('a.pdf'), ici('b.pdf'));
  assert.equal(r.status, 0, r.stderr);
  assert.match(r.stderr, /signets : 5 conservé\(s\) sur 5\n/);
  execFileSync('qpdf', ['--check', ici('fusion.pdf')]);
  assert.equal(execFileSync('qpdf', ['--show-npages', ici('fusion.pdf')]).toString(), '5\n');
  assert.deepEqual(outlines(ici('fusion.pdf')), ['Page A1→1', 'Page A2→2', 'Page A3→3', 'Page B1→4', 'Page B2→5']);
  assert.deepEqual(texte(ici('fusion.pdf')).split('\f').map((p) => p.trim()).filter(Boolean),
    ['Texte A1', 'Texte A2', 'Texte A3', 'Texte B1', 'Texte B2']);
});

test('extract keeps the selection in its order and names the bookmarks it loses', () => {
  const r = run('pdf', 'extract', '-o', ici('extrait.pdf'), ici('a.pdf'), '3, 1');
  assert.equal(r.status, 0, r.stderr);
  assert.match(r.stderr, /signets : 2 conservé\(s\) sur 3 ; perdu\(s\) : « Page A2 »/);
  execFileSync('qpdf', ['--check', ici('extrait.pdf')]);
  assert.deepEqual(outlines(ici('extrait.pdf')), ['Page A1→2', 'Page A3→1']);
  assert.deepEqual(texte(ici('extrait.pdf')).split('\f').map((p) => p.trim()).filter(Boolean), ['Texte A3', 'Texte A1']);
});

test('text gives the pages separated by form feeds, as pdftotext does', () => {
  const r = run('pdf', 'text', ici('a.pdf'));
  assert.equal(r.status, 0, r.stderr);
  assert.equal(r.stdout, 'Texte A1\n\fTexte A2\n\fTexte A3\n');
  const poppler = execFileSync('pdftotext', [ici('a.pdf'), '-']).toString();
  assert.deepEqual(r.stdout.split('\f').map((p) => p.trim()), poppler.split('\f').map((p) => p.trim()).filter(Boolean));
});

// A page with a colour photograph (kept as JPEG by Ghostscript) and a grey drawing (kept as
// compressed samples): the JPEG comes out byte for byte, the drawing as a PNG with the same
// pixels as poppler's pdfimages gives.
test('images writes JPEG as they stand and the others as PNG, as pdfimages sees them', () => {
  const hex = (n, f) => Array.from({ length: n }, (_, i) => f(i).toString(16).padStart(2, '0')).join('');
  // Large enough not to be written inline in the page's content.
  const couleur = hex(64 * 64 * 3, (i) => { const p = Math.floor(i / 3), c = i % 3; return (p * (c + 3) + c * 80) % 256; });
  const gris = hex(80 * 80, (i) => ((i % 80) + Math.floor(i / 80)) % 2 ? 255 : (40 + i) % 256);
  writeFileSync(ici('images.ps'), `%!PS
gsave 72 500 translate 160 160 scale 64 64 8 [64 0 0 -64 0 64] {<${couleur}>} false 3 colorimage grestore
gsave 300 500 translate 80 80 scale 80 80 8 [80 0 0 -80 0 80] {<${gris}>} image grestore
showpage
`);
  execFileSync('ps2pdf', ['-dAutoFilterColorImages=false', '-dColorImageFilter=/DCTEncode', '-dAutoFilterGrayImages=false',
    '-dGrayImageFilter=/FlateEncode', ici('images.ps'), ici('images.pdf')]);
  const r = run('pdf', 'images', '-o', ici('images'), ici('images.pdf'));
  assert.equal(r.status, 0, r.stderr);
  assert.equal(r.stderr, `quorix : 2 image(s) écrite(s) dans ${ici('images')}\n`);
  const nos = readdirSync(ici('images')).sort();
  assert.equal(nos.length, 2);
  assert.match(nos[0], /^page1-.+\.jpg$/);
  assert.match(nos[1], /^page1-.+\.png$/);

  execFileSync('pdfimages', ['-all', ici('images.pdf'), ici('poppler')]);
  const poppler = readdirSync(dir).filter((f) => f.startsWith('poppler-')).sort();
  assert.deepEqual(poppler.map((f) => path.extname(f)), ['.jpg', '.png']);
  assert.deepEqual(readFileSync(path.join(ici('images'), nos[0])), readFileSync(ici(poppler[0])));
  const pixels = (f) => execFileSync('convert', [f, '-depth', '8', 'rgb:-']);
  assert.deepEqual(pixels(path.join(ici('images'), nos[1])), pixels(ici(poppler[1])));
});

test('refusals give the message and exit status, and never leave a file behind', () => {
  writeFileSync(ici('pas-un-pdf.pdf'), 'bonjour');
  execFileSync('qpdf', ['--encrypt', 'u', 'o', '256', '--', ici('a.pdf'), ici('protege.pdf')]);
  const cas = [
    [['pdf', 'merge', '-o', ici('x1.pdf'), ici('a.pdf'), ici('pas-un-pdf.pdf')], "quorix : Ce fichier n'est pas un PDF.\n", 1, 'x1.pdf'],
    [['pdf', 'merge', '-o', ici('x2.pdf'), ici('protege.pdf')],
      'quorix : Ce PDF est protégé par un mot de passe. Retirez la protection avant de le traiter.\n', 1, 'x2.pdf'],
    [['pdf', 'extract', '-o', ici('x3.pdf'), ici('a.pdf'), '5-9'],
      'quorix : Aucune page valide dans cette sélection (le document en compte 3).\n', 1, 'x3.pdf'],
    [['pdf', 'extract', '-o', ici('x4.pdf'), ici('a.pdf'), '2-x'], 'quorix : Plage incomprise : « 2-x ».\n', 1, 'x4.pdf'],
    [['pdf', 'merge', '-o', ici('a.pdf'), ici('a.pdf')], `quorix : le fichier à écrire « ${ici('a.pdf')} » est aussi un fichier lu.\n`, 2, null],
    [['pdf', 'text', ici('absent.pdf')], `quorix : impossible de lire « ${ici('absent.pdf')} » (introuvable).\n`, 2, null],
  ];
  for (const [args, message, status, sortie] of cas) {
    const r = run(...args);
    assert.equal(r.stderr, message, args.join(' '));
    assert.equal(r.status, status, args.join(' '));
    if (sortie) assert.equal(existsSync(ici(sortie)), false, sortie);
  }
  // The refused merge onto an input left that input whole, and no temporary file remains.
  execFileSync('qpdf', ['--check', ici('a.pdf')]);
  assert.deepEqual(readdirSync(dir).filter((f) => f.startsWith('.')), []);
});

test('a folder, a pipe or a missing file named as input is refused at once, exit 2, nothing written', () => {
  const dossier = ici('un-dossier');
  const tube = ici('un-tube');
  execFileSync('mkdir', ['-p', dossier]);
  execFileSync('mkfifo', [tube]);
  const cases = [
    [['pdf', 'pages', `${dossier}/`], /« .*un-dossier\/ » n'est pas un fichier \(c'est un dossier\)/],
    [['pdf', 'merge', '-o', ici('x.pdf'), ici('a.pdf'), dossier], /n'est pas un fichier \(c'est un dossier\)/],
    [['word-count', '--json', '{"texte":"a"}', dossier], /n'est pas un fichier/],
    [['pdf', 'text', tube], /« .*un-tube » n'est pas un fichier\./],
    [['pdf', 'pages', ici('absent.pdf')], /impossible de lire « .*absent\.pdf » \(introuvable\)/],
  ];
  for (const [args, message] of cases) {
    const r = spawnSync(quorix, args, { encoding: 'utf8', timeout: 10000 });
    assert.equal(r.status, 2, `${args.join(' ')}: ${r.stderr}`);
    assert.match(r.stderr, message, args.join(' '));
  }
  assert.ok(!existsSync(ici('x.pdf')), 'no output for a refused merge');
});
