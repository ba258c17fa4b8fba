// The line sorter, the text comparison and the invisible-character cleaner in the built
// app's site, in French and in Arabic: each page opens without a console error or policy
// violation, computes from typed text, and copies its result to the clipboard.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue, moduleStrings } from '../lib/calculators.mjs';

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

// Pastes a long text at once (typing thousands of lines would take the test's whole time).
const coller = (locator, value) => locator.evaluate((zone, v) => {
  zone.value = v;
  zone.dispatchEvent(new Event('input', { bubbles: true }));
}, value);

const clipboard = (page) => site.clipboard(page);

// ---- line sorter ------------------------------------------------------------------------

const LISTE = 'été\nZoo\n\n  \nabc\nécole\neau\nÉté';
const NOMBRES = '10 cartons\n2 cartons\nsans nombre\n-1,5 degré\n2.5 kg\n1e1 x';

test('line sorter: French collation, numbers, length, reverse, and the copy', async () => {
  for (const [locale, route] of Object.entries(routes('sort-lines'))) {
    const { page, problems } = await open(route, '#tool textarea');
    const liste = page.locator('#tool textarea');
    const ordre = (o) => page.locator(`#tool button[data-ordre=${o}]`).click();
    const resultat = () => page.textContent('#tool .sort-result .out');

    // Nothing typed, then no order chosen yet: two fill-in sentences, no result.
    assert.equal(await page.locator('#tool .fill-in').count(), 1);
    await type(liste, LISTE);
    assert.equal(await page.locator('#tool .fill-in').count(), 1);
    assert.equal(await page.locator('#tool .sort-result').isHidden(), true);

    // Accented letters sort with their base letter; blank lines go; case only breaks ties.
    await ordre('az');
    assert.equal(await resultat(), 'abc\neau\nécole\nété\nÉté\nZoo', route);
    assert.equal(await page.getAttribute('#tool button[data-ordre=az]', 'aria-pressed'), 'true');
    assert.equal(await page.textContent('#tool .sort-result .stat .v'), '6');
    await ordre('za');
    assert.equal(await resultat(), 'Zoo\nÉté\nété\nécole\neau\nabc');

    // The chosen order follows the typing.
    await type(liste, NOMBRES);
    assert.equal(await resultat(), 'sans nombre\n2.5 kg\n2 cartons\n1e1 x\n10 cartons\n-1,5 degré');
    await ordre('numerique');
    // No number reads 0; a decimal comma or point and an exponent are numbers.
    assert.equal(await resultat(), '-1,5 degré\nsans nombre\n2 cartons\n2.5 kg\n10 cartons\n1e1 x');
    await ordre('longueur');
    // Equal lengths keep their order (stable): "10 cartons" / "1e1 x" are 10 / 5 units.
    assert.equal(await resultat(), '1e1 x\n2.5 kg\n2 cartons\n10 cartons\n-1,5 degré\nsans nombre');
    await ordre('inverser');
    assert.equal(await resultat(), '1e1 x\n2.5 kg\n-1,5 degré\nsans nombre\n2 cartons\n10 cartons');

    const copier = page.locator('#tool .sort-result button');
    await copier.click();
    assert.equal(await clipboard(page), '1e1 x\n2.5 kg\n-1,5 degré\nsans nombre\n2 cartons\n10 cartons');

    // Blank text: the result goes away.
    await type(liste, '\n \n');
    assert.equal(await page.locator('#tool .sort-result').isHidden(), true);
    const phrase = await page.textContent('#tool .fill-in');
    if (locale === 'fr') assert.equal(phrase, 'Collez une liste, un élément par ligne, pour la trier.');
    else assert.equal(phrase, moduleStrings('sort-lines').ar.fillIn);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// ---- text comparison ----------------------------------------------------------------------

// Each row as "mark old|new text" (a line's numbers in the first text and in the second, blank
// on the side it is missing from), with [removed] and {added} words when the line is detailed.
const rangs = (page) => page.$$eval('#tool .diff-table tbody tr', (trs) => trs.map((tr) => {
  const [ancien, nouveau, mark, text] = tr.children;
  let s = '';
  for (const n of text.childNodes) {
    if (n.nodeName === 'DEL') s += `[${n.textContent}]`;
    else if (n.nodeName === 'INS') s += `{${n.textContent}}`;
    else s += n.textContent;
  }
  return `${mark.textContent} ${ancien.textContent}|${nouveau.textContent} ${s}`;
}));

// The report line of a row, written here from its definition: mark, the numbers in the first
// and the second text each right-aligned in five characters (blank when missing) and parted
// by a space, two spaces, text.
const rapport = (rows) => rows.map(([mark, a, b, text]) => `${mark}${String(a ?? '').padStart(5)} ${String(b ?? '').padStart(5)}  ${text}`).join('\n');

test('text comparison: the example, a modified pair with and without word detail, options, copy, limit', async () => {
  for (const [locale, route] of Object.entries(routes('text-diff'))) {
    const { page, problems } = await open(route, '#tool .diff-table');
    const ar = moduleStrings('text-diff').ar;
    const [zoneA, zoneB] = [page.locator('#tool textarea >> nth=0'), page.locator('#tool textarea >> nth=1')];
    const resume = () => page.textContent('#tool .out-sentence');
    const compte = async () => (await page.$$eval('#tool .stat .v', (v) => v.map((e) => e.textContent))).join(' ');
    const option = (i) => page.locator(`#tool input[type=checkbox] >> nth=${i}`);

    // The example pair: the delivery time changed, a late-payment penalty line added.
    const exemple = await rangs(page);
    assert.equal(exemple.length, 6, exemple.join('\n'));
    assert.match(exemple[1], /^- 2\| .*\[[^\]]+\]/);
    assert.match(exemple[2], /^\+ \|2 .*\{[^}]+\}/);
    // The added line is line 4 of the new version; the last line, line 4 of the original, is
    // line 5 of the new one.
    assert.match(exemple[4], /^\+ \|4 /);
    assert.match(exemple[5], /^  4\|5 /);
    assert.equal(await compte(), '2 1 3');
    if (locale === 'fr') {
      assert.match(exemple[1], /\[quinze\]/);
      assert.match(exemple[2], /\{trente\}/);
      assert.equal(await resume(), '2 lignes ajoutées, 1 ligne supprimée.');
    } else assert.equal(await resume(), `2 ${ar.addedMany}، 1 ${ar.removedOne}.`);

    // a, b, c against a, x, c: line 2 as a modified pair, then as a plain deletion and addition.
    await type(zoneA, 'a\nb\nc');
    await type(zoneB, 'a\nx\nc');
    assert.deepEqual(await rangs(page), ['  1|1 a', '- 2| [b]', '+ |2 {x}', '  3|3 c']);
    assert.equal(await compte(), '1 1 2');
    if (locale === 'fr') assert.equal(await resume(), '1 ligne ajoutée, 1 ligne supprimée.');
    await option(2).uncheck();
    assert.deepEqual(await rangs(page), ['  1|1 a', '- 2| b', '+ |2 x', '  3|3 c']);
    assert.equal(await page.locator('#tool .diff-modified').count(), 0);
    await option(2).check();

    // Words inside a line: only the changed word is marked, spaces kept.
    await type(zoneA, 'le chat dort\nfin');
    await type(zoneB, 'le chien dort\nfin');
    assert.deepEqual(await rangs(page), ['- 1| le [chat] dort', '+ |1 le {chien} dort', '  2|2 fin']);
    await page.locator('#tool button', { hasText: locale === 'fr' ? 'Copier le rapport' : ar.copyReport }).click();
    assert.equal(await clipboard(page), rapport([['-', 1, null, 'le chat dort'], ['+', null, 1, 'le chien dort'], [' ', 2, 2, 'fin']]));

    // A line inserted at the top shifts the new side's numbers only; a final line feed on one
    // side adds no line.
    await type(zoneA, 'x\ny\n');
    await type(zoneB, 'w\nx\ny');
    assert.deepEqual(await rangs(page), ['+ |1 w', '  1|2 x', '  2|3 y']);
    assert.equal(await compte(), '1 0 2');
    await type(zoneA, 'le chat dort\nfin');

    // Identical texts; spacing ignored by default, case on request with French lower-casing.
    const identiques = locale === 'fr' ? 'Les deux textes sont identiques.' : ar.identical;
    await type(zoneB, 'le chat dort\nfin');
    assert.equal(await resume(), identiques);
    assert.equal(await compte(), '0 0 2');
    await type(zoneB, '  le   chat\tdort \nfin');
    assert.equal(await resume(), identiques);
    await option(0).uncheck();
    assert.equal(await compte(), '1 1 1');
    await option(0).check();
    await type(zoneA, 'ÉTÉ À PARIS\nfin');
    await type(zoneB, 'été à Paris\nfin');
    assert.equal(await compte(), '1 1 1');
    await option(1).check();
    assert.equal(await resume(), identiques);
    assert.deepEqual(await rangs(page), ['  1|1 ÉTÉ À PARIS', '  2|2 fin'], 'lines keep their own text');

    // One side empty: the fill-in sentence; over 3,000 lines: the refusal, nothing drawn.
    await type(zoneB, '');
    assert.equal(await page.locator('#tool .fill-in').count(), 1);
    assert.equal(await page.locator('#tool .diff-table').count(), 0);
    await coller(zoneB, `${'x\n'.repeat(3000)}x`);
    const refus = await page.textContent('#tool .err');
    // The limit written as the page writes numbers.
    if (locale === 'fr') assert.equal(refus, 'Comparaison limitée à 3\u202f000 lignes par côté. Découpez vos textes pour comparer des documents plus longs.');
    else assert.equal(refus, ar.limite.replace('{count}', '3,000'));
    assert.equal(await page.locator('#tool .diff-table').count(), 0);
    // 3,000 lines, each ended by its line feed, are within the limit.
    await coller(zoneB, 'x\n'.repeat(3000));
    assert.equal(await page.locator('#tool .err').count(), 0);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// ---- invisible characters -------------------------------------------------------------------

test('invisible characters: look-alike letters, stray characters, French spaces, cleaning and copy', async () => {
  for (const [locale, route] of Object.entries(routes('invisible-chars'))) {
    const { page, problems } = await open(route, '#tool textarea');
    const s = locale === 'fr' ? null : moduleStrings('invisible-chars').ar;
    const texte = page.locator('#tool textarea >> nth=0');
    const nettoye = () => page.inputValue('#tool .invisible-clean textarea');
    const resume = () => page.textContent('#tool .out-sentence');
    const chiffres = async () => (await page.$$eval('#tool .stat .v', (v) => v.map((e) => e.textContent))).join(' ');
    const detail = () => page.$$eval('#tool .invisible-list li', (li) => li.map((e) => e.textContent));
    const jetons = () => page.$$eval('#tool .invisible-preview mark', (m) => m.map((e) => `${e.textContent}:${e.classList.contains('is-red') ? 'r' : 'a'}`));
    const option = (cle) => page.locator(`#tool input[data-option=${cle}]`);

    assert.equal(await page.locator('#tool .fill-in').count(), 1);
    assert.equal(await page.locator('#tool .invisible-clean').isHidden(), true);

    // A Cyrillic "о" inside a Latin word: one deceptive letter, the cleaned text has the Latin "o".
    await type(texte, 'B\u043enjour');
    assert.equal(await resume(), locale === 'fr'
      ? '0 caractère(s) parasite(s) et 1 lettre(s) trompeuse(s) dans ce texte.'
      : s.trompeuses.replace('{parasites}', '0').replace('{deceptive}', '1'));
    assert.equal(await page.locator('#tool .out-sentence.err').count(), 1);
    assert.equal(await nettoye(), 'Bonjour');
    assert.deepEqual(await detail(), [locale === 'fr' ? 'U+043E (\u043e) — Lettre non latine au tracé de « o » — × 1'
      : `U+043E (\u043e) — ${s.lettre.replace('{latin}', 'o')} — × 1`]);
    assert.deepEqual(await jetons(), ['\u043e:r']);
    await option('corrigerLettres').uncheck();
    assert.equal(await nettoye(), 'B\u043enjour');
    await option('corrigerLettres').check();

    // Stray characters: counted by code point, by descending count then first appearance;
    // a tag character (two UTF-16 units) included.
    await type(texte, 'a\u200bb\u200bc\u200ed\u2003e\u{E0041}');
    assert.equal(await resume(), locale === 'fr' ? '4 caractère(s) parasite(s) dans ce texte.' : s.parasites.replace('{parasites}', '4'));
    assert.equal(await chiffres(), '11 6 4 0');
    assert.deepEqual((await detail()).map((x) => x.split(' — ')[0] + x.slice(x.lastIndexOf(' '))), [
      'U+200B 2', 'U+200E 1', 'U+2003 1', 'U+E0041 1',
    ]);
    if (locale === 'fr') assert.match((await detail())[2], /Variante d’espace/);
    assert.deepEqual(await jetons(), ['U+200B:r', 'U+200B:r', 'U+200E:r', 'U+2003:a', 'U+E0041:r']);
    assert.equal(await nettoye(), 'abcd e');
    await option('retirerDirection').uncheck();
    assert.equal(await nettoye(), 'abc\u200ed e');
    await option('retirerDirection').check();
    await page.locator('#tool .invisible-clean button').click();
    assert.equal(await clipboard(page), 'abcd e');

    // A narrow no-break space before "?" is typography: counted, kept, the text is clean;
    // replaced only with the fourth option.
    await type(texte, 'Pourquoi\u202f?');
    assert.equal(await resume(), locale === 'fr' ? 'Aucun caractère parasite. Ce texte est propre.' : s.propre);
    assert.equal(await page.locator('#tool .out-sentence.success').count(), 1);
    assert.equal(await chiffres(), '10 10 0 1');
    assert.equal(await nettoye(), 'Pourquoi\u202f?');
    assert.deepEqual(await jetons(), ['U+202F:a']);
    await option('remplacerInsecables').check();
    assert.equal(await nettoye(), 'Pourquoi ?');

    // A clean text: no list, no preview.
    await type(texte, 'Rien à signaler.');
    assert.equal(await page.locator('#tool .invisible-list').count(), 0);
    assert.equal(await page.locator('#tool .invisible-preview').count(), 0);
    assert.equal(await nettoye(), 'Rien à signaler.');
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// ---- the text workbench ------------------------------------------------------------------------

test('text workbench: the typed text follows from the sorter to the comparison and the cleaner', async () => {
  const { page, problems } = await open(routes('sort-lines').fr, '#tool textarea');
  const mode = (impl) => page.locator(`a[data-workbench-mode][data-impl=${impl}]`).first();
  await type(page.locator('#tool textarea'), 'B\u043enjour\nabc');
  await page.locator('#tool button[data-ordre=az]').click();

  // The comparison opens empty in the workbench, so the text lands in its first field.
  await mode('text-diff').click();
  await page.waitForSelector('#tool[data-impl=text-diff] textarea');
  assert.equal(await page.inputValue('#tool textarea >> nth=0'), 'B\u043enjour\nabc');
  assert.equal(await page.inputValue('#tool textarea >> nth=1'), '');
  assert.equal(await page.locator('#tool .fill-in').count(), 1);

  await mode('invisible-chars').click();
  await page.waitForSelector('#tool[data-impl=invisible-chars] .invisible-clean');
  assert.equal(await page.inputValue('#tool .invisible-clean textarea'), 'Bonjour\nabc');

  // Back to the sorter: as it was left, order chosen and result shown.
  await mode('sort-lines').click();
  await page.waitForSelector('#tool[data-impl=sort-lines] .sort-result');
  assert.equal(await page.textContent('#tool .sort-result .out'), 'abc\nB\u043enjour');
  assert.deepEqual(problems, []);
  await page.close();
});
