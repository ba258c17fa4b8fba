// Tool pages: mounts the tool their container names. A tool's view is a module whose
// default export is `async mount(container, { locale, op, atelier })`: it builds the tool
// into the container and returns `{ update }`, which recomputes and renders everything from
// the current inputs; `atelier` is true when a workbench mounts it in place of another tool
// (a text is carried over, so no example is filled in). The view's address comes from the
// container (data-v, the digest of its content), so a changed view is never taken from a cache.
export async function monter(conteneur, { impl = conteneur.dataset.impl, version = conteneur.dataset.v, atelier = false } = {}) {
  const { default: mount } = await import(`/tools/${impl}?v=${version}`);
  if (typeof mount !== 'function') throw new TypeError(`${impl}: its module exports no mount function`);
  return mount(conteneur, { locale: conteneur.dataset.locale || 'fr', op: conteneur.dataset.op || '', atelier });
}

const conteneur = document.getElementById('tool');
if (conteneur?.dataset.impl) await monter(conteneur);
