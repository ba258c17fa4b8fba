// The reader's lexer and value parser, private to the reader (lecteur.cpp): bytes to PDF
// values, from the file itself or from the decoded data of an object stream.
//
// Safe for untrusted input: every length and offset is checked before use, nesting is
// bounded (arrays and dictionaries nest at most 80 deep), and a malformed value reads as
// null or ends the value where the Part lets a bad piece degrade, never a crash.
#pragma once

#include "lecteur.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace quorix::pdf::lecture {

inline const Value kNull;

inline bool isWhiteByte(std::uint8_t c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
inline bool isDelimiter(std::uint8_t c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}
inline bool isRegular(std::uint8_t c) { return !isWhiteByte(c) && !isDelimiter(c); }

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

}  // namespace quorix::pdf::lecture
