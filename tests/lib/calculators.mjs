// Shared set-up of the tool pages' browser tests: one browser for the file's tests, and
// pages opened on a tool once its form is built. QUORIX_ENGINE chooses the browser:
// "window", the real desktop window driven through WebKitWebDriver, or "chromium"
// (the default), the site served on loopback by the desktop executable.
import { before, after } from 'node:test';
import { startServer, launchBrowser, watchedPage } from './serve.mjs';
import { launchWindow, ORIGIN } from './window.mjs';

export const engine = process.env.QUORIX_ENGINE ?? 'chromium';
export const inWindow = engine === 'window';

// Registers the browser for the file's tests; `open(route)` gives a watched page
// (console errors, uncaught errors and policy violations collected in `problems`) once
// `ready` (by default a calculator's form) is in the page. `clipboard(page)` reads the
// text the page copied.
export function siteUnderTest(pageOptions = {}, ready = '#tool .calc') {
  const site = { engine, server: null, browser: null, origin: null };
  before(async () => {
    if (inWindow) {
      site.browser = await launchWindow({ timezoneId: pageOptions.timezoneId });
      site.origin = ORIGIN;
    } else {
      site.server = await startServer();
      site.browser = await launchBrowser();
      site.origin = site.server.origin;
    }
  });
  after(async () => {
    await site.browser?.close();
    site.server?.stop();
  });
  site.open = async (route, options = pageOptions, readySelector = ready) => {
    const { page, problems } = inWindow ? await site.browser.watchedPage() : await watchedPage(site.browser, options);
    await page.goto(site.origin + route);
    await page.waitForSelector(readySelector, { state: 'attached' });
    return { page, problems };
  };
  // In the window, the system clipboard as another program reads it; in Chromium, the
  // page's clipboard (granted by the page options).
  site.clipboard = (page) => (inWindow ? site.browser.clipboard() : page.evaluate(() => navigator.clipboard.readText()));
  // The copied item with its types, its HTML (where it has some) and its text.
  site.clipboardItem = async (page) => {
    if (inWindow) {
      const targets = site.browser.clipboard('TARGETS').split('\n').filter(Boolean);
      const types = [...new Set(targets.map((t) => (t === 'UTF8_STRING' || t === 'STRING' || t === 'TEXT' ? 'text/plain' : t)))];
      return { types, html: types.includes('text/html') ? site.browser.clipboard('text/html') : '', text: site.browser.clipboard() };
    }
    return page.evaluate(async () => {
      const [item] = await navigator.clipboard.read({ unsanitized: ['text/html'] });
      const html = item.types.includes('text/html') ? await (await item.getType('text/html')).text() : '';
      return { types: item.types, html, text: await (await item.getType('text/plain')).text() };
    });
  };
  return site;
}

// The catalogue entries and module strings, read from the same data as the generator.
export { catalogue, moduleStrings } from './catalogue.mjs';
