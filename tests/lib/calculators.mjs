// Shared set-up of the calculator pages' browser tests: the built site served on
// loopback, one Chromium, and pages opened on a tool once its form is built.
import { before, after } from 'node:test';
import { createRequire } from 'node:module';
import path from 'node:path';
import { startServer, launchBrowser, watchedPage } from './serve.mjs';

const require = createRequire(import.meta.url);
const source = process.env.QUORIX_SOURCE_DIR ?? '.';

// Registers the server and browser for the file's tests; `open(route)` gives a watched
// page (console errors and policy violations collected in `problems`) once `ready` (by
// default a calculator's form) is in the page.
export function siteUnderTest(pageOptions = {}, ready = '#tool .calc') {
  const site = { server: null, browser: null };
  before(async () => {
    site.server = await startServer();
    site.browser = await launchBrowser();
  });
  after(async () => {
    await site.browser?.close();
    site.server?.stop();
  });
  site.open = async (route, options = pageOptions, readySelector = ready) => {
    const { page, problems } = await watchedPage(site.browser, options);
    await page.goto(site.server.origin + route);
    await page.waitForSelector(readySelector, { state: 'attached' });
    return { page, problems };
  };
  return site;
}

// The catalogue entries and module strings, read from the same data as the generator.
export const catalogue = (family) => require(path.resolve(source, `site/catalogue/tools/${family}.json`));
export const moduleStrings = (impl) => require(path.resolve(source, `site/i18n/modules/${impl}.json`));
