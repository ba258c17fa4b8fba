// The revision plan page in the built app's site, in French and in Arabic: with more
// chapters than days before the exam, every chapter is planned (several starting on the
// same day) and the page says so; with enough days, one chapter starts a day and it
// says nothing of the kind.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('quotidien').find((t) => t.impl === 'study-ui' && t.op === 'plan');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest();

const latin = (s) => s.replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660));
const chapitres = ['Algèbre', 'Biologie', 'Chimie', 'Droit', 'Économie', 'Français', 'Géographie', 'Histoire'];

test('eight chapters over four days: all planned, two starting a day, and said', async () => {
  for (const route of routes) {
    const { page, problems } = await site.open(route);
    const plan = page.locator('#tool section[data-mode=plan]');
    await plan.locator('input[type=date] >> nth=0').fill('2026-06-01');
    await plan.locator('input[type=date] >> nth=1').fill('2026-06-04');
    await plan.locator('textarea').fill(chapitres.join('\n'));
    // Each chapter's first session is in the list: eight starts, sixteen sessions in all.
    const seances = await plan.locator('ol li').allTextContents();
    assert.equal(seances.length, 16, route);
    for (const c of chapitres) assert.ok(seances.some((s) => s.includes(c)), `${route}: ${c} is planned`);
    assert.equal(latin(await plan.locator('.stat .v >> nth=1').textContent()), '8');
    const note = latin(await plan.locator('.calc-result .shared-days').textContent());
    if (route === routes[0]) assert.equal(note, 'Plus de chapitres que de jours jusqu’à l’examen : tous sont planifiés, jusqu’à 2 commençant le même jour.');
    else assert.equal(note, moduleStrings('study-ui').ar.sharedDays.replace('{max}', '2'));
    // A month ahead, one chapter a day: nothing to say.
    await plan.locator('input[type=date] >> nth=1').fill('2026-07-01');
    assert.equal(await plan.locator('.calc-result .shared-days').count(), 0, route);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
