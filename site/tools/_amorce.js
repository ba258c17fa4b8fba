// Page bootstrap: the one module every page loads. It registers the offline worker,
// wires the search palette and the home filter, the family ordering on the home page,
// and switches workbench modes in place.

const racine = document.documentElement;
const LOCALE = racine.dataset.locale || 'fr';

function libelles() {
  const defauts = { chercher: 'Rechercher', aide: '', rien: '' };
  try {
    const lus = JSON.parse(racine.dataset.libelles || '{}');
    return lus && typeof lus === 'object' ? { ...defauts, ...lus } : defauts;
  } catch {
    return defauts;
  }
}

// 0. Page-to-page transitions. A transition the engine skips (the window restoring a
//    page on Back, a page hidden before it could animate) rejects its promises, which
//    nobody else awaits: without a handler each skip would surface as an uncaught
//    failure, and the tool kit would show it in the tool's container.
for (const type of ['pageswap', 'pagereveal']) {
  addEventListener(type, (e) => {
    const t = e.viewTransition;
    if (t) for (const p of [t.ready, t.finished, t.updateCallbackDone]) p?.catch(() => {});
  });
}

// 1. Offline worker, once the page has loaded. A refusal (an origin the platform does
//    not trust with workers, such as the desktop window's own scheme) is expected.
if ('serviceWorker' in navigator) {
  const enregistrer = () => navigator.serviceWorker.register('/sw').catch(() => {});
  if (document.readyState === 'complete') enregistrer();
  else addEventListener('load', enregistrer, { once: true });
}

// 2–3. Search palette and home filter.
import('./_palette').then(({ brancherPalette, brancherFiltre }) => {
  brancherPalette(LOCALE, libelles());
  brancherFiltre(document.getElementById('q'), document.getElementById('empty'), LOCALE);
}).catch(() => {});

// 4. Family ordering, on the home page only.
const grille = document.querySelector('[data-reorder-grid]');
if (grille) import('./_reorder').then((m) => m.brancherReorganisation(grille)).catch(() => {});

// 5. Workbench navigation.
const versionSite = (() => {
  for (const s of document.scripts) {
    if (!s.src) continue;
    const v = new URL(s.src, location.href).searchParams.get('v');
    if (v) return v;
  }
  return '1';
})();
const gares = new Map();  // tool identifier -> parked element
let occupe = false;
let texteCommun = '';

function premierTexte(conteneur) {
  return conteneur.querySelector('textarea');
}

async function basculer(lien, conteneur) {
  const impl = lien.dataset.impl;
  const op = lien.dataset.op || '';
  const zone = premierTexte(conteneur);
  if (zone && zone.value) texteCommun = zone.value;

  for (const l of document.querySelectorAll('[data-workbench-mode]')) {
    const courant = l === lien;
    l.classList.toggle('is-current', courant);
    if (courant) l.setAttribute('aria-current', 'page');
    else l.removeAttribute('aria-current');
  }
  history.pushState({ atelier: true }, '', lien.href);
  conteneur.dataset.op = op;

  const implCourant = conteneur.dataset.impl;
  if (impl === implCourant) {
    dispatchEvent(new CustomEvent('quorix:workbench-mode', { detail: { impl, op } }));
    return;
  }
  occupe = true;
  try {
    let gare = gares.get(implCourant);
    if (!gare) { gare = document.createElement('div'); gares.set(implCourant, gare); }
    gare.append(...conteneur.childNodes);
    conteneur.dataset.impl = impl;
    const retour = gares.get(impl);
    if (retour && retour.childNodes.length) {
      conteneur.append(...retour.childNodes);
      dispatchEvent(new CustomEvent('quorix:workbench-mode', { detail: { impl, op } }));
    } else {
      conteneur.replaceChildren();
      conteneur.dataset.v = lien.dataset.v || versionSite;
      const { monter } = await import('./_outil');
      await monter(conteneur, { impl, atelier: true });
    }
    const cible = premierTexte(conteneur);
    if (texteCommun && cible && !cible.value) {
      cible.value = texteCommun;
      cible.dispatchEvent(new Event('input', { bubbles: true }));
    }
  } finally {
    occupe = false;
  }
}

document.addEventListener('click', (e) => {
  const lien = e.target instanceof Element ? e.target.closest('a[data-workbench-mode]') : null;
  const conteneur = document.getElementById('tool');
  if (!lien || !lien.dataset.impl || !conteneur || occupe || e.defaultPrevented || e.button !== 0 ||
      e.metaKey || e.ctrlKey || e.shiftKey || e.altKey) return;
  e.preventDefault();
  basculer(lien, conteneur).catch(() => { location.href = lien.href; });
});

addEventListener('popstate', () => location.reload());
