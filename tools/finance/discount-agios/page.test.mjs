// The bill-discounting page in the built app's site, in French and in Arabic: 10,000 at 60 days,
// 6 % on 360 days, 2 bank days, 15 of commission and a VAT rate typed at 20 %: 121.33 of charges,
// 9,878.67 credited, 7.37 % a year; a bill at 0 days has no real cost; a minimum charge of 50
// raises an interest of 20; the settlement discount of 2 % at 10 days instead of 30 costs
// 36.73 % a year, and an impossible one is refused beside a statement that stays; the CSV read
// back by Python's csv module.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteUnderTest, catalogue } from '../../../tests/lib/calculators.mjs';
import { latin } from '../essai.mjs';

const entree = catalogue('finance').find((t) => t.impl === 'discount-agios');
const routes = [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`];
const site = siteUnderTest({ acceptDownloads: true });
const lecteur = path.join(import.meta.dirname, '..', 'oracles', 'csv_lu.py');

async function type(locator, value) {
  await locator.fill('');
  await locator.type(value);
}

const colonne = (page, n, french) => page.$$eval('#tool .fin-table tbody tr', (r, k) => r.map((x) => x.children[k].textContent), n)
  .then((l) => l.map((t) => latin(t, french)));

test('bill discounting: the statement, its real cost, 0 days, the minimum, the settlement discount and the CSV', async () => {
  for (const route of routes) {
    const french = !route.startsWith('/ar/');
    const { page, problems } = await site.open(route);
    const banque = (n) => page.locator(`#tool form.calc:not(.compta-remise) input[type=text] >> nth=${n}`);
    const remise = (n) => page.locator(`#tool form.compta-remise input >> nth=${n}`);
    const lead = async () => latin(await page.textContent('#tool .fin-lead'), french);

    // The VAT rate starts at 0: 118.33 of charges until it is typed.
    assert.ok((await lead()).includes('9881.67'), await lead());
    await type(banque(3), '20');
    if (french) assert.equal(await lead(), 'Net porté en compte : 9878.67 € pour 10000.00 € de nominal remis.');
    else assert.ok((await lead()).includes('9878.67'), await lead());
    const sous = latin(await page.textContent('#tool .fin-sub'), french);
    assert.ok(sous.includes('121.33') && sous.includes('7.37'), sous);
    assert.ok(latin(await page.textContent('#tool .compta-remise-result'), french).includes('36.73'));

    // A second bill at 0 days: charged for the bank days, no real annual cost.
    await page.locator('#tool button.compta-ajouter').click();
    await type(banque(9), french ? '2500,5' : '2500.5');
    await type(banque(10), '0');
    assert.deepEqual((await colonne(page, 3, french)), ['62', '2']);
    assert.equal((await colonne(page, 9, french))[1], '—');
    assert.ok((await colonne(page, 7, french))[1].includes('18.83'));

    // A minimum of 50 on a bill at 10 days (interest 20.00).
    await type(banque(4), '50');
    await type(banque(7), '10');
    assert.ok((await colonne(page, 4, french))[0].includes('50.00'), 'the minimum raises the interest');

    const dir = mkdtempSync(path.join(os.tmpdir(), 'escompte-'));
    try {
      const [d] = await Promise.all([page.waitForEvent('download'), page.locator('#tool button.fin-csv').click()]);
      assert.match(d.suggestedFilename(), /^escompte-agios-\d{4}-\d\d-\d\d\.csv$/);
      const file = path.join(dir, d.suggestedFilename());
      await d.saveAs(file);
      const lu = JSON.parse(execFileSync('/usr/bin/python3', [lecteur, file]).toString());
      assert.equal(lu.bom, true);
      assert.equal(lu.rows.length, 4, 'header, two bills, the totals');
      assert.equal(lu.rows[1][8], '9932,00', 'the net of the first bill is a number');
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }

    // An early-payment term that is not before the normal one: refused, the statement stays.
    await type(remise(2), '10');
    const refus = await page.textContent('#tool .compta-remise-result .err');
    if (french) assert.equal(refus, 'L\'échéance normale doit être postérieure à l\'échéance escomptée, et la remise doit être comprise entre 0 et 100 %.');
    assert.equal(await page.locator('#tool .fin-table').count(), 1);
    await type(banque(1), 'deux');
    assert.equal(await page.locator('#tool .calc-result .err').count(), 1);
    assert.deepEqual(problems, [], route);
    await page.close();
  }
});
