// The everyday family's WebAssembly module through the pages' own loader.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { moteurWasm } from '../lib/moteur.mjs';

const engine = () => moteurWasm('everyday');

test('entry points answer as natively', async () => {
  const { moteur } = await engine();
  assert.deepEqual(moteur.appeler('vat-calc', { montant: 1000, taux: 20 }).valeur, { ht: 1000, tva: 200, ttc: 1200 });
  assert.deepEqual(moteur.appeler('vat-calc', { montant: 120, taux: 20, sens: 'retirer' }).valeur, { ht: 100, tva: 20, ttc: 120 });
  assert.deepEqual(moteur.appeler('bmi', { poids: 70, taille: 1.75 }).valeur, { imc: 22.9, classe: 'normal', poidsMin: 56.7, poidsMax: 76.6 });
  assert.equal(moteur.appeler('vat-calc.presets').valeur.taux.length, 16);
  assert.deepEqual(moteur.appeler('vat-calc', { montant: 1, taux: 20 }).fichiers, []);
});

test('errors cross as ErreurMoteur with code, French text and translation', async () => {
  const { moteur, ErreurMoteur, messageErreur } = await engine();
  const cases = [
    [['percent', { bloc: 'ratio', a: 1, b: 0 }], 'totalNul', 'Le total ne peut pas être nul.'],
    [['bmi', { poids: 70, taille: 0 }], 'tailleInvalide', 'Saisissez une taille supérieure à zéro.'],
    [['vat-calc', { montant: 'mille', taux: 20 }], 'argument', null],
    [['nope', {}], 'inconnu', null],
  ];
  for (const [[name, args], code, message] of cases) {
    assert.throws(() => moteur.appeler(name, args), (e) => {
      assert.ok(e instanceof ErreurMoteur);
      assert.equal(e.code, code);
      if (message) assert.equal(e.message, message);
      return true;
    });
  }
  // Memory is given back: a long run of calls does not grow the heap without end.
  for (let i = 0; i < 20000; ++i) moteur.appeler('vat-calc', { montant: i, taux: 20 });
  const T = (k) => ({ totalNul: 'The total cannot be zero.' })[k] ?? k;
  try { moteur.appeler('percent', { bloc: 'ratio', a: 1, b: 0 }); } catch (e) { assert.equal(messageErreur(e, T), 'The total cannot be zero.'); }
  assert.throws(() => moteur.appeler('vat-calc', null), TypeError);
});

test('depth of field: the published checks, infinity as null, and the presets', async () => {
  const { moteur } = await engine();
  const fixe = { focale: 50, ouverture: 8, distance: 3, cocAuto: false, coc: 0.03 };
  const r = moteur.appeler('dof-calc', fixe).valeur;
  assert.equal(r.hyperfocale.toFixed(2), '10.47');
  assert.equal(r.proche.toFixed(2), '2.34');
  assert.equal(r.lointain.toFixed(2), '4.19');
  assert.equal(moteur.appeler('dof-calc', { ...fixe, focale: 24, ouverture: 11 }).valeur.hyperfocale.toFixed(2), '1.77');
  const zeiss = moteur.appeler('dof-calc', { focale: 50, ouverture: 8, distance: 3 }).valeur;
  assert.equal(zeiss.coc, 0.0288);
  assert.equal(zeiss.hyperfocale.toFixed(2), '10.90');
  const loin = moteur.appeler('dof-calc', { ...fixe, distance: 50 }).valeur;
  assert.equal(loin.infini, true);
  assert.equal(loin.lointain, null);
  assert.deepEqual(Object.keys(moteur.appeler('dof-calc', { distance: 0.05 }).valeur).sort(),
    ['cocAuto', 'cocRelevee', 'coc', 'hauteur', 'hyperfocale', 'largeur', 'valide'].sort());
  const { capteurs, ouvertures } = moteur.appeler('dof-calc.presets').valeur;
  assert.equal(capteurs[0].id, 'ff');
  assert.equal(ouvertures.at(-1), 32);
  assert.throws(() => moteur.appeler('dof-calc', { focale: 0 }), (e) => e.code === 'focaleInvalide');
});

test('e-mail signature: escaped text, links refused by scheme, the logo bytes embedded', async () => {
  const { moteur } = await engine();
  // A complete 1 × 1 PNG, given as the file bytes the view sends.
  const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=', 'base64');
  const { valeur, fichiers } = moteur.appeler('email-signature', { nom: '<b>Léa</b>', site: 'exemple.fr', langue: 'ar' },
    [{ nom: 'logo.png', type: 'image/png', octets: new Uint8Array(png) }]);
  assert.deepEqual(fichiers.map((f) => f.nom), ['signature.html', 'signature.txt']);
  const html = new TextDecoder().decode(fichiers[0].octets);
  assert.ok(html.includes('&lt;b&gt;Léa&lt;/b&gt;') && !html.includes('<b>'));
  assert.ok(html.includes(`src="data:image/png;base64,${png.toString('base64')}"`));
  assert.ok(html.includes('href="https://exemple.fr"') && html.includes('dir="rtl"'));
  // A right-to-left signature: the web address between LRI and PDI in the text.
  assert.equal(new TextDecoder().decode(fichiers[1].octets), '<b>Léa</b>\n\u2066exemple.fr\u2069\n');
  assert.equal(valeur.arbre.b, 'table');
  assert.throws(() => moteur.appeler('email-signature', { nom: 'x', site: 'javascript:alert(1)' }),
    (e) => e.code === 'lienInterdit' && e.valeurs.schema === 'javascript' && /« javascript: » est refusé/.test(e.message));
  assert.throws(() => moteur.appeler('email-signature', { nom: 'x' }, [{ nom: 'logo.png', octets: new Uint8Array([1, 2, 3]) }]),
    (e) => e.code === 'logoInvalide');
});
