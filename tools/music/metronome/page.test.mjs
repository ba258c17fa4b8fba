// The metronome page: the figures and delay times of the tempo in the page's number format,
// clicks running on the audio clock with the beat dots lit in turn (the first beat amber),
// the tempo found from taps, an out-of-range tempo brought back within 20 to 300, and the
// schedule's drift from an ideal grid over ten simulated minutes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('musique').find((t) => t.impl === 'metronome');
const routes = { fr: `/${entree.fr.slug}`, en: `/en/${entree.en.slug}`, ar: `/ar/${entree.ar.slug}` };
const site = siteUnderTest({}, '#tool .metronome-figures .stat');
const valeurs = (page) => page.$$eval('#tool .metronome-figures .stat .v', (es) => es.map((e) => e.textContent));
const ligne = (page, nom) => page.evaluate((n) => [...document.querySelectorAll('#tool table tbody tr')]
  .map((tr) => [...tr.children].map((td) => td.textContent)).find((l) => l[0] === n), nom);

test('French page: figures at 120 and 60, delay times, a tempo out of range', async () => {
  const { page, problems } = await site.open(routes.fr);
  assert.deepEqual(await valeurs(page), ['120', '500,0 ms', '2,00 s', '500,0 ms']);
  assert.equal(await page.textContent('#tool .tempo-mark'), 'Indication de tempo usuelle : Allegro');
  assert.deepEqual(await ligne(page, 'Croche pointée'), ['Croche pointée', '375,00 ms', '2,667 Hz']);
  assert.deepEqual(await ligne(page, 'Croche de triolet'), ['Croche de triolet', '166,67 ms', '6,000 Hz']);
  await page.selectOption('#tool select >> nth=1', '4');
  await page.waitForFunction(() => document.querySelectorAll('#tool .metronome-figures .stat .v')[3]?.textContent === '125,0 ms');
  await page.fill('#tool input >> nth=0', '60');
  await page.waitForFunction(() => document.querySelector('#tool .tempo-mark')?.textContent.endsWith('Larghetto'));
  assert.match((await valeurs(page))[1], /^1\s000,0 ms$/);
  await page.fill('#tool input >> nth=0', '450');
  await page.waitForFunction(() => document.querySelector('#tool .metronome-figures .stat .v')?.textContent === '300');
  await page.fill('#tool input >> nth=0', '');
  await page.waitForFunction(() => document.querySelector('#tool .metronome-figures .stat .v')?.textContent === '120');
  assert.deepEqual(problems, []);
  await page.close();
});

test('started, the clicks light the beat dots in turn; stopped, they go dark', async () => {
  const { page, problems } = await site.open(routes.fr);
  await page.selectOption('#tool select >> nth=0', '3');
  await page.fill('#tool input >> nth=0', '240');
  await page.click('#tool .metronome-toggle');
  assert.equal(await page.textContent('#tool .metronome-toggle'), 'Arrêter');
  // Three beats at 240: each lit for 250 ms; both the first (amber) and another are seen lit.
  const vus = new Set();
  for (let i = 0; i < 60 && vus.size < 3; i++) {
    const lit = await page.evaluate(() => document.querySelector('#tool .beats .dot.lit')?.dataset.index ?? null);
    if (lit !== null) vus.add(lit);
    await page.waitForTimeout(50);
  }
  assert.deepEqual([...vus].sort(), ['0', '1', '2']);
  await page.click('#tool .metronome-toggle');
  assert.equal(await page.textContent('#tool .metronome-toggle'), 'Démarrer');
  assert.equal(await page.$$eval('#tool .beats .dot.lit', (es) => es.length), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test('tapping four times sets the tempo; the English and Arabic pages speak their language', async () => {
  const { page, problems } = await site.open(routes.en);
  await page.click('#tool .tap');
  assert.equal(await page.textContent('#tool .tap-message'), 'Keep going — 1 tap(s) out of at least 3.');
  for (let i = 0; i < 3; i++) {
    await page.waitForTimeout(400);
    await page.click('#tool .tap');
  }
  assert.match(await page.textContent('#tool .tap-message'), /^4 taps kept — average interval of \d+ ms\.$/);
  const tempo = Number(await page.inputValue('#tool input >> nth=0'));
  assert.ok(tempo >= 100 && tempo <= 150, String(tempo));
  assert.equal((await valeurs(page))[0], String(tempo));
  assert.deepEqual(problems, []);
  await page.close();

  const ar = await site.open(routes.ar);
  assert.equal(await ar.page.evaluate(() => document.documentElement.dir), 'rtl');
  assert.equal(await ar.page.textContent('#tool .tempo-mark'), 'التسمية المعتادة للسرعة: Allegro');
  assert.deepEqual(ar.problems, []);
  await ar.page.close();
});

// Ten minutes of the page's scheduling loop on a simulated audio clock, through the page's own
// engine module: wake-ups every 25 ms arriving up to 20 ms late, and once a three-second stall
// (a tab put to sleep). Every click laid is compared with the ideal grid start + k × 60 /
// tempo / subdivision. The next click is advanced by one addition per click, so the error is
// the rounding of a few thousand additions below 1,024 s, each under 2^-44 s: well under a
// nanosecond in all. The measured figure is reported; the bound asserted is a microsecond,
// a property of the arithmetic, not of the machine's speed.
test('the schedule does not drift over ten simulated minutes', async (t) => {
  const { page, problems } = await site.open(routes.fr);
  const mesures = await page.evaluate(async () => {
    const { chargerMoteur } = await import('/tools/_engine');
    const moteur = await chargerMoteur('music');
    let graine = 12345;
    const hasard = () => ((graine = (graine * 1103515245 + 12345) % 2147483648) / 2147483648);
    const resultats = [];
    for (const [tempo, subdivision] of [[120, 1], [200, 1], [200, 3], [137, 4]]) {
      const depart = 3.7, pas = 60 / tempo / subdivision;
      let etat = { prochain: depart + 0.08, pas: 0 }, derive = 0, clics = 0, attendu = 0, manques = 0, endormi = false;
      for (let maintenant = depart; maintenant < depart + 600;) {
        const r = moteur.appeler('metronome.schedule', { tempo, temps: 4, subdivision, volume: 70, accent: true, ...etat, maintenant }).valeur;
        for (const c of r.clics) {
          if (c.pas !== attendu) manques += c.pas - attendu;
          attendu = c.pas + 1;
          derive = Math.max(derive, Math.abs(c.temps - (depart + 0.08 + c.pas * pas)));
          clics += 1;
        }
        etat = { prochain: r.prochain, pas: r.pas };
        const sommeil = !endormi && maintenant > depart + 300;
        if (sommeil) endormi = true;
        maintenant += 0.025 + (sommeil ? 3 : hasard() * 0.02);
      }
      resultats.push({ tempo, subdivision, clics, manques, deriveMs: derive * 1000 });
    }
    return resultats;
  });
  for (const m of mesures) {
    t.diagnostic(`${m.tempo} BPM, ${m.subdivision} click(s) a beat: ${m.clics} clicks in 10 simulated minutes, maximum drift ${m.deriveMs.toExponential(2)} ms`);
    // Ten minutes of clicks, less those of the stall skipped on waking.
    const parMinute = m.tempo * m.subdivision;
    assert.ok(Math.abs(m.clics + m.manques - 10 * parMinute) <= 3, JSON.stringify(m));
    assert.ok(m.manques > 0 && m.manques <= Math.ceil(3.1 * parMinute / 60), JSON.stringify(m));
    assert.ok(m.deriveMs < 1e-3, JSON.stringify(m));
  }
  assert.deepEqual(problems, []);
  await page.close();
});
