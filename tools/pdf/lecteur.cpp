#include "lecteur.h"

#include "analyseur.h"
#include "structure.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <string_view>

namespace quorix::pdf {

using lecture::Analyseur;
using lecture::isRegular;
using lecture::isWhiteByte;
using lecture::kNull;

namespace {

// Bytes decoded while loading (cross-reference and object streams): beyond this, a file is
// taken for a trap rather than a document.
std::size_t budgetFor(std::size_t fileSize) {
    // A 10 MiB file gets 256 + 640 = 896 MiB. The sum is done in 64 bits and cut to 4 GiB or to
    // what a size can hold, so it does not wrap where sizes are 32 bits wide.
    const std::uint64_t want = (std::uint64_t{256} << 20) + 64 * std::uint64_t(fileSize);
    const std::uint64_t cap = std::min<std::uint64_t>(std::uint64_t{4} << 30, std::numeric_limits<std::size_t>::max());
    return std::size_t(std::min(want, cap));
}

// Objects parsed inside the parsing of another (a stream's indirect Length, for one) nest at
// most this deep, so a chain of such objects cannot exhaust the stack.
constexpr int kImbricationObjets = 32;

// These filters produce pixels, not bytes to parse. `decodeStream` stops at the first one and
// hands back the data still encoded, with the codec's name.
constexpr std::string_view kImageCodecs[] = {"DCTDecode", "DCT", "JPXDecode", "CCITTFaxDecode", "CCF", "JBIG2Decode"};

}  // namespace

// Reads one value from plain bytes and moves `pos` past it. There is no document behind it, so
// references come back unresolved and a stream as its dictionary.
Value lireValeur(ByteView data, std::size_t& pos) {
    Analyseur a(data, nullptr);
    a.pos = pos;
    Value v = a.value();
    pos = a.pos;
    return v;
}

// ---- Objects --------------------------------------------------------------------------------

Value Document::parseObjectAt(std::size_t offset, std::optional<std::uint32_t> expected) {
    if (offset >= b_.size()) return nullptr;
    Analyseur a(b_, this, &endstreamIndex(), &fichier_);
    a.pos = offset;
    return a.parseIndirect(expected);
}

const std::vector<std::size_t>& Document::endstreamIndex() {
    // A separate flag records that the scan was done, because a file without a single "endstream"
    // leaves the list empty and would be scanned again for each object.
    if (!endstreamsReady_) {
        const std::string_view all(reinterpret_cast<const char*>(b_.data()), b_.size());
        for (std::size_t at = all.find("endstream"); at != std::string_view::npos; at = all.find("endstream", at + 9))
            endstreams_.push_back(at);
        endstreamsReady_ = true;
    }
    return endstreams_;
}

const Value& Document::objet(std::uint32_t num) {
    // Looks in the cache first, since that is the only place where objects from object streams can
    // be found.
    if (auto it = cache_.find(num); it != cache_.end()) return it->second;
    auto x = xref_.find(num);
    if (x == xref_.end() || x->second.type != 1) return kNull;  // object streams are expanded at load
    // Meeting an object again while it is being parsed, such as a stream whose Length refers to
    // itself, gives null. That null is not cached, so the outer parse still stores the real value.
    if (parsing_.count(num) || parseDepth_ >= kImbricationObjets) return kNull;
    parsing_.insert(num);
    ++parseDepth_;
    Value v;
    try {
        v = parseObjectAt(x->second.offset, num);
    } catch (...) {
        // The counter and the set must be restored before the exception leaves. Otherwise this
        // number would look busy for good and later lookups would return null.
        --parseDepth_;
        parsing_.erase(num);
        throw;
    }
    --parseDepth_;
    parsing_.erase(num);
    return cache_.insert_or_assign(num, std::move(v)).first->second;
}

const Value& Document::resolve(const Value& value) {
    const Value* v = &value;
    for (int hops = 0; hops <= kSautsReference; ++hops) {
        const Ref* r = v->ref();
        // The result may be the argument itself, so the argument must outlive the reference
        // returned. The hop limit turns a ring of references into null.
        if (!r) return *v;
        v = &objet(r->num);
    }
    return kNull;
}

const Value& Document::get(const Value& dictOrStream, std::string_view key) {
    const Value& v = resolve(dictOrStream);
    const Dict* d = v.dict();
    // A stream answers with its dictionary, so callers can ask for a key without caring which of
    // the two they hold.
    if (!d && v.stream()) d = &v.stream()->dict;
    if (!d) return kNull;
    const Value* item = d->get(key);
    return item ? resolve(*item) : kNull;
}

// ---- Filters --------------------------------------------------------------------------------

namespace {

int intParam(Document& doc, const Dict* params, std::string_view key, int fallback) {
    if (!params) return fallback;
    const Value* v = params->get(key);
    if (!v) return fallback;
    const double* n = doc.resolve(*v).number();
    // The bounds make the conversion to int defined. A value outside them counts as absent and
    // gives the fallback.
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 1e9) return fallback;
    return int(*n);
}

}  // namespace

Decoded Document::decodeStream(const PStream& stream) {
    const Dict& dict = stream.dict;
    const Value* f = dict.get("Filter");
    if (!f) f = dict.get("F");
    const Value* p = dict.get("DecodeParms");
    if (!p) p = dict.get("DP");

    std::vector<const Value*> filters;
    std::vector<const Value*> params;
    const Value& fr = f ? resolve(*f) : kNull;
    const Value& pr = p ? resolve(*p) : kNull;
    if (const Array* fa = fr.array()) {
        for (const Value& item : *fa) filters.push_back(&resolve(item));
    } else if (!fr.isNull()) {
        filters.push_back(&fr);
    }
    if (const Array* pa = pr.array()) {
        for (const Value& item : *pa) params.push_back(&resolve(item));
    } else if (!pr.isNull()) {
        params.push_back(&pr);
    }

    // Every stage is bounded by the size of the stream as written, so chained filters cannot
    // multiply one another's expansion.
    const DecodeLimits defaults;
    const std::size_t cap = defaults.bound(stream.data.size());
    const DecodeLimits stage{cap, 0, 0};

    // The first filter reads the stream where it lies; the raw bytes are copied only when they
    // are the result (no filter, or an image codec first).
    Decoded out;
    bool decoded = false;
    auto input = [&]() -> ByteView { return decoded ? ByteView(out.data) : stream.data.view(); };
    auto resultat = [&]() {
        if (!decoded) out.data = stream.data.toBytes();
        return std::move(out);
    };
    for (std::size_t i = 0; i < filters.size(); ++i) {
        const Name* n = filters[i]->name();
        if (!n) continue;
        const std::string& name = n->value;
        if (std::find(std::begin(kImageCodecs), std::end(kImageCodecs), name) != std::end(kImageCodecs)) {
            out.codec = name;
            return resultat();
        }
        const Dict* param = i < params.size() ? params[i]->dict() : nullptr;
        if (name == "FlateDecode" || name == "Fl") {
            out.data = inflateBorne(input(), stage);
        } else if (name == "LZWDecode" || name == "LZW") {
            out.data = decodeLzw(input(), intParam(*this, param, "EarlyChange", 1) ? 1 : 0, stage);
        } else if (name == "ASCII85Decode" || name == "A85") {
            out.data = decodeAscii85(input());
        } else if (name == "ASCIIHexDecode" || name == "AHx") {
            out.data = decodeAsciiHex(input());
        } else if (name == "RunLengthDecode" || name == "RL") {
            out.data = decodeRunLength(input(), stage);
        } else if (name == "Crypt") {
            continue;
        } else {
            throw PdfError(codes::kFiltreInconnu, "Filtre inconnu : " + name + ".", {{"filtre", name}});
        }
        decoded = true;
        if (param) {
            Predicteur pred{intParam(*this, param, "Predictor", 1), intParam(*this, param, "Colors", 1),
                            intParam(*this, param, "BitsPerComponent", 8), intParam(*this, param, "Columns", 1)};
            out.data = applyPredictor(std::move(out.data), pred);
        }
        if (loading_) {
            if (out.data.size() > loadBudget_) throw PdfError(codes::kFluxTropGrand, kFluxTropGrand);
            loadBudget_ -= out.data.size();
        }
    }
    return resultat();
}

Bytes Document::streamBytes(const PStream& stream) {
    Decoded d = decodeStream(stream);
    if (!d.codec.empty()) throw PdfError(codes::kFiltreNonPris, "Filtre non pris en charge : " + d.codec + ".", {{"filtre", d.codec}});
    return std::move(d.data);
}

// ---- Cross-reference ------------------------------------------------------------------------

void Document::mergeTrailer(const Dict& section, bool replace) {
    // With `replace` false the first section to give a key keeps it. `readXrefChain` starts from
    // the newest section, so newer values win over older ones.
    for (const char* key : {"Root", "Info", "Encrypt", "ID", "Size"}) {
        const Value* v = section.get(key);
        if (!v) continue;
        if (replace || !trailer_.has(key)) trailer_.set(key, *v);
    }
}

bool Document::readClassicTable(std::size_t& pos, Dict& sectionTrailer) {
    Analyseur a(b_, this, &endstreamIndex(), &fichier_);
    a.pos = pos;
    for (std::size_t sub = 0; sub < kSectionsMax; ++sub) {
        if (a.keyword("trailer")) {
            Value t = a.value();
            if (const Dict* d = t.dict()) sectionTrailer = *d;
            pos = a.pos;
            return true;
        }
        const std::size_t header = a.pos;
        std::optional<std::uint64_t> first = a.unsignedInt();
        std::optional<std::uint64_t> count = first ? a.unsignedInt() : std::nullopt;
        if (!count) {
            a.pos = header;
            break;
        }
        for (std::uint64_t i = 0; i < *count; ++i) {
            const std::size_t before = a.pos;
            std::string_view offset = a.token();
            a.token();
            std::string_view type = a.token();
            if (a.pos == before) break;
            const std::uint64_t num = *first + i;
            if (type != "n" || num > 0xFFFFFFFFu || offset.empty() || offset.size() > 15) continue;
            if (!std::all_of(offset.begin(), offset.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
            std::size_t off = 0;
            for (char c : offset) off = off * 10 + std::size_t(c - '0');
            xref_.try_emplace(std::uint32_t(num), XrefEntry{1, off, 0, 0});
        }
    }
    pos = a.pos;
    return false;
}

void Document::readXrefStream(const PStream& stream) {
    const Value* wv = stream.dict.get("W");
    const Array* w = wv ? resolve(*wv).array() : nullptr;
    if (!w || w->size() < 3) return;
    int widths[3];
    for (int i = 0; i < 3; ++i) {
        const double* n = resolve((*w)[std::size_t(i)]).number();
        // At most 8 bytes per field, because `field` gathers them in a 64-bit integer.
        if (!n || *n < 0 || *n > 8) return;
        widths[i] = int(*n);
    }
    const Bytes data = streamBytes(stream);

    std::vector<std::pair<std::uint64_t, std::uint64_t>> index;
    const Value* iv = stream.dict.get("Index");
    if (const Array* ia = iv ? resolve(*iv).array() : nullptr) {
        // Index holds pairs of first number and count: [0 3 10 2] describes objects 0 to 2, then
        // 10 and 11. Without Index there is one run from 0 to Size.
        for (std::size_t i = 0; i + 1 < ia->size(); i += 2) {
            const double* a = resolve((*ia)[i]).number();
            const double* c = resolve((*ia)[i + 1]).number();
            if (!a || !c || *a < 0 || *c < 0 || *a > 4294967295.0 || *c > 4294967295.0) break;
            index.emplace_back(std::uint64_t(*a), std::uint64_t(*c));
        }
    } else {
        const Value* sv = stream.dict.get("Size");
        const double* size = sv ? resolve(*sv).number() : nullptr;
        if (size && *size > 0 && *size <= 4294967295.0) index.emplace_back(0, std::uint64_t(*size));
    }

    const std::size_t rowSize = std::size_t(widths[0] + widths[1] + widths[2]);
    // Rows of no bytes would never use up the data, and the loop below would run through the whole
    // announced count.
    if (rowSize == 0) return;
    std::size_t at = 0;
    auto field = [&](int width) {
        std::uint64_t v = 0;
        // Fields are big-endian: bytes 01 02 give 258, and a width of 0 gives 0.
        for (int k = 0; k < width; ++k) v = (v << 8) | data[at++];
        return v;
    };
    for (const auto& [first, count] : index) {
        for (std::uint64_t i = 0; i < count; ++i) {
            // `at` never passes the end, so the subtraction cannot wrap. A count larger than the
            // data simply stops here.
            if (data.size() - at < rowSize) return;
            // A first field of width 0 means that each row is of type 1, an object placed directly
            // in the file.
            const std::uint64_t type = widths[0] ? field(widths[0]) : 1;
            const std::uint64_t f2 = field(widths[1]);
            const std::uint64_t f3 = field(widths[2]);
            const std::uint64_t num = first + i;
            if (num > 0xFFFFFFFFu) return;
            if (type == 1) {
                if (f2 <= b_.size()) xref_.try_emplace(std::uint32_t(num), XrefEntry{1, std::size_t(f2), 0, 0});
            } else if (type == 2) {
                // For type 2 the second field is the number of the containing object stream and
                // the third the place inside it. For type 1 the second field is a file offset.
                if (f2 <= 0xFFFFFFFFu && f3 <= 0xFFFFFFFFu)
                    xref_.try_emplace(std::uint32_t(num), XrefEntry{2, 0, std::uint32_t(f2), std::uint32_t(f3)});
            }
        }
    }
}

void Document::readXrefChain() {
    const std::size_t tail = std::min<std::size_t>(b_.size(), 4096);
    const std::string_view all(reinterpret_cast<const char*>(b_.data()), b_.size());
    const std::size_t found = all.rfind("startxref");
    if (found == std::string_view::npos || found < b_.size() - tail) throw PdfError(codes::kIllisible, kPdfIllisible);
    Analyseur a(b_, this);
    a.pos = found + 9;
    std::optional<std::uint64_t> start = a.unsignedInt();
    if (!start) throw PdfError(codes::kIllisible, kPdfIllisible);

    std::deque<std::uint64_t> queue{*start};
    std::set<std::uint64_t> seen;
    // Each offset is read once, so a /Prev loop ends.
    while (!queue.empty()) {
        const std::uint64_t offset = queue.front();
        queue.pop_front();
        if (offset == 0 || offset >= b_.size() || !seen.insert(offset).second) continue;
        Dict section;
        try {
            Analyseur s(b_, this, &endstreamIndex(), &fichier_);
            s.pos = std::size_t(offset);
            if (s.keyword("xref")) {
                std::size_t pos = s.pos;
                readClassicTable(pos, section);
            } else {
                Value v = s.parseIndirect(std::nullopt);
                const PStream* stream = v.stream();
                if (!stream) continue;
                section = stream->dict;
                readXrefStream(*stream);
            }
        } catch (const PdfError&) {
            continue;  // a section that fails to parse is ignored
        }
        mergeTrailer(section, false);
        for (const char* key : {"XRefStm", "Prev"}) {
            const Value* v = section.get(key);
            const double* n = v ? v->number() : nullptr;
            if (n && *n > 0 && *n < double(b_.size())) queue.push_back(std::uint64_t(*n));
        }
    }

    std::set<std::uint32_t> streams;
    for (const auto& [num, e] : xref_)
        if (e.type == 2) streams.insert(e.stm);
    for (std::uint32_t s : streams) expandObjectStream(s);
}

void Document::expandObjectStream(std::uint32_t num) {
    // `objet` parses only objects placed directly in the file, so the container itself must be one
    // of those. Anything that is not a stream is ignored.
    const Value& v = objet(num);
    const PStream* stream = v.stream();
    if (!stream) return;
    Bytes data;
    try {
        data = streamBytes(*stream);
    } catch (const PdfError&) {
        return;  // an unreadable object stream is skipped
    }
    const Value* nv = stream->dict.get("N");
    const Value* fv = stream->dict.get("First");
    const double* n = nv ? resolve(*nv).number() : nullptr;
    const double* first = fv ? resolve(*fv).number() : nullptr;
    // First is where the objects begin, after the header of number and offset pairs, and it must
    // lie within the decoded data.
    if (!n || !first || *n < 0 || *first < 0 || *first > double(data.size())) return;

    Analyseur a(data, this);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
    for (double i = 0; i < *n; ++i) {
        std::optional<std::uint64_t> obj = a.unsignedInt();
        std::optional<std::uint64_t> off = obj ? a.unsignedInt() : std::nullopt;
        // Ends at the first missing number, so an exaggerated N costs no more than the header
        // really holds.
        if (!off) break;
        pairs.emplace_back(*obj, *off);
    }
    for (const auto& [obj, off] : pairs) {
        if (obj > 0xFFFFFFFFu || obj == num) continue;
        const std::uint32_t o = std::uint32_t(obj);
        // The table has the last word: an object it places directly in the file, or in another
        // object stream, is not taken from this one. Objects the table does not list are accepted.
        if (auto x = xref_.find(o); x != xref_.end() && (x->second.type == 1 || x->second.stm != num)) continue;
        if (cache_.count(o)) continue;
        // Offsets count from First: with First 10, the header "11 0 12 25" puts object 12 at byte
        // 35.
        const std::uint64_t at = std::uint64_t(*first) + off;
        if (at >= data.size()) continue;
        Analyseur p(data, this);
        p.pos = std::size_t(at);
        Value parsed = p.value();
        // A stream cannot live in an object stream; one found there is taken as its dictionary.
        if (PStream* s = parsed.stream()) parsed = Value(s->dict);
        cache_.insert_or_assign(o, std::move(parsed));
    }
}

// ---- Recovery -------------------------------------------------------------------------------

void Document::recover() {
    xref_.clear();
    cache_.clear();
    recovered_ = true;
    const std::string_view all(reinterpret_cast<const char*>(b_.data()), b_.size());
    auto digit = [&](std::size_t i) { return b_[i] >= '0' && b_[i] <= '9'; };

    for (std::size_t at = all.find("obj"); at != std::string_view::npos; at = all.find("obj", at + 3)) {
        if (at + 3 < b_.size() && isRegular(b_[at + 3])) continue;
        std::size_t i = at;
        while (i > 0 && isWhiteByte(b_[i - 1])) --i;
        const std::size_t genEnd = i;
        while (i > 0 && digit(i - 1)) --i;
        if (i == genEnd) continue;
        const std::size_t wsEnd = i;
        while (i > 0 && isWhiteByte(b_[i - 1])) --i;
        if (i == wsEnd) continue;
        const std::size_t numEnd = i;
        while (i > 0 && digit(i - 1)) --i;
        if (i == numEnd || numEnd - i > 10) continue;
        if (i > 0 && isRegular(b_[i - 1])) continue;
        std::uint64_t num = 0;
        for (std::size_t k = i; k < numEnd; ++k) num = num * 10 + std::uint64_t(b_[k] - '0');
        if (num > 0xFFFFFFFFu) continue;
        xref_.insert_or_assign(std::uint32_t(num), XrefEntry{1, i, 0, 0});
    }

    // A "trailer" inside the dictionary just read is not searched again: each byte is parsed
    // once, whatever the file repeats.
    std::size_t parsedTo = 0;
    for (std::size_t at = all.find("trailer"); at != std::string_view::npos; at = all.find("trailer", std::max(at + 7, parsedTo))) {
        Analyseur a(b_, this, &endstreamIndex(), &fichier_);
        a.pos = at + 7;
        Value t = a.value();
        parsedTo = a.pos;
        if (const Dict* d = t.dict()) {
            for (const char* key : {"Root", "Info", "Encrypt", "ID"})
                if (const Value* v = d->get(key)) trailer_.set(key, *v);
        }
    }

    std::vector<std::uint32_t> nums;
    nums.reserve(xref_.size());
    for (const auto& [num, e] : xref_) nums.push_back(num);
    std::sort(nums.begin(), nums.end());
    for (std::uint32_t num : nums) {
        const PStream* s = objet(num).stream();
        if (!s) continue;
        const Value* type = s->dict.get("Type");
        if (type && type->isName("ObjStm")) {
            expandObjectStream(num);
        } else if (type && type->isName("XRef")) {
            mergeTrailer(s->dict, false);
        }
    }

    if (!resolve(trailer_.get("Root") ? *trailer_.get("Root") : kNull).dict()) {
        std::vector<std::uint32_t> all_nums = nums;
        for (const auto& [num, v] : cache_) all_nums.push_back(num);
        std::sort(all_nums.begin(), all_nums.end());
        all_nums.erase(std::unique(all_nums.begin(), all_nums.end()), all_nums.end());
        for (std::uint32_t num : all_nums) {
            const Dict* d = objet(num).dict();
            const Value* type = d ? d->get("Type") : nullptr;
            if (type && type->isName("Catalog")) {
                trailer_.set("Root", Ref{num, 0});
                break;
            }
        }
    }
}

bool Document::usable() {
    const Value* root = trailer_.get("Root");
    if (!root) return false;
    const Value& catalogue = resolve(*root);
    if (!catalogue.dict()) return false;
    if (get(catalogue, "Pages").isNull()) return false;
    // This fills the page list as a side effect, even with an empty one. `loadPdf` must therefore
    // reset `pages_` before it asks again after recovery.
    return !getPages().empty();
}

std::unique_ptr<Document> loadPdf(Bytes bytes) {
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 1024));
    if (head.find("%PDF-") == std::string_view::npos) throw PdfError(codes::kPasUnPdf, kPasUnPdf);

    std::unique_ptr<Document> doc(new Document(std::move(bytes)));
    doc->loadBudget_ = budgetFor(doc->b_.size());
    doc->loading_ = true;
    try {
        doc->readXrefChain();
    } catch (const std::exception&) {  // PdfError, or a length the allocator refused
        doc->xref_.clear();
        doc->cache_.clear();
    }
    bool ok = false;
    try {
        ok = doc->usable();
    } catch (const PdfError&) {
    }
    if (!ok) {
        doc->pages_.reset();
        doc->trailer_ = Dict{};
        try {
            doc->recover();
        } catch (const PdfError&) {
        }
    }
    const Value* enc = doc->trailer_.get("Encrypt");
    if (enc && !doc->resolve(*enc).isNull()) {
        doc->encrypted_ = true;
        throw PdfError(codes::kProtege, kPdfProtege);
    }
    if (!ok) {
        doc->pages_.reset();
        try {
            ok = doc->usable();
        } catch (const PdfError&) {
        }
        if (!ok) throw PdfError(codes::kIllisible, kPdfIllisible);
    }
    doc->loading_ = false;
    return doc;
}

// ---- Pages ----------------------------------------------------------------------------------

const std::vector<PageRecord>& Document::getPages() {
    if (pages_) return *pages_;
    // The list exists before the walk, so an early return leaves an empty list in place and later
    // calls do not search again.
    pages_.emplace();
    std::vector<PageRecord>& pages = *pages_;
    const Value* root = trailer_.get("Root");
    if (!root) return pages;
    const Value* start = resolve(*root).dict() ? resolve(*root).dict()->get("Pages") : nullptr;
    if (!start) return pages;

    struct Item {
        Value node;  // a reference or a direct dictionary
        std::shared_ptr<const Dict> inherited;
        int depth;
    };
    std::vector<Item> stack{{*start, std::make_shared<const Dict>(), 0}};
    std::unordered_set<std::uint32_t> visited;
    static constexpr const char* kInherited[] = {"Resources", "MediaBox", "CropBox", "Rotate"};
    // An explicit stack rather than recursion: the depth of a hostile tree cannot reach the
    // machine's stack, and every reference is visited once, so a loop ends.
    while (!stack.empty() && pages.size() < kPagesMax) {
        Item item = std::move(stack.back());
        stack.pop_back();
        if (item.depth > kProfondeurArbre) continue;
        std::optional<Ref> ref;
        if (const Ref* r = item.node.ref()) {
            // A page or node referenced twice is used only the first time. Direct dictionaries
            // have no number and are bounded by the depth and page limits.
            if (!visited.insert(r->num).second) continue;
            ref = *r;
        }
        const Dict* node = resolve(item.node).dict();
        if (!node) continue;
        std::shared_ptr<const Dict> inherited = item.inherited;
        bool own = false;
        for (const char* key : kInherited) own = own || node->has(key);
        if (own) {
            // A new set of inherited values is made only for a node that defines one of the four
            // keys. Other nodes share their parent's, and siblings are not affected because the
            // copy leaves the original untouched.
            auto copy = std::make_shared<Dict>(*inherited);
            for (const char* key : kInherited)
                if (const Value* v = node->get(key)) copy->set(key, *v);
            inherited = copy;
        }
        const Value* type = node->get("Type");
        // Real files may lack Type. A node with Kids that is not marked Page is a branch; one
        // without Kids still counts as a page if it has Contents or a MediaBox.
        const bool isPage = type && resolve(*type).isName("Page");
        const Value* kids = node->get("Kids");
        const Array* kidArray = kids ? resolve(*kids).array() : nullptr;
        if (!isPage && kidArray) {
            // Pushed in reverse because the stack returns the last one first: for kids A, B, C the
            // next one popped is A, which keeps the pages in document order.
            for (auto it = kidArray->rbegin(); it != kidArray->rend(); ++it)
                stack.push_back({*it, inherited, item.depth + 1});
        } else if (isPage || node->has("Contents") || node->has("MediaBox")) {
            pages.push_back({ref, *node, *inherited});
        }
    }
    return pages;
}

const Value& Document::pageAttr(const PageRecord& page, std::string_view key) {
    if (const Value* v = page.dict.get(key)) return resolve(*v);
    if (const Value* v = page.inherited.get(key)) return resolve(*v);
    return kNull;
}

PageSize Document::pageSize(const PageRecord& page) {
    PageSize s;
    const Array* box = pageAttr(page, "MediaBox").array();
    std::array<double, 4> n{};
    bool ok = box && box->size() >= 4;
    for (std::size_t i = 0; ok && i < 4; ++i) {
        const double* d = resolve((*box)[i]).number();
        if (!d || !std::isfinite(*d)) ok = false;
        else n[i] = *d;
    }
    // One unreadable number discards the whole box in favour of A4 in points.
    if (!ok) n = {0, 0, 595.28, 841.89};
    s.box = n;
    // Corners may come in either order: 610 and 10 give a width of 600. A width or height of 0 is
    // replaced on its own by the A4 value, while `box` keeps the numbers as read.
    s.rawW = std::fabs(n[2] - n[0]);
    s.rawH = std::fabs(n[3] - n[1]);
    if (!(s.rawW > 0)) s.rawW = 595.28;
    if (!(s.rawH > 0)) s.rawH = 841.89;
    const double* r = pageAttr(page, "Rotate").number();
    double rot = r && std::isfinite(*r) && std::fabs(*r) < 1e9 ? std::round(*r) : 0;
    // The remainder keeps the sign, so -90 stays -90 and becomes 270 with the next line, and 450
    // becomes 90.
    rot = std::fmod(rot, 360);
    if (rot < 0) rot += 360;
    s.rot = int(rot);
    // Only a quarter turn exchanges width and height. Other angles keep the raw size.
    const bool swap = s.rot == 90 || s.rot == 270;
    s.w = swap ? s.rawH : s.rawW;
    s.h = swap ? s.rawW : s.rawH;
    return s;
}

Bytes Document::pageContent(const PageRecord& page) {
    const std::size_t cap = DecodeLimits{}.absolute;
    Bytes out;
    auto add = [&](const Value& v) {
        const PStream* s = resolve(v).stream();
        if (!s) return;
        try {
            Bytes data = streamBytes(*s);
            if (out.size() + data.size() + 1 > cap) throw PdfError(codes::kFluxTropGrand, kFluxTropGrand);
            out.insert(out.end(), data.begin(), data.end());
            out.push_back('\n');
        } catch (const PdfError& e) {
            if (e.code == codes::kFluxTropGrand) throw;
        }
    };
    const Value* c = page.dict.get("Contents");
    if (!c) return out;
    const Value& contents = resolve(*c);
    if (const Array* a = contents.array()) {
        for (const Value& item : *a) add(item);
    } else {
        add(contents);
    }
    return out;
}

}  // namespace quorix::pdf
