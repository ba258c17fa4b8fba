// Offline worker: the site's shell is cached at installation, tool modules are served
// from the cache first, everything else from the network first with the cache as a
// fallback. Account traffic ("/api/") and anything but GET pass through untouched.
const CACHE = '@cache@';
const COQUILLE = [
  '/', '/tous-les-outils', '/compte', '/manifest.webmanifest', '/account', '/account-keys',
  '/icons/quorix-192.png', '/icons/quorix-512.png', '/icons/quorix-maskable-512.png',
  '/tools/_amorce', '/tools/_palette', '/tools/_recherche',
  '/recherche/fr', '/recherche/en', '/recherche/es', '/recherche/ar', '/recherche/pt', '/recherche/de',
];

self.addEventListener('install', (event) => {
  // Each entry on its own: one failure only weakens the offline shell.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(COQUILLE.map((url) => cache.add(url).catch(() => {}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((noms) => Promise.all(noms.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

async function cacheDabord(requete) {
  const cache = await caches.open(CACHE);
  const trouve = await cache.match(requete);
  if (trouve) return trouve;
  const reponse = await fetch(requete);
  if (reponse.ok) await cache.put(requete, reponse.clone());
  return reponse;
}

async function reseauDabord(requete) {
  const cache = await caches.open(CACHE);
  try {
    const reponse = await fetch(requete);
    if (reponse.ok) await cache.put(requete, reponse.clone());
    return reponse;
  } catch (erreur) {
    const trouve = (await cache.match(requete)) || (await cache.match('/'));
    if (trouve) return trouve;
    throw erreur;
  }
}

self.addEventListener('fetch', (event) => {
  const requete = event.request;
  if (requete.method !== 'GET') return;
  const url = new URL(requete.url);
  if (url.origin !== self.location.origin || url.pathname.startsWith('/api/')) return;
  event.respondWith(url.pathname.startsWith('/tools/') ? cacheDabord(requete) : reseauDabord(requete));
});
