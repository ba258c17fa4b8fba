// The QR code page in the built app's site, in French and in Arabic: the sample address is
// drawn at once, typing gives the version sentence (capitals and digits in their smaller
// symbols), the PNG download is read back by an independent decoder (zbarimg) and the SVG
// download has the picture's size; a text too long for version 40 is refused in the page's
// language; on the Arabic page the Wi-Fi sample of the hint and the field keep their order.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('confidentialite').find((t) => t.impl === 'qrcode');
const routes = { fr: `/${entree.fr.slug}`, ar: `/ar/${entree.ar.slug}` };

const site = siteUnderTest({ acceptDownloads: true }, '#tool canvas');
const open = (route) => site.open(route);

async function type(page, value) {
  const area = page.locator('#tool textarea');
  await area.fill('');
  await area.fill(value);
}

const message = (page) => page.textContent('#tool .out-sentence');

test('French and Arabic pages draw the sample and follow the text and the level', async () => {
  for (const route of Object.values(routes)) {
    const { page, problems } = await open(route);
    // The sample address is drawn on opening: version 2 at level M, 33 modules with the margin.
    assert.equal(await page.inputValue('#tool textarea'), 'https://quorix.app');
    assert.match(await message(page), /2 — 25×25/);
    assert.deepEqual(await page.$eval('#tool canvas', (c) => [c.width, c.height]), [264, 264]);

    await type(page, 'a'.repeat(17));
    assert.match(await message(page), /2 — 25×25/, 'version 1-M holds 14 bytes');
    await page.selectOption('#tool select', 'L');
    assert.match(await message(page), /1 — 21×21/);
    if (route === routes.fr) assert.equal(await message(page), 'Version 1 — 21×21 modules');
    // Capitals, digits and URL signs take 11 bits a pair: 23 of them fit version 1-L.
    await type(page, 'HTTPS://EXAMPLE.COM/ABC');
    assert.match(await message(page), /1 — 21×21/);

    // The canvas is white around and black in the finder's corner.
    const [coin, marge] = await page.$eval('#tool canvas', (c) => {
      // One readback only: several would draw the browser's performance warning.
      const { data } = c.getContext('2d').getImageData(0, 0, c.width, c.height);
      const px = (x, y) => [...data.slice(4 * (y * c.width + x), 4 * (y * c.width + x) + 4)];
      return [px(33, 33), px(2, 2)];
    });
    assert.deepEqual(coin, [0, 0, 0, 255]);
    assert.deepEqual(marge, [255, 255, 255, 255]);

    // Empty: the canvas is cleared and the downloads wait.
    await type(page, '   ');
    assert.equal(await page.$eval('#tool canvas', (c) => c.width), 0);
    assert.equal(await page.locator('#tool button >> nth=0').isDisabled(), true);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('the downloads: a PNG that decodes to the text, an SVG of the same size', async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'qrcode-'));
  try {
    for (const route of Object.values(routes)) {
      const { page, problems } = await open(route);
      const texte = 'Café crème — مرحبا بالعالم 😀 https://quorix.app/generer-qr-code';
      await type(page, texte);
      await page.selectOption('#tool select', 'Q');

      const [png] = await Promise.all([page.waitForEvent('download'), page.locator('#tool button >> nth=0').click()]);
      assert.equal(png.suggestedFilename(), 'qrcode.png');
      const pngFile = path.join(dir, 'qrcode.png');
      await png.saveAs(pngFile);
      if (existsSync('/usr/bin/zbarimg')) {
        const lu = execFileSync('zbarimg', ['--nodbus', '--raw', '-q', '-Sdisable', '-Sqrcode.enable', pngFile], { encoding: 'utf8' });
        assert.equal(lu, `${texte}\n`, route);
      }

      const [svg] = await Promise.all([page.waitForEvent('download'), page.locator('#tool button >> nth=1').click()]);
      assert.equal(svg.suggestedFilename(), 'qrcode.svg');
      const svgFile = path.join(dir, 'qrcode.svg');
      await svg.saveAs(svgFile);
      const cote = await page.$eval('#tool canvas', (c) => c.width);
      const markup = readFileSync(svgFile, 'utf8');
      assert.match(markup, new RegExp(`<svg [^>]*width="${cote}" height="${cote}"`));
      assert.match(markup, /shape-rendering="crispEdges"/);
      assert.deepEqual(problems, [], route);
      await page.close();
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a text too long for a QR code is refused in the page language', async () => {
  for (const [locale, route] of Object.entries(routes)) {
    const { page, problems } = await open(route);
    await page.selectOption('#tool select', 'H');
    await type(page, 'x'.repeat(1274));
    const texte = await page.textContent('#tool .err');
    if (locale === 'fr') assert.equal(texte, 'Contenu trop long pour un QR code.');
    else assert.ok(!/Contenu/.test(texte) && texte.length > 5, texte);
    assert.equal(await page.$eval('#tool canvas', (c) => c.width), 0);
    // One byte less fits: version 40.
    await type(page, 'x'.repeat(1273));
    assert.match(await message(page), /40 — 177×177/);
    // Digits take 10 bits a three: 7,089 of them fit version 40-L, one more does not.
    await page.selectOption('#tool select', 'L');
    await type(page, '7'.repeat(7089));
    assert.match(await message(page), /40 — 177×177/);
    await type(page, '7'.repeat(7090));
    if (locale === 'fr') assert.equal(await page.textContent('#tool .err'), 'Contenu trop long pour un QR code.');
    assert.equal(await page.$eval('#tool canvas', (c) => c.width), 0);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

// Where the pieces are drawn, each found after the one before in an element's text: the left
// edge of each piece's first character. Pieces read in logical order have rising edges.
function bords(element, pieces) {
  const textes = [];
  const w = document.createTreeWalker(element, 4);
  for (let n = w.nextNode(); n; n = w.nextNode()) textes.push(n);
  const tout = textes.map((n) => n.data).join('');
  let depuis = 0;
  return pieces.map((p) => {
    let i = tout.indexOf(p, depuis);
    if (i < 0) return null;
    depuis = i + p.length;
    for (const n of textes) {
      if (i < n.data.length) {
        const r = document.createRange();
        r.setStart(n, i);
        r.setEnd(n, i + 1);
        return r.getBoundingClientRect().left;
      }
      i -= n.data.length;
    }
    return null;
  });
}

test('on the Arabic page the Wi-Fi sample and a typed Wi-Fi description read left to right', async () => {
  const { page, problems } = await open(routes.ar);
  // The hint's sample is isolated, and drawn from "WIFI" on the left to ";;" on the right.
  const hint = page.locator('#tool .field .hint');
  assert.deepEqual(await hint.evaluate((e) => [...e.querySelectorAll('bdi')].map((b) => [b.textContent, getComputedStyle(b).direction])),
    [['WIFI:T:WPA;S:اسم الشبكة;P:كلمة المرور;;', 'ltr']]);
  const x = await hint.evaluate(bords, ['WIFI', ';S:', ';P:', ';;']);
  assert.ok(x.every((v, i) => v !== null && (i === 0 || v > x[i - 1])), x.join());

  // The field takes the direction of what is typed.
  const sens = () => page.$eval('#tool textarea', (e) => getComputedStyle(e).direction);
  assert.equal(await sens(), 'ltr', 'the sample address');
  await type(page, 'WIFI:T:WPA;S:مقهى;P:12345678;;');
  assert.equal(await sens(), 'ltr');
  await type(page, 'مرحبا WIFI');
  assert.equal(await sens(), 'rtl');
  assert.deepEqual(problems, []);
  await page.close();
});
