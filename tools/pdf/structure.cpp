/*
 * Carries bookmarks and catalogue entries from source PDFs into a document assembled from copies
 * of their pages. The final page references are first matched to their origins, which gives, per
 * source, the page indices kept and a map from source page object to new reference. Each source's
 * outline is then read into raw bookmarks, pruned against that map, and written into one new
 * outline tree. Catalogue entries are imported when a single source kept its pages whole and in
 * order, otherwise noted as lost. The report goes into the builder, to be read after assembly.
 */
#include "structure.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace quorix::pdf {

// The order here is the order in which a source's entries appear in the report. Outlines is left
// out because bookmarks are rebuilt item by item, not imported.
const CleCatalogue kClesCatalogue[12] = {
    {"AcroForm", "champs de formulaire"},
    {"Names", "destinations nommées et pièces jointes"},
    {"PageLabels", "numérotation apparente des pages"},
    {"Lang", "langue du document"},
    {"PageMode", "affichage à l'ouverture"},
    {"PageLayout", "disposition des pages"},
    {"ViewerPreferences", "préférences d'affichage"},
    {"Metadata", "métadonnées étendues"},
    {"MarkInfo", "balisage d'accessibilité"},
    {"StructTreeRoot", "structure d'accessibilité"},
    {"OpenAction", "action à l'ouverture"},
    {"Dests", "destinations nommées"},
};

std::string libelleCle(std::string_view cle) {
    for (const CleCatalogue& c : kClesCatalogue)
        if (cle == c.cle) return c.libelle;
    return std::string(cle);
}

namespace {

// Name-tree keys are strings, destinations may name them by a name or a string: both are
// compared as the text they hold.
std::string texteCle(const Value& v) {
    // Both branches end in PStr::toText, so a name and a string with the same bytes compare equal.
    // Any other type gives an empty key.
    if (const PStr* s = v.string()) return s->toText();
    if (const Name* n = v.name()) return PStr(Bytes(n->value.begin(), n->value.end())).toText();
    return {};
}

const Value& catalogueDe(Document& doc) {
    // Static, so that the reference returned when the trailer has no Root stays valid after the
    // call.
    static const Value kNull;
    const Value* root = doc.trailer().get("Root");
    return root ? doc.resolve(*root) : kNull;
}

// A value made self-contained: references followed (a chain too long, a stream or nesting
// beyond 8 levels gives null). Only such values may be written into the new file as they
// stand, since a source reference would point at an unrelated object of the new file.
Value sansReferences(Document& doc, const Value& value, int depth = 0) {
    // The value passed in is depth 0, so parts at depth 8 are kept and those at depth 9 become
    // null. The limit also ends a container that refers back to itself.
    if (depth > 8) return nullptr;
    const Value& v = doc.resolve(value);
    // A PDF stream has to be an indirect object, so it cannot be embedded in a direct value.
    if (v.stream()) return nullptr;
    if (const Array* a = v.array()) {
        Array out;
        out.reserve(a->size());
        // An element that cannot be kept becomes null instead of being removed, so the positions
        // in the array hold. A destination relies on this, its parameters being read by position.
        for (const Value& e : *a) out.push_back(sansReferences(doc, e, depth + 1));
        return out;
    }
    if (const Dict* d = v.dict()) {
        Dict out;
        for (const auto& [k, e] : *d) out.set(k, sansReferences(doc, e, depth + 1));
        return out;
    }
    return v;
}

// Named destinations of one document: the catalogue's Names → Dests tree read once (pairs of
// the Names arrays, then the Kids; the first occurrence of a key wins), then the older Dests
// dictionary looked up on demand.
class Destinations {
public:
    // Keeps a reference, so the document must outlive this object.
    explicit Destinations(Document& doc) : doc_(doc) {}

    std::optional<Cible> cible(const Value& dest) {
        Value v = dest;
        // Each name, string or D dictionary uses one turn. A name whose tree value is a D
        // dictionary takes three: the name, the dictionary, the array. A name that leads back to
        // itself runs out of turns and gives no target.
        for (int i = 0; i <= kIndirectionsDestination; ++i) {
            const Value& r = doc_.resolve(v);
            if (r.name() || r.string()) {
                std::optional<Value> found = nommee(r);
                if (!found) return std::nullopt;
                v = std::move(*found);
                continue;
            }
            if (const Dict* d = r.dict()) {
                const Value* inner = d->get("D");
                if (!inner) return std::nullopt;
                Value suivant = *inner;  // `inner` may live inside `v`
                v = std::move(suivant);
                continue;
            }
            if (const Array* a = r.array()) {
                // The first element must be an indirect reference; a plain page number, as in a
                // destination to another file, is refused. The object is not checked to be a page
                // here: elaguer finds out by looking its number up among the copied pages.
                if (a->empty() || !(*a)[0].ref()) return std::nullopt;
                Cible c;
                c.page = (*a)[0].ref()->num;
                // The parameters go into the new file unchanged, so they must hold no source
                // reference.
                for (std::size_t k = 1; k < a->size(); ++k) c.reste.push_back(sansReferences(doc_, (*a)[k]));
                return c;
            }
            return std::nullopt;
        }
        return std::nullopt;
    }

private:
    // The name tree takes precedence over the older dictionary. The key must be a name or a
    // string, which cible checks before calling: the dictionary branch reads the string without a
    // test when the key is no name.
    std::optional<Value> nommee(const Value& key) {
        if (!arbreLu_) {
            // Set before reading, so a missing or empty tree is not walked again at the next
            // lookup.
            arbreLu_ = true;
            const Value& names = doc_.get(catalogueDe(doc_), "Names");
            const Value& dests = doc_.get(names, "Dests");
            std::unordered_set<std::uint32_t> vus;
            lireArbre(dests, 0, vus);
        }
        const std::string texte = texteCle(key);
        if (auto it = arbre_.find(texte); it != arbre_.end()) return it->second;
        const Value& anciens = doc_.get(catalogueDe(doc_), "Dests");
        if (const Dict* d = anciens.dict()) {
            // Dictionary keys are names, so the raw bytes are compared here and not the decoded
            // text used for the tree.
            const std::string brut = key.name() ? key.name()->value
                                                : std::string(key.string()->bytes.begin(), key.string()->bytes.end());
            if (const Value* v = d->get(brut)) return *v;
        }
        return std::nullopt;
    }

    void lireArbre(const Value& raw, int depth, std::unordered_set<std::uint32_t>& vus) {
        // The entry limit covers the whole tree, not one node, because arbre_ is shared by all the
        // recursive calls.
        if (depth > kProfondeurNoms || arbre_.size() >= kEntreesMax) return;
        // Object numbers are remembered across the whole walk, so a node reached by two paths is
        // read once and a Kids loop ends.
        if (const Ref* r = raw.ref())
            if (!vus.insert(r->num).second) return;
        const Value& node = doc_.resolve(raw);
        if (!node.dict()) return;
        // Names alternates key and value. The i + 1 test drops a last key without value: five
        // elements give two pairs. Values are stored unresolved, and cible follows them on its
        // next turn.
        if (const Array* names = doc_.get(node, "Names").array())
            for (std::size_t i = 0; i + 1 < names->size() && arbre_.size() < kEntreesMax; i += 2)
                arbre_.try_emplace(texteCle(doc_.resolve((*names)[i])), (*names)[i + 1]);
        if (const Array* kids = doc_.get(node, "Kids").array())
            for (const Value& kid : *kids) lireArbre(kid, depth + 1, vus);
    }

    static constexpr std::size_t kEntreesMax = 200000;
    Document& doc_;
    bool arbreLu_ = false;
    std::unordered_map<std::string, Value> arbre_;
};

// Appends one chain of siblings to `out`, going down into each node's children before moving to
// the next sibling. `vus` is shared by all levels, so an object read anywhere in the tree is not
// read again.
void lireChaine(Document& doc, const Value* premier, int depth, std::vector<Signet>& out,
                std::unordered_set<std::uint32_t>& vus) {
    if (!premier) return;
    Value courant = *premier;
    for (int n = 0; n < kSignetsParChaine; ++n) {
        if (const Ref* r = courant.ref())
            if (!vus.insert(r->num).second) return;  // a loop in the file
        const Value& node = doc.resolve(courant);
        const Dict* d = node.dict();
        if (!d) return;
        Signet s;
        s.titre = doc.get(node, "Title");
        // Dest wins over an action. With an action other than GoTo the destination stays null, and
        // elaguer later treats the bookmark as having no page.
        if (const Value* dest = d->get("Dest")) {
            s.dest = *dest;
        } else {
            const Value& action = doc.get(node, "A");
            if (doc.get(action, "S").isName("GoTo"))
                if (const Dict* a = action.dict())
                    if (const Value* dd = a->get("D")) s.dest = *dd;
        }
        // Colour and style are made self-contained because they are written as they stand. The
        // destination is left raw: its page reference is what links it to a copied page.
        s.couleur = sansReferences(doc, doc.get(node, "C"));
        s.style = sansReferences(doc, doc.get(node, "F"));
        const Value* suivant = d->get("Next");
        // Copied out because `node` may live inside `courant`, which is overwritten at the end of
        // the turn.
        std::optional<Value> next = suivant ? std::optional<Value>(*suivant) : std::nullopt;
        // Top-level bookmarks have depth 0, so the deepest level read is depth 15. Children below
        // that are left out of the counts as well.
        if (depth + 1 < kProfondeurSignets) lireChaine(doc, d->get("First"), depth + 1, s.enfants, vus);
        out.push_back(std::move(s));
        if (!next) return;
        courant = std::move(*next);
    }
}

// Counts parents and descendants alike: a chapter with two sections, followed by two plain
// bookmarks, gives 5.
int compter(const std::vector<Signet>& liste) {
    int n = 0;
    for (const Signet& s : liste) n += 1 + compter(s.enfants);
    return n;
}

std::string texteTitre(const Value& titre) {
    if (const PStr* s = titre.string()) return s->toText();
    if (const Name* n = titre.name()) return n->value;
    return {};
}

// A bookmark as it will be written.
struct Garde {
    Value titre;
    // None for a bookmark that is kept for its children alone.
    std::optional<Array> dest;
    Value couleur;
    Value style;
    std::vector<Garde> enfants;
};

// Keeps the bookmarks that still lead to a page or have a kept descendant. Each one read ends up
// either in the result or, by title, in `perdus`, so the two counts add up to the number read.
std::vector<Garde> elaguer(const std::vector<Signet>& liste, Destinations& destinations,
                           const std::unordered_map<std::uint32_t, Ref>& copies, std::vector<std::string>& perdus) {
    std::vector<Garde> out;
    for (const Signet& s : liste) {
        // Children go first, since whether they survive decides if a parent without a page stays.
        std::vector<Garde> enfants = elaguer(s.enfants, destinations, copies, perdus);
        std::optional<Cible> cible = s.dest.isNull() ? std::nullopt : destinations.cible(s.dest);
        std::optional<Ref> nouvelle;
        if (cible)
            if (auto it = copies.find(cible->page); it != copies.end()) nouvelle = it->second;
        if (!nouvelle && enfants.empty()) {
            perdus.push_back(texteTitre(s.titre));
            continue;
        }
        Garde g;
        // Title has to be a string in the new file, so a name is converted and any other type
        // becomes an empty title.
        g.titre = s.titre.string() ? s.titre : Value(PStr::fromText(texteTitre(s.titre)));
        if (nouvelle) {
            // Only the page changes: the new reference replaces the old one, and the parameters
            // follow in their order.
            Array dest{*nouvelle};
            dest.insert(dest.end(), cible->reste.begin(), cible->reste.end());
            g.dest = std::move(dest);
        }
        g.couleur = s.couleur;
        g.style = s.style;
        g.enfants = std::move(enfants);
        out.push_back(std::move(g));
    }
    return out;
}

// Writes the siblings under `parent`; returns the number of items written, descendants
// included.
int ecrire(PdfBuilder& builder, const std::vector<Garde>& liste, Ref parent, Ref& premier, Ref& dernier) {
    std::vector<Ref> refs;
    refs.reserve(liste.size());
    // All the siblings get their references before any is written, as Next points to an item that
    // is still to come.
    for (std::size_t i = 0; i < liste.size(); ++i) refs.push_back(builder.reserve());
    int total = 0;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const Garde& g = liste[i];
        Dict item{{"Title", g.titre}, {"Parent", parent}};
        if (i > 0) item.set("Prev", refs[i - 1]);
        if (i + 1 < liste.size()) item.set("Next", refs[i + 1]);
        if (!g.enfants.empty()) {
            Ref f, l;
            const int n = ecrire(builder, g.enfants, refs[i], f, l);
            item.set("First", f);
            item.set("Last", l);
            item.set("Count", n);  // positive: the item opens on its children
            total += n;
        }
        if (g.dest) item.set("Dest", *g.dest);
        if (!g.couleur.isNull()) item.set("C", g.couleur);
        if (!g.style.isNull()) item.set("F", g.style);
        builder.set(refs[i], std::move(item));
        total += 1;
    }
    premier = refs.front();
    dernier = refs.back();
    return total;
}

// Several sources may hold the same key; it is reported once, at its first position.
void ajouterUneFois(std::vector<std::string>& liste, const std::string& cle) {
    if (std::find(liste.begin(), liste.end(), cle) == liste.end()) liste.push_back(cle);
}

}  // namespace

std::vector<Signet> lireSignets(Document& doc) {
    std::vector<Signet> out;
    const Value& outlines = doc.get(catalogueDe(doc), "Outlines");
    const Dict* d = outlines.dict();
    if (!d) return out;
    std::unordered_set<std::uint32_t> vus;
    // The catalogue's own number counts as visited, so a bookmark link that leads back to it ends
    // the chain.
    if (const Value* racine = doc.trailer().get("Root"); racine && racine->ref()) vus.insert(racine->ref()->num);
    lireChaine(doc, d->get("First"), 0, out, vus);
    return out;
}

std::optional<Cible> cibleDestination(Document& doc, const Value& dest) {
    // The name tree is read anew at each call that meets a name, whereas restaurerStructure keeps
    // one Destinations per source.
    Destinations destinations(doc);
    return destinations.cible(dest);
}

void restaurerStructure(PdfBuilder& builder, Dict& catalogue, const std::vector<Ref>& pageRefs,
                        const std::vector<Origine>& origines, Importer& importer) {
    StructureReport bilan;

    // 1. Which source page each final page is a copy of.
    std::unordered_map<std::uint32_t, const Origine*> parRef;
    // The map points into `origines`, which must stay unchanged during the call.
    for (const Origine& o : origines) parRef.try_emplace(o.ref.num, &o);
    struct Source {
        Document* doc;
        std::vector<std::size_t> pages;  // source page indices, in final order
        std::unordered_map<std::uint32_t, Ref> copies;  // source page object → its first copy
    };
    std::vector<Source> sources;
    for (Ref r : pageRefs) {
        auto it = parRef.find(r.num);
        // A final page with no recorded origin has no source to restore from.
        if (it == parRef.end()) continue;
        const Origine& o = *it->second;
        // Sources are listed in the order of their first kept page, which sets the order of their
        // bookmarks. They are told apart by document address.
        auto s = std::find_if(sources.begin(), sources.end(), [&](const Source& x) { return x.doc == o.doc; });
        if (s == sources.end()) {
            sources.push_back({o.doc, {}, {}});
            // push_back may move the elements, so the iterator is taken again.
            s = sources.end() - 1;
        }
        s->pages.push_back(o.page);
        const PageRecord& page = o.doc->getPages()[o.page];
        // When a page was copied twice, its bookmarks go to the first copy. A page without an
        // object number cannot be the target of a destination.
        if (page.ref) s->copies.try_emplace(page.ref->num, r);
    }

    // 2–3. Bookmarks of every source, in the order of their first kept page; catalogue entries
    // of a source kept whole.
    std::vector<Garde> signets;
    for (Source& s : sources) {
        Document& doc = *s.doc;
        const Dict* source = catalogueDe(doc).dict();
        if (!source) continue;

        const std::vector<Signet> lus = lireSignets(doc);
        bilan.signets += compter(lus);
        Destinations destinations(doc);
        std::vector<Garde> gardes = elaguer(lus, destinations, s.copies, bilan.signetsPerdus);
        for (Garde& g : gardes) signets.push_back(std::move(g));

        // The count alone is not enough: pages 1, 1 of a two-page file match in number but fail at
        // index 1, and a reversed file fails at index 0.
        bool intact = sources.size() == 1 && s.pages.size() == doc.getPages().size();
        for (std::size_t i = 0; intact && i < s.pages.size(); ++i) intact = s.pages[i] == i;

        for (const CleCatalogue& c : kClesCatalogue) {
            const Value* brut = source->get(c.cle);
            // An entry that is null, or resolves to null, counts as absent and is not reported as
            // a loss.
            if (!brut || doc.resolve(*brut).isNull()) continue;
            if (!intact) {
                ajouterUneFois(bilan.nonRepris, c.cle);
                continue;
            }
            // A failed import moves this one entry to the list of losses and the loop goes on; the
            // catalogue is not touched, since the exception comes before set.
            try {
                catalogue.set(c.cle, importer.importValue(doc, *brut, ImportOptions{{"Parent"}}));
                bilan.repris.push_back(c.cle);
            } catch (const std::exception&) {
                ajouterUneFois(bilan.nonRepris, c.cle);
            }
        }
    }

    // 4. The outline tree.
    if (!signets.empty()) {
        // Reserved before the items are written, because the top-level ones name it as their
        // Parent.
        const Ref racine = builder.reserve();
        Ref premier, dernier;
        const int total = ecrire(builder, signets, racine, premier, dernier);
        builder.set(racine, Dict{{"Type", Name("Outlines")}, {"First", premier}, {"Last", dernier}, {"Count", total}});
        catalogue.set("Outlines", racine);
        bilan.signetsConserves = total;
    }
    builder.bilan = std::move(bilan);
}

std::optional<BilanStructure> bilanStructure(const PdfBuilder& builder) {
    if (!builder.bilan) return std::nullopt;
    const StructureReport& r = *builder.bilan;
    // Lost bookmarks need no test of their own: each was counted in `signets` first.
    if (r.signets == 0 && r.repris.empty() && r.nonRepris.empty()) return std::nullopt;
    BilanStructure b;
    b.signets = r.signets;
    b.signetsConserves = r.signetsConserves;
    b.signetsPerdus = r.signetsPerdus;
    for (const std::string& k : r.repris) b.repris.push_back(libelleCle(k));
    for (const std::string& k : r.nonRepris) b.perdus.push_back(libelleCle(k));
    return b;
}

}  // namespace quorix::pdf
