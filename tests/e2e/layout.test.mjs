// Phone widths in Chromium: every page the build wrote (home, family pages, tool pages,
// informational pages), in French and in Arabic (right to left), at 320 and 390 px, as
// loaded, with every disclosure open (questions and answers, header menus) and, on a tool
// page, with a long unbroken word typed in each text field, must fit the screen: a document
// wider than its viewport scrolls sideways, and on a right-to-left page hides the start of
// its lines. A failure names the widest box or line of text that sticks out, and the one
// that reaches furthest when it is another.
// Then the shared form controls a phone shows: check boxes beside their labels, colour
// fields as swatches, the home cards' motifs clear of their text.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { startServer, launchBrowser } from '../lib/serve.mjs';

const source = process.env.QUORIX_SOURCE_DIR ?? '.';
const siteRoot = process.env.QUORIX_SITE_ROOT ?? path.join(source, 'build/native/site/root');
const WIDTHS = [390, 320];
const TABS = 4;

// The pages the build wrote, as the server addresses them ("/", "/ar/", "/calcul-tva").
function writtenPages(dir, prefix = '') {
  const pages = [];
  for (const name of readdirSync(dir)) {
    const full = path.join(dir, name);
    if (statSync(full).isDirectory()) pages.push(...writtenPages(full, `${prefix}/${name}`));
    else if (name === 'index.html') pages.push(prefix === '' || /^\/[a-z]{2}$/.test(prefix) ? `${prefix}/` : prefix);
  }
  return pages;
}
const OTHER_LOCALES = /^\/(en|es|de|pt)(\/|$)/;
const PAGES = writtenPages(siteRoot).filter((p) => !OTHER_LOCALES.test(p)).sort();

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// In the page: the document's width against its viewport's, and what sticks out of the
// viewport (boxes, and lines of text that overflow their box), with a short path to find it.
function measure() {
  const doc = document.documentElement;
  const width = doc.clientWidth;
  const describe = (el) => {
    const parts = [];
    for (let e = el; e && e !== document.body && parts.length < 5; e = e.parentElement) {
      let s = e.localName;
      if (e.id) s += `#${e.id}`;
      else if (e.classList.length) s += `.${[...e.classList].slice(0, 2).join('.')}`;
      parts.unshift(s);
    }
    const text = (el.textContent ?? '').trim().replace(/\s+/g, ' ').slice(0, 40);
    return parts.join(' > ') + (text ? ` "${text}"` : '');
  };
  // An element inside a box that clips or scrolls sideways does not widen the document.
  const clips = (e) => getComputedStyle(e).overflowX !== 'visible';
  // Boxes and lines of text, in the document's coordinates (a right-to-left document that
  // overflows scrolls to negative x).
  const out = [];
  const note = (el, r) => {
    const left = r.left + scrollX, right = r.right + scrollX;
    const beyond = Math.max(right - width, -left);
    if (r.width > 0 && beyond > 0.5) out.push({ el, beyond, w: r.width });
  };
  const range = document.createRange();
  const visit = (el) => {
    for (const child of el.childNodes) {
      if (child.nodeType === Node.TEXT_NODE) {
        if (!child.data.trim()) continue;
        range.selectNodeContents(child);
        note(el, range.getBoundingClientRect());
        continue;
      }
      if (child.nodeType !== Node.ELEMENT_NODE || !child.checkVisibility()) continue;
      note(child, child.getBoundingClientRect());
      if (!clips(child)) visit(child);
    }
  };
  visit(document.body);
  // The widest of what sticks out, and what reaches furthest (the innermost of equals).
  const innermost = (list) => list.find((o) => !list.some((p) => p !== o && o.el.contains(p.el)));
  const broadest = Math.max(0, ...out.map((o) => o.w));
  const furthest = Math.max(0, ...out.map((o) => o.beyond));
  const wide = innermost(out.filter((o) => o.w >= broadest - 0.5));
  const far = innermost(out.filter((o) => o.beyond >= furthest - 0.5));
  const show = (o) => o && { what: describe(o.el), w: Math.round(o.w), out: Math.round(o.beyond) };
  return { scroll: doc.scrollWidth, width, widest: show(wide), furthest: show(far) };
}

// In the page: every free-text field of the tool receives one long unbroken word.
function typeLongWords() {
  const word = `https://example.com/${'abcdefghij'.repeat(24)}`;
  const fields = [...document.querySelectorAll('#tool textarea, #tool input[type=text], #tool input[type=url], #tool input:not([type])')]
    .filter((f) => !f.readOnly && !f.disabled && f.inputMode !== 'decimal' && f.checkVisibility());
  for (const f of fields) {
    f.value = word;
    f.dispatchEvent(new Event('input', { bubbles: true }));
  }
  return fields.length > 0;
}

async function settle(page) {
  // A tool page is measured once its view has built the tool.
  await page.waitForFunction(() => {
    const tool = document.getElementById('tool');
    return document.readyState === 'complete' && document.querySelector('dialog.palette') &&
      (!tool || [...tool.children].some((c) => c.localName !== 'noscript'));
  }, undefined, { timeout: 20000 });
  await page.evaluate(() => document.fonts.ready.then(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))));
}

test('no page scrolls sideways at 320 and 390 px, in French and in Arabic', async () => {
  assert.ok(PAGES.length > 100, `pages found under ${siteRoot}: ${PAGES.length}`);
  assert.ok(PAGES.includes('/ar/') && PAGES.includes('/calcul-tva'), 'home and tool pages are listed');
  const context = await browser.newContext({ viewport: { width: WIDTHS[0], height: 780 }, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  const faults = [];
  const check = async (page, route, state) => {
    for (const width of WIDTHS) {
      await page.setViewportSize({ width, height: 780 });
      const m = await page.evaluate(measure);
      if (m.scroll > m.width || m.widest) {
        faults.push(`${route} at ${width} px, ${state}: document ${m.scroll} px wide for ${m.width}` +
          (m.widest ? `; widest: ${m.widest.what}, ${m.widest.w} px` : '') +
          (m.furthest && m.furthest.what !== m.widest.what ? `; furthest out, by ${m.furthest.out} px: ${m.furthest.what}` : ''));
      }
    }
  };
  const queue = [...PAGES];
  const worker = async () => {
    const page = await context.newPage();
    for (let route = queue.shift(); route; route = queue.shift()) {
      await page.setViewportSize({ width: WIDTHS[0], height: 780 });
      await page.goto(server.origin + route);
      await settle(page);
      await check(page, route, 'as loaded');
      await page.evaluate(() => { for (const d of document.querySelectorAll('details')) d.open = true; });
      await check(page, route, 'disclosures open');
      await page.evaluate(() => { for (const d of document.querySelectorAll('details')) d.open = false; });
      // What a tool shows back from a long unbroken entry (an address, a token, a hash) must
      // wrap or scroll inside the tool.
      if (await page.evaluate(typeLongWords)) {
        await page.waitForTimeout(250);
        await check(page, route, 'long words typed');
      }
    }
    await page.close();
  };
  await Promise.all(Array.from({ length: TABS }, worker));
  await context.close();
  assert.deepEqual(faults, [], `${faults.length} page states wider than the screen:\n${faults.join('\n')}`);
});

// In the page: each check box of the tool against the first line of its label's text, each
// colour field's size and its place beside the code typed next to it.
function controls() {
  const range = document.createRange();
  const firstLine = (label) => {
    const walker = document.createTreeWalker(label, NodeFilter.SHOW_TEXT, { acceptNode: (n) => (n.data.trim() ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_REJECT) });
    const text = walker.nextNode();
    if (!text) return null;
    range.selectNodeContents(text);
    // The first line may come in several pieces (runs of another direction): their union.
    const rects = [...range.getClientRects()];
    if (!rects.length) return null;
    const top = Math.min(...rects.map((r) => r.top));
    const first = rects.filter((r) => r.top < top + 2);
    return { top, bottom: Math.max(...first.map((r) => r.bottom)), left: Math.min(...first.map((r) => r.left)), right: Math.max(...first.map((r) => r.right)) };
  };
  const rtl = document.dir === 'rtl';
  const boxes = [...document.querySelectorAll('#tool input[type=checkbox]')].filter((b) => b.checkVisibility()).map((b) => {
    const r = b.getBoundingClientRect();
    const label = b.labels?.[0];
    const line = label && firstLine(label);
    if (!line) return { name: b.outerHTML, fault: 'no label text' };
    const name = label.textContent.trim();
    const gap = rtl ? r.left - line.right : line.left - r.right;
    const centre = (r.top + r.bottom) / 2;
    return {
      name, width: r.width, height: r.height, gap: Math.round(gap),
      onLine: centre > line.top && centre < line.bottom,
    };
  });
  const colours = [...document.querySelectorAll('#tool input[type=color]')].filter((c) => c.checkVisibility()).map((c) => {
    const r = c.getBoundingClientRect();
    const code = c.parentElement.querySelector('input[type=text]');
    const t = code?.getBoundingClientRect();
    return {
      width: r.width, height: r.height,
      besideCode: t ? Math.abs((r.top + r.bottom) / 2 - (t.top + t.bottom) / 2) < 3 && (rtl ? r.right <= t.left : r.left >= t.right) : null,
    };
  });
  return { boxes, colours };
}

test('check boxes sit beside their labels, colour fields are swatches', async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 780 }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  // Boxes inside their label (the building calculators, the text tools) and before a label
  // of their own (the calculator frame); colour fields with a code beside them and alone.
  const routes = ['/calcul-peinture', '/profondeur-de-champ', '/creer-fichier-ics', '/generer-mot-de-passe', '/generer-donnees-test',
    '/signature-email', '/verifier-contraste-couleurs', '/generer-favicon', '/ar/hisab-kamiyat-aldihan', '/ar/tawqi-albarid-alilktruni'];
  let boxes = 0, colours = 0;
  for (const route of routes) {
    await page.goto(server.origin + route);
    await settle(page);
    await page.evaluate(() => { const s = document.querySelector('#tool select'); if (s && [...s.options].some((o) => o.value === 'couleur')) { s.value = 'couleur'; s.dispatchEvent(new Event('change', { bubbles: true })); s.dispatchEvent(new Event('input', { bubbles: true })); } });
    const found = await page.evaluate(controls);
    for (const b of found.boxes) {
      assert.ok(!b.fault, `${route}: ${b.name}: ${b.fault}`);
      assert.ok(b.width >= 14 && b.width <= 24 && b.height >= 14 && b.height <= 24, `${route}: "${b.name}" box is ${b.width}×${b.height}`);
      assert.ok(b.onLine, `${route}: "${b.name}": the box is not on its label's first line`);
      assert.ok(b.gap >= 4 && b.gap <= 16, `${route}: "${b.name}": the label starts ${b.gap} px after the box`);
    }
    for (const c of found.colours) {
      assert.ok(c.width >= 36 && c.width <= 64 && c.height >= 36 && c.height <= 56, `${route}: a colour field is ${c.width}×${c.height}`);
      if (c.besideCode !== null) assert.ok(c.besideCode, `${route}: the swatch is not beside its code`);
    }
    boxes += found.boxes.length;
    colours += found.colours.length;
  }
  assert.ok(boxes >= 12 && colours >= 5, `${boxes} boxes and ${colours} colour fields looked at`);
  await context.close();
});

// In the page: every home card's motif (its ::after, clipped by the card) against every line
// of the card's text; the cards are measured unrotated.
function motifOverlaps() {
  const range = document.createRange();
  const overlaps = [];
  for (const card of document.querySelectorAll('.fam-card')) {
    card.style.transition = 'none';
    card.style.transform = 'none';
    const c = card.getBoundingClientRect();
    const m = getComputedStyle(card, '::after');
    const left = c.left + card.clientLeft + parseFloat(m.left), top = c.top + card.clientTop + parseFloat(m.top);
    const motif = { left: Math.max(left, c.left), top: Math.max(top, c.top),
      right: Math.min(left + parseFloat(m.width), c.right), bottom: Math.min(top + parseFloat(m.height), c.bottom) };
    const walker = document.createTreeWalker(card, NodeFilter.SHOW_TEXT);
    for (let t = walker.nextNode(); t; t = walker.nextNode()) {
      if (!t.data.trim() || !t.parentElement.checkVisibility()) continue;
      range.selectNodeContents(t);
      for (const line of range.getClientRects()) {
        const w = Math.min(line.right, motif.right) - Math.max(line.left, motif.left);
        const h = Math.min(line.bottom, motif.bottom) - Math.max(line.top, motif.top);
        if (w > 0.5 && h > 0.5) overlaps.push(`${card.dataset.fam}: "${t.data.trim().slice(0, 30)}"`);
      }
    }
    card.style.transform = '';
  }
  return overlaps;
}

test("the home cards' motifs stay clear of their text", async () => {
  for (const width of [1280, 390]) {
    const context = await browser.newContext({ viewport: { width, height: 900 } });
    const page = await context.newPage();
    for (const route of ['/', '/ar/']) {
      await page.goto(server.origin + route);
      await settle(page);
      assert.equal(await page.locator('.fam-card').count() > 0, true);
      assert.deepEqual(await page.evaluate(motifOverlaps), [], `${route} at ${width} px`);
    }
    await context.close();
  }
});
