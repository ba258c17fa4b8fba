// The EXIF reading page on the family's fixtures: a phone photo's position, settings and
// thumbnail as exiftool reads them, worded in French; its big-endian twin in English with
// the longitude to the west; a PNG without EXIF; a block of unknown byte order refused in the
// page's language; the Arabic page right to left.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';

const fixtures = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'fixtures');
const entree = catalogue('confidentialite').find((t) => t.impl === 'exif-read');
const routes = { fr: `/${entree.fr.slug}`, en: `/en/${entree.en.slug}`, ar: `/ar/${entree.ar.slug}` };
const site = siteUnderTest({}, '#tool .drop');
const dir = mkdtempSync(path.join(os.tmpdir(), 'exif-read-'));

const valeur = (page, tag) => page.textContent(`#tool tr[data-tag="${tag}"] td`);

test('French page: position first, then the fields as exiftool reads them, and the thumbnail', async () => {
  const { page, problems } = await site.open(routes.fr);
  await page.locator('#tool input[type=file]').setInputFiles(path.join(fixtures, 'telephone.jpg'));
  await page.waitForSelector('#tool .exif-gps');
  assert.equal(await page.textContent('#tool .exif-gps strong'), 'Cette photo contient le lieu exact où elle a été prise.');
  assert.match(await page.textContent('#tool .exif-coords'), /^Coordonnées : 48\.858222, 2\.294500 — altitude [-−]35 m$/);
  assert.equal(await valeur(page, '010F'), 'Quorix');
  assert.equal(await valeur(page, '0112'), '90° dans le sens horaire');
  assert.equal(await valeur(page, '829A'), '1/250 s');
  assert.equal(await valeur(page, '829D'), 'f/2,8');
  assert.equal(await valeur(page, '920A'), '4 mm');
  assert.match(await valeur(page, '9204'), /^[-−]0,7 IL$/);
  assert.equal(await valeur(page, '9003'), '2024-06-01 12:30:45');
  assert.equal(await valeur(page, '9207'), 'matricielle');
  // Ascending tag order, labels in French.
  const tags = await page.$$eval('#tool tr[data-tag]', (rs) => rs.map((r) => parseInt(r.dataset.tag, 16)));
  assert.deepEqual(tags, [...tags].sort((a, b) => a - b));
  assert.equal(await page.textContent('#tool tr[data-tag="9003"] th'), 'Date de prise de vue');
  assert.ok(await page.isVisible('#tool .exif-thumbnail'));
  assert.deepEqual(problems, []);
  await page.close();
});

test('English page: the big-endian twin, a PNG without EXIF and a refused block', async () => {
  const { page, problems } = await site.open(routes.en);
  const input = page.locator('#tool input[type=file]');
  await input.setInputFiles(path.join(fixtures, 'motorola.jpg'));
  await page.waitForSelector('#tool .exif-gps');
  assert.match(await page.textContent('#tool .exif-coords'), /^Coordinates: 48\.858222, -2\.294500$/);
  assert.equal(await valeur(page, '829A'), '2 s');
  assert.equal(await page.textContent('#tool tr[data-tag="0110"] th'), 'Model');
  assert.equal(await page.isVisible('#tool .exif-thumbnail'), false);

  const png = path.join(dir, 'nu.png');
  writeFileSync(png, Buffer.from('89504e470d0a1a0a0000000d49484452000000010000000108000000003a7e9b550000000a49444154789c636800000082008177cd72b60000000049454e44ae426082', 'hex'));
  await input.setInputFiles(png);
  await page.waitForSelector('#tool .out-sentence.success');
  assert.equal(await page.textContent('#tool .out-sentence'), 'This file holds no EXIF data. It therefore reveals neither the camera, nor the date, nor the place where it was taken.');
  assert.equal(await page.$$eval('#tool .exif-fields', (ts) => ts.length), 0);

  const xx = path.join(dir, 'xx.jpg');
  const tiff = Buffer.from('5858002a0800000000000000000000', 'hex');
  const app1 = Buffer.concat([Buffer.from([0xff, 0xe1, 0, tiff.length + 8]), Buffer.from('Exif\0\0', 'latin1'), tiff]);
  writeFileSync(xx, Buffer.concat([Buffer.from([0xff, 0xd8]), app1, Buffer.from([0xff, 0xd9])]));
  await input.setInputFiles(xx);
  await page.waitForSelector('#tool .out-sentence.err');
  assert.equal(await page.textContent('#tool .out-sentence.err'), 'Unreadable EXIF block.');
  assert.deepEqual(problems, []);
  await page.close();
});

test('Arabic page: right to left, the coordinates kept left to right', async () => {
  const { page, problems } = await site.open(routes.ar);
  assert.equal(await page.evaluate(() => document.documentElement.dir), 'rtl');
  await page.locator('#tool input[type=file]').setInputFiles(path.join(fixtures, 'telephone.jpg'));
  await page.waitForSelector('#tool .exif-gps');
  assert.equal(await page.textContent('#tool .exif-gps strong'), 'تحتوي هذه الصورة على المكان الدقيق الذي التُقطت فيه.');
  assert.equal(await page.getAttribute('#tool .exif-coords bdi', 'dir'), 'ltr');
  assert.equal(await page.textContent('#tool .exif-coords bdi'), '48.858222, 2.294500');
  assert.deepEqual(problems, []);
  await page.close();
});

test.after(() => rmSync(dir, { recursive: true, force: true }));
