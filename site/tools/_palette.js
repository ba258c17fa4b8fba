// The search palette (Ctrl+K, Cmd+K, "/") and the home page's in-page filter.
// The engine and the locale's index load together, once, on first need.

let chargement = null;

// Loads the search engine and the index of `locale`, once per page.
export function chargerRecherche(locale) {
  if (!chargement) {
    chargement = Promise.all([import('./_recherche'), import(`/recherche/${locale}`)]).then(([moteur, index]) => ({
      moteur,
      prepares: index.OUTILS.map(moteur.preparer),
    }));
    chargement.catch(() => { chargement = null; });
  }
  return chargement;
}

function estSaisie(el) {
  if (!el) return false;
  const tag = el.tagName;
  return tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT' || el.isContentEditable;
}

// Whether this machine's keyboard says ⌘ for the shortcut (Apple systems) rather than Ctrl.
export function clavierApple(nav = navigator) {
  const plateforme = nav.userAgentData?.platform || nav.platform || '';
  return /mac|iphone|ipad|ipod/i.test(plateforme);
}

// Writes the search shortcut the way this machine's keyboard has it wherever the page shows
// it (the header's search button, the home's search field, the all-tools page's lead) and
// tells assistive technology.
function montrerRaccourci() {
  const apple = clavierApple();
  for (const k of document.querySelectorAll('[data-raccourci]')) k.textContent = apple ? '⌘ K' : 'Ctrl K';
  for (const b of document.querySelectorAll('[data-palette]')) b.setAttribute('aria-keyshortcuts', apple ? 'Meta+K' : 'Control+K');
}

export function brancherPalette(locale, libelles) {
  montrerRaccourci();
  const dialog = document.createElement('dialog');
  dialog.className = 'palette';
  dialog.setAttribute('aria-label', libelles.chercher);
  const panneau = document.createElement('div');
  panneau.className = 'palette-panneau';
  const champ = document.createElement('input');
  champ.className = 'palette-champ';
  champ.type = 'search';
  champ.placeholder = libelles.chercher;
  champ.autocomplete = 'off';
  champ.spellcheck = false;
  champ.setAttribute('aria-label', libelles.chercher);
  champ.setAttribute('aria-controls', 'palette-liste');
  champ.setAttribute('role', 'combobox');
  champ.setAttribute('aria-expanded', 'true');
  const liste = document.createElement('ul');
  liste.className = 'palette-liste';
  liste.id = 'palette-liste';
  liste.setAttribute('role', 'listbox');
  const aide = document.createElement('p');
  aide.className = 'palette-aide';
  aide.textContent = libelles.aide;
  panneau.append(champ, liste, aide);
  dialog.append(panneau);
  document.body.append(dialog);

  let resultats = [];
  let selection = -1;

  const peindre = () => {
    liste.replaceChildren(...resultats.map((r, i) => {
      const li = document.createElement('li');
      if (i === selection) li.className = 'sel';
      const a = document.createElement('a');
      a.href = r.href;
      a.id = `palette-option-${i}`;
      a.setAttribute('role', 'option');
      a.setAttribute('aria-selected', String(i === selection));
      const nom = document.createElement('strong');
      nom.textContent = r.nom;
      const famille = document.createElement('span');
      famille.textContent = r.famille;
      a.append(nom, famille);
      li.append(a);
      return li;
    }));
    if (selection >= 0) champ.setAttribute('aria-activedescendant', `palette-option-${selection}`);
    else champ.removeAttribute('aria-activedescendant');
    aide.textContent = champ.value.trim() && resultats.length === 0 ? libelles.rien : libelles.aide;
  };

  let demande = 0;
  const rechercher = async () => {
    const requete = champ.value;
    const numero = ++demande;
    if (!requete.trim()) {
      resultats = [];
      selection = -1;
      peindre();
      return;
    }
    const { moteur, prepares } = await chargerRecherche(locale);
    if (numero !== demande) return;  // a later keystroke already answered
    resultats = moteur.chercher(prepares, requete, 10);
    selection = resultats.length ? 0 : -1;
    peindre();
  };

  const ouvrir = () => {
    if (dialog.open) return;
    dialog.showModal();
    champ.select();
    chargerRecherche(locale).catch(() => {});
  };

  champ.addEventListener('input', () => { rechercher().catch(() => {}); });
  champ.addEventListener('keydown', (e) => {
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      if (!resultats.length) return;
      const pas = e.key === 'ArrowDown' ? 1 : -1;
      selection = (selection + pas + resultats.length) % resultats.length;
      peindre();
      liste.children[selection]?.scrollIntoView({ block: 'nearest' });
    } else if (e.key === 'Enter') {
      e.preventDefault();
      if (selection >= 0) location.href = resultats[selection].href;
    }
  });
  dialog.addEventListener('click', (e) => { if (e.target === dialog) dialog.close(); });

  document.addEventListener('keydown', (e) => {
    const k = e.key.toLowerCase();
    if (k === 'k' && (e.ctrlKey || e.metaKey) && !e.altKey) {
      e.preventDefault();
      ouvrir();
    } else if (e.key === '/' && !e.ctrlKey && !e.metaKey && !e.altKey && !dialog.open && !estSaisie(document.activeElement)) {
      e.preventDefault();
      ouvrir();
    }
  });
  document.addEventListener('click', (e) => {
    const declencheur = e.target instanceof Element ? e.target.closest('[data-palette]') : null;
    if (declencheur) {
      e.preventDefault();
      ouvrir();
    }
  });
  return { ouvrir, dialog };
}

export function brancherFiltre(champ, vide, locale) {
  if (!champ) return;
  const cartes = [...document.querySelectorAll('.tool-card')];
  if (cartes.length === 0) return;
  const parSlug = new Map();
  for (const c of cartes) {
    const slug = new URL(c.getAttribute('href'), location.href).pathname.split('/').filter(Boolean).pop();
    if (!parSlug.has(slug)) parSlug.set(slug, []);
    parSlug.get(slug).push(c);
  }
  const tetes = [...document.querySelectorAll('.cat-head, .cat-sub')];
  let demande = 0;
  const appliquer = async () => {
    const requete = champ.value.trim();
    const numero = ++demande;
    if (!requete) {
      for (const c of cartes) c.hidden = false;
      for (const t of tetes) t.hidden = false;
      if (vide) vide.hidden = true;
      return;
    }
    const { moteur, prepares } = await chargerRecherche(locale);
    if (numero !== demande) return;
    const trouves = new Set(moteur.chercher(prepares, requete, 999).map((r) => r.slug));
    let visibles = 0;
    for (const [slug, liste] of parSlug)
      for (const c of liste) {
        c.hidden = !trouves.has(slug);
        if (!c.hidden) visibles += 1;
      }
    for (const t of tetes) t.hidden = true;
    if (vide) vide.hidden = visibles > 0;
  };
  champ.addEventListener('input', () => { appliquer().catch(() => {}); });
  if (champ.value.trim()) appliquer().catch(() => {});
}
