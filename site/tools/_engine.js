// The page side of the C++ engines: loads a family's WebAssembly module once and
// calls its entry points by name, with JSON arguments and file bytes passed apart.
//
//   const moteur = await chargerMoteur('everyday', T);
//   const { valeur, fichiers } = moteur.appeler('vat-calc', { montant: 1000, taux: 20 });
//
// A failure of the engine is thrown as ErreurMoteur { code, message, valeurs }. Given a
// module's lookup function T (from `tr`), the message is already in the page's language;
// without it, it is the engine's French text (messageErreur() translates it later).

export class ErreurMoteur extends Error {
  constructor(code, message, valeurs = {}) {
    super(message);
    this.name = 'ErreurMoteur';
    this.code = code;
    this.valeurs = valeurs;
  }
}

// A placeholder's value as the message shows it: a number written in the page's language by
// the kit's `nombre`, which every lookup function of `tr` carries under this key (a bound of
// 1000000 reads "1,000,000" on an English page, "1 000 000" on a French one); a text as it
// is. The loader imports nothing from the kit, so that it also runs outside a page.
const NOMBRE = Symbol.for('quorix:nombre');
const enClair = (v, T) => (typeof v === 'number' && typeof T[NOMBRE] === 'function' ? T[NOMBRE](v) : String(v));

// The text of an engine error in the page's language: the module's string for its code
// (placeholders filled), else the engine's French text.
export function messageErreur(erreur, T) {
  if (!(erreur instanceof ErreurMoteur) || !T) return erreur?.message ?? String(erreur);
  const texte = T(erreur.code);
  if (texte === erreur.code) return erreur.message;
  return texte.replace(/\{(\w+)\}/g, (_, k) => (k in erreur.valeurs ? enClair(erreur.valeurs[k], T) : ''));
}

// Texts cross as NUL-terminated UTF-8, megabytes of it for the JSON of large texts: the
// platform's encoder and decoder handle them at native speed. A lone surrogate becomes U+FFFD
// (JSON.stringify has already escaped those of the arguments).
const encodeur = new TextEncoder();
const decodeur = new TextDecoder();

function chaine(m, texte) {
  const octets = encodeur.encode(texte);
  const ptr = m._malloc(octets.length + 1);
  m.HEAPU8.set(octets, ptr);
  m.HEAPU8[ptr + octets.length] = 0;
  return ptr;
}

function lireJson(m, ptr) {
  const fin = m.HEAPU8.indexOf(0, ptr);
  return JSON.parse(decodeur.decode(m.HEAPU8.subarray(ptr, fin)));
}

// Wraps an instantiated engine module (exposed for Node tests, which instantiate the
// module themselves).
export function lier(m) {
  return {
    appeler(nom, args = {}, fichiers = []) {
      if (typeof nom !== 'string' || !nom) throw new TypeError('nom de fonction attendu');
      if (args === null || typeof args !== 'object' || Array.isArray(args)) throw new TypeError('arguments : objet attendu');
      const aLiberer = [];
      try {
        for (const f of fichiers) {
          const octets = f.octets instanceof Uint8Array ? f.octets : new Uint8Array(f.octets);
          const n = chaine(m, f.nom ?? ''), t = chaine(m, f.type ?? '');
          aLiberer.push(n, t);
          // The engine queues a buffer of that size; the bytes are written into it (one copy).
          const ptr = m._quorix_file_reserve(n, t, octets.length);
          m.HEAPU8.set(octets, ptr);
        }
        const n = chaine(m, nom), a = chaine(m, JSON.stringify(args));
        aLiberer.push(n, a);
        const reponse = lireJson(m, m._quorix_call(n, a));
        if (!reponse.ok) {
          const e = reponse.error ?? {};
          throw new ErreurMoteur(e.code ?? 'interne', e.message ?? 'Le calcul a échoué.', e.values ?? {});
        }
        // The heap may have grown during the call: views are taken afresh.
        const produits = [];
        for (let i = 0; i < m._quorix_file_count(); ++i) {
          const ptr = m._quorix_file_data(i), taille = m._quorix_file_size(i);
          produits.push({ nom: m.UTF8ToString(m._quorix_file_name(i)), type: m.UTF8ToString(m._quorix_file_type(i)),
            octets: m.HEAPU8.slice(ptr, ptr + taille) });
        }
        return { valeur: reponse.value, fichiers: produits };
      } finally {
        for (const p of aLiberer) m._free(p);
      }
    },
  };
}

// The same engine, its refusals translated with T.
function traduit(moteur, T) {
  return {
    appeler(...args) {
      try {
        return moteur.appeler(...args);
      } catch (e) {
        if (e instanceof ErreurMoteur) throw new ErreurMoteur(e.code, messageErreur(e, T), e.valeurs);
        throw e;
      }
    },
  };
}

const charges = new Map();

export function chargerMoteur(famille, T) {
  if (!/^[a-z0-9-]+$/.test(famille)) return Promise.reject(new TypeError('famille de moteur invalide'));
  if (!charges.has(famille)) {
    const promesse = import(`/tools/_engine-${famille}`).then((mod) => mod.default()).then(lier);
    promesse.catch(() => charges.delete(famille));
    charges.set(famille, promesse);
  }
  return T ? charges.get(famille).then((m) => traduit(m, T)) : charges.get(famille);
}
