// The random draw, working days and calendar file pages in the built app's site: each
// loads in French and in Arabic without a console error, computes from typed input,
// asks for what is missing, and the calendar file it downloads reads back with an
// independent reader, a repeating event keeping its local hour across the change of clock.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { siteUnderTest, inWindow } from '../lib/calculators.mjs';
import { watchedPage } from '../lib/serve.mjs';

const source = process.env.QUORIX_SOURCE_DIR ?? '.';
const oracle = path.resolve(source, 'tests/everyday/ics_oracle.py');

const site = siteUnderTest({ timezoneId: 'Europe/Paris', acceptDownloads: true });
const open = site.open;

async function type(page, selector, value) {
  const field = page.locator(selector);
  await field.fill('');
  if (value) await field.type(value);
}

const textInput = (n) => `#tool input[type=text] >> nth=${n}`;
const fillIn = (page) => page.locator('#tool .calc-result .fill-in').count();

test('random draw: bounds, refusal, teams', async () => {
  for (const [route, refusal] of [['/tirage-au-sort', 'Le maximum doit être supérieur ou égal au minimum.'],
    ['/ar/qura-ashwaiya', 'يجب أن يكون الحد الأقصى أكبر من الحد الأدنى أو مساويًا له.']]) {
    const { page, problems } = await open(route);
    // Numbers: min, max, count are the first three text fields.
    await type(page, textInput(0), '5');
    await type(page, textInput(1), '7');
    await type(page, textInput(2), '30');
    const tirage = await page.textContent('#tool .calc-result .out');
    const valeurs = tirage.split('·').map((v) => Number(v.trim().replace(/[٠-٩]/g, (c) => c.charCodeAt(0) - 0x660)));
    assert.equal(valeurs.length, 30);
    assert.ok(valeurs.every((v) => v >= 5 && v <= 7), tirage);
    await type(page, textInput(1), '1');
    assert.equal(await page.textContent('#tool .calc-result .err'), refusal);
    await type(page, textInput(0), '');
    assert.equal(await fillIn(page), 1, 'an empty bound asks for it');

    // Teams: five names in three teams give 2, 2 and 1, everyone once.
    await page.selectOption('#tool select >> nth=0', 'equipes');
    await page.fill('#tool textarea', 'Ana\nBruno\n\nChloé\nDavid\n  Emma  ');
    await type(page, textInput(3), '3');
    const equipes = await page.$$eval('#tool .team ul', (u) => u.map((x) => [...x.children].map((li) => li.textContent)));
    assert.deepEqual(equipes.map((e) => e.length), [2, 2, 1]);
    assert.deepEqual(equipes.flat().sort(), ['Ana', 'Bruno', 'Chloé', 'David', 'Emma']);

    // Winners without replacement, and the chance of each participant.
    await page.selectOption('#tool select >> nth=0', 'noms');
    await type(page, textInput(2), '9');
    const gagnants = await page.$$eval('#tool .calc-result ol li', (l) => l.map((x) => x.textContent));
    assert.equal(new Set(gagnants).size, 5);
    assert.match(await page.textContent('#tool .calc-result .note'), /20[.,٫]00/);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('working days: May 2026 and 14 July 2029 in France', async () => {
  for (const route of ['/jours-ouvres', '/ar/hisab-ayyam-alamal']) {
    const { page, problems } = await open(route);
    await page.fill('#tool input[type=date] >> nth=0', '2026-05-01');
    await page.fill('#tool input[type=date] >> nth=1', '2026-05-31');
    const figures = async () => (await page.$$eval('#tool .stat .v', (v) => v.map((x) => x.textContent)))
      .map((t) => Number(t.replace(/[٠-٩]/g, (c) => c.charCodeAt(0) - 0x660)));
    assert.deepEqual(await figures(), [17, 22, 31, 4]);
    assert.equal(await page.locator('#tool .holidays li').count(), 4);
    await page.fill('#tool input[type=date] >> nth=0', '2029-07-31');  // reversed on purpose
    await page.fill('#tool input[type=date] >> nth=1', '2029-07-01');
    assert.deepEqual(await figures(), [22, 25, 31, 0]);
    assert.equal(await page.locator('#tool .holidays li.weekend').count(), 1, '14 July 2029 is a Saturday');
    await page.selectOption('#tool select', 'aucun');
    assert.deepEqual(await figures(), [22, 26, 31, 0]);
    await page.fill('#tool input[type=date] >> nth=1', '');
    assert.equal(await fillIn(page), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('calendar file: download read back, refusals', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'quorix-ics-'));
  try {
    for (const [route, titre, nom, refusal, lienRefuse, tabulation] of [
      ['/creer-fichier-ics', 'Réunion, budget; 2027', 'reunion-budget-2027.ics', 'La fin doit être postérieure au début.',
        'Le lien doit être une adresse web complète, commençant par http:// ou https://.',
        'Le champ « Titre de l’événement » contient un caractère invisible (tabulation ou caractère de contrôle) qui ne peut pas figurer dans un fichier d’agenda : retirez-le.'],
      ['/ar/insha-malaf-ics', 'اجتماع الفريق', 'evenement.ics', 'يجب أن تكون النهاية بعد البداية.',
        'يجب أن يكون الرابط عنوان ويب كاملًا يبدأ بـ \u200ehttp://\u200e أو \u200ehttps://\u200e.',
        'يحتوي الحقل «عنوان الحدث» على محرف غير مرئي (جدولة أو محرف تحكم) لا يمكن وضعه في ملف تقويم: احذفه.']]) {
      const { page, problems } = await open(route);
      await type(page, textInput(0), '');
      assert.equal(await fillIn(page), 1, 'no title asks for one');
      await page.fill(textInput(0), 'Réu\tnion');
      assert.equal(await page.textContent('#tool .calc-result .err'), tabulation, 'a tab in the title is named by its field');
      await type(page, textInput(0), titre);
      await type(page, textInput(2), 'javascript:alert(1)');
      assert.equal(await page.textContent('#tool .calc-result .err'), lienRefuse);
      await type(page, textInput(1), 'Salle 3, bâtiment B');
      await page.fill('#tool textarea', 'Ordre du jour\n1. budget');
      await type(page, textInput(2), 'https://exemple.test/a?b=1,2');
      await page.fill('#tool input[type=datetime-local] >> nth=0', '2026-07-01T10:00');
      await page.fill('#tool input[type=datetime-local] >> nth=1', '2026-07-01T09:00');
      assert.equal(await page.textContent('#tool .calc-result .err'), refusal);
      await page.fill('#tool input[type=datetime-local] >> nth=1', '2026-07-01T11:30');
      await page.selectOption('#tool select >> nth=0', '15');
      await page.selectOption('#tool select >> nth=1', 'hebdomadaire');
      await type(page, textInput(3), '20');
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#tool .actions button >> nth=0')]);
      assert.equal(download.suggestedFilename(), nom);
      const file = path.join(dir, nom);
      await download.saveAs(file);
      const bytes = readFileSync(file, 'utf8');
      assert.match(bytes, /\r\nDTSTART;TZID=Europe\/Paris:20260701T100000\r\nDTEND;TZID=Europe\/Paris:20260701T113000\r\n/,
        'a repeating event is written in the zone of the page');
      assert.match(bytes, /\r\nBEGIN:VTIMEZONE\r\nTZID:Europe\/Paris\r\n/);
      assert.ok(bytes.endsWith('END:VCALENDAR\r\n'));
      const lu = JSON.parse(execFileSync('/usr/bin/python3', [oracle, file], { encoding: 'utf8' }));
      assert.equal(lu.summary, titre);
      assert.equal(lu.location, 'Salle 3, bâtiment B');
      assert.equal(lu.description, 'Ordre du jour\n1. budget');
      assert.equal(lu.url, 'https://exemple.test/a?b=1,2');
      assert.equal(lu.rrule, 'FREQ=WEEKLY;COUNT=20');
      // Expanded through the file's own zone: 10:00 in Paris all along, 08:00Z in summer and
      // 09:00Z from 28 October, as the system's time-zone database has it.
      assert.equal(lu.tzid, 'Europe/Paris');
      assert.equal(lu.occurrences.length, 20);
      assert.deepEqual(lu.occurrences, lu.occurrencesSystemZone);
      assert.deepEqual([lu.occurrences[16][0], lu.occurrences[17][0]], ['20261021T080000Z', '20261028T090000Z']);
      assert.equal(lu.alarms[0].trigger_minutes, 15);
      assert.match(lu.uid, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);

      // All day from 3 to 5 May: the file ends on 6 May.
      await page.check('#tool input[type=checkbox] >> nth=0');
      await page.fill('#tool input[type=date] >> nth=0', '2026-05-03');
      await page.fill('#tool input[type=date] >> nth=1', '2026-05-05');
      assert.match(await page.textContent('#tool .calc-result .out'), /DTSTART;VALUE=DATE:20260503\nDTEND;VALUE=DATE:20260506\n/);
      assert.deepEqual(problems, [], route);
      await page.close();
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// The page's clock is stood still and moved by hand, which only Chromium's driver can do.
test('countdown: a day across the spring clock change lasts 23 hours, then the time elapsed',
  { skip: inWindow && 'a page clock that stands still needs Chromium' }, async () => {
  for (const route of ['/compte-a-rebours', '/ar/aladd-altanazuli']) {
    const { page, problems } = await watchedPage(site.browser, { timezoneId: 'Europe/Paris' });
    // The page's clock stands still at Saturday noon in Paris, and moves only when told.
    const midi = new Date('2026-03-28T12:00:00+01:00');
    await page.clock.install({ time: new Date(midi.getTime() - 60_000) });
    await page.goto(site.server.origin + route);
    await page.waitForSelector('#tool .calc');
    await page.clock.pauseAt(midi);
    const figures = async () => (await page.$$eval('#tool .stat .v', (v) => v.map((x) => x.textContent)))
      .map((t) => Number(t.replace(/[٠-٩]/g, (c) => c.charCodeAt(0) - 0x660)));
    await page.fill('#tool input[type=datetime-local]', '2026-03-29T12:00');
    assert.deepEqual(await figures(), [0, 23, 0, 0]);
    await page.clock.runFor(5000);
    assert.deepEqual(await figures(), [0, 22, 59, 55], 'refreshed every second');
    await page.fill('#tool input[type=datetime-local]', '2026-03-27T12:00');
    assert.deepEqual(await figures(), [1, 0, 0, 5]);
    if (route === '/compte-a-rebours') assert.match(await page.textContent('#tool .out-sentence'), /est passé depuis/);
    await page.fill('#tool input[type=datetime-local]', '');
    assert.equal(await fillIn(page), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});

test('world clock: offsets from the platform, and a skipped wall time', async () => {
  for (const route of ['/heure-dans-le-monde', '/ar/alsaa-alalamiya']) {
    const { page, problems } = await open(route);
    const rows = async () => Object.fromEntries(await page.$$eval('#tool .world-clock tbody tr',
      (trs) => trs.map((tr) => [tr.dataset.zone, [...tr.children].map((td) => td.textContent)])));
    const latin = (t) => t.replace(/[٠-٩]/g, (c) => c.charCodeAt(0) - 0x660);
    await page.selectOption('#tool select', 'Europe/Paris');
    await page.fill('#tool input[type=datetime-local]', '2026-07-01T10:00');
    let r = await rows();
    assert.ok(Object.keys(r).length >= 40);
    for (const [zone, time, offset] of [['Europe/Paris', '10:00', 'UTC+2'], ['America/New_York', '04:00', 'UTC−4'],
      ['Asia/Kolkata', '13:30', 'UTC+5:30'], ['Asia/Kathmandu', '13:45', 'UTC+5:45'], ['Pacific/Auckland', '20:00', 'UTC+12']]) {
      assert.match(latin(r[zone][1]), new RegExp(time), zone);
      assert.equal(r[zone][2], offset, zone);
    }
    // 2:30 on 8 March 2026 does not exist in New York: it is taken as 3:30 EDT, 8:30 in Paris.
    await page.selectOption('#tool select', 'America/New_York');
    await page.fill('#tool input[type=datetime-local]', '2026-03-08T02:30');
    r = await rows();
    assert.match(latin(r['America/New_York'][1]), /03:30/);
    assert.match(latin(r['Europe/Paris'][1]), /08:30/);
    assert.equal(await page.locator('#tool .calc-result .note').count(), 1, 'the skipped hour is explained');
    // In January, New York is five hours behind Paris.
    await page.fill('#tool input[type=datetime-local]', '2026-01-15T23:30');
    r = await rows();
    assert.match(latin(r['Europe/Paris'][1]), /05:30/);
    assert.equal(r['America/New_York'][2], 'UTC−5');
    await page.fill('#tool input[type=datetime-local]', '');
    assert.equal(await fillIn(page), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
