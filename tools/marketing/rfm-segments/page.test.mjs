// The RFM page in the built app's site, in French and in Arabic: the fixture of orders
// loaded as a file is scored and segmented, its CSV download reads back in Python's csv
// module with the page's segment names; pasted text replaces the file, and too few
// customers or nothing usable show their messages in the page's language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { siteUnderTest, catalogue, moduleStrings } from '../../../tests/lib/calculators.mjs';

const ici = path.dirname(fileURLToPath(import.meta.url));
const entree = catalogue('marketing').find((t) => t.impl === 'rfm-segments');
const site = siteUnderTest({ acceptDownloads: true });
const ar = moduleStrings('rfm-segments').ar;
const fill = (text, values) => text.replace(/\{(\w+)\}/g, (_, k) => (k in values ? String(values[k]) : ''));

// The oracle's reading of the fixture: the customers in the order the page must list them.
const attendu = JSON.parse(execFileSync('python3', [path.join(ici, 'rfm_oracle.py'), path.join(ici, 'commandes.csv'), '1'], { encoding: 'utf8' }));

test('a file of orders, its CSV, pasted text and the messages', async () => {
  const dossier = mkdtempSync(path.join(os.tmpdir(), 'rfm-'));
  try {
    for (const route of [`/${entree.fr.slug}`, `/ar/${entree.ar.slug}`]) {
      const arabe = route !== `/${entree.fr.slug}`;
      const T = (k, v = {}) => fill(arabe ? ar[k] : {
        fillIn: 'Collez vos commandes ou chargez un fichier CSV : une ligne par commande avec le client, la date et le montant.',
        tooFew: 'Seulement {count} clients exploitables. Une notation en quintiles demande au moins cinq clients ; en dessous, les notes n\'auraient aucun sens.',
        nothingUsable: 'Aucune commande exploitable.', champions: 'Champions',
      }[k], v);
      const { page, problems } = await site.open(route);
      assert.equal(await page.textContent('#tool .calc-result .fill-in'), T('fillIn'), route);

      await page.setInputFiles('#tool input[type=file]', path.join(ici, 'commandes.csv'));
      await page.waitForSelector('#tool .calc-result .rfm-customers');
      const lignes = await page.locator('#tool .rfm-customers tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.children].map((c) => c.textContent)));
      assert.deepEqual(lignes.map((l) => l[0]), attendu.clients.map((c) => c.client), route);
      assert.deepEqual(lignes.map((l) => l[1]), attendu.clients.map((c) => `${c.r}${c.f}${c.m}`), route);
      assert.match(await page.textContent('#tool .calc-result .skipped'), /2/);

      const [telechargement] = await Promise.all([page.waitForEvent('download'), page.locator('#tool .calc-result .actions button').click()]);
      assert.equal(telechargement.suggestedFilename(), 'segmentation-rfm.csv');
      const fichier = path.join(dossier, `${arabe ? 'ar' : 'fr'}.csv`);
      await telechargement.saveAs(fichier);
      const lu = JSON.parse(execFileSync('python3', ['-c', 'import csv, json, sys\nprint(json.dumps(list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline=""), delimiter=";"))))', fichier], { encoding: 'utf8' }));
      assert.deepEqual(lu[0], ['client', 'recence_jours', 'frequence', 'montant_total', 'panier_moyen', 'note_R', 'note_F', 'note_M', 'score_RFM', 'segment']);
      assert.deepEqual(lu.slice(1).map((l) => l[0]), attendu.clients.map((c) => c.client));
      const champion = attendu.clients.findIndex((c) => c.segment === 'champions');
      assert.ok(champion >= 0, 'the fixture has a champion');
      assert.equal(lu[champion + 1][9], T('champions'), 'the segment named in the page\'s language');

      // Pasted text replaces the file: three customers are too few.
      await page.fill('#tool textarea', 'a;2024-01-01;10\nb;2024-01-02;10\nc;2024-01-03;10\n');
      await page.uncheck('#tool input[type=checkbox]');
      assert.equal(await page.textContent('#tool .calc-result .err'), T('tooFew', { count: 3 }), route);
      await page.fill('#tool textarea', 'x;hier;5\n');
      assert.equal(await page.textContent('#tool .calc-result .err'), T('nothingUsable'), route);
      assert.match(await page.textContent('#tool .calc-result .examples'), /x;hier;5/);
      assert.deepEqual(problems, [], route);
      await page.close();
    }
  } finally {
    rmSync(dossier, { recursive: true, force: true });
  }
});
