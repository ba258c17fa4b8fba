// The world clock page in the built app's site, in French and in Arabic: a wall time typed
// in Paris, New York or Sydney lands on the instant Python's zoneinfo gives it with fold=0
// (the first time for a time repeated when the clocks go back, the offset before the jump
// for one skipped when they go forward), the same rule on both sides of Greenwich and of
// the equator, and the page says when the time happens twice or not at all.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('quotidien').find((t) => t.impl === 'timezone');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest({ timezoneId: 'Europe/Paris' });

// [zone, wall time]: each change of 2026 in the three zones, and an ordinary time.
const heures = [
  ['Europe/Paris', '2026-10-25T02:30'], ['Europe/Paris', '2026-03-29T02:30'], ['Europe/Paris', '2026-07-01T10:00'],
  ['America/New_York', '2026-11-01T01:30'], ['America/New_York', '2026-03-08T02:30'],
  ['Australia/Sydney', '2026-04-05T02:30'], ['Australia/Sydney', '2026-10-04T02:30'],
];

// For each: the situation, and the reference city's and Tokyo's wall time and the city's
// offset at the instant zoneinfo gives it.
const attendu = JSON.parse(execFileSync('/usr/bin/python3', ['-c', `
import json, sys
from datetime import datetime, timezone
from zoneinfo import ZoneInfo
out = []
for arg in sys.argv[1:]:
    name, text = arg.split('=')
    zone = ZoneInfo(name)
    wall = datetime.strptime(text, '%Y-%m-%dT%H:%M')
    first = wall.replace(tzinfo=zone, fold=0)
    instant = first.astimezone(timezone.utc)
    shown = instant.astimezone(zone)
    if shown.replace(tzinfo=None) != wall:
        situation = 'sautee'
    elif first.utcoffset() != wall.replace(tzinfo=zone, fold=1).utcoffset():
        situation = 'repetee'
    else:
        situation = 'normale'
    out.append({'situation': situation, 'heure': shown.strftime('%H:%M'), 'tokyo': instant.astimezone(ZoneInfo('Asia/Tokyo')).strftime('%H:%M'),
                'decalage': int(shown.utcoffset().total_seconds() // 60)})
print(json.dumps(out))`, ...heures.map(([z, h]) => `${z}=${h}`)], { encoding: 'utf8' }));

const latin = (t) => t.replace(/[٠-٩]/g, (c) => c.charCodeAt(0) - 0x660);
const texteDecalage = (m) => `UTC${m < 0 ? '−' : '+'}${Math.floor(Math.abs(m) / 60)}${Math.abs(m) % 60 ? `:${String(Math.abs(m) % 60).padStart(2, '0')}` : ''}`;

test('every zone resolves a repeated or skipped wall time as zoneinfo does, and says so', async () => {
  assert.deepEqual(attendu.map((a) => a.situation), ['repetee', 'sautee', 'normale', 'repetee', 'sautee', 'repetee', 'sautee']);
  for (const route of routes) {
    const { page, problems } = await site.open(route);
    const ligne = (zone) => page.$eval(`#tool .world-clock tr[data-zone="${zone}"]`, (tr) => [...tr.children].map((td) => td.textContent));
    for (const [i, [zone, quand]] of heures.entries()) {
      const a = attendu[i];
      const at = `${route} ${zone} ${quand}`;
      await page.selectOption('#tool select', zone);
      await page.fill('#tool input[type=datetime-local]', quand);
      const [, heure, decalage] = await ligne(zone);
      assert.match(latin(heure), new RegExp(`^${a.heure} `), at);
      assert.equal(decalage, texteDecalage(a.decalage), at);
      assert.match(latin((await ligne('Asia/Tokyo'))[1]), new RegExp(`^${a.tokyo} `), at);
      assert.equal(await page.locator('#tool .calc-result .note.repeated').count(), a.situation === 'repetee' ? 1 : 0, at);
      assert.equal(await page.locator('#tool .calc-result .note.skipped').count(), a.situation === 'sautee' ? 1 : 0, at);
    }
    // The repeated half past two in Paris, in the page's words.
    await page.selectOption('#tool select', 'Europe/Paris');
    await page.fill('#tool input[type=datetime-local]', '2026-10-25T02:30');
    const note = latin(await page.textContent('#tool .calc-result .note.repeated'));
    if (route === routes[0]) {
      assert.equal(note, 'À Paris, 02:30 a lieu deux fois, les horloges reculant : c’est la première fois, en UTC+2, qui est retenue ; la seconde est en UTC+1.');
    } else {
      const gabarit = moduleStrings('timezone').ar.repeated;
      assert.ok(note.includes('UTC+2') && note.includes('UTC+1') && note.startsWith(gabarit.slice(0, gabarit.indexOf('{'))), note);
    }
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
