// The site as the window sees it, served on loopback by the desktop executable, and a
// Chromium to look at it.
import { chromium } from 'playwright-core';
import { startProcess } from './process.mjs';

export async function startServer(extra = []) {
  const desktop = process.env.QUORIX_DESKTOP ?? 'build/native/shell/quorix-desktop';
  const server = startProcess(desktop, ['--serve', '0', ...extra]);
  const line = await server.waitForLine(/http:\/\/127\.0\.0\.1:\d+/);
  const origin = line.match(/http:\/\/127\.0\.0\.1:\d+/)[0];
  return { origin, stop: () => server.child.kill('SIGTERM') };
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--disable-background-networking',
      '--disable-component-update', '--no-first-run', '--disable-sync'],
  });
}

// A page that records every console error, uncaught exception and policy violation.
export async function watchedPage(browser, options = {}) {
  const page = await browser.newPage(options);
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') problems.push(`console ${m.type()}: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (e) => {
      console.error(`policy violation: ${e.violatedDirective} ${e.blockedURI}`);
    });
  });
  return { page, problems };
}
