// Home page: the visitor's own order of the family tiles, by keyboard or pointer,
// kept on this device under "quorix:families-order:v1".

const CLE = 'quorix:families-order:v1';

function lireOrdre() {
  try {
    const brut = JSON.parse(localStorage.getItem(CLE) || '[]');
    if (!Array.isArray(brut)) return [];
    const vus = new Set();
    return brut.filter((id) => typeof id === 'string' && id && !vus.has(id) && vus.add(id));
  } catch {
    return [];
  }
}

function enregistrer(grille) {
  try {
    localStorage.setItem(CLE, JSON.stringify(tuiles(grille).map((t) => t.dataset.fam)));
  } catch {
    // Storage refused: the order still works for this visit.
  }
}

const tuiles = (grille) => [...grille.querySelectorAll(':scope > [data-reorder-item]')];

function appliquerOrdre(grille) {
  const ordre = lireOrdre();
  const parFam = new Map(tuiles(grille).map((t) => [t.dataset.fam, t]));
  const places = [];
  for (const id of ordre) if (parFam.has(id)) { places.push(parFam.get(id)); parFam.delete(id); }
  for (const t of tuiles(grille)) if (parFam.has(t.dataset.fam)) places.push(t);
  grille.append(...places);
}

const droiteAGauche = () => document.documentElement.dir === 'rtl' || document.body.dir === 'rtl';

export function brancherReorganisation(grille) {
  if (!grille) return;
  appliquerOrdre(grille);
  const bouton = document.querySelector('[data-reorder-toggle]');
  const statut = document.querySelector('[data-reorder-status]');
  let actif = false;
  let glisse = null;  // { tuile, place, pointerId }

  const libelle = (texte) => {
    const spans = bouton?.querySelectorAll('span');
    if (spans && spans.length) spans[spans.length - 1].textContent = texte;
  };

  const annulerGlisse = () => {
    if (!glisse) return;
    const { tuile, place } = glisse;
    tuile.classList.remove('is-dragging');
    tuile.removeAttribute('aria-grabbed');
    tuile.style.transform = '';
    place.remove();
    glisse = null;
  };

  const basculer = (etat) => {
    actif = etat;
    grille.classList.toggle('is-reordering', actif);
    if (bouton) {
      bouton.setAttribute('aria-pressed', String(actif));
      bouton.classList.toggle('is-active', actif);
      libelle(actif ? bouton.dataset.done || 'Done' : bouton.dataset.label || 'Reorder');
    }
    if (statut) statut.hidden = !actif;
    for (const t of tuiles(grille)) {
      if (actif) t.setAttribute('aria-describedby', 'reorder-hint');
      else t.removeAttribute('aria-describedby');
    }
    if (!actif) annulerGlisse();
  };
  if (statut && !statut.id) statut.id = 'reorder-hint';
  bouton?.addEventListener('click', () => basculer(!actif));

  grille.addEventListener('click', (e) => {
    if (actif && e.target instanceof Element && e.target.closest('[data-reorder-item]')) e.preventDefault();
  });

  // Keyboard: arrows, Home and End move the focused tile and keep the focus on it.
  grille.addEventListener('keydown', (e) => {
    if (!actif) return;
    const tuile = e.target instanceof Element ? e.target.closest('[data-reorder-item]') : null;
    if (!tuile) return;
    const liste = tuiles(grille);
    const i = liste.indexOf(tuile);
    const largeur = tuile.getBoundingClientRect().width;
    const colonnes = Math.max(1, Math.round(grille.getBoundingClientRect().width / (largeur + 15)));
    const sens = droiteAGauche() ? -1 : 1;
    let cible;
    switch (e.key) {
      case 'ArrowLeft': cible = i - sens; break;
      case 'ArrowRight': cible = i + sens; break;
      case 'ArrowUp': cible = i - colonnes; break;
      case 'ArrowDown': cible = i + colonnes; break;
      case 'Home': cible = 0; break;
      case 'End': cible = liste.length - 1; break;
      default: return;
    }
    e.preventDefault();
    cible = Math.max(0, Math.min(liste.length - 1, cible));
    if (cible === i) return;
    const reste = liste.filter((t) => t !== tuile);
    grille.insertBefore(tuile, reste[cible] ?? null);
    enregistrer(grille);
    tuile.focus();
  });

  // The placeholder goes before the nearest tile when the pointer is above its middle,
  // or within 45 % of its height from the middle and before its centre on the reading
  // axis; otherwise after it.
  const placer = (x, y) => {
    if (!glisse) return;
    let proche = null;
    let d = Infinity;
    for (const t of tuiles(grille)) {
      if (t === glisse.tuile) continue;
      const r = t.getBoundingClientRect();
      const dx = x - (r.left + r.width / 2), dy = y - (r.top + r.height / 2);
      if (dx * dx + dy * dy < d) { d = dx * dx + dy * dy; proche = t; }
    }
    if (!proche) return;
    const r = proche.getBoundingClientRect();
    const milieu = r.top + r.height / 2;
    const avantSurLigne = droiteAGauche() ? x > r.left + r.width / 2 : x < r.left + r.width / 2;
    const avant = y < milieu - r.height * 0.45 || (Math.abs(y - milieu) <= r.height * 0.45 && avantSurLigne);
    grille.insertBefore(glisse.place, avant ? proche : proche.nextSibling);
  };

  const deposer = () => {
    if (!glisse) return;
    const { tuile, place } = glisse;
    grille.insertBefore(tuile, place);
    annulerGlisse();
    enregistrer(grille);
  };

  if ('PointerEvent' in window) {
    grille.addEventListener('pointerdown', (e) => {
      if (!actif || e.button !== 0) return;
      const tuile = e.target instanceof Element ? e.target.closest('[data-reorder-item]') : null;
      if (!tuile) return;
      e.preventDefault();
      const r = tuile.getBoundingClientRect();
      const place = document.createElement('div');
      place.className = 'reorder-placeholder';
      place.style.width = `${r.width}px`;
      place.style.height = `${r.height}px`;
      grille.insertBefore(place, tuile);
      glisse = { tuile, place, pointerId: e.pointerId, x0: e.clientX, y0: e.clientY };
      tuile.classList.add('is-dragging');
      tuile.setAttribute('aria-grabbed', 'true');
      grille.setPointerCapture(e.pointerId);
    });
    grille.addEventListener('pointermove', (e) => {
      if (!glisse || e.pointerId !== glisse.pointerId) return;
      const g = grille.getBoundingClientRect();
      const x = Math.max(g.left, Math.min(g.right, e.clientX));
      const y = Math.max(g.top, Math.min(g.bottom, e.clientY));
      glisse.tuile.style.transform = `translate(${x - glisse.x0}px, ${y - glisse.y0}px)`;
      placer(x, y);
    });
    grille.addEventListener('pointerup', deposer);
    grille.addEventListener('pointercancel', deposer);
  } else {
    for (const t of tuiles(grille)) t.draggable = true;
    grille.addEventListener('dragstart', (e) => {
      const tuile = e.target instanceof Element ? e.target.closest('[data-reorder-item]') : null;
      if (!actif || !tuile) return e.preventDefault();
      const place = document.createElement('div');
      place.className = 'reorder-placeholder';
      const r = tuile.getBoundingClientRect();
      place.style.width = `${r.width}px`;
      place.style.height = `${r.height}px`;
      glisse = { tuile, place };
      tuile.classList.add('is-dragging');
    });
    grille.addEventListener('dragover', (e) => {
      if (!glisse) return;
      e.preventDefault();
      if (!glisse.place.isConnected) grille.insertBefore(glisse.place, glisse.tuile);
      placer(e.clientX, e.clientY);
    });
    grille.addEventListener('drop', (e) => { e.preventDefault(); deposer(); });
    grille.addEventListener('dragend', deposer);
  }
}
