// The real window at its narrowest (390 px, just above its 380 px minimum): pages of each
// kind, in French and Arabic, fit without sideways scrolling, as the Chromium check finds at
// 320 and 390 px for every page; a calculator still computes there.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchWindow } from '../lib/window.mjs';

let browser;
before(async () => { browser = await launchWindow(); });
after(async () => { await browser?.close(); });

const PAGES = ['/', '/c/batiment', '/calcul-tva', '/calcul-peinture', '/formater-json', '/signature-email', '/abonnement',
  '/ar', '/ar/hisab-daribat-alqima-almudafa'];

test('pages fit the window at 390 px, in French and Arabic', async () => {
  const { page, problems } = await browser.watchedPage();
  await page.goto('/');
  const size = await page.setViewportSize({ width: 390, height: 800 });
  assert.equal(size.width, 390);
  const wide = [];
  for (const route of PAGES) {
    await page.goto(route);
    await page.waitForSelector('body', { state: 'attached' });
    // Measured once the page has built itself (a tool's container included), and left only
    // then, so that no load of it is cut short.
    await page.waitForFunction(() => document.readyState === 'complete' && (!document.getElementById('tool')?.dataset.impl
      || [...document.getElementById('tool').children].some((c) => c.localName !== 'noscript')), undefined, { timeout: 15000 });
    const { w, vw } = await page.evaluate(() => {
      for (const d of document.querySelectorAll('details')) d.open = true;
      return { w: document.documentElement.scrollWidth, vw: window.innerWidth };
    });
    if (w > 390) wide.push(`${route}: ${w} px in a ${vw} px window`);
  }
  assert.deepEqual(wide, []);
  await page.goto('/calcul-tva');
  await page.waitForSelector('#tool .calc', { state: 'attached' });
  const fields = page.locator('#tool input[type=text]');
  await fields.nth(0).fill('1000');
  await fields.nth(1).fill('20');
  assert.match(await page.textContent('#tool'), /1[\s\u202f\u00a0.,]?200[.,]00/);
  assert.deepEqual(problems, []);
});
