// The random draw page in the built app's site, in French and in Arabic: asking for too
// many numbers at once is refused with the limit written out in the page's language,
// never a raw placeholder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';

const entree = catalogue('sante').find((t) => t.impl === 'random-draw');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest();

test('too many draws: the limit in the page\'s language', async () => {
  for (const route of routes) {
    const { page, problems } = await site.open(route);
    const count = page.locator('#tool input[type=text] >> nth=2');
    await count.fill('');
    await count.type('10001');
    const refus = await page.textContent('#tool .calc-result .err');
    assert.doesNotMatch(refus, /[{}]/, route);
    const limite = await page.evaluate(() => new Intl.NumberFormat(document.documentElement.lang.startsWith('ar') ? 'ar-u-nu-latn' : document.documentElement.lang).format(10000));
    if (route === routes[0]) assert.equal(refus, `Tirez au plus ${limite} nombres à la fois.`);
    else assert.equal(refus, moduleStrings('random-draw').ar.tropDeTirages.replace('{max}', limite));
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
