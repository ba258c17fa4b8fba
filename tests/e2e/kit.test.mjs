// The tools' kit (_ui) and the calculator helper (_calc), exercised inside a real tool
// page of the preview site (German, so that translations and fall-backs show).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser } from '../lib/serve.mjs';

const image = process.env.QUORIX_PREVIEW_IMAGE ?? 'build/native/site/preview.qxa';
let server, browser, page;
before(async () => {
  server = await startServer(['--assets', image]);
  browser = await launchBrowser();
  page = await browser.newPage();
  // A German tool page; its own module is not part of the preview, the kit is.
  await page.goto(server.origin + '/de/mehrwertsteuer-rechner');
  await page.waitForSelector('#tool[data-locale="de"]', { state: 'attached' });
});
after(async () => {
  await browser?.close();
  server?.stop();
});

test('sizes, labels and module strings', async () => {
  const r = await page.evaluate(async () => {
    const ui = await import(document.querySelector('link[rel="modulepreload"][href^="/tools/_ui?"]').getAttribute('href'));
    globalThis.QUORIX_I18N_MODULE = { essai: { titre: 'Titel' } };
    const T = ui.tr('essai', { titre: 'Titre', absent: 'Texte français', name: 'Nom' });
    return {
      locale: ui.LOCALE,
      sizes: [0, 1023, 1024, 1048575, 1048576, 5 * 1048576 + 1].map(ui.humanSize),
      copy: ui.t('copy'),
      unknown: ui.t('nope'),
      titre: [T('titre'), T.titre],
      absent: T('absent'),
      missingKey: T('neither'),
      name: T('name'),
    };
  });
  assert.equal(r.locale, 'de');
  assert.deepEqual(r.sizes, ['0 B', '1023 B', '1.0 KB', '1024.0 KB', '1.00 MB', '5.00 MB']);
  assert.notEqual(r.copy, 'Copier');
  assert.equal(r.unknown, 'nope');
  assert.deepEqual(r.titre, ['Titel', 'Titel']);
  assert.equal(r.absent, 'Texte français', 'a key missing from the table shows the built-in French');
  assert.equal(r.missingKey, 'neither');
  assert.equal(r.name, 'Nom', 'a key clashing with a function property stays readable through T(key)');
});

// An engine refusal's figures are written as the page writes numbers; its texts stay as
// they are (a code, a name).
test("an engine error's placeholders in the page's language", async () => {
  const cases = [
    ['/calcul-tva', 'Au plus 1\u202f000\u202f000 kg, pas 2,5 (code 1000000).'],
    ['/en/vat-calculator', 'Au plus 1,000,000 kg, pas 2.5 (code 1000000).'],
    ['/de/mehrwertsteuer-rechner', 'Au plus 1.000.000 kg, pas 2,5 (code 1000000).'],
    ['/ar/hisab-daribat-alqima-almudafa', 'Au plus 1,000,000 kg, pas 2.5 (code 1000000).'],
  ];
  for (const [route, expected] of cases) {
    const p = await browser.newPage();
    await p.goto(server.origin + route);
    await p.waitForSelector('#tool[data-locale]', { state: 'attached' });
    const shown = await p.evaluate(async () => {
      const href = (name) => document.querySelector(`link[rel="modulepreload"][href^="/tools/${name}?"]`).getAttribute('href');
      const ui = await import(href('_ui'));
      const { ErreurMoteur, messageErreur } = await import(href('_engine'));
      const T = ui.tr('essai', { plafond: 'Au plus {max} {unite}, pas {valeur} (code {code}).' });
      return messageErreur(new ErreurMoteur('plafond', 'Trop grand.', { max: 1000000, unite: 'kg', valeur: 2.5, code: '1000000' }), T);
    });
    assert.equal(shown, expected, route);
    await p.close();
  }
});

test('file picker: drops, counts and the re-offer of earlier files', async () => {
  const r = await page.evaluate(async () => {
    const ui = await import(document.querySelector('link[rel="modulepreload"][href^="/tools/_ui?"]').getAttribute('href'));
    const box = ui.root();
    const got = [];
    const single = ui.filePicker('.pdf', (files) => got.push(files.map((f) => f.name)), false);
    box.append(single);
    const dt = new DataTransfer();
    for (const n of ['a.pdf', 'b.pdf', 'c.pdf']) dt.items.add(new File(['%PDF-1.4'], n, { type: 'application/pdf' }));
    single.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
    const status = single.querySelector('[role=status]').textContent;
    // A new picker for PDFs gets the same files again; one for images does not.
    const again = [];
    box.append(ui.filePicker('application/pdf', (files) => again.push(files.map((f) => f.name)), true));
    const images = [];
    box.append(ui.filePicker('image/*', (files) => images.push(files.length), false));
    await Promise.resolve();
    await new Promise((r) => setTimeout(r, 0));
    return { got, status, again, images };
  });
  assert.deepEqual(r.got, [['a.pdf', 'b.pdf', 'c.pdf']]);
  assert.match(r.status, /^3 /);
  assert.deepEqual(r.again, [['a.pdf', 'b.pdf', 'c.pdf']]);
  assert.deepEqual(r.images, []);
});

test('the safety net keeps one error paragraph, the latest', async () => {
  const texts = await page.evaluate(async () => {
    const ui = await import(document.querySelector('link[rel="modulepreload"][href^="/tools/_ui?"]').getAttribute('href'));
    ui.root();
    Promise.reject(new Error('Erreur un'));
    Promise.reject(new Error('Erreur deux'));
    await new Promise((r) => setTimeout(r, 50));
    return [...document.querySelectorAll('#tool > p.err')].map((p) => p.textContent);
  });
  assert.deepEqual(texts, ['Erreur deux']);
});

test('calculator forms recompute on input and ask for what is missing', async () => {
  const r = await page.evaluate(async () => {
    const ui = await import(document.querySelector('link[rel="modulepreload"][href^="/tools/_ui?"]').getAttribute('href'));
    const { calculatrice, lireNombre } = await import(document.querySelector('link[rel="modulepreload"][href^="/tools/_calc?"]').getAttribute('href'));
    const box = ui.root();
    const calc = calculatrice(box, {
      champs: [{ key: 'ht', label: 'HT' }, { key: 'taux', label: 'Taux', value: '20' }],
      calculer: ({ ht, taux }) => {
        if (taux < 0) throw new Error('Taux négatif.');
        return ht * (1 + taux / 100);
      },
      rendre: (ttc, zone) => zone.append(ui.out(ttc.toFixed(2))),
      incomplet: 'Saisissez un montant.',
    });
    const seen = [box.querySelector('.calc-result').textContent];
    const set = (key, v) => { calc.inputs[key].value = v; calc.inputs[key].dispatchEvent(new Event('input', { bubbles: true })); };
    set('ht', '1 234,5');
    seen.push(box.querySelector('.calc-result').textContent);
    set('taux', '-1');
    seen.push(box.querySelector('.calc-result').textContent);
    const parsed = ['12,5', '1 000', '-3', '1e3', '', 'abc', '1,2,3', '.5', '١٢٫٥', '١٬٠٠٠'].map(lireNombre);
    return { seen, parsed, ids: [...box.querySelectorAll('label')].map((l) => l.htmlFor) };
  });
  assert.deepEqual(r.seen, ['Saisissez un montant.', '1481.40', 'Taux négatif.']);
  assert.deepEqual(r.parsed, [12.5, 1000, -3, 1000, null, null, null, 0.5, 12.5, 1000]);
  assert.ok(r.ids.every((id) => /^f\d+$/.test(id)));
});

test('calculator forms never read text that is not a number as an empty field', async () => {
  const r = await page.evaluate(async () => {
    const ui = await import(document.querySelector('link[rel="modulepreload"][href^="/tools/_ui?"]').getAttribute('href'));
    const { calculatrice } = await import(document.querySelector('link[rel="modulepreload"][href^="/tools/_calc?"]').getAttribute('href'));
    const box = ui.root();
    const appels = [];
    // An optional field counts as 0 when emptied, as a view on this helper would count it.
    const calc = calculatrice(box, {
      champs: [{ key: 'prix', label: 'Preis' }, { key: 'frais', label: 'Gebühren', value: '10', optional: true }],
      calculer: (v) => { appels.push(v); return v.prix + (v.frais ?? 0); },
      rendre: (total, zone) => zone.append(ui.out(String(total))),
      incomplet: 'Preis eingeben.',
    });
    const set = (key, v) => { calc.inputs[key].value = v; calc.inputs[key].dispatchEvent(new Event('input', { bubbles: true })); };
    const etat = () => ({
      text: box.querySelector('.calc-result').textContent,
      alert: box.querySelector('.calc-result [role=alert]') !== null,
      invalid: Object.keys(calc.inputs).filter((k) => calc.inputs[k].getAttribute('aria-invalid') === 'true'),
    });
    const seen = [];
    const cases = [['prix', '100'], ['frais', 'abc'], ['frais', ' \u00a0'], ['prix', '12abc'], ['prix', ''], ['frais', '1,2,3'], ['frais', '5'], ['prix', '-']];
    for (const [key, v] of cases) {
      const avant = appels.length;
      set(key, v);
      seen.push({ ...etat(), computed: appels.length > avant });
    }
    // A "change" after text that reads like an empty field still redraws.
    calc.inputs.prix.value = 'x';
    calc.inputs.prix.dispatchEvent(new Event('change', { bubbles: true }));
    set('prix', '');
    calc.inputs.prix.value = 'y';
    calc.inputs.prix.dispatchEvent(new Event('change', { bubbles: true }));
    seen.push(etat());
    return seen;
  });
  const notANumber = (label) => ({ text: `„${label}“: Geben Sie eine Zahl ein.`, alert: true, invalid: [label === 'Preis' ? 'prix' : 'frais'], computed: false });
  assert.deepEqual(r, [
    { text: '110', alert: false, invalid: [], computed: true },
    notANumber('Gebühren'),
    { text: '100', alert: false, invalid: [], computed: true },
    notANumber('Preis'),
    { text: 'Preis eingeben.', alert: false, invalid: [], computed: false },
    notANumber('Gebühren'),
    { text: 'Preis eingeben.', alert: false, invalid: [], computed: false },
    notANumber('Preis'),
    { text: '„Preis“: Geben Sie eine Zahl ein.', alert: true, invalid: ['prix'] },
  ]);
});

test('a text table in a text block keeps its lines whole, and the block its text', async () => {
  await page.setViewportSize({ width: 320, height: 700 });
  const table = ['Poste              Valeur', '─────────────────  ──────', 'Surface des murs   35,00 m² (2 × (4,00 + 3,00) × 2,50)', 'Peinture           6,62 L'];
  const sentence = 'Achat au plus juste : un pot de 5 L et deux pots de 1 L, soit 7 L pour couvrir les murs de la pièce.';
  const cases = [
    // [text, the lines of each table in it]
    [sentence, []],
    [table.join('\n'), [table]],
    [[...table, '', sentence].join('\n'), [table]],
    [[sentence, ...table, '', ...table].join('\n'), [table, table]],
    [['─── ───', 'a  b'].join('\n'), []],  // a rule with no header line above it
    ['', []],
  ];
  const r = await page.evaluate(async (texts) => {
    const ui = await import(document.querySelector('link[rel="modulepreload"][href^="/tools/_ui?"]').getAttribute('href'));
    const box = ui.root();
    return texts.map((text) => {
      const block = ui.out(text);
      box.replaceChildren(block);
      const spans = [...block.querySelectorAll('.out-table')];
      const seen = {
        tables: spans.map((s) => s.textContent.split('\n')),
        // One line box per line of a table: none wrapped at this width.
        whole: spans.every((s) => new Set([...s.getClientRects()].filter((q) => q.width > 0).map((q) => Math.round(q.top))).size === s.textContent.split('\n').length),
        scrolls: block.scrollWidth > block.clientWidth,
        page: document.documentElement.scrollWidth <= document.documentElement.clientWidth,
      };
      // Written again into the same block (as a calculator does on each input).
      const first = block.textContent;
      return { ...seen, same: first === text && ui.remplirSortie(block, text).textContent === text };
    });
  }, cases.map(([text]) => text));
  cases.forEach(([text, tables], i) => {
    assert.ok(r[i].same, `case ${i}: the block's text is the text given`);
    assert.deepEqual(r[i].tables, tables, `case ${i}`);
    assert.ok(r[i].whole, `case ${i}: a table's lines wrapped`);
    assert.equal(r[i].scrolls, tables.length > 0, `case ${i}: only a table makes the block scroll sideways`);
    assert.ok(r[i].page, `case ${i}: the page itself stays within the screen`);
  });
  await page.setViewportSize({ width: 1280, height: 720 });
});
