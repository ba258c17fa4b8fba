// The page importer: copies pages of loaded documents into a PdfBuilder, every object they
// reach renumbered once, and the assembly of a new document from pages of several.
#include "lecteur.h"

#include "structure.h"

#include <algorithm>
#include <set>

namespace quorix::pdf {

namespace {

constexpr int kProfondeurCopie = 64;

bool dropped(const ImportOptions& o, std::string_view key) {
    return std::find(o.drop.begin(), o.drop.end(), key) != o.drop.end();
}

// A node of the page tree (or a page): what a dropped `Parent` is meant to keep out.
bool noeudDePages(const Dict& d) {
    if (const Value* type = d.get("Type"); type && (type->isName("Pages") || type->isName("Page"))) return true;
    return d.has("Kids") && d.has("Count") && !d.has("FT") && !d.has("T");
}

}  // namespace

Value Importer::copy(Document& doc, const Value& value, const ImportOptions& options, int depth) {
    if (depth > kProfondeurCopie) return nullptr;
    if (const Ref* r = value.ref()) {
        auto& map = maps_[&doc];
        if (auto it = map.find(r->num); it != map.end()) return it->second;
        if (pageNonRetenue(doc, value)) return nullptr;
        const Ref slot = builder_->reserve();
        map.emplace(r->num, slot);
        // The target is copied later, from the work list: a long chain of references never
        // deepens the stack, and the mapping exists before the copy, so cycles end.
        pending_.push_back({&doc, r->num, slot});
        return slot;
    }
    if (const Array* a = value.array()) {
        Array out;
        out.reserve(a->size());
        for (const Value& item : *a) out.push_back(copy(doc, item, options, depth + 1));
        return out;
    }
    if (const Dict* d = value.dict()) {
        Dict out;
        for (const auto& [key, item] : *d) {
            if (dropped(options, key) && !(key == "Parent" && parentAGarder(doc, item))) continue;
            Value copie = copy(doc, item, options, depth + 1);
            // A reference not followed (a page left out) leaves the key out: null is as good as absent.
            if (item.ref() && copie.isNull()) continue;
            out.set(key, std::move(copie));
        }
        return out;
    }
    if (const PStream* s = value.stream()) {
        PStream out;
        for (const auto& [key, item] : s->dict)
            if (!dropped(options, key) && key != "Length") out.dict.set(key, copy(doc, item, options, depth + 1));
        out.data = s->data;  // the same raw bytes, shared with the file: nothing is copied or re-encoded
        return out;
    }
    return value;
}

// `Parent` is left out so that a page never drags its page tree in. Elsewhere it is the link of
// a form field's widget (a radio button's) to the field that holds its name and value, or of a
// pop-up to its note: dropping it would break the form, so it is copied unless it leads into
// the page tree.
bool Importer::parentAGarder(Document& doc, const Value& parent) {
    const Dict* d = doc.resolve(parent).dict();
    return d && !noeudDePages(*d);
}

// A page, or a node of the page tree, that is not among the pages copied: following a
// reference to it (an annotation's `P`, a link's destination, an action's) would copy that
// page as a hidden object, content included, into a file meant to hold only the selection,
// where no reader can show it or go to it. The reference is copied as null instead.
bool Importer::pageNonRetenue(Document& doc, const Value& page) {
    const Ref* r = page.ref();
    if (!r || refPour(doc, r->num)) return false;
    const Dict* d = doc.resolve(page).dict();
    return d && noeudDePages(*d);
}

void Importer::drain(const ImportOptions& options) {
    while (!pending_.empty()) {
        const Pending p = pending_.back();
        pending_.pop_back();
        builder_->set(p.slot, copy(*p.doc, p.doc->objet(p.num), options, 0));
    }
}

Value Importer::importValue(Document& doc, const Value& value, const ImportOptions& options) {
    Value out = copy(doc, value, options, 0);
    drain(options);
    return out;
}

void Importer::lier(Document& doc, std::uint32_t num, Ref ref) { maps_[&doc].try_emplace(num, ref); }

std::optional<Ref> Importer::refPour(Document& doc, std::uint32_t num) const {
    auto m = maps_.find(&doc);
    if (m == maps_.end()) return std::nullopt;
    auto it = m->second.find(num);
    if (it == m->second.end()) return std::nullopt;
    return it->second;
}

namespace {

Ref importPageInto(Document& doc, const PageRecord& page, Importer& importer, const ImportOptions& options, Ref slot) {
    Dict d = page.dict;
    d.erase("Parent");
    for (const auto& [key, value] : page.inherited)
        if (!d.has(key)) d.set(key, value);
    Value copied = importer.importValue(doc, Value(std::move(d)), options);
    Dict* out = copied.dict();
    out->set("Type", Name("Page"));
    if (!out->has("Resources")) out->set("Resources", Dict{});
    importer.builder().set(slot, std::move(copied));
    return slot;
}

}  // namespace

Assemblage openBuild(const std::vector<PageSource>& sources, const ImportOptions& common) {
    Assemblage a;
    a.builder = std::make_unique<PdfBuilder>();
    a.importer = std::make_unique<Importer>(*a.builder);
    for (const PageSource& s : sources) {
        if (!s.doc || s.page >= s.doc->getPages().size()) throw PdfError(codes::kPageInexistante, "Page inexistante dans le document.");
        const PageRecord& page = s.doc->getPages()[s.page];
        const Ref slot = a.builder->reserve();
        if (page.ref) a.importer->lier(*s.doc, page.ref->num, slot);
        a.refs.push_back(slot);
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const PageSource& s = sources[i];
        importPageInto(*s.doc, s.doc->getPages()[s.page], *a.importer, s.opts ? *s.opts : common, a.refs[i]);
        a.origines.push_back({s.doc, s.page, a.refs[i]});
    }
    // Bookmarks and catalogue entries of the sources follow their pages into the new file.
    a.builder->onAssemble = [importer = a.importer.get(), origines = a.origines](
                                PdfBuilder& builder, Dict& catalogue, const std::vector<Ref>& pageRefs) {
        restaurerStructure(builder, catalogue, pageRefs, origines, *importer);
    };
    return a;
}

}  // namespace quorix::pdf
