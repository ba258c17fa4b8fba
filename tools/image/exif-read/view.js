// Photo metadata reading: the EXIF block of a JPEG, PNG, WebP or TIFF file, read by the
// image engine (tools/image/exif-read), worded here: the shooting position first, then one
// row per known field, then the embedded thumbnail.
import { root, el, button, copy, filePicker, tr, annoncer, nombre, remplir, isole } from './_ui';
import { chargerMoteur, messageErreur } from './_engine';

const T = tr('exif-read', {
  label: 'Image à analyser',
  fillIn: 'Choisissez une photo : ce qu’elle contient s’affiche ici.',
  reading: 'Lecture en cours…',
  none: 'Ce fichier ne contient aucune donnée EXIF. Il ne révèle donc ni l’appareil, ni la date, ni le lieu de prise de vue.',
  found: 'Bloc EXIF de « {name} »',
  gpsTitle: 'Cette photo contient le lieu exact où elle a été prise.',
  gpsCoords: 'Coordonnées : {coords}{alt}',
  gpsAlt: ' — altitude {metres} m',
  gpsAdvice: 'Publiée telle quelle, elle révèle où vous vous trouviez. Utilisez l’outil de suppression des métadonnées avant de la partager.',
  copyCoords: 'Copier les coordonnées',
  noRow: 'Le bloc EXIF est présent, mais ne contient aucun champ reconnu.',
  thumbnail: 'Le fichier contient aussi une vignette intégrée. Elle peut montrer une version antérieure de l’image, avant recadrage ou retouche.',
  loops: 'Des répertoires du bloc EXIF renvoient à un répertoire déjà lu : ils n’ont pas été suivis.',
  local: 'La photo est lue sur cet appareil : elle n’est envoyée nulle part.',
  exifIllisible: 'Bloc EXIF illisible.',
  fichierManquant: 'Choisissez une image.',
  unreadable: 'Ce fichier n’a pas pu être lu.',
  t010E: 'Description', t010F: 'Fabricant', t0110: 'Modèle', t0112: 'Orientation',
  t011A: 'Résolution horizontale', t011B: 'Résolution verticale', t0131: 'Logiciel', t0132: 'Date du fichier',
  t013B: 'Auteur', t8298: 'Droits d’auteur', t829A: 'Temps d’exposition', t829D: 'Ouverture',
  t8822: 'Mode d’exposition', t8827: 'Sensibilité ISO', t9003: 'Date de prise de vue', t9004: 'Date de numérisation',
  t9201: 'Vitesse d’obturation', t9202: 'Ouverture (APEX)', t9204: 'Correction d’exposition', t9207: 'Mesure de la lumière',
  t9209: 'Flash', t920A: 'Distance focale', t9286: 'Commentaire', tA002: 'Largeur en pixels', tA003: 'Hauteur en pixels',
  tA405: 'Équivalent 35 mm', tA430: 'Propriétaire de l’appareil', tA431: 'Numéro de série de l’appareil', tA432: 'Objectif',
  tA433: 'Fabricant de l’objectif', tA434: 'Modèle de l’objectif', tA435: 'Numéro de série de l’objectif',
  o1: 'normale', o2: 'miroir horizontal', o3: '180°', o4: 'miroir vertical', o5: 'miroir + 90°',
  o6: '90° dans le sens horaire', o7: 'miroir + 270°', o8: '270° dans le sens horaire',
  m1: 'moyenne', m2: 'moyenne pondérée centrale', m3: 'spot', m4: 'multispot', m5: 'matricielle', m6: 'partielle',
  flashOn: 'déclenché', flashOff: 'non déclenché',
  seconds: '{v} s', focal: '{v} mm', ev: '{v} IL',
});

const hex4 = (tag) => tag.toString(16).toUpperCase().padStart(4, '0');
const un = (v) => (Array.isArray(v) ? v[0] : v);
const dec = (v, n) => nombre(v, { minimumFractionDigits: n, maximumFractionDigits: n });
const dateLisible = (s) => String(s).replace(/^(\d{4}):(\d{2}):(\d{2})/, '$1-$2-$3');
const nomme = (prefixe, v) => {
  const cle = `${prefixe}${un(v)}`;
  const texte = T(cle);
  return texte === cle ? String(un(v)) : texte;
};

// A field's value as the page shows it.
function valeurLisible(tag, v) {
  switch (tag) {
  case 0x0112: return nomme('o', v);
  case 0x9207: return nomme('m', v);
  case 0x829A: {
    const s = un(v);
    return s >= 1 ? T('seconds').replace('{v}', nombre(s)) : s > 0 ? T('seconds').replace('{v}', `1/${Math.round(1 / s)}`) : '0';
  }
  case 0x829D: case 0x9202: return `f/${dec(un(v), 1)}`;
  case 0x920A: case 0xA405: return T('focal').replace('{v}', nombre(Math.round(un(v))));
  case 0x9204: {
    const e = un(v);
    return T('ev').replace('{v}', `${e > 0 ? '+' : ''}${dec(e, 1)}`);
  }
  case 0x9209: return (un(v) & 1) ? T('flashOn') : T('flashOff');
  case 0x9003: case 0x9004: case 0x0132: return dateLisible(v);
  default:
    if (Array.isArray(v)) return v.map((x) => (typeof x === 'number' ? nombre(x) : x)).join(', ');
    return typeof v === 'number' ? nombre(v) : String(v);
  }
}

export default async function mount(conteneur) {
  const box = root(conteneur);
  const moteur = await chargerMoteur('image', T);
  const etat = el('p', { class: 'out-sentence fill-in', 'aria-live': 'polite', text: T('fillIn') });
  const resultat = el('div', { class: 'exif-result' });
  let tour = 0;
  let dernier = null;

  async function lire(fichier) {
    const n = ++tour;
    dernier = fichier;
    resultat.replaceChildren();
    annoncer(etat, T('reading'), '');
    let octets;
    try {
      octets = new Uint8Array(await fichier.arrayBuffer());
    } catch {
      if (n === tour) annoncer(etat, T('unreadable'), 'err');
      return;
    }
    if (n !== tour) return;
    let r;
    try {
      r = moteur.appeler('exif-read', {}, [{ nom: fichier.name, octets }]).valeur;
    } catch (e) {
      annoncer(etat, messageErreur(e, T), 'err');
      return;
    }
    montrer(r, fichier.name);
  }

  function montrer(r, nom) {
    if (!r.exif) {
      annoncer(etat, T('none'), 'success');
      return;
    }
    annoncer(etat, '', '');
    const morceaux = [];
    morceaux.push(el('h2', {}, remplir(T('found'), { name: isole(nom, 'auto') })));
    if (r.gps) {
      const coords = `${r.gps.latitude.toFixed(6)}, ${r.gps.longitude.toFixed(6)}`;
      const alt = r.gps.altitude === undefined ? '' : T('gpsAlt').replace('{metres}', nombre(Math.round(r.gps.altitude)));
      const btn = button(T('copyCoords'), () => copy(coords, btn), true);
      morceaux.push(el('div', { class: 'note caution exif-gps' }, [
        el('strong', { text: T('gpsTitle') }),
        el('p', { class: 'exif-coords' }, remplir(T('gpsCoords'), { coords: isole(coords), alt })),
        el('p', { text: T('gpsAdvice') }),
        el('div', { class: 'row' }, btn),
      ]));
    }
    const lignes = (r.champs ?? []).map((c) => {
      const libelle = el('th', { scope: 'row', class: 'exif-label', text: T(`t${hex4(c.tag)}`) });
      libelle.style.minWidth = '210px';
      libelle.style.color = 'var(--muted)';
      libelle.style.fontWeight = 'normal';
      libelle.style.textAlign = 'start';
      return el('tr', { 'data-tag': hex4(c.tag) }, [libelle, el('td', {}, el('strong', { dir: 'auto', text: valeurLisible(c.tag, c.valeur) }))]);
    });
    if (lignes.length) morceaux.push(el('table', { class: 'exif-fields' }, el('tbody', {}, lignes)));
    else morceaux.push(el('p', { class: 'note', text: T('noRow') }));
    if (r.vignette) morceaux.push(el('p', { class: 'note caution exif-thumbnail', text: T('thumbnail') }));
    if (r.boucles) morceaux.push(el('p', { class: 'note exif-loops', text: T('loops') }));
    resultat.replaceChildren(...morceaux);
  }

  const picker = filePicker('image/jpeg,image/png,image/tiff,image/webp', (fichiers) => { if (fichiers.length) lire(fichiers[0]); });
  picker.querySelector('input').setAttribute('aria-label', T('label'));
  box.append(
    el('div', { class: 'field' }, [el('span', { class: 'exif-picker-label', text: T('label') }), picker]),
    etat,
    resultat,
    el('p', { class: 'note', text: T('local') }),
  );
  return { update: () => (dernier ? lire(dernier) : undefined) };
}
