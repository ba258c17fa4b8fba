// The real desktop window as a test browser: quorix-desktop in its automation mode,
// driven by WebKitWebDriver (the same WebKitGTK as the shell) through a WebDriver
// client, behind the small part of the page API the browser tests use. So one test file
// runs in the window and in Chromium alike: `page.locator(…).fill(…)`, `textContent`,
// `selectOption`, `waitForEvent('download')`, `keyboard.press`…
//
// What WebDriver does not carry comes from the shell's report lines on its standard
// output (which the driver passes on): the page's problems ("probe: problem {…}") and
// every finished download ("probe: download PATH"). The window is one page: opening a
// page navigates it, and closing a page leaves the window as it is.
//
// Runs under a display and a session bus (CTest wraps it in tests/lib/under-display.sh).
import { Builder, By, Key } from 'selenium-webdriver';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync, copyFileSync, mkdirSync, appendFileSync } from 'node:fs';
import { descendants, waitGone } from './process.mjs';
import { createServer } from 'node:net';
import os from 'node:os';
import path from 'node:path';

export const ORIGIN = 'quorix://localhost';
const DEFAULT_TIMEOUT = 10000;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// An error of a script or command that met a page being replaced, which a poll retries.
const transientScriptError = (e) =>
  /StaleElementReference|NoSuchFrame/.test(e.name) || (e.name === 'WebDriverError' && !/session/i.test(e.message)) ||
  (e.name === 'JavascriptError' && /parse script result|navigation|unload/i.test(e.message));

// ---- locators: resolved in the page ---------------------------------------------

// A selector of the form "css >> nth=1 >> css:visible" as a list of steps.
function parseSelector(selector) {
  const steps = [];
  for (const raw of selector.split(/\s+>>\s+/)) {
    const part = raw.trim();
    let m;
    if ((m = /^nth=(-?\d+)$/.exec(part))) steps.push({ nth: Number(m[1]) });
    else if ((m = /^visible=(true|false)$/.exec(part))) steps.push({ visible: m[1] === 'true' });
    else if (part.endsWith(':visible')) steps.push({ css: part.slice(0, -':visible'.length) }, { visible: true });
    else steps.push({ css: part });
  }
  return steps;
}

const textMatch = (t) => (t instanceof RegExp ? { source: t.source, flags: t.flags } : { text: String(t) });

// Runs in the page: the elements a list of steps designates, in document order.
const RESOLVE = `
  const visible = (e) => {
    if (!e.isConnected) return false;
    const r = e.getBoundingClientRect();
    // WebKit lays out the content of a closed <details> with a box of its own size.
    if (e.closest('details:not([open]) > :not(summary)')) return false;
    return r.width > 0 && r.height > 0 && getComputedStyle(e).visibility !== 'hidden';
  };
  const matches = (text, m) => m.source !== undefined ? new RegExp(m.source, m.flags).test(text) : text.toLowerCase().includes(m.text.toLowerCase());
  const norm = (s) => (s ?? '').replace(/\\s+/g, ' ').trim();
  const implicitRole = (e) => {
    const n = e.localName;
    if (n === 'button' || (n === 'input' && ['button', 'submit', 'reset'].includes(e.type))) return 'button';
    if (n === 'a' && e.hasAttribute('href')) return 'link';
    if (n === 'input' && e.type === 'checkbox') return 'checkbox';
    if (n === 'input' && e.type === 'radio') return 'radio';
    if (n === 'select') return 'combobox';
    if (n === 'textarea' || (n === 'input' && ['text', 'search', 'email', 'tel', 'url', ''].includes(e.type))) return 'textbox';
    if (/^h[1-6]$/.test(n)) return 'heading';
    return null;
  };
  const accessibleName = (e) => {
    if (e.hasAttribute('aria-label')) return norm(e.getAttribute('aria-label'));
    const by = e.getAttribute('aria-labelledby');
    if (by) return norm(by.split(/\\s+/).map((id) => document.getElementById(id)?.textContent ?? '').join(' '));
    if (e.labels && e.labels.length) return norm([...e.labels].map((l) => l.textContent).join(' '));
    if (e.localName === 'input' && ['button', 'submit', 'reset'].includes(e.type)) return norm(e.value);
    return norm(e.textContent) || norm(e.getAttribute('title'));
  };
  const resolve = (steps) => {
    let set = [document];
    for (const s of steps) {
      if (s.css !== undefined) {
        const found = new Set();
        for (const root of set) for (const e of root.querySelectorAll(s.css)) found.add(e);
        set = [...found];
        if (set.length > 1 && set[0].compareDocumentPosition)
          set.sort((a, b) => (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1));
      } else if (s.frame !== undefined) {
        const docs = [];
        for (const root of set) for (const f of root.querySelectorAll(s.frame)) if (f.contentDocument) docs.push(f.contentDocument);
        set = docs.slice(0, 1);
      } else if (s.nth !== undefined) {
        set = s.nth < 0 ? set.slice(set.length + s.nth, set.length + s.nth + 1) : set.slice(s.nth, s.nth + 1);
      } else if (s.visible !== undefined) {
        set = set.filter((e) => visible(e) === s.visible);
      } else if (s.hasText !== undefined) {
        set = set.filter((e) => matches(norm(e.textContent), s.hasText));
      } else if (s.role !== undefined) {
        const found = [];
        for (const root of set)
          for (const e of root.querySelectorAll('*'))
            if ((e.getAttribute('role') ?? implicitRole(e)) === s.role && (!s.name || (s.exact ? accessibleName(e) === s.name.text : matches(accessibleName(e), s.name))))
              found.push(e);
        set = found;
      }
    }
    return set.filter((e) => e.nodeType === 1);
  };
`;

// The body of a page function that receives (steps, ...rest) and sees `resolve`.
const inPage = (body) => `${RESOLVE}\n${body}`;

class Locator {
  constructor(page, steps) {
    this.page = page;
    this.steps = steps;
  }
  locator(selector, options = {}) {
    let steps = [...this.steps, ...parseSelector(selector)];
    if (options.hasText !== undefined) steps.push({ hasText: textMatch(options.hasText) });
    return new Locator(this.page, steps);
  }
  nth(i) { return new Locator(this.page, [...this.steps, { nth: i }]); }
  first() { return this.nth(0); }
  last() { return this.nth(-1); }
  filter({ hasText }) { return new Locator(this.page, [...this.steps, { hasText: textMatch(hasText) }]); }
  getByRole(role, options = {}) {
    const name = options.name === undefined ? undefined : options.exact ? { text: options.name } : textMatch(options.name);
    return new Locator(this.page, [...this.steps, { role, name, exact: !!options.exact }]);
  }

  // ---- reads ----
  async count() {
    return this.page.script(inPage('return resolve(arguments[0]).length;'), this.steps);
  }
  async all() {
    const n = await this.count();
    return Array.from({ length: n }, (_, i) => this.nth(i));
  }
  // Runs `fn(element, arg)` in the page once one element matches (the first, where
  // several do, as when a page asks for exactly one).
  async evaluate(fn, arg) {
    await this.waitFor({ state: 'attached' });
    return this.page.script(inPage(`const e = resolve(arguments[0])[0]; if (!e) throw new Error('no element');
      return (${fn.toString()})(e, arguments[1]);`), this.steps, arg);
  }
  async evaluateAll(fn, arg) {
    return this.page.script(inPage(`return (${fn.toString()})(resolve(arguments[0]), arguments[1]);`), this.steps, arg);
  }
  textContent() { return this.evaluate((e) => e.textContent); }
  innerText() { return this.evaluate((e) => e.innerText); }
  inputValue() { return this.evaluate((e) => e.value); }
  getAttribute(name) { return this.evaluate((e, n) => e.getAttribute(n), name); }
  isChecked() { return this.evaluate((e) => e.checked); }
  isDisabled() { return this.evaluate((e) => e.disabled === true); }
  isEnabled() { return this.evaluate((e) => e.disabled !== true); }
  async allTextContents() { return this.evaluateAll((es) => es.map((e) => e.textContent)); }
  async isVisible() {
    return this.page.script(inPage(`const e = resolve(arguments[0])[0]; return e ? visible(e) : false;`), this.steps);
  }
  async isHidden() { return !(await this.isVisible()); }

  async waitFor({ state = 'visible', timeout = DEFAULT_TIMEOUT } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const [n, shown] = await this.page.script(inPage(`const es = resolve(arguments[0]);
        return [es.length, es[0] ? visible(es[0]) : false];`), this.steps).catch((e) => {
        if (!transientScriptError(e) || Date.now() > deadline) throw e;
        return [0, false];
      });
      const done = state === 'attached' ? n > 0 : state === 'detached' ? n === 0 : state === 'hidden' ? !shown : shown;
      if (done) return;
      if (Date.now() > deadline) throw new Error(`locator ${JSON.stringify(this.steps)}: not ${state} within ${timeout} ms`);
      await sleep(50);
    }
  }

  // ---- actions, through WebDriver's own input (trusted events, real keys) ----

  // The WebDriver element of the first match, once it is there.
  async element(state = 'attached') {
    await this.waitFor({ state });
    const found = await this.page.script(inPage('return resolve(arguments[0])[0] ?? null;'), this.steps);
    if (!found) throw new Error(`locator ${JSON.stringify(this.steps)}: no element`);
    return found;
  }
  // Retries an action while the element is being replaced, covered or not yet shown,
  // as a user would wait for the page to settle. A click that lands on the element's
  // own label (a styled check box) is the click a user makes; anything else in the way
  // is scrolled out of it first (a sticky bar over the element).
  async act(what, action, state = 'visible') {
    const deadline = Date.now() + DEFAULT_TIMEOUT;
    for (let attempt = 0; ; ++attempt) {
      let element;
      try {
        element = await this.element(state);
        return await action(element);
      } catch (e) {
        const transient = /StaleElementReference|ElementClickIntercepted|ElementNotInteractable|InvalidElementState/.test(e.name);
        if (!transient || Date.now() > deadline) throw new Error(`${what} ${JSON.stringify(this.steps)}: ${e.name} ${e.message}`);
        if (e.name === 'ElementClickInterceptedError' && element) {
          const label = await this.page.script(`const e = arguments[0];
            e.scrollIntoView({ block: 'center', inline: 'center' });
            const r = e.getBoundingClientRect();
            const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
            const label = hit && [...(e.labels ?? [])].find((l) => l.contains(hit));
            return label ? hit : null;`, element);
          if (label && what === 'click') return label.click();
        }
        await sleep(attempt < 3 ? 20 : 100);
      }
    }
  }
  // The element is brought into view at once first: the pages scroll smoothly, and a
  // click sent while they glide lands where the element was.
  async click() {
    await this.act('click', async (e) => {
      await this.page.script(`arguments[0].scrollIntoView({ block: 'center', inline: 'nearest', behavior: 'instant' });
        return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))));`, e);
      return e.click();
    });
  }
  async focus() {
    await this.evaluate((e) => e.focus());
  }
  // Replaces the field's value as a paste would: one input event with the whole text
  // (dates, ranges and colours take their value directly, as their pickers would).
  async fill(value) {
    await this.waitFor({ state: 'visible' });
    await this.evaluate((e, v) => {
      const direct = ['date', 'time', 'datetime-local', 'month', 'week', 'range', 'color'];
      if (e.localName === 'input' && direct.includes(e.type)) {
        e.focus();
        e.value = v;
        e.dispatchEvent(new Event('input', { bubbles: true }));
        e.dispatchEvent(new Event('change', { bubbles: true }));
        return;
      }
      e.focus();
      if (e.isContentEditable) document.execCommand('selectAll');
      else e.select();
      if (v === '') document.execCommand('delete');
      else document.execCommand('insertText', false, v);
    }, String(value));
  }
  // Types key by key, as a keyboard does.
  async type(text) {
    if (text === '') return;
    // A line break is the Enter key, as on a keyboard.
    await this.act('type', (e) => e.sendKeys(text.replace(/\r?\n/g, Key.ENTER)));
  }
  pressSequentially(text) { return this.type(text); }
  async press(key) {
    await this.focus();
    await this.page.keyboard.press(key);
  }
  async selectOption(values) {
    await this.waitFor({ state: 'attached' });
    const wanted = (Array.isArray(values) ? values : [values]).map((v) => (typeof v === 'string' ? { value: v, label: v } : v));
    const chosen = await this.evaluate((select, wanted) => {
      const options = [...select.options];
      const picked = wanted.map((w) => options.find((o) => (w.value !== undefined && o.value === w.value) || (w.label !== undefined && o.label === w.label)) ?? (w.index !== undefined ? options[w.index] : undefined));
      if (picked.some((o) => !o)) return null;
      for (const o of options) o.selected = picked.includes(o);
      select.dispatchEvent(new Event('input', { bubbles: true }));
      select.dispatchEvent(new Event('change', { bubbles: true }));
      return picked.map((o) => o.value);
    }, wanted);
    if (!chosen) throw new Error(`selectOption ${JSON.stringify(values)}: no such option in ${JSON.stringify(this.steps)}`);
    return chosen;
  }
  async setChecked(checked) {
    if ((await this.isChecked()) !== checked) await this.click();
    if ((await this.isChecked()) !== checked) throw new Error(`setChecked(${checked}) did not take on ${JSON.stringify(this.steps)}`);
  }
  check() { return this.setChecked(true); }
  uncheck() { return this.setChecked(false); }
  // Files as a file picker would give them: written to a folder of the session under
  // their names, then chosen through WebDriver.
  async setInputFiles(files) {
    const list = (Array.isArray(files) ? files : [files]).map((f) => {
      if (typeof f === 'string') return path.resolve(f);
      const dir = mkdtempSync(path.join(this.page.browser.scratch, 'fichier-'));
      const file = path.join(dir, f.name);
      writeFileSync(file, f.buffer);
      return file;
    });
    const element = await this.element('attached');
    if (list.length === 0) {
      await this.evaluate((e) => { e.value = ''; e.dispatchEvent(new Event('change', { bubbles: true })); });
      return;
    }
    await element.sendKeys(list.join('\n'));
  }
  async dispatchEvent(type) {
    await this.evaluate((e, t) => e.dispatchEvent(new Event(t, { bubbles: true })), type);
  }
}

// A frame's content, read through the same steps (actions stay in the top document).
class FrameLocator {
  constructor(page, steps) {
    this.page = page;
    this.steps = steps;
  }
  locator(selector) { return new Locator(this.page, [...this.steps, ...parseSelector(selector)]); }
}

// ---- keyboard ---------------------------------------------------------------------

const KEYS = {
  Enter: Key.ENTER, Tab: Key.TAB, Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE, Delete: Key.DELETE,
  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
  Home: Key.HOME, End: Key.END, PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN, Space: ' ',
  Control: Key.CONTROL, Shift: Key.SHIFT, Alt: Key.ALT, Meta: Key.META,
  F1: Key.F1, F2: Key.F2, F3: Key.F3, F4: Key.F4, F5: Key.F5, F6: Key.F6,
};
const keyOf = (name) => KEYS[name] ?? (name.length === 1 ? name : (() => { throw new Error(`unknown key ${name}`); })());

class Keyboard {
  constructor(page) { this.page = page; }
  // "Control+K", "Shift+Tab", "Enter": the modifiers held while the last key is struck.
  async press(combo) {
    const parts = combo === '+' ? ['+'] : combo.split('+');
    const keys = parts.map(keyOf);
    let actions = this.page.driver.actions({ async: true });
    for (const k of keys) actions = actions.keyDown(k);
    for (const k of [...keys].reverse()) actions = actions.keyUp(k);
    await actions.perform();
  }
  // Types into the focused element, key by key (WebDriver's key actions take only the
  // characters of a keyboard's keys; typing into an element takes any text).
  async type(text) {
    if (text === '') return;
    const focused = await this.page.script('return document.activeElement;');
    await focused.sendKeys(text.replace(/\r?\n/g, Key.ENTER));
  }
  async insertText(text) {
    await this.page.evaluate((t) => document.execCommand('insertText', false, t), text);
  }
}

// ---- downloads ----------------------------------------------------------------------

class Download {
  constructor(file) { this.file = file; }
  suggestedFilename() { return path.basename(this.file); }
  async path() { return this.file; }
  async saveAs(to) {
    mkdirSync(path.dirname(to), { recursive: true });
    copyFileSync(this.file, to);
  }
}

// ---- the page -----------------------------------------------------------------------

export class WindowPage {
  constructor(browser) {
    this.browser = browser;
    this.driver = browser.driver;
    this.keyboard = new Keyboard(this);
    this.listeners = [];
    this.problemSink = null;
    browser.pages.add(this);
  }
  // WebDriver's Execute Script, with a plain string body and JSON-able arguments.
  script(body, ...args) {
    return this.driver.executeScript(body, ...args);
  }
  async goto(url) {
    await this.driver.get(url.startsWith('/') ? ORIGIN + url : url);
  }
  async reload() { await this.driver.navigate().refresh(); }
  // Back and Forward. WebKit's driver at times reports an unnamed failure for a page it
  // restores from its cache although the window shows it: the caller checks where the
  // window is, so only a lost session is a failure here.
  async goBack() { await this.history(() => this.driver.navigate().back()); }
  async goForward() { await this.history(() => this.driver.navigate().forward()); }
  async history(move) {
    try {
      await move();
    } catch (e) {
      if (e.name !== 'WebDriverError' || /session/i.test(e.message)) throw e;
      await sleep(100);
    }
  }
  url() { return this.browser.lastUrl; }
  async currentUrl() { return this.driver.getCurrentUrl(); }
  title() { return this.driver.getTitle(); }
  // The window stays; the page stops hearing of its problems and downloads.
  async close() { this.browser.pages.delete(this); }
  async waitForTimeout(ms) { await sleep(ms); }
  // The window's size (no window manager under the virtual display: the view fills it). The
  // window cannot be narrower than its minimum width; the size actually reached is returned.
  async setViewportSize({ width, height }) {
    await this.driver.manage().window().setRect({ width, height });
    // The view follows the window on the main loop's next turns: wait for it, a loaded
    // machine may take seconds.
    for (let i = 0; i < 200; i++) {
      const w = await this.script('return window.innerWidth;');
      if (w === width) break;
      await sleep(50);
    }
    return this.script('return { width: window.innerWidth, height: window.innerHeight };');
  }

  locator(selector, options) { return new Locator(this, []).locator(selector, options); }
  getByRole(role, options) { return new Locator(this, []).getByRole(role, options); }
  frameLocator(selector) { return new FrameLocator(this, [{ frame: selector }]); }

  textContent(selector) { return this.locator(selector).textContent(); }
  innerText(selector) { return this.locator(selector).innerText(); }
  inputValue(selector) { return this.locator(selector).inputValue(); }
  getAttribute(selector, name) { return this.locator(selector).getAttribute(name); }
  isVisible(selector) { return this.locator(selector).isVisible(); }
  isHidden(selector) { return this.locator(selector).isHidden(); }
  isChecked(selector) { return this.locator(selector).isChecked(); }
  isDisabled(selector) { return this.locator(selector).isDisabled(); }
  fill(selector, value) { return this.locator(selector).fill(value); }
  type(selector, text) { return this.locator(selector).type(text); }
  click(selector) { return this.locator(selector).click(); }
  focus(selector) { return this.locator(selector).focus(); }
  press(selector, key) { return this.locator(selector).press(key); }
  check(selector) { return this.locator(selector).check(); }
  uncheck(selector) { return this.locator(selector).uncheck(); }
  setChecked(selector, v) { return this.locator(selector).setChecked(v); }
  selectOption(selector, values) { return this.locator(selector).selectOption(values); }
  setInputFiles(selector, files) { return this.locator(selector).setInputFiles(files); }
  dispatchEvent(selector, type) { return this.locator(selector).dispatchEvent(type); }
  $eval(selector, fn, arg) { return this.locator(selector).evaluate(fn, arg); }
  $$eval(selector, fn, arg) { return this.locator(selector).evaluateAll(fn, arg); }

  async evaluate(fn, arg) {
    const body = typeof fn === 'function' ? `return (${fn.toString()})(arguments[0]);` : `return (${fn});`;
    return this.script(body, arg);
  }
  async waitForSelector(selector, { state = 'visible', timeout } = {}) {
    await this.locator(selector).waitFor({ state, timeout });
    return this.locator(selector);
  }
  // Polls `fn` until it returns a true value. A script cut short by a navigation (the
  // page being replaced while it runs) counts as not yet.
  async waitForFunction(fn, arg, { timeout = DEFAULT_TIMEOUT, polling = 50 } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      let value;
      try {
        value = await this.evaluate(fn, arg);
      } catch (e) {
        if (!transientScriptError(e) || Date.now() > deadline) throw e;
      }
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`waitForFunction: still false after ${timeout} ms`);
      await sleep(typeof polling === 'number' ? polling : 50);
    }
  }
  // Waits until the window shows an address matching a glob ("**/calcul-tva") or RegExp.
  async waitForURL(pattern, { timeout = DEFAULT_TIMEOUT } = {}) {
    const test = pattern instanceof RegExp ? (u) => pattern.test(u)
      : (u) => new RegExp(`^${pattern.replace(/[.+?^${}()|[\]\\]/g, '\\$&').replace(/\*\*/g, '\u0000').replace(/\*/g, '[^/]*').replace(/\u0000/g, '.*')}$`).test(u);
    const deadline = Date.now() + timeout;
    for (;;) {
      const url = await this.driver.getCurrentUrl().catch((e) => {
        if (!transientScriptError(e) || Date.now() > deadline) throw e;
        return '';
      });
      if (test(url)) return;
      if (Date.now() > deadline) throw new Error(`waitForURL ${pattern}: still at ${url}`);
      await sleep(50);
    }
  }

  on(event, fn) { this.listeners.push({ event, fn, once: false }); return this; }
  once(event, fn) { this.listeners.push({ event, fn, once: true }); return this; }
  off(event, fn) { this.listeners = this.listeners.filter((l) => l.event !== event || l.fn !== fn); return this; }
  emit(event, value) {
    for (const l of [...this.listeners]) if (l.event === event) {
      if (l.once) this.off(event, l.fn);
      l.fn(value);
    }
  }
  // The next download that finishes after this call.
  waitForEvent(event, { timeout = DEFAULT_TIMEOUT } = {}) {
    if (event !== 'download') throw new Error(`waitForEvent(${event}) is not supported in the window`);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => { this.off('download', done); reject(new Error(`no download within ${timeout} ms`)); }, timeout);
      const done = (d) => { clearTimeout(timer); resolve(d); };
      this.once('download', done);
    });
  }
}

// ---- the window ---------------------------------------------------------------------

// Starts WebKitWebDriver and, through it, one quorix-desktop window in automation mode.
// `timezoneId` sets the window's time zone; `assets` serves a packed image instead of the
// linked-in site. `problems` collects every problem the pages report.
export async function launchWindow({ timezoneId, assets, env = {} } = {}) {
  const desktop = path.resolve(process.env.QUORIX_DESKTOP ?? 'build/native/shell/quorix-desktop');
  const scratch = mkdtempSync(path.join(os.tmpdir(), 'quorix-fenetre-'));
  const downloads = path.join(scratch, 'telechargements');
  mkdirSync(downloads);
  const port = await freePort();
  const driverEnv = {
    ...process.env, ...env, QUORIX_DOWNLOAD_DIR: downloads,
    // The window's caches and settings stay inside the session's folder.
    XDG_CACHE_HOME: path.join(scratch, 'cache'), XDG_DATA_HOME: path.join(scratch, 'data'), XDG_CONFIG_HOME: path.join(scratch, 'config'),
  };
  if (timezoneId) driverEnv.TZ = timezoneId;
  const service = spawn(process.env.WEBKIT_WEBDRIVER ?? 'WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', 'pipe', 'pipe'], env: driverEnv });
  const browser = { scratch, service, output: [], problems: [], pages: new Set(), lastUrl: null, driver: null };
  // Every open page hears of what happens in the one window.
  const tell = (problem) => { for (const p of browser.pages) p.problemSink?.push(problem); };
  let rest = '';
  service.stdout.setEncoding('utf8');
  service.stdout.on('data', (chunk) => {
    rest += chunk;
    const lines = rest.split('\n');
    rest = lines.pop();
    for (const line of lines) {
      browser.output.push(line);
      if (process.env.QUORIX_WINDOW_LOG) appendFileSync(process.env.QUORIX_WINDOW_LOG, `${line}\n`);
      let m;
      if ((m = /^probe: problem (.*)$/.exec(line))) {
        const p = JSON.parse(m[1]);
        const text = `${p.kind === 'page-error' ? 'page error' : p.kind.replace('-', ' ')}: ${p.text}`;
        browser.problems.push(text);
        tell(text);
      } else if ((m = /^probe: download (.*)$/.exec(line))) {
        for (const p of [...browser.pages]) p.emit('download', new Download(m[1]));
      } else if ((m = /^probe: download-failed (.*)$/.exec(line))) {
        browser.problems.push(`download failed: ${m[1]}`);
        tell(`download failed: ${m[1]}`);
      }
    }
  });
  service.stderr.setEncoding('utf8');
  service.stderr.on('data', (chunk) => {
    browser.output.push(...chunk.split('\n').filter(Boolean));
    if (process.env.QUORIX_WINDOW_LOG) appendFileSync(process.env.QUORIX_WINDOW_LOG, chunk);
  });
  const exited = new Promise((resolve) => service.on('exit', resolve));

  // The driver needs a moment to listen; the session then starts the window.
  const args = ['--automation', ...(assets ? ['--assets', path.resolve(assets)] : [])];
  let lastError;
  for (let attempt = 0; attempt < 50 && !browser.driver; ++attempt) {
    try {
      browser.driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
        browserName: 'Quorix',
        'webkitgtk:browserOptions': { binary: desktop, args },
      }).build();
    } catch (e) {
      lastError = e;
      if (!/ECONNREFUSED|ECONNRESET/.test(`${e.code} ${e.message}`)) break;
      await sleep(100);
    }
  }
  if (!browser.driver) {
    service.kill();
    throw new Error(`the window did not start under WebKitWebDriver: ${lastError?.message}\n${browser.output.join('\n')}`);
  }
  await browser.driver.manage().setTimeouts({ script: 60000, pageLoad: 60000 });

  browser.newPage = async () => new WindowPage(browser);
  // A fresh page whose problems are collected from now on.
  browser.watchedPage = async () => {
    const page = await browser.newPage();
    const problems = [];
    page.problemSink = problems;
    return { page, problems };
  };
  // The X clipboard, read the way another program would (text/plain by default).
  browser.clipboard = (type = 'UTF8_STRING') =>
    execFileSync('xclip', ['-selection', 'clipboard', '-o', '-t', type], { encoding: 'utf8', timeout: 5000 });
  browser.alive = () => service.exitCode === null;
  browser.close = async () => {
    // A page process that died is told on the way out, whatever the tests made of it.
    const deaths = browser.output.filter((l) => /web-process-terminated|s'est arrêté/.test(l));
    if (deaths.length) process.stderr.write(`the window's page process died:\n${browser.output.slice(-40).join('\n')}\n`);
    const processes = descendants(service.pid);
    try {
      await browser.driver.quit();
    } catch {
      // The window closes with its session; a window already gone has nothing to close.
    }
    service.kill('SIGTERM');
    await exited;
    // The window's processes may still be writing their caches: their folder goes once
    // they have all ended.
    await waitGone(processes);
    rmSync(scratch, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  };
  return browser;
}

export { By };
