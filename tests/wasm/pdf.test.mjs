// The pdf family's WebAssembly module through the pages' own loader: a calculation note,
// checked by qpdf and compared with the note the native runner writes for the same request.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { moteurWasm } from '../lib/moteur.mjs';

const engine = async () => (await moteurWasm('pdf')).moteur;

const demande = {
  outil: 'Calcul peinture', objet: 'Litres de peinture pour une pièce de 12 m².', locale: 'fr', date: '2026-12-15',
  hypotheses: [{ libelle: 'Surface', valeur: '12', unite: 'm²', saisie: true }, { libelle: 'Couches', valeur: '2', saisie: false }],
  etapes: [{ libelle: 'Litres', expression: '12 × 2 / 10', resultat: '2,4', unite: 'L' }],
  resultat: { libelle: 'Peinture', valeur: '2,4', unite: 'L' },
};

test('a calculation note from the page engine opens in qpdf and matches the runner', async () => {
  const moteur = await engine();
  const { valeur, fichiers } = moteur.appeler('calc-note', demande);
  assert.equal(fichiers.length, 1);
  assert.equal(fichiers[0].nom, 'note-de-calcul-calcul-peinture-20261215.pdf');
  assert.equal(fichiers[0].type, 'application/pdf');
  const dir = mkdtempSync(path.join(os.tmpdir(), 'note-'));
  try {
    const file = path.join(dir, 'page.pdf');
    writeFileSync(file, fichiers[0].octets);
    execFileSync('qpdf', ['--check', file]);
    assert.match(execFileSync('pdftotext', [file, '-']).toString(), /12 × 2 \/ 10 = 2,4 L/);
    if (process.env.QUORIX_RUNNER) {
      const out = execFileSync(process.env.QUORIX_RUNNER, ['calc-note', '--json', JSON.stringify(demande), '-o', dir]).toString();
      assert.equal(JSON.parse(out.slice(0, out.lastIndexOf('}') + 1)).empreinte, valeur.empreinte);
      // Same document apart from the random file identifier.
      const strip = (b) => Buffer.from(b).toString('latin1').replace(/\/ID \[<[0-9a-f]+> <[0-9a-f]+>\]/, '').replace(/\/(CreationDate|ModDate) <[0-9a-f]+>/g, '');
      assert.equal(strip(readFileSync(path.join(dir, fichiers[0].nom))), strip(fichiers[0].octets));
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// An Arabic note with Greek letters: the page engine asks for the shipped fonts, gets them as
// the page would (here read from the system's copy), and embeds the same subsets as the runner,
// which finds the fonts by itself.
test('an Arabic note embeds the shipped fonts in the page engine as in the runner', async () => {
  const moteur = await engine();
  const arabe = { ...demande, locale: 'ar', outil: 'حاسبة الدهان', objet: 'كمية الدهان لغرفة مساحتها 12 m²، ρ و Ω' };
  assert.deepEqual(moteur.appeler('calc-note.polices', demande).valeur.polices, []);
  const noms = moteur.appeler('calc-note.polices', arabe).valeur.polices;
  assert.deepEqual(noms, ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']);
  const polices = noms.map((nom) => ({ nom, type: 'font/ttf', octets: readFileSync(`/usr/share/fonts/truetype/dejavu/${nom}`) }));
  const { valeur, fichiers } = moteur.appeler('calc-note', arabe, polices);
  assert.equal(valeur.policesIncorporees, true);
  assert.deepEqual(valeur.nonImprimables, []);
  const dir = mkdtempSync(path.join(os.tmpdir(), 'note-ar-'));
  try {
    const file = path.join(dir, 'page.pdf');
    writeFileSync(file, fichiers[0].octets);
    execFileSync('qpdf', ['--check', file]);
    const fonts = execFileSync('pdffonts', [file]).toString();
    assert.equal(fonts.match(/[A-Z]{6}\+DejaVuSans(Bold)?\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes/g)?.length, 2, fonts);
    const text = execFileSync('pdftotext', ['-enc', 'UTF-8', file, '-']).toString().replace(/[\u202a-\u202c]/g, '');
    for (const piece of ['مذكرة حساب', 'الفرضيات المعتمدة', 'حاسبة الدهان', 'كمية الدهان لغرفة مساحتها']) assert.ok(text.includes(piece), `${piece}\n${text}`);
    assert.ok(!text.includes('?'), text);
    if (process.env.QUORIX_RUNNER) {
      execFileSync(process.env.QUORIX_RUNNER, ['calc-note', '--json', JSON.stringify(arabe), '-o', dir]);
      const strip = (b) => Buffer.from(b).toString('latin1').replace(/\/ID \[<[0-9a-f]+> <[0-9a-f]+>\]/, '').replace(/\/(CreationDate|ModDate) <[0-9a-f]+>/g, '');
      assert.equal(strip(readFileSync(path.join(dir, fichiers[0].nom))), strip(fichiers[0].octets));
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a malformed request is refused with a message', async () => {
  const moteur = await engine();
  assert.throws(() => moteur.appeler('calc-note', { outil: 'x' }), (e) => e.code === 'argument' && /objet/.test(e.message));
});

// Two files with bookmarks written by Ghostscript, merged and cut by the page engine.
function avecSignets(dir, nom, lettre, pages) {
  let ps = '%!PS\n/Helvetica findfont 14 scalefont setfont\n';
  for (let i = 1; i <= pages; ++i) {
    ps += `[ /Title (Page ${lettre}${i}) /Page ${i} /View [/XYZ 0 600 0] /OUT pdfmark\n`;
    ps += `72 700 moveto (Texte ${lettre}${i}) show showpage\n`;
  }
  writeFileSync(path.join(dir, `${nom}.ps`), ps);
  execFileSync('ps2pdf', [path.join(dir, `${nom}.ps`), path.join(dir, `${nom}.pdf`)]);
  return { nom: `${nom}.pdf`, type: 'application/pdf', octets: readFileSync(path.join(dir, `${nom}.pdf`)) };
}

test('merging and extracting keep the bookmarks and report the losses; selections are checked', async () => {
  const moteur = await engine();
  const dir = mkdtempSync(path.join(os.tmpdir(), 'fusion-'));
  try {
    const a = avecSignets(dir, 'a', 'A', 3), b = avecSignets(dir, 'b', 'B', 2);
    const fusion = moteur.appeler('pdf-merge', {}, [a, b]);
    assert.equal(fusion.valeur.bilan.signets, 5);
    assert.equal(fusion.valeur.bilan.signetsConserves, 5);
    const fichier = path.join(dir, 'fusion.pdf');
    writeFileSync(fichier, fusion.fichiers[0].octets);
    execFileSync('qpdf', ['--check', fichier]);
    const json = JSON.parse(execFileSync('qpdf', ['--json', '--json-key=outlines', fichier]).toString());
    assert.deepEqual(json.outlines.map((o) => [o.title, o.destpageposfrom1]),
      [['Page A1', 1], ['Page A2', 2], ['Page A3', 3], ['Page B1', 4], ['Page B2', 5]]);

    const extrait = moteur.appeler('pdf-extract', { pages: '3 – 2' }, [a]);
    assert.equal(extrait.fichiers[0].nom, 'a-extrait.pdf');
    assert.deepEqual(extrait.valeur.bilan.signetsPerdus, ['Page A1']);

    // Each refusal has its own code and the values its message names, for the page's translation.
    for (const [pages, code, message, valeurs] of [
      ['', 'selectionVide', 'Indiquez au moins une page.', {}],
      ['2, x', 'plageIncomprise', 'Plage incomprise : « x ».', { partie: 'x' }],
      ['7-9', 'horsDocument', 'Aucune page valide dans cette sélection (le document en compte 3).', { nombre: '3' }]]) {
      assert.throws(() => moteur.appeler('pdf-extract', { pages }, [a]), (e) => {
        assert.equal(e.code, code);
        assert.equal(e.message, message);
        assert.deepEqual({ ...e.valeurs }, valeurs);
        return true;
      });
    }
    assert.throws(() => moteur.appeler('pdf-merge', {}, [a, { nom: 'x.pdf', octets: Buffer.from('bonjour') }]),
      (e) => e.code === 'pasUnPdf' && e.message === "Ce fichier n'est pas un PDF.");
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('the images of a page come out as files: JPEG as they stand, samples as PNG', async () => {
  const moteur = await engine();
  const dir = mkdtempSync(path.join(os.tmpdir(), 'images-'));
  try {
    const rgb = Buffer.alloc(48 * 48 * 3, 0).map((_, i) => (i * 7) % 256).toString('hex');
    writeFileSync(path.join(dir, 'i.ps'), `%!PS
gsave 72 500 translate 100 100 scale 48 48 8 [48 0 0 -48 0 48] {<${rgb}>} false 3 colorimage grestore
gsave 300 500 translate 100 100 scale 48 48 8 [48 0 0 -48 0 48] {<${rgb}>} false 3 colorimage grestore
showpage
`);
    // Large enough not to be written inline; Ghostscript may keep one copy of the two identical pictures.
    execFileSync('ps2pdf', ['-dAutoFilterColorImages=false', '-dColorImageFilter=/FlateEncode', path.join(dir, 'i.ps'), path.join(dir, 'flate.pdf')]);
    const { valeur, fichiers } = moteur.appeler('pdf-images', {}, [{ nom: 'flate.pdf', octets: readFileSync(path.join(dir, 'flate.pdf')) }]);
    assert.ok(valeur.images.length >= 1);
    assert.equal(valeur.ignorees, 0);
    assert.deepEqual(valeur.images[0], { fichier: fichiers[0].nom, page: 1, largeur: 48, hauteur: 48 });
    assert.equal(fichiers[0].type, 'image/png');
    writeFileSync(path.join(dir, 'x.png'), fichiers[0].octets);
    assert.deepEqual(execFileSync('convert', [path.join(dir, 'x.png'), '-depth', '8', 'rgb:-']), Buffer.from(rgb, 'hex'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
