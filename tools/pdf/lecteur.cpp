#include "lecteur.h"

#include "structure.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <string_view>

namespace quorix::pdf {

namespace {

const Value kNull;

// Bytes decoded while loading (cross-reference and object streams): beyond this, a file is
// taken for a trap rather than a document.
std::size_t budgetFor(std::size_t fileSize) {
    const std::uint64_t want = (std::uint64_t{256} << 20) + 64 * std::uint64_t(fileSize);
    const std::uint64_t cap = std::min<std::uint64_t>(std::uint64_t{4} << 30, std::numeric_limits<std::size_t>::max());
    return std::size_t(std::min(want, cap));
}

// Objects parsed inside the parsing of another (a stream's indirect Length, for one) nest at
// most this deep, so a chain of such objects cannot exhaust the stack.
constexpr int kImbricationObjets = 32;

constexpr std::string_view kImageCodecs[] = {"DCTDecode", "DCT", "JPXDecode", "CCITTFaxDecode", "CCF", "JBIG2Decode"};

// ---- Lexer and value parser -----------------------------------------------------------------

bool isWhiteByte(std::uint8_t c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
bool isDelimiter(std::uint8_t c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}
bool isRegular(std::uint8_t c) { return !isWhiteByte(c) && !isDelimiter(c); }

// Reads values from a buffer: the file itself, or the decoded data of an object stream. A
// stream's indirect Length is looked up in the document.
class Analyseur {
public:
    // On the file itself, `endstreams` lists every "endstream" of the file and `file` holds its
    // bytes (`data` is all of them), which a stream's data is a window into. An object stream's
    // data has neither, and a stream found there is taken as its dictionary.
    Analyseur(ByteView data, Document* doc, const std::vector<std::size_t>* endstreams = nullptr,
              const std::shared_ptr<const Bytes>* file = nullptr)
        : d_(data), doc_(doc), endstreams_(endstreams), file_(file) {}

    std::size_t pos = 0;

    bool atEnd() const { return pos >= d_.size(); }

    void skip() {
        while (pos < d_.size()) {
            const std::uint8_t c = d_[pos];
            if (isWhiteByte(c)) {
                ++pos;
            } else if (c == '%') {
                while (pos < d_.size() && d_[pos] != '\r' && d_[pos] != '\n') ++pos;
            } else {
                break;
            }
        }
    }

    std::string_view token() {
        skip();
        const std::size_t start = pos;
        while (pos < d_.size() && isRegular(d_[pos])) ++pos;
        return {reinterpret_cast<const char*>(d_.data()) + start, pos - start};
    }

    // True (and past it) when the keyword is next, followed by a non-regular byte.
    bool keyword(std::string_view word) {
        skip();
        if (d_.size() - pos < word.size()) return false;
        if (std::string_view(reinterpret_cast<const char*>(d_.data()) + pos, word.size()) != word) return false;
        const std::size_t end = pos + word.size();
        if (end < d_.size() && isRegular(d_[end])) return false;
        pos = end;
        return true;
    }

    // An unsigned integer of at most 19 digits as the next token; the position is kept when
    // there is none.
    std::optional<std::uint64_t> unsignedInt() {
        const std::size_t save = pos;
        std::string_view t = token();
        if (t.empty() || t.size() > 19 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            pos = save;
            return std::nullopt;
        }
        std::uint64_t v = 0;
        for (char c : t) v = v * 10 + std::uint64_t(c - '0');
        return v;
    }

    // A signed integer (for a number that must be whole: an offset, a count).
    std::optional<std::int64_t> integer() {
        const std::size_t save = pos;
        std::string_view t = token();
        bool neg = false;
        if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
            neg = t[0] == '-';
            t.remove_prefix(1);
        }
        if (t.empty() || t.size() > 18 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            pos = save;
            return std::nullopt;
        }
        std::int64_t v = 0;
        for (char c : t) v = v * 10 + (c - '0');
        return neg ? -v : v;
    }

    Value value(int depth = 0) {
        skip();
        if (atEnd()) return nullptr;
        if (depth > kProfondeurValeurs) {
            ++pos;
            return nullptr;
        }
        const std::uint8_t c = d_[pos];
        switch (c) {
            case '/': return name();
            case '(': return literal();
            case '<':
                if (pos + 1 < d_.size() && d_[pos + 1] == '<') return dictionary(depth);
                return hexString();
            case '[': return array(depth);
            case ']': case '>': case ')': case '{': case '}': ++pos; return nullptr;
            default: break;
        }
        const std::size_t start = pos;
        std::string_view t = token();
        if (t.empty()) {  // a byte no value starts with
            pos = start + 1;
            return nullptr;
        }
        if (t == "true") return true;
        if (t == "false") return false;
        if (t == "null") return nullptr;
        if (isInteger(t)) {
            // An indirect reference: two unsigned integers and R.
            if (t[0] != '-' && t[0] != '+') {
                const std::size_t after = pos;
                std::optional<std::uint64_t> gen = unsignedInt();
                if (gen && keyword("R")) {
                    std::uint64_t num = 0;
                    bool ok = t.size() <= 10;
                    for (char ch : t) num = num * 10 + std::uint64_t(ch - '0');
                    if (ok && num <= 0xFFFFFFFFu && *gen <= 0xFFFFFFFFu) return Ref{std::uint32_t(num), std::uint32_t(*gen)};
                    return nullptr;
                }
                pos = after;
            }
        }
        return real(t);
    }

    Value parseIndirect(std::optional<std::uint32_t> expected) {
        std::optional<std::uint64_t> num = unsignedInt();
        if (!num || (expected && *num != *expected)) return nullptr;
        if (!unsignedInt()) return nullptr;
        if (!keyword("obj")) return nullptr;
        return value();
    }

private:
    static bool isInteger(std::string_view t) {
        std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
        if (i == t.size()) return false;
        for (; i < t.size(); ++i)
            if (t[i] < '0' || t[i] > '9') return false;
        return true;
    }

    // Decimal digits with at most one point and an optional sign, read without the locale.
    static Value real(std::string_view t) {
        bool neg = false;
        if (t[0] == '+') t.remove_prefix(1);
        else if (t[0] == '-') {
            neg = true;
            t.remove_prefix(1);
        }
        double v = 0, scale = 0;
        bool digits = false, point = false;
        for (char c : t) {
            if (c >= '0' && c <= '9') {
                digits = true;
                if (point) {
                    scale = scale == 0 ? 0.1 : scale / 10;
                    v += (c - '0') * scale;
                } else {
                    v = v * 10 + (c - '0');
                }
            } else if (c == '.' && !point) {
                point = true;
            } else {
                return nullptr;
            }
        }
        if (!digits || !std::isfinite(v)) return nullptr;
        return neg ? -v : v;
    }

    static int hex(std::uint8_t c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    Value name() {
        ++pos;
        std::string n;
        while (pos < d_.size() && isRegular(d_[pos])) {
            const std::uint8_t c = d_[pos];
            if (c == '#' && pos + 2 < d_.size() && hex(d_[pos + 1]) >= 0 && hex(d_[pos + 2]) >= 0) {
                n.push_back(char(hex(d_[pos + 1]) << 4 | hex(d_[pos + 2])));
                pos += 3;
            } else {
                n.push_back(char(c));
                ++pos;
            }
        }
        return Name(std::move(n));
    }

    Value literal() {
        ++pos;
        Bytes out;
        int nesting = 1;
        while (pos < d_.size()) {
            std::uint8_t c = d_[pos++];
            if (c == '(') {
                ++nesting;
            } else if (c == ')') {
                if (--nesting == 0) break;
            } else if (c == '\\') {
                if (pos >= d_.size()) break;
                c = d_[pos++];
                switch (c) {
                    case 'n': out.push_back('\n'); continue;
                    case 'r': out.push_back('\r'); continue;
                    case 't': out.push_back('\t'); continue;
                    case 'b': out.push_back('\b'); continue;
                    case 'f': out.push_back('\f'); continue;
                    case '\n': continue;
                    case '\r':
                        if (pos < d_.size() && d_[pos] == '\n') ++pos;
                        continue;
                    default: break;
                }
                if (c >= '0' && c <= '7') {
                    int v = c - '0';
                    for (int k = 0; k < 2 && pos < d_.size() && d_[pos] >= '0' && d_[pos] <= '7'; ++k) v = v * 8 + (d_[pos++] - '0');
                    out.push_back(std::uint8_t(v & 0xFF));
                    continue;
                }
            }
            out.push_back(c);
        }
        return PStr(std::move(out));
    }

    Value hexString() {
        ++pos;
        Bytes out;
        int high = -1;
        while (pos < d_.size()) {
            const std::uint8_t c = d_[pos++];
            if (c == '>') break;
            const int h = hex(c);
            if (h < 0) continue;
            if (high < 0) {
                high = h;
            } else {
                out.push_back(std::uint8_t(high << 4 | h));
                high = -1;
            }
        }
        if (high >= 0) out.push_back(std::uint8_t(high << 4));
        return PStr(std::move(out));
    }

    Value array(int depth) {
        ++pos;
        Array a;
        while (true) {
            skip();
            if (atEnd()) break;
            if (d_[pos] == ']') {
                ++pos;
                break;
            }
            if (isRegular(d_[pos]) && atStructureKeyword()) break;
            const std::size_t before = pos;
            Value v = value(depth + 1);
            if (pos == before) ++pos;  // always advance, whatever the byte
            a.push_back(std::move(v));
        }
        return a;
    }

    Value dictionary(int depth) {
        pos += 2;
        Dict d;
        while (true) {
            skip();
            if (atEnd()) break;
            if (d_[pos] == '>' && pos + 1 < d_.size() && d_[pos + 1] == '>') {
                pos += 2;
                break;
            }
            if (isRegular(d_[pos]) && atStructureKeyword()) break;
            const std::size_t before = pos;
            if (d_[pos] != '/') {
                value(depth + 1);  // not a key: thrown away
                if (pos == before) ++pos;
                continue;
            }
            Value key = name();
            skip();
            if (pos + 1 < d_.size() && d_[pos] == '>' && d_[pos + 1] == '>') continue;  // a key without value
            Value v = value(depth + 1);
            d.set(key.name()->value, std::move(v));
        }
        const std::size_t after = pos;
        if (keyword("stream")) {
            if (endstreams_) return stream(std::move(d));
            pos = after;
        }
        pos = after;
        return d;
    }

    Value stream(Dict dict) {
        if (pos < d_.size() && d_[pos] == '\r') ++pos;
        if (pos < d_.size() && d_[pos] == '\n') ++pos;
        const std::size_t start = pos;

        std::optional<std::size_t> end;
        if (const Value* lv = dict.get("Length")) {
            const Value* len = lv;
            if (lv->ref() && doc_) len = &doc_->resolve(*lv);
            if (const double* n = len->number()) {
                if (*n >= 0 && *n <= double(d_.size() - start) && *n == std::floor(*n)) {
                    const std::size_t e = start + std::size_t(*n);
                    Analyseur probe(d_, nullptr);
                    probe.pos = e;
                    if (probe.keyword("endstream")) end = e;
                }
            }
        }
        if (!end) {
            const std::size_t found = nextEndstream(start);
            if (found == std::string_view::npos) {
                end = d_.size();
            } else {
                std::size_t e = found;
                if (e > start && d_[e - 1] == '\n') --e;
                if (e > start && d_[e - 1] == '\r') --e;
                end = e;
            }
        }
        PStream s;
        s.dict = std::move(dict);
        // A window into the file, not a copy: a crafted file whose streams all run to one distant
        // "endstream" costs nothing, and copied pages share the file's bytes.
        if (file_) s.data = SharedBytes(*file_, start, *end - start);
        const std::size_t next = nextEndstream(*end);
        pos = next == std::string_view::npos ? d_.size() : next + 9;
        return s;
    }

    // "endstream" at or after `from`, found in the index of the file (a search in a view
    // of the file would be repeated for every stream that lacks one: quadratic on a crafted file).
    std::size_t nextEndstream(std::size_t from) const {
        auto it = std::lower_bound(endstreams_->begin(), endstreams_->end(), from);
        return it == endstreams_->end() ? std::string_view::npos : *it;
    }

    // Keywords that cannot be part of a value: an unterminated array or dictionary stops there
    // instead of swallowing the objects that follow (which would make recovery quadratic).
    bool atStructureKeyword() {
        const std::size_t save = pos;
        const std::string_view t = token();
        pos = save;
        return t == "endobj" || t == "obj" || t == "stream" || t == "endstream" || t == "xref" || t == "trailer" ||
               t == "startxref";
    }

    ByteView d_;
    Document* doc_;
    const std::vector<std::size_t>* endstreams_;
    const std::shared_ptr<const Bytes>* file_;
};

}  // namespace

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
    if (!endstreamsReady_) {
        const std::string_view all(reinterpret_cast<const char*>(b_.data()), b_.size());
        for (std::size_t at = all.find("endstream"); at != std::string_view::npos; at = all.find("endstream", at + 9))
            endstreams_.push_back(at);
        endstreamsReady_ = true;
    }
    return endstreams_;
}

const Value& Document::objet(std::uint32_t num) {
    if (auto it = cache_.find(num); it != cache_.end()) return it->second;
    auto x = xref_.find(num);
    if (x == xref_.end() || x->second.type != 1) return kNull;  // object streams are expanded at load
    if (parsing_.count(num) || parseDepth_ >= kImbricationObjets) return kNull;
    parsing_.insert(num);
    ++parseDepth_;
    Value v;
    try {
        v = parseObjectAt(x->second.offset, num);
    } catch (...) {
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
        if (!r) return *v;
        v = &objet(r->num);
    }
    return kNull;
}

const Value& Document::get(const Value& dictOrStream, std::string_view key) {
    const Value& v = resolve(dictOrStream);
    const Dict* d = v.dict();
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
        if (!n || *n < 0 || *n > 8) return;
        widths[i] = int(*n);
    }
    const Bytes data = streamBytes(stream);

    std::vector<std::pair<std::uint64_t, std::uint64_t>> index;
    const Value* iv = stream.dict.get("Index");
    if (const Array* ia = iv ? resolve(*iv).array() : nullptr) {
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
    if (rowSize == 0) return;
    std::size_t at = 0;
    auto field = [&](int width) {
        std::uint64_t v = 0;
        for (int k = 0; k < width; ++k) v = (v << 8) | data[at++];
        return v;
    };
    for (const auto& [first, count] : index) {
        for (std::uint64_t i = 0; i < count; ++i) {
            if (data.size() - at < rowSize) return;
            const std::uint64_t type = widths[0] ? field(widths[0]) : 1;
            const std::uint64_t f2 = field(widths[1]);
            const std::uint64_t f3 = field(widths[2]);
            const std::uint64_t num = first + i;
            if (num > 0xFFFFFFFFu) return;
            if (type == 1) {
                if (f2 <= b_.size()) xref_.try_emplace(std::uint32_t(num), XrefEntry{1, std::size_t(f2), 0, 0});
            } else if (type == 2) {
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
    if (!n || !first || *n < 0 || *first < 0 || *first > double(data.size())) return;

    Analyseur a(data, this);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
    for (double i = 0; i < *n; ++i) {
        std::optional<std::uint64_t> obj = a.unsignedInt();
        std::optional<std::uint64_t> off = obj ? a.unsignedInt() : std::nullopt;
        if (!off) break;
        pairs.emplace_back(*obj, *off);
    }
    for (const auto& [obj, off] : pairs) {
        if (obj > 0xFFFFFFFFu || obj == num) continue;
        const std::uint32_t o = std::uint32_t(obj);
        if (auto x = xref_.find(o); x != xref_.end() && (x->second.type == 1 || x->second.stm != num)) continue;
        if (cache_.count(o)) continue;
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
            if (!visited.insert(r->num).second) continue;
            ref = *r;
        }
        const Dict* node = resolve(item.node).dict();
        if (!node) continue;
        std::shared_ptr<const Dict> inherited = item.inherited;
        bool own = false;
        for (const char* key : kInherited) own = own || node->has(key);
        if (own) {
            auto copy = std::make_shared<Dict>(*inherited);
            for (const char* key : kInherited)
                if (const Value* v = node->get(key)) copy->set(key, *v);
            inherited = copy;
        }
        const Value* type = node->get("Type");
        const bool isPage = type && resolve(*type).isName("Page");
        const Value* kids = node->get("Kids");
        const Array* kidArray = kids ? resolve(*kids).array() : nullptr;
        if (!isPage && kidArray) {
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
    if (!ok) n = {0, 0, 595.28, 841.89};
    s.box = n;
    s.rawW = std::fabs(n[2] - n[0]);
    s.rawH = std::fabs(n[3] - n[1]);
    if (!(s.rawW > 0)) s.rawW = 595.28;
    if (!(s.rawH > 0)) s.rawH = 841.89;
    const double* r = pageAttr(page, "Rotate").number();
    double rot = r && std::isfinite(*r) && std::fabs(*r) < 1e9 ? std::round(*r) : 0;
    rot = std::fmod(rot, 360);
    if (rot < 0) rot += 360;
    s.rot = int(rot);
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

// ---- Import ---------------------------------------------------------------------------------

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

Ref importPage(Document& doc, const PageRecord& page, Importer& importer, const ImportOptions& options) {
    std::optional<Ref> slot;
    if (page.ref) slot = importer.refPour(doc, page.ref->num);
    if (!slot) {
        slot = importer.builder().reserve();
        if (page.ref) importer.lier(doc, page.ref->num, *slot);
    }
    return importPageInto(doc, page, importer, options, *slot);
}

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
