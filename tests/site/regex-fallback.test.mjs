// The regex tester's search as a page runs it when no worker can start: the same answer
// as the platform's own matching, and a search past its deadline stops with tropLong
// instead of holding the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rechercher } from '../../tools/text/_regex.js';

const demande = (extra) => ({ id: 1, motif: '(a)(?<b>b)?', drapeaux: 'g', chaine: 'abaab', remplacement: '[$1$<b>]', max: 5000, ...extra });

test('without a deadline, matches and replacement are the platform\'s', () => {
  const r = rechercher(demande());
  assert.deepEqual(r.trouvees.map((t) => [t.index, t.valeurs]), [[0, ['ab', 'a', 'b']], [2, ['a', 'a', undefined]], [3, ['ab', 'a', 'b']]]);
  assert.equal(r.remplace, 'abaab'.replace(/(a)(?<b>b)?/g, '[$1$<b>]'));
});

test('past its deadline the search gives up between matches', () => {
  const chaine = 'a'.repeat(200000);
  assert.deepEqual(rechercher(demande({ chaine, echeance: performance.now() - 1 })), { id: 1, tropLong: true });
  // A deadline far enough away changes nothing.
  const r = rechercher(demande({ chaine: 'ab', echeance: performance.now() + 60000 }));
  assert.equal(r.trouvees.length, 1);
  assert.equal(r.remplace, '[ab]');
});
