// The depth-of-field and e-mail signature pages in the built app's site, in French and in
// Arabic, without a console error or a policy violation: the published depth-of-field
// checks from typed input, and a signature whose preview, clipboard and downloaded file
// keep a typed "<b>" as text. The downloaded HTML is read back by Python's HTML parser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { deflateSync } from 'node:zlib';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue } from '../lib/calculators.mjs';

const arabic = (family, impl) => `/ar/${catalogue(family).find((t) => t.impl === impl).ar.slug}`;

// Reads a signature file: the tags of its body, the elements without a style, the name (the text of
// the first cell inside a cell), the bold tags, the links, the logo's address and size,
// and the direction of its table.
const READER = `
import base64, html.parser, json, struct, sys
class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags, self.unstyled, self.links, self.stack, self.name, self.image, self.dir = set(), [], [], [], None, None, None
        self.bold, self.body = 0, False
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'body': self.body = True
        if not self.body or tag == 'body': return
        self.tags.add(tag)
        if not a.get('style'): self.unstyled.append(tag)
        if tag == 'b': self.bold += 1
        if tag == 'a': self.links.append(a.get('href'))
        if tag == 'table' and self.dir is None: self.dir = a.get('dir')
        if tag == 'img':
            src = a.get('src', '')
            png = base64.b64decode(src.split(',', 1)[1])
            w, h = struct.unpack('>II', png[16:24])
            self.image = [src[:22], w, h]
        if tag not in ('img', 'br'): self.stack.append([tag, ''])
    def handle_endtag(self, tag):
        while self.stack:
            t, text = self.stack.pop()
            if t == 'td' and self.name is None and any(x[0] == 'td' for x in self.stack): self.name = text
            if self.stack: self.stack[-1][1] += text
            if t == tag: break
    def handle_data(self, data):
        if self.stack: self.stack[-1][1] += data
r = Reader()
r.feed(open(sys.argv[1], encoding='utf-8').read())
print(json.dumps({'tags': sorted(r.tags), 'unstyled': r.unstyled, 'name': r.name, 'bold': r.bold,
                  'links': r.links, 'image': r.image, 'dir': r.dir}))
`;

// Reads a signature file for the direction each text is laid out in: every text of the body
// with the dir of its nearest element that has one.
const DIRECTIONS = `
import html.parser, json, sys
class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.texts = [], []
    def handle_starttag(self, tag, attrs):
        if tag not in ('img', 'br', 'meta'): self.stack.append((tag, dict(attrs).get('dir')))
    def handle_endtag(self, tag):
        while self.stack and self.stack.pop()[0] != tag: pass
    def handle_data(self, data):
        if data.strip() and any(t == 'body' for t, _ in self.stack):
            self.texts.append([data, next((d for _, d in reversed(self.stack) if d), None)])
r = Reader()
r.feed(open(sys.argv[1], encoding='utf-8').read())
print(json.dumps(r.texts, ensure_ascii=False))
`;

// Lays each line of a text file out as a right-to-left paragraph with FriBidi, the
// bidirectional algorithm of the desktop's text stack, and gives what is seen from left to
// right, the isolate controls left out.
const FRIBIDI = '/usr/lib/x86_64-linux-gnu/libfribidi.so.0';
const VISUEL = `
import ctypes, json, sys
lib = ctypes.CDLL(sys.argv[2])
lib.fribidi_log2vis.restype = ctypes.c_int8
seen = []
for line in open(sys.argv[1], encoding='utf-8').read().split(chr(10)):
    n = len(line)
    src = (ctypes.c_uint32 * max(n, 1))(*map(ord, line))
    vis = (ctypes.c_uint32 * max(n, 1))()
    base = ctypes.c_uint32(0x111)  # FRIBIDI_PAR_RTL
    if n and lib.fribidi_log2vis(src, n, ctypes.byref(base), vis, None, None, None) == 0: sys.exit('fribidi failed')
    seen.append(''.join(chr(c) for c in vis[:n] if not 0x2066 <= c <= 0x2069))
print(json.dumps(seen, ensure_ascii=False))
`;

// Where the words of a value are drawn, the value found in an element's text: the left edge
// of each word's first character. Words read in logical order have rising edges.
function bords(element, valeur) {
  const doc = element.ownerDocument;
  const textes = [];
  const w = doc.createTreeWalker(element, 4);
  for (let n = w.nextNode(); n; n = w.nextNode()) textes.push(n);
  const tout = textes.map((n) => n.data).join('');
  const pieces = valeur.split(' ');
  let depuis = tout.indexOf(valeur);
  if (depuis < 0) return [null];
  return pieces.map((p) => {
    let i = tout.indexOf(p, depuis);
    if (i < 0) return null;
    depuis = i + p.length;
    for (const n of textes) {
      if (i < n.data.length) {
        const r = doc.createRange();
        r.setStart(n, i);
        r.setEnd(n, i + 1);
        return r.getBoundingClientRect().left;
      }
      i -= n.data.length;
    }
    return null;
  });
}
const enOrdre = (xs) => xs.every((x, i) => x !== null && (i === 0 || x > xs[i - 1]));

const site = siteUnderTest({ acceptDownloads: true, permissions: ['clipboard-read', 'clipboard-write'] });
const open = site.open;

async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

// Digits of any script as ASCII, decimal separators as ".", grouping dropped.
const latin = (s) => s.replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660)).replace(/[٫,]/g, '.').replace(/[\u066c\u00a0\u202f]/g, '');

// An opaque RGB PNG of the given size, written here so the test needs no image file.
function png(width, height) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([len, body, sum]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) rows.set([x % 256, y % 256, 128], y * (width * 3 + 1) + 1 + x * 3);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr), chunk('IDAT', deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0))]);
}

test('depth of field: hyperfocal and sharp zone from typed input, the fill-in sentence and refusals', async () => {
  for (const route of ['/profondeur-de-champ', arabic('image', 'dof-calc')]) {
    const { page, problems } = await open(route);
    // Text fields in order: sensor width, sensor height, focal, distance, circle of confusion, megapixels.
    const inputs = page.locator('#tool input[type=text]');
    const tiles = async () => (await page.$$eval('#tool .stat .v', (x) => x.map((e) => e.textContent))).map(latin);
    await type(inputs.nth(2), '50');
    await page.selectOption('#tool select >> nth=1', '8');
    await type(inputs.nth(3), '3');
    // Automatic circle: Zeiss full frame 0.0288 mm, in its locked field, and 10.90 m.
    assert.match((await tiles())[3], /^10\.90 /, route);
    assert.equal(latin(await inputs.nth(4).inputValue()), '0.0288');
    assert.equal(await inputs.nth(4).isDisabled(), true);
    if (route === '/profondeur-de-champ')
      assert.equal(await page.textContent('#tool .coc-used'), 'Cercle de confusion retenu : 0,0288 mm (convention de Zeiss : diagonale / 1500)');

    // The published figures with c = 0.030 mm.
    await page.locator('#tool input[type=checkbox]').uncheck();
    assert.equal(await inputs.nth(4).isDisabled(), false);
    await type(inputs.nth(4), '0,030');
    let v = await tiles();
    assert.match(v[0], /^2\.34 /);
    assert.match(v[1], /^4\.19 /);
    assert.match(v[3], /^10\.47 /);
    await type(inputs.nth(2), '24');
    await page.selectOption('#tool select >> nth=1', '11');
    assert.match((await tiles())[3], /^1\.77 /);
    // Focused beyond the hyperfocal distance: sharp to infinity.
    await type(inputs.nth(3), '5');
    v = await tiles();
    assert.equal(v[1], '∞');

    // Incomplete input: the fill-in sentence, no results.
    await type(inputs.nth(3), '');
    assert.equal(await page.locator('#tool .fill-in').count(), 1);
    assert.equal(await page.locator('#tool .stat').count(), 0);
    // Focus at the focal length itself: the hyperfocal distance alone.
    await type(inputs.nth(2), '100');
    await type(inputs.nth(3), '0,05');
    assert.equal(await page.locator('#tool .stat .v').count(), 1);
    assert.equal(await page.locator('#tool .out-sentence.err').count(), 1);
    // A refusal in the page's language.
    await type(inputs.nth(3), '3');
    await type(inputs.nth(2), '5000');
    const refusal = await page.textContent('#tool .calc-result .err');
    if (route === '/profondeur-de-champ') assert.equal(refusal, 'La focale doit être comprise entre 1 et 2 000 mm.');
    else assert.ok(refusal.length > 5 && !/focale/.test(refusal), refusal);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('e-mail signature: live preview, logo reduced to 120 px, clipboard, and an escaped signature.html', async () => {
  for (const route of ['/signature-email', arabic('quotidien', 'email-signature')]) {
    const { page, problems } = await open(route);
    // Text fields in order: name, role, company, phone, e-mail, web, address, colour.
    const inputs = page.locator('#tool input[type=text]');
    const buttons = page.locator('#tool .actions button');
    const frame = page.frameLocator('#tool iframe.signature-preview');
    assert.equal(await page.locator('#tool .fill-in').count(), 1, 'nothing typed: the fill-in sentence');
    assert.equal(await buttons.nth(1).isDisabled(), true);
    assert.equal(await page.locator('#tool iframe').isHidden(), true);

    await type(inputs.nth(0), '<b>Camille</b> Martin');
    await type(inputs.nth(2), 'Ateliers Martin & Fils');
    await type(inputs.nth(3), '+33 (0)1 23 45 67 89');
    await type(inputs.nth(4), 'camille@ateliers-martin.fr');
    await type(inputs.nth(5), 'www.ateliers-martin.fr');
    assert.equal(await page.locator('#tool iframe').isVisible(), true);
    assert.equal(await frame.locator('td >> nth=0').textContent().then((t) => t.includes('<b>Camille</b> Martin')), true);
    assert.equal(await frame.locator('b').count(), 0, 'the typed tag stays text');
    assert.equal(await frame.locator('a').count(), 3);

    // A 400 × 200 logo comes out 120 × 60, embedded.
    await page.setInputFiles('#tool input[type=file]', { name: 'logo.png', mimeType: 'image/png', buffer: png(400, 200) });
    await frame.locator('img').waitFor();
    assert.deepEqual(await frame.locator('img').evaluate(async (img) => { await img.decode(); return [img.naturalWidth, img.naturalHeight]; }), [120, 60]);

    // The clipboard holds the formatted signature and its text.
    await buttons.nth(0).click();
    const clip = await site.clipboardItem(page);
    assert.ok(clip.types.includes('text/html'), clip.types.join());
    assert.ok(clip.html.includes('&lt;b&gt;Camille&lt;/b&gt;'));
    assert.ok(clip.text.startsWith('<b>Camille</b> Martin\n'));

    const dir = mkdtempSync(path.join(os.tmpdir(), 'signature-'));
    try {
      const [download] = await Promise.all([page.waitForEvent('download'), buttons.nth(1).click()]);
      assert.equal(download.suggestedFilename(), 'signature.html');
      const file = path.join(dir, 'signature.html');
      await download.saveAs(file);
      const html = readFileSync(file, 'utf8');
      assert.ok(html.includes('&lt;b&gt;Camille&lt;/b&gt; Martin') && !html.includes('<b>'));
      // Python's HTML parser, a reader independent of both browsers, reads what a mail
      // client would get; the embedded logo's size comes from its PNG header.
      const seen = JSON.parse(execFileSync('python3', ['-c', READER, file], { encoding: 'utf8' }));
      assert.deepEqual(seen.tags, ['a', 'img', 'table', 'td', 'tr'], 'tables only');
      assert.deepEqual(seen.unstyled, [], 'every element styled inline');
      assert.equal(seen.name, '<b>Camille</b> Martin');
      assert.equal(seen.bold, 0);
      assert.deepEqual(seen.links, ['tel:+33123456789', 'mailto:camille@ateliers-martin.fr', 'https://www.ateliers-martin.fr']);
      assert.deepEqual(seen.image, ['data:image/png;base64,', 120, 60]);
      assert.equal(seen.dir, route === '/signature-email' ? 'ltr' : 'rtl');
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }

    // A script link is refused with the page's message, and nothing is offered.
    await type(inputs.nth(5), 'javascript:alert(1)');
    const refusal = await page.textContent('#tool .calc-result .err');
    if (route === '/signature-email')
      assert.equal(refusal, 'Seuls les liens web en http:// ou https:// sont acceptés : « javascript: » est refusé.');
    else assert.ok(refusal.includes('javascript') && !/acceptés/.test(refusal), refusal);
    assert.equal(await buttons.nth(1).isDisabled(), true);
    assert.equal(await page.locator('#tool iframe').isHidden(), true);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('e-mail signature on the Arabic page: phone, e-mail, web and postal addresses keep their order in the fields, the preview, the text and both files', async () => {
  const { page, problems } = await open(arabic('quotidien', 'email-signature'));
  const inputs = page.locator('#tool input[type=text]');
  const frame = page.frameLocator('#tool iframe.signature-preview');
  const valeurs = {
    telephone: '+33 6 12 34 56 78', email: 'salma.benali@exemple.fr', site: 'www.exemple.fr', adresse: '12 rue des Lilas, 75011 Paris',
  };
  await type(inputs.nth(0), 'سلمى بن علي');
  await type(inputs.nth(3), valeurs.telephone);
  await type(inputs.nth(4), valeurs.email);
  await type(inputs.nth(5), valeurs.site);
  await type(inputs.nth(6), valeurs.adresse);

  // The fields: left to right for the phone, the addresses and the colour; the postal
  // address follows its script, so an Arabic one stays right to left.
  const sens = () => inputs.evaluateAll((es) => es.map((e) => getComputedStyle(e).direction));
  assert.deepEqual(await sens(), ['rtl', 'rtl', 'rtl', 'ltr', 'ltr', 'ltr', 'ltr', 'ltr']);
  await type(inputs.nth(6), '١٢ شارع الزيتون، تونس');
  assert.equal((await sens())[6], 'rtl');
  await type(inputs.nth(6), valeurs.adresse);

  // On screen, in the preview and in the text version, each value's words are drawn left to
  // right in the order typed ("+33" leftmost, "78" rightmost), each inside an isolating element.
  for (const [ou, zone] of [['preview', frame.locator('body')], ['text version', page.locator('#tool .calc-result .out')]])
    for (const [cle, v] of Object.entries(valeurs))
      assert.ok(enOrdre(await zone.evaluate(bords, v)), `${cle} in the ${ou}`);
  assert.deepEqual(await frame.locator('a').evaluateAll((es) => es.map((e) => [e.textContent, e.dir])),
    [[valeurs.telephone, 'ltr'], [valeurs.email, 'ltr'], [valeurs.site, 'ltr']]);

  const dir = mkdtempSync(path.join(os.tmpdir(), 'signature-'));
  try {
    const buttons = page.locator('#tool .actions button');
    const fichier = async (n, nom) => {
      const [download] = await Promise.all([page.waitForEvent('download'), buttons.nth(n).click()]);
      assert.equal(download.suggestedFilename(), nom);
      await download.saveAs(path.join(dir, nom));
      return path.join(dir, nom);
    };
    // The HTML read by Python's parser: each value under an element that sets its direction.
    const html = await fichier(1, 'signature.html');
    const textes = Object.fromEntries(JSON.parse(execFileSync('python3', ['-c', DIRECTIONS, html], { encoding: 'utf8' })));
    assert.deepEqual(textes, {
      'سلمى بن علي': 'rtl', [valeurs.telephone]: 'ltr', [valeurs.email]: 'ltr', [valeurs.site]: 'ltr', [valeurs.adresse]: 'auto',
    });

    // The text version: isolates around the values, and laid out right to left by FriBidi
    // each value line reads as typed.
    const txt = await fichier(2, 'signature.txt');
    const lignes = readFileSync(txt, 'utf8').split('\n');
    assert.deepEqual(lignes, ['سلمى بن علي', `\u2066${valeurs.telephone}\u2069`, `\u2066${valeurs.email}\u2069`,
      `\u2066${valeurs.site}\u2069`, `\u2068${valeurs.adresse}\u2069`, '']);
    if (existsSync(FRIBIDI)) {
      const vu = JSON.parse(execFileSync('python3', ['-c', VISUEL, txt, FRIBIDI], { encoding: 'utf8' }));
      assert.deepEqual(vu.slice(1, 5), [valeurs.telephone, valeurs.email, valeurs.site, valeurs.adresse]);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  assert.deepEqual(problems, []);
  await page.close();
});
