// The circle of fifths: twelve keys to pick on a drawing, and the sheet of the chosen key —
// relative minor, key signature, scales, chords, neighbours and common progressions.
import { root, el, tr, nombre, fill, button, copy, stats, err } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';
import { nomNote, notationDuLieu, tableau } from './_music';

const T = tr('circle-of-fifths', {
  syllables: 'Do Ré Mi Fa Sol La Si',
  drawing: 'Cercle des quintes : choisissez une tonalité',
  keyLabel: 'Tonalité de {major} majeur',
  detail: 'Tonalité : {major} majeur — relatif mineur {minor} mineur',
  signature: 'Armure : {count} {kind} ({notes})',
  signatureNone: 'Armure : aucune altération',
  sharpOne: 'dièse',
  sharpMany: 'dièses',
  flatOne: 'bémol',
  flatMany: 'bémols',
  majorScale: 'Gamme majeure : {notes}',
  minorScale: 'Gamme mineure naturelle relative : {notes}',
  chords: 'Les sept accords de la tonalité',
  colDegree: 'Degré',
  colChord: 'Accord',
  colQuality: 'Qualité',
  q_: 'majeur',
  q_m: 'mineur',
  q_dim: 'diminué',
  neighbours: 'Dominante : {dominant} majeur — sous-dominante : {subdominant} majeur',
  progressions: 'Progressions courantes',
  copySheet: 'Copier cette fiche',
  statAccidentals: 'altérations à l\'armure',
  statMajor: 'tonique majeure',
  statMinor: 'relatif mineur',
  statDistance: 'écart avec Do majeur',
  semitonesOne: '{count} demi-ton',
  semitonesMany: '{count} demi-tons',
});

const NS = 'http://www.w3.org/2000/svg';
function svg(tag, attrs = {}, enfants = []) {
  const n = document.createElementNS(NS, tag);
  for (const [k, v] of Object.entries(attrs)) n.setAttribute(k, String(v));
  for (const e of enfants) n.append(e);
  return n;
}

export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('music', T);
  const notation = notationDuLieu();
  const nom = (n) => nomNote(n, notation, T('syllables'));
  const pluriel = (n, cle) => T(n === 1 ? `${cle}One` : `${cle}Many`);
  let position = 0;

  const dessin = svg('svg', { viewBox: '0 0 360 360', width: 360, height: 360, role: 'group', 'aria-label': T('drawing'), class: 'circle' });
  dessin.style.maxWidth = '100%';
  dessin.style.height = 'auto';
  const fiche = el('div', { class: 'key-sheet', 'aria-live': 'polite' });
  box.append(el('div', { style: { display: 'flex', justifyContent: 'center' } }, dessin), fiche);

  const { cles } = moteur.appeler('circle-of-fifths', { position: 0 }).valeur;
  const boutons = [];
  for (const r of [168, 114, 64]) {
    const c = svg('circle', { cx: 180, cy: 180, r, fill: 'none' });
    c.style.stroke = 'var(--line)';
    dessin.append(c);
  }
  const point = (i, r) => {
    const a = (i * 30 * Math.PI) / 180;
    return [180 + r * Math.sin(a), 180 - r * Math.cos(a)];
  };
  const texte = (x, y, t, taille) => {
    const n = svg('text', { x: x.toFixed(2), y: y.toFixed(2), 'text-anchor': 'middle', 'dominant-baseline': 'central', 'font-size': taille });
    n.style.fill = 'var(--ink)';
    n.textContent = t;
    return n;
  };
  cles.forEach((k, i) => {
    const [x1, y1] = point(i, 141), [x2, y2] = point(i, 89), [x3, y3] = point(i, 43);
    const disque = svg('circle', { cx: x1.toFixed(2), cy: y1.toFixed(2), r: 25 });
    // The key's whole sector takes the pointer, not only its disc and its texts.
    const bord = (a, r) => point(i + a, r).map((v) => v.toFixed(2)).join(' ');
    const secteur = svg('path', { d: `M ${bord(-0.5, 20)} L ${bord(-0.5, 168)} A 168 168 0 0 1 ${bord(0.5, 168)} L ${bord(0.5, 20)} A 20 20 0 0 0 ${bord(-0.5, 20)} Z`, fill: 'transparent' });
    const compte = k.dieses ? `${k.dieses}\u266f` : k.bemols ? `${k.bemols}\u266d` : '0';
    const g = svg('g', { role: 'button', tabindex: 0, 'aria-label': fill(T('keyLabel'), { major: nom(k.majeur) }), class: 'key', 'data-position': i },
      [secteur, disque, texte(x1, y1, nom(k.majeur), 14), texte(x2, y2, `${nom(k.mineur)}m`, 12), texte(x3, y3, compte, 11)]);
    g.style.cursor = 'pointer';
    const choisir = () => { position = i; update(); };
    g.addEventListener('click', choisir);
    g.addEventListener('keydown', (e) => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); choisir(); } });
    boutons.push({ g, disque });
    dessin.append(g);
  });

  function update() {
    boutons.forEach(({ g, disque }, i) => {
      const choisi = i === position;
      g.setAttribute('aria-pressed', String(choisi));
      disque.style.fill = choisi ? 'var(--accent)' : 'var(--soft)';
      disque.style.stroke = 'var(--line)';
      for (const t of g.querySelectorAll('text')) t.style.fill = choisi && t === g.querySelector('text') ? '#fff' : 'var(--ink)';
    });
    let f;
    try {
      f = moteur.appeler('circle-of-fifths', { position }).valeur;
    } catch (e) {
      fiche.replaceChildren(err(messageErreur(e, T)));
      return;
    }
    const nombreAlt = f.dieses + f.bemols;
    const armure = nombreAlt === 0 ? T('signatureNone') : fill(T('signature'), {
      count: nombre(nombreAlt), kind: pluriel(nombreAlt, f.dieses ? 'sharp' : 'flat'), notes: f.armureNotes.map(nom).join(' '),
    });
    const symbole = (a) => nom(a.racine) + a.suffixe;
    const lignes = [
      fill(T('detail'), { major: nom(f.majeur), minor: nom(f.mineur) }),
      armure,
      fill(T('majorScale'), { notes: f.gammeMajeure.map(nom).join(' ') }),
      fill(T('minorScale'), { notes: f.gammeMineure.map(nom).join(' ') }),
      fill(T('neighbours'), { dominant: nom(f.cles[f.dominante].majeur), subdominant: nom(f.cles[f.sousDominante].majeur) }),
    ];
    const progressions = f.progressions.map((p) => `${p.map((a) => a.chiffre).join(' – ')} : ${p.map(symbole).join(' – ')}`);
    const ecart = fill(T(f.ecartDo === 1 ? 'semitonesOne' : 'semitonesMany'), { count: nombre(f.ecartDo) });
    const copier = button(T('copySheet'), () => copy([...lignes, '', ...f.accords.map((a) => `${a.chiffre}  ${symbole(a)}`), '', ...progressions].join('\n'), copier), true);
    fiche.replaceChildren(
      stats([[nombre(nombreAlt), T('statAccidentals')], [nom(f.majeur), T('statMajor')], [`${nom(f.mineur)}m`, T('statMinor')], [ecart, T('statDistance')]]),
      el('p', { class: 'out-sentence key-detail', text: lignes[0] }),
      el('p', { class: 'key-signature', text: lignes[1] }),
      el('p', { class: 'major-scale', text: lignes[2] }),
      el('p', { class: 'minor-scale', text: lignes[3] }),
      el('h3', { text: T('chords') }),
      tableau([T('colDegree'), T('colChord'), T('colQuality')], f.accords.map((a) => [a.chiffre, symbole(a), T(`q_${a.suffixe}`)])),
      el('p', { class: 'neighbours', text: lignes[4] }),
      el('h3', { text: T('progressions') }),
      el('ul', { class: 'progressions' }, progressions.map((p) => el('li', { dir: 'ltr', text: p }))),
      copier,
    );
  }
  update();
  return { update };
}
