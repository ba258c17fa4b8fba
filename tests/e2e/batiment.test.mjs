// The building calculators in the built app's site, each in French and in Arabic without a
// console error or a policy violation: the worked example computed from typed input, the
// fill-in sentence on incomplete input, and, for the tools that offer one, the calculation
// note read back by qpdf and pdftotext (in Arabic from the Arabic page, with the shipped fonts).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue, moduleStrings, inWindow } from '../lib/calculators.mjs';

const entry = (impl) => catalogue('batiment').find((t) => t.impl === impl);
const routes = (impl) => [`/${entry(impl).fr.slug}`, `/ar/${entry(impl).ar.slug}`];

const site = siteUnderTest({ acceptDownloads: true, permissions: ['clipboard-read', 'clipboard-write'] });

async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

// What an Arabic page's note must be: the Arabic frame and the tool's Arabic result label, the
// figures in Western digits as on the page, nothing printed as "?", the shipped fonts embedded
// as subsets (both weights), and no trace of the English frame or its notice.
// pdftotext's own reordering of punctuation and figures next to a mixed run is not ours to
// judge, so a text is looked for as its runs of Arabic words.
const motsArabes = (s) => s.match(/[\u0621-\u065f]+(?: [\u0621-\u065f]+)*/g) ?? [];
function noteArabe(impl, { lu, fonts }, route) {
  for (const mots of motsArabes(moduleStrings(impl).ar.note_resultat)) assert.ok(lu.includes(mots), `${route}: « ${mots} » in\n${lu}`);
  for (const mot of ['مذكرة حساب', 'الفرضيات المعتمدة', 'الحساب والنتيجة']) assert.ok(lu.includes(mot), `${route}: « ${mot} » in\n${lu}`);
  for (const mot of ['CALCULATION NOTE', 'issued in English', 'Assumptions used', 'Values entered']) assert.ok(!lu.includes(mot), `${route}: « ${mot} » in\n${lu}`);
  assert.doesNotMatch(lu, /[\u0660-\u0669\u06f0-\u06f9\u066b]/, `${route}: Arabic-Indic digits in the note`);
  assert.ok(!lu.includes('?'), `${route}: a "?" in the note\n${lu}`);
  const subsets = fonts.match(/[A-Z]{6}\+DejaVuSans(Bold)?\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes/g) ?? [];
  assert.equal(subsets.length, 2, `${route}: ${fonts}`);
}

// Digits of any script as ASCII, decimal separators as ".", grouping dropped.
const latin = (s) => s.replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660)).replace(/[٫,]/g, '.').replace(/[\u066c\u00a0\u202f]/g, '');

// Clicks the note button and returns the file name and the text pdftotext reads from it,
// after qpdf has checked the file's structure.
async function noteText(page) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'note-'));
  try {
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#tool button.note-button').click()]);
    const file = path.join(dir, 'note.pdf');
    await download.saveAs(file);
    execFileSync('qpdf', ['--check', file]);
    return { name: download.suggestedFilename(), text: execFileSync('pdftotext', ['-layout', file, '-']).toString(),
      // In reading order, without the embedding controls pdftotext puts around the runs it
      // turned back to logical order: what an Arabic note says.
      lu: execFileSync('pdftotext', ['-enc', 'UTF-8', file, '-']).toString().replace(/[\u202a-\u202c]/g, '').replace(/\s+/g, ' '),
      fonts: execFileSync('pdffonts', [file]).toString() };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// One row per tool: the lists chosen and the fields typed (by position among the visible
// fields, the same on both pages), the French headline expected, a figure the Arabic headline
// must carry, the field emptied to get the fill-in sentence, what the note must contain, and
// the tool's own further checks.
const cases = [
  {
    impl: 'concrete-mix',
    // Visible for a slab: length, width, thickness, number of items, margin.
    typed: [[0, '5'], [1, '4'], [2, '12'], [4, '0']],
    headline: '2,40 m³ de béton à préparer, soit 24 sacs de ciment de 35 kg.',
    figure: '2.40',
    empty: 0,
    fillIn: "Renseignez les dimensions de l'ouvrage pour obtenir le volume et le dosage.",
    note: [/24 sacs de 35 kg/, /Valeurs saisies/, /Longueur\s+5\s+m/],
    noteAr: ['24', '35 kg'],
    noteName: /^note-de-calcul-dosage-beton-et-mortier-\d{8}\.pdf$/,
  },
  {
    impl: 'paint-calc',
    // Length, width, height, doors, door area, windows, window area, coats, coverage, loss.
    typed: [[0, '4'], [1, '3'], [2, '2,5'], [9, '0']],
    headline: 'Il vous faut 6,30\u00a0L de peinture pour couvrir 31,50\u00a0m² en 2 couches.',
    figure: '6.30',
    empty: 2,
    fillIn: 'Saisissez les dimensions de la pièce et sélectionnez au moins les murs ou le plafond.',
    note: [/Peinture nécessaire/, /6,30 L/, /Surface à peindre/],
    noteAr: ['6.30 L'],
    noteName: /^note-de-calcul-calcul-de-peinture-\d{8}\.pdf$/,
  },
  {
    impl: 'tile-calc',
    // Length, width, deduction, tile length, tile width, thickness, area per pack, joint.
    typed: [[0, '4'], [1, '3'], [3, '30'], [4, '30']],
    headline: '147 carreaux à poser, soit 10 paquets (14,40\u00a0m²).',
    figure: '147',
    empty: 3,
    fillIn: 'Renseignez la surface et les dimensions du carreau.',
    // A list is reported by its option's text, not its value.
    note: [/147 carreaux, 10 paquets/, /Pose droite ordinaire \(10 %\)/],
    noteAr: ['147', '10'],
    noteName: /^note-de-calcul-calcul-de-carrelage-\d{8}\.pdf$/,
  },
  {
    impl: 'cable-section',
    // Free circuit: voltage, current, protection rating, length.
    selects: [[0, 'libre']],
    typed: [[1, '16'], [3, '20']],
    headline: 'Chute de tension de 5,89\u00a0V, soit 2,56 % de 230 V, sur 20\u00a0m en 2,5 mm².',
    figure: '2.56',
    empty: 3,
    fillIn: 'Saisissez la tension, la longueur, l’intensité et la section pour obtenir la chute de tension.',
    note: [/2,56 %/, /NF C 15-100/, /Saisie libre/],
    noteAr: ['2.56 %', 'NF C 15-100'],
    noteName: /^note-de-calcul-section-de-cable-electrique-\d{8}\.pdf$/,
    // Greek letters the standard fonts lack: the page fetches the shipped fonts and the note
    // embeds a subset that prints them, with no notice.
    printed: ['Δ', 'ρ', 'Ω'],
  },
  {
    impl: 'stair-calc',
    // Target-height mode: total rise, target riser height, width, nosing.
    typed: [[0, '280'], [1, '17,5']],
    headline: '16 marches de 17,50\u00a0cm de hauteur et 28,00\u00a0cm de giron, sur un reculement de 420,00\u00a0cm.',
    figure: '17.50',
    empty: 0,
    fillIn: 'Renseignez la hauteur totale à monter, sol fini à sol fini.',
    note: [/16 marches de 17,50 cm × 28,00 cm/, /Loi de Blondel/],
    noteAr: ['16', '17.50 cm', '28.00 cm'],
    noteName: /^note-de-calcul-calcul-d-escalier-\d{8}\.pdf$/,
    // A run imposed at 300 cm gives a going of 20 cm: flagged; a run of 0 asks for the run.
    async extra(page, french) {
      await type(page.locator('#tool form.calc input[type=text]:visible').first(), '280');
      await page.selectOption('#tool form.calc select', 'reculement');
      const run = page.locator('#tool form.calc input[type=text]:visible').nth(1);
      await type(run, '300');
      const verdict = page.locator('#tool .headline + p');
      if (french) assert.equal(await verdict.textContent(), 'À revoir : 2h + g = 55,00 cm, sous le minimum de 60 cm ; giron de 20,00\u00a0cm, sous 24 cm ; pente de 41,2 degrés, au-delà de 40 degrés.');
      else assert.ok(latin(await verdict.textContent()).includes('55.00'));
      assert.ok(await verdict.evaluate((p) => p.classList.contains('err')));
      await type(run, '0');
      if (french) assert.equal(await page.textContent('#tool .headline'), 'Renseignez le reculement disponible.');
    },
  },
  {
    impl: 'blockwork-calc',
    // Wall length, wall height, openings, joint, breakage (the block's own fields are hidden).
    typed: [[0, '10'], [1, '2,5'], [3, '1'], [4, '5']],
    headline: '252 blocs à commander : 20 par rang sur 12 rangs, casse comprise.',
    figure: '252',
    empty: 1,
    fillIn: 'Renseignez les dimensions du mur et du bloc.',
    // Openings larger than the wall: nothing to build, 0 blocks per m².
    async extra(page) {
      const fields = page.locator('#tool form.calc input[type=text]:visible');
      await type(fields.nth(1), '2,5');
      await type(fields.nth(2), '30');
      // The table's rows: per course, courses, gross, to order, net area, per m².
      const valeurs = (await page.locator('#tool table.tableau').first().locator('tbody tr td:last-child').allTextContents()).map((v) => latin(v));
      assert.equal(valeurs[3], '0');
      assert.equal(valeurs[5], '0.0');
    },
  },
  {
    impl: 'mulch-soil',
    // Rectangle: length, width, number of zones, thickness, settling.
    typed: [[0, '6'], [1, '1,5'], [3, '7'], [4, '0']],
    headline: '0,63 m³ à épandre (Écorce de pin), soit 630 L et 189\u00a0kg.',
    figure: '630',
    empty: 3,
    fillIn: 'Saisissez la surface à couvrir et l’épaisseur souhaitée.',
    // Bags of 50 L, and a circle of radius 2 m in gravel 5 cm thick weighs 942.5 kg.
    async extra(page, french) {
      const fields = page.locator('#tool form.calc input[type=text]:visible');
      await type(fields.nth(3), '7');
      if (french) assert.equal(await page.textContent('#tool .headline + p'), '13 sacs de 50 L ; au plus juste : 9 × 70\u00a0L.');
      await page.selectOption('#tool form.calc select >> nth=0', 'gravier');
      await page.selectOption('#tool form.calc select >> nth=1', 'cercle');
      await type(fields.nth(0), '2');
      await type(fields.nth(2), '5');
      assert.ok(latin(await page.textContent('#tool .headline')).includes('942.5kg'));
    },
  },
  {
    impl: 'fertilizer-dose',
    // Dose per litre: dose, sprayer volume, area.
    typed: [[0, '15'], [1, '5']],
    headline: "75\u00a0mL de produit dans 5\u00a0L d'eau.",
    figure: '75',
    empty: 0,
    fillIn: 'Recopiez la dose indiquée sur l’étiquette du produit.',
    // 0.15 % in 5 L; 2 L/ha on 200 m², and the area it cannot do without; 12-12-17 at 6 g N/m².
    async extra(page, french) {
      const fields = page.locator('#tool form.calc input[type=text]:visible');
      const headline = page.locator('#tool .headline');
      await page.selectOption('#tool form.calc select >> nth=1', 'pct');
      await type(fields.nth(0), '0,15');
      assert.ok(latin(await headline.textContent()).startsWith('7.5mL'));
      await page.selectOption('#tool form.calc select >> nth=1', 'Lha');
      await type(fields.nth(0), '2');
      await type(fields.nth(2), '200');
      if (french) assert.equal(await headline.textContent(), '40\u00a0mL de produit pour 200\u00a0m².');
      else assert.ok(latin(await headline.textContent()).startsWith('40mL'));
      await type(fields.nth(2), '');
      if (french) assert.equal(await headline.textContent(), 'Saisissez la surface à traiter : une dose par hectare ne peut pas être convertie sans elle.');
      await page.selectOption('#tool form.calc select >> nth=0', 'solide');
      await type(fields.nth(0), '12');
      await type(fields.nth(3), '6');
      if (french) {
        assert.equal(await headline.textContent(), "5,00\u00a0kg d'engrais 12-12-17 pour 100\u00a0m².");
        assert.equal(await page.textContent('#tool .headline + p'), "Apport de 600\u00a0g d'azote, 600\u00a0g de P₂O₅ et 850\u00a0g de K₂O.");
      } else assert.ok(latin(await headline.textContent()).startsWith('5.00kg'));
    },
  },
];

for (const c of cases) {
  test(`${c.impl}: typed worked example, fill-in sentence${c.note ? ', calculation note' : ''}`, async () => {
    for (const route of routes(c.impl)) {
      const french = !route.startsWith('/ar/');
      const { page, problems } = await site.open(route);
      const fields = page.locator('#tool form.calc input[type=text]:visible');
      for (const [sel, v] of c.selects ?? []) await page.selectOption(`#tool form.calc select >> nth=${sel}`, v);
      for (const [i, v] of c.typed) await type(fields.nth(i), v);
      const headline = page.locator('#tool .headline');
      if (french) assert.equal(await headline.textContent(), c.headline, route);
      else {
        const text = await headline.textContent();
        assert.ok(latin(text).includes(c.figure) && /[\u0600-\u06ff]/.test(text), text);
      }
      if (c.note) {
        const lu = await noteText(page);
        const { name, text, fonts } = lu;
        if (french) assert.match(name, c.noteName);
        // The Arabic page's note is in Arabic, its file still named from the tool's name.
        if (french) for (const re of c.note) assert.match(text, re, route);
        else {
          noteArabe(c.impl, lu, route);
          // The figures as the page writes them.
          for (const f of c.noteAr) assert.ok(lu.lu.includes(f), `${route}: ${f} in\n${lu.lu}`);
          assert.match(name, /^note-de-calcul-[a-z0-9-]+-\d{8}\.pdf$/, route);
        }
        const avis = page.locator('#tool .note-unprintable');
        assert.equal(await avis.count(), 0, `${route}: ${await avis.count() ? await avis.textContent() : ''}`);
        for (const ch of c.printed ?? []) assert.ok(text.includes(ch), `${route}: ${ch} in\n${text}`);
        if (!french) {
          // checked above
        } else if (c.printed) {
          assert.match(fonts, /[A-Z]{6}\+DejaVuSans\s+CID TrueType\s+Identity-H\s+yes\s+yes\s+yes/, route);
          assert.ok(!text.includes('?'), `${route}: a "?" in the note\n${text}`);
        } else assert.doesNotMatch(fonts, /CID TrueType/, `${route}: a note that fits the standard fonts embeds none`);
      }
      await type(fields.nth(c.empty), '');
      const fillIn = await headline.textContent();
      if (french) assert.equal(fillIn, c.fillIn);
      else assert.ok(/[\u0600-\u06ff]/.test(fillIn) && fillIn !== c.fillIn, fillIn);
      assert.equal(await page.locator('#tool .out').first().textContent(), '—');
      if (c.note) {
        // Incomplete input: the button offers nothing.
        let downloaded = false;
        page.once('download', () => { downloaded = true; });
        await page.locator('#tool button.note-button').click();
        await page.waitForTimeout(300);
        assert.equal(downloaded, false);
      }
      if (c.extra) await c.extra(page, french);
      assert.deepEqual(problems, [], route);
      await page.close();
    }
  });
}

// The result and the steps of the English and Arabic pages carry no French word and write
// their figures with the page's separators: one step line each page must show (the French
// page's with a decimal comma), typed on the same fields as the worked examples above.
const FRANCAIS = ['arrondi', 'supérieur', 'unité', 'au moins', 'sacs', 'marches', 'carreaux', 'paquets', 'saisie', 'degrés', 'Ciment',
  'Gravier', 'Giron', 'Reculement', 'Peinture', 'Colle', 'Blocs', 'Poids', 'Rapport', 'Contrôle', 'Pots', 'Produit', 'Bouillie',
  'Équivalent', 'Chute', 'tableau', 'courant', 'au-delà', ' de '];
const lignes = {
  'concrete-mix': { fr: '840 / 35, arrondi à l\'unité supérieure = 24 sacs', en: '840 / 35, rounded up = 24 bags', ar: '840 / 35, مقرّبًا إلى الأعلى = 24 أكياس',
    decimal: { fr: '5 × 4 × 12 / 100 = 2,400 m³', other: '5 × 4 × 12 / 100 = 2.400 m³' } },
  'stair-calc': { fr: '280 / 17,5, arrondi (au moins 2) = 16', en: '280 / 17.5, rounded (at least 2) = 16', ar: '280 / 17.5, مقرّبًا (على الأقل 2) = 16',
    decimal: { fr: 'atan(17,5 / 28) = 32,0 degrés', other: 'atan(17.5 / 28) = 32.0' } },
  'tile-calc': { fr: '13,2 / (30 × 30 / 10\u202f000), arrondi à l\'unité supérieure = 147 carreaux', en: '13.2 / (30 × 30 / 10,000), rounded up = 147 tiles',
    ar: '13.2 / (30 × 30 / 10,000), مقرّبًا إلى الأعلى = 147 بلاطات', decimal: { fr: '13,2 / 1,44', other: '13.2 / 1.44' } },
  'paint-calc': { decimal: { fr: '2 × (4 + 3) × 2,5 = 35,00 m²', other: '2 × (4 + 3) × 2.5 = 35.00 m²' } },
  'mulch-soil': { decimal: { fr: '6 × 1,5 = 9,00 m²', other: '6 × 1.5 = 9.00 m²' } },
  'blockwork-calc': { decimal: { fr: '10 × 2,5 − 0 = 25,00 m²', other: '10 × 2.5 − 0 = 25.00 m²' } },
  'fertilizer-dose': { fr: '75 / 200 × 10\u202f000 / 1\u202f000 = 3,750 L/ha', en: '75 / 200 × 10,000 / 1,000 = 3.750 L/ha',
    ar: '75 / 200 × 10,000 / 1,000 = 3.750 L/ha', decimal: { fr: '5 × 1\u202f000 / 200 = 25,0 mL/m²', other: '5 × 1,000 / 200 = 25.0 mL/m²' } },
  'cable-section': { fr: "courant d'emploi 16 A, tableau usuel = 1,5 mm²", en: 'design current 16 A, usual table = 1.5 mm²',
    ar: 'تيار التشغيل 16 A، الجدول المعتاد = 1.5 mm²', decimal: { fr: '2 × 0,023 × 20 × 16 / 2,5 = 5,888 V', other: '2 × 0.023 × 20 × 16 / 2.5 = 5.888 V' } },
};
const parLangue = (impl) => [`/${entry(impl).fr.slug}`, `/en/${entry(impl).en.slug}`, `/ar/${entry(impl).ar.slug}`];
const sansMarques = (s) => s.replace(/[\u200e\u200f\u061c]/g, '').replace(/\u00a0/g, ' ');

for (const c of cases.filter((x) => x.impl in lignes)) {
  test(`${c.impl}: the English and Arabic result and steps are worded and written in the page's language`, async () => {
    const attendu = lignes[c.impl];
    for (const route of parLangue(c.impl)) {
      const langue = route.startsWith('/en/') ? 'en' : route.startsWith('/ar/') ? 'ar' : 'fr';
      const { page, problems } = await site.open(route);
      const fields = page.locator('#tool form.calc input[type=text]:visible');
      for (const [sel, v] of c.selects ?? []) await page.selectOption(`#tool form.calc select >> nth=${sel}`, v);
      for (const [i, v] of c.typed) await type(fields.nth(i), langue === 'fr' ? v : v.replace(',', '.'));
      // As read on screen: table cells apart.
      const resultat = sansMarques(await page.locator('#tool .calc-result').innerText());
      // Each step of the table as a line: its label, its expression " = " its result.
      const etapes = sansMarques((await page.locator('#tool .calc-result table.tableau').last().locator('tbody tr')
        .evaluateAll((trs) => trs.map((tr) => `${tr.cells[0].textContent}  ${tr.cells[1].textContent} = ${tr.cells[2].textContent}`))).join('\n'));
      if (attendu[langue]) assert.ok(etapes.includes(attendu[langue]), `${route}: ${attendu[langue]}\n${etapes}`);
      const decimal = langue === 'fr' ? attendu.decimal.fr : attendu.decimal.other;
      if (decimal) assert.ok(etapes.includes(decimal), `${route}: ${decimal}\n${etapes}`);
      if (langue !== 'fr') {
        for (const mot of FRANCAIS) assert.ok(!resultat.includes(mot), `${route}: « ${mot} » in\n${resultat}`);
        // A comma between digits groups thousands, never a decimal; no French grouping space.
        assert.doesNotMatch(resultat, /\d,(?!\d{3}(?!\d))\d/, route);
        assert.doesNotMatch(resultat, /\d\u202f\d/, route);
      }
      // The note's steps come from the same keys, in the page's language.
      if (c.note) {
        const { text, lu } = await noteText(page);
        const note = langue === 'ar' ? lu : text.replace(/\s+/g, ' ');
        if (langue === 'fr') assert.match(note, /Volume net|Hauteur de marche|Surface nette|Surface à peindre|Chute de tension/, route);
        else {
          for (const mot of ['arrondi', 'Surface nette', 'Sacs de', 'Volume net', "courant d'emploi 16"]) assert.ok(!note.includes(mot), `${route}: « ${mot} » in the note`);
          if (langue === 'en' && attendu.en) assert.ok(note.includes(attendu.en.split(' = ')[0].replace(/\u202f/g, ' ')), `${route}: ${attendu.en}\n${note}`);
          // The Arabic words of the step, as the page shows them.
          for (const mots of langue === 'ar' && attendu.ar ? motsArabes(attendu.ar) : [])
            assert.ok(note.includes(mots), `${route}: « ${mots} » in\n${note}`);
        }
      }
      assert.deepEqual(problems, [], route);
      await page.close();
    }
  });
}

// A calculation note made from an English, Spanish, German or Portuguese page is in that
// language from end to end: the frame, and the tool's subject, assumptions, steps, result,
// rule applied and caution; the Arabic page's note too, in Arabic. Each note must carry its
// result label in the words its locale's
// module strings give (read from the tool's own texts), and none of these French words.
const NOTE_FR = ['Hypothèses', 'Établie', 'Réserve', 'Portée', 'Longueur', 'Largeur', 'Hauteur', 'Épaisseur', 'pièce', 'Surface',
  'Aucune norme', 'usuelles', 'arrondi', 'supérieur', 'sacs', 'carreaux', 'paquets', 'marches', 'Peinture', 'Ciment', 'Sable',
  'Gravier', 'Chute', 'Disjoncteur', 'Cuivre', 'retenus', 'Totaux', 'Réseau', 'Monophasé', 'oui', 'Méthode', 'Reculement', 'Giron',
  'Marge', 'Béton', 'Mortier', 'Semelle', 'Poteau', 'Dalle', 'Séjour', 'Chambre', 'Véranda', 'Balcon', 'Salle d', 'Escalier',
  'Quantité', 'Quantités', 'Rendement', 'couches', 'sous-couche', 'Prudence', 'et', 'du', 'aux', 'avec', 'une'];
const motFrancais = (mot) => new RegExp(`(?<![\\p{L}])${mot}(?![\\p{L}])`, 'u');
const NOTES = [['concrete-mix', 'batiment'], ['tile-calc', 'batiment'], ['paint-calc', 'batiment'], ['stair-calc', 'batiment'],
  ['cable-section', 'batiment'], ['living-area', 'quotidien']];

for (const [impl, famille] of NOTES) {
  test(`${impl}: the calculation note of the English, Spanish, German, Portuguese and Arabic pages has no French word`, async () => {
    const outil = catalogue(famille).find((t) => t.impl === impl);
    const textes = moduleStrings(impl);
    for (const loc of ['en', 'es', 'de', 'pt', 'ar']) {
      const langue = loc;
      const { page, problems } = await site.open(`/${loc}/${outil[loc].slug}`);
      const lu = await noteText(page);
      const note = loc === 'ar' ? lu.lu : lu.text.replace(/\s+/g, ' ');
      for (const mot of NOTE_FR) assert.doesNotMatch(note, motFrancais(mot), `${loc}: « ${mot} » in the note\n${note}`);
      // (The Arabic note's label is looked for by its runs of words, in noteArabe.)
      if (loc !== 'ar') assert.ok(note.includes(textes[langue].note_resultat), `${loc}: ${textes[langue].note_resultat}\n${note}`);
      if (langue === 'en' || langue === 'ar') {
        // English and Arabic figures: a comma between digits only groups thousands.
        assert.doesNotMatch(note, /\d,(?!\d{3}(?!\d))\d/, loc);
      }
      if (loc === 'ar') noteArabe(impl, lu, loc);
      assert.deepEqual(problems, [], loc);
      await page.close();
    }
  });
}

// The tables of results are real tables: a caption, column headers (th scope=col), figures at
// the end side of their cells in tabular figures (the right on a French page, the left on an
// Arabic one, whose first column is at the right), rows shaded in turn, the theme's colours
// light or dark; on a 320 px screen the table scrolls inside its frame, never the page.
test('result tables: headers, figures at the end side, the Arabic page mirrored, no sideways scroll at 320 px', async () => {
  for (const impl of ['paint-calc', 'concrete-mix', 'cable-section']) {
    for (const route of routes(impl)) {
      const rtl = route.startsWith('/ar/');
      const { page, problems } = await site.open(route, { viewport: { width: 320, height: 900 }, permissions: ['clipboard-read', 'clipboard-write'] });
      const mesure = () => page.evaluate(() => [...document.querySelectorAll('#tool table.tableau')].map((t) => {
        const ligne = t.tBodies[0].rows[0];
        const figures = [...t.querySelectorAll('tbody td.n')].map((td) => {
          const c = td.getBoundingClientRect();
          const b = td.firstElementChild.getBoundingClientRect();
          return { avant: b.left - c.left, apres: c.right - b.right };
        });
        const style = (n) => getComputedStyle(n);
        return {
          caption: t.caption?.textContent ?? '',
          scopes: [...t.tHead.rows[0].cells].map((th) => `${th.tagName}:${th.getAttribute('scope')}`),
          premier: ligne.cells[0].getBoundingClientRect().left,
          dernier: ligne.cells[ligne.cells.length - 1].getBoundingClientRect().left,
          figures,
          chiffres: figures.length ? style(t.querySelector('tbody td.n')).fontVariantNumeric : 'tabular-nums',
          fonds: [...t.tBodies[0].rows].slice(0, 2).map((r) => style(r).backgroundColor),
          entete: style(t.tHead.rows[0].cells[0]).backgroundColor,
        };
      }));
      const tables = await mesure();
      assert.equal(tables.length, 2, route);
      for (const t of tables) {
        assert.ok(t.caption.trim(), route);
        assert.ok(t.scopes.every((s) => s === 'TH:col'), `${route}: ${t.scopes}`);
        assert.ok(rtl ? t.premier > t.dernier : t.premier < t.dernier, `${route}: first column at ${t.premier}, last at ${t.dernier}`);
        assert.ok(t.figures.length > 0, route);
        for (const f of t.figures) assert.ok(rtl ? f.avant <= f.apres + 1 : f.apres <= f.avant + 1, `${route}: ${JSON.stringify(f)}`);
        assert.match(t.chiffres, /tabular-nums/, route);
        assert.notEqual(t.fonds[0], t.fonds[1], `${route}: rows shaded in turn`);
      }
      // The copy button gives the table as aligned text: its header, a rule, one line per row
      // holding the row's cells in order, the figures' column ending every line at one width.
      // (Spaces compared as spaces: the system clipboard may turn a no-break space into one.)
      const espaces = (x) => x.replace(/[\u00a0\u202f]/g, ' ');
      const cellules = (await page.locator('#tool table.tableau').first().evaluate((t) => [...t.rows].map((r) => [...r.cells].map((c) => c.textContent))))
        .map((r) => r.map(espaces));
      await page.locator('#tool .tableau-bloc button').first().click();
      const copie = espaces((await site.clipboard(page)).replace(/\u200e/g, '')).split('\n');
      const regle = (l) => /^─+( +─+)*$/.test(l);
      assert.ok(regle(copie[1]), copie.join('\n'));
      const lignes = copie.filter((l) => !regle(l));
      assert.equal(lignes.length, cellules.length, copie.join('\n'));
      for (const [i, r] of cellules.entries()) {
        const l = lignes[i];
        let depuis = 0;
        for (const c of r.filter(Boolean)) {
          const trouve = l.indexOf(c, depuis);
          assert.ok(trouve >= depuis, `${route}: « ${c} » in « ${l} »`);
          depuis = trouve + c.length;
        }
      }
      if (impl === 'paint-calc') assert.equal(new Set(lignes.map((l) => [...l].length)).size, 1, copie.join('\n'));
      if (!inWindow) {
        assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), `${route}: the page scrolls sideways`);
        await page.emulateMedia({ colorScheme: 'dark' });
        const sombre = await mesure();
        assert.notEqual(sombre[0].entete, tables[0].entete, `${route}: the header follows the dark theme`);
      }
      assert.deepEqual(problems, [], route);
      await page.close();
    }
  }
});

// The French page words its note from the engine's keys with its own French texts; the
// engine's French note (the runner's answer) words the same keys with its own: the two
// documents must be the same, word for word and fingerprint for fingerprint. The runner's
// request is composed by the runner's calc-note entry, independently of the page.
const runner = path.join(path.dirname(process.env.QUORIX_DESKTOP ?? 'build/native/shell/quorix-desktop'), '..', 'cli', 'quorix');
const sansDate = (s) => s.replace(/\d{2}\/\d{2}\/\d{4}/g, 'DATE');
for (const [impl, famille] of NOTES) {
  test(`${impl}: the French page's note is the engine's French note, word for word`, async () => {
    const outil = catalogue(famille).find((t) => t.impl === impl);
    const { page, problems } = await site.open(`/${outil.fr.slug}`);
    const { text } = await noteText(page);
    const nom = text.match(/Outil : (.+?)\s{2,}/)[1];
    const dir = mkdtempSync(path.join(os.tmpdir(), 'note-'));
    try {
      const { note } = JSON.parse(execFileSync(runner, [impl, '--json', '{}']).toString());
      execFileSync(runner, ['calc-note', '--json', JSON.stringify({ ...note, outil: nom }), '-o', dir], { stdio: 'pipe' });
      const [fichier] = readdirSync(dir);
      const moteur = execFileSync('pdftotext', ['-layout', path.join(dir, fichier), '-']).toString();
      assert.equal(sansDate(text), sansDate(moteur));
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    assert.deepEqual(problems, []);
    await page.close();
  });
}
