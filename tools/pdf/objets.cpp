/*
 * Turns a tree of PDF values into bytes and assembles numbered objects into a complete PDF file. A
 * builder hands out object numbers first and takes the values later, so objects can refer to each
 * other before they exist; the final build writes the filled slots in order, notes where each one
 * starts, and ends with the cross-reference table and the trailer. Values and dictionaries are
 * written by two functions that call each other and share one depth counter. The data of a stream
 * is added only by the build, since the value writer gives just its dictionary. The rest converts
 * text to and from the encodings of PDF strings and gives numbers and names their written form.
 */
#include "objets.h"

#include "nombres.h"
#include "unicode.h"
#include "utf8.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <random>

namespace quorix::pdf {

namespace {

// Lookups return references, so a missing object needs a null that outlives the call.
const Value kNull;

// Deeper nesting is written null: a hostile or cyclic-looking structure must not exhaust the
// stack of the writer.
constexpr int kMaxDepth = 80;
constexpr int kMaxHops = 64;

constexpr char kHex[] = "0123456789abcdef";

void append(Bytes& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }

// Digits come out lowest first, so the buffer is filled from its end. The loop runs at least once,
// which gives "0" for zero, and the largest 64-bit value has 20 digits, within the 24 available.
void appendUnsigned(Bytes& out, std::uint64_t v) {
    char buf[24];
    char* p = buf + sizeof buf;
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    out.insert(out.end(), p, buf + sizeof buf);
}

// The limit lies just under 2^53 (about 9.007e15), up to which a double holds every integer
// exactly. Negative zero is not below zero, so it is written "0" without a sign.
void appendNumber(Bytes& out, double v) {
    // The common case of the writer, integers, without building a string.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.0e15) {
        if (v < 0) out.push_back('-');
        appendUnsigned(out, static_cast<std::uint64_t>(std::fabs(v)));
        return;
    }
    append(out, formatNumber(v));
}

void appendName(Bytes& out, std::string_view name) {
    out.push_back('/');
    for (unsigned char c : name) {
        // strchr also finds the terminating zero, so the range test must come first: it keeps a
        // zero byte from being looked up. A space, for example, fails the range test and is
        // written #20.
        bool plain = c >= 0x21 && c <= 0x7E && !std::strchr("#()<>[]{}/%", c);
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('#');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
}

// Hexadecimal needs no escaping for parentheses, backslashes or binary bytes, at the price of two
// characters per byte.
void appendHexString(Bytes& out, const Bytes& bytes) {
    out.push_back('<');
    for (std::uint8_t b : bytes) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    out.push_back('>');
}

// Declared ahead because dictionaries hold values and values hold dictionaries.
void writeDict(Bytes& out, const Dict& d, int depth);

void writeAt(Bytes& out, const Value& value, int depth) {
    // A value that is too deep is replaced, not dropped, so its dictionary key or array place
    // still has something after it and the syntax stays valid.
    if (depth > kMaxDepth) {
        append(out, "null");
        return;
    }
    struct Visitor {
        Bytes& out;
        int depth;
        void operator()(std::nullptr_t) const { append(out, "null"); }
        void operator()(bool b) const { append(out, b ? "true" : "false"); }
        void operator()(double d) const { appendNumber(out, d); }
        void operator()(const Name& n) const { appendName(out, n.value); }
        void operator()(const PStr& s) const { appendHexString(out, s.bytes); }
        void operator()(const Array& a) const {
            out.push_back('[');
            bool first = true;
            for (const Value& item : a) {
                if (!first) out.push_back(' ');
                first = false;
                writeAt(out, item, depth + 1);
            }
            out.push_back(']');
        }
        void operator()(const Dict& d) const { writeDict(out, d, depth); }
        // Unwraps the box and handles the content as if it stood here directly, at the same depth.
        void operator()(const BoiteFlux& b) const { (*this)(*b.get()); }
        void operator()(const PStream& s) const {
            // Works on a copy so that the caller's dictionary stays unchanged. Length comes from
            // the data itself and replaces any value already there, so the two cannot disagree.
            Dict d = s.dict;
            d.set("Length", static_cast<double>(s.data.size()));
            writeDict(out, d, depth);
        }
        // The generation is written as 0 to match the "0 obj" headers that build gives every
        // object.
        void operator()(const Ref& r) const {
            appendUnsigned(out, r.num);
            append(out, " 0 R");
        }
    };
    std::visit(Visitor{out, depth}, value.storage());
}

void writeDict(Bytes& out, const Dict& d, int depth) {
    append(out, "<<");
    // Entries keep the order in which they were added, so the same dictionary gives the same bytes
    // each time.
    for (const auto& [key, value] : d) {
        out.push_back(' ');
        appendName(out, key);
        out.push_back(' ');
        writeAt(out, value, depth + 1);
    }
    append(out, " >>");
}

bool isHexText(std::string_view s) {
    if (s.size() % 2) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

// ---- Strings --------------------------------------------------------------------------------

PStr PStr::fromText(std::string_view utf8) {
    // Printable ASCII is stored as it is. A single other character, even a line break, switches
    // the whole string to UTF-16, high byte first, after the mark FE FF that toText looks for.
    bool printable = true;
    for (unsigned char c : utf8)
        if (c < 0x20 || c > 0x7E) printable = false;
    if (printable) return PStr(Bytes(utf8.begin(), utf8.end()));
    Bytes out{0xFE, 0xFF};
    auto unit = [&out](std::uint32_t u) {
        out.push_back(static_cast<std::uint8_t>(u >> 8));
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    };
    for (char32_t cp : detail::decodeUtf8(utf8)) {
        if (cp >= 0x10000) {
            // Beyond U+FFFF a character takes two units. U+1F600 gives v = 0xF600, whose upper
            // bits (0x3D) make D83D and whose lower ten bits (0x200) make DE00.
            std::uint32_t v = cp - 0x10000;
            unit(0xD800 + (v >> 10));
            unit(0xDC00 + (v & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return PStr(std::move(out));
}

std::string PStr::toText() const {
    std::string out;
    const std::size_t n = bytes.size();
    // The first bytes decide the encoding: FE FF for UTF-16, EF BB BF for UTF-8, otherwise one
    // character per byte. An odd byte at the end of a UTF-16 string is ignored.
    if (n >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        for (std::size_t i = 2; i + 1 < n; i += 2) {
            char32_t u = static_cast<char32_t>(bytes[i]) << 8 | bytes[i + 1];
            if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n) {
                char32_t lo = static_cast<char32_t>(bytes[i + 2]) << 8 | bytes[i + 3];
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    detail::appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                    // Skips the second half of the pair; the loop's own step skips the first.
                    i += 2;
                    continue;
                }
            }
            detail::appendUtf8(out, u);  // a lone surrogate becomes U+FFFD there
        }
        return out;
    }
    if (n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return core::toValidUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()) + 3, n - 3));
    // Without a mark, each byte is taken as the code point of the same value: 0xE9 becomes é.
    for (std::uint8_t b : bytes) detail::appendUtf8(out, b);
    return out;
}

// ---- Dictionaries ---------------------------------------------------------------------------

const Value* Dict::get(std::string_view key) const {
    // The pointer leads into the dictionary's own storage, so adding or erasing an entry can
    // invalidate it.
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

Value* Dict::get(std::string_view key) {
    for (Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

Dict& Dict::set(std::string key, Value value) {
    // An existing key keeps its place and only its value changes, so set never creates a
    // duplicate.
    if (Value* existing = get(key)) {
        *existing = std::move(value);
    } else {
        entries_.emplace_back(std::move(key), std::move(value));
    }
    return *this;
}

bool Dict::erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            // Erasing invalidates the iterator, so the function must return here instead of going
            // on with the loop.
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

// The order of the entries counts: the same keys and values added in another order compare as
// different.
bool Dict::operator==(const Dict& other) const { return entries_ == other.entries_; }

// ---- Serialisation --------------------------------------------------------------------------

std::string formatNumber(double v) {
    if (!std::isfinite(v)) return "0";
    // Comparing with zero first also catches negative zero, which would otherwise go to the
    // integer formatter.
    if (v == std::trunc(v)) return v == 0 ? "0" : detail::integerText(v);
    // Five decimals, then the trailing zeros go, and the point too if nothing is left after it:
    // 0.5 becomes "0.50000", then "0.5".
    std::string s = detail::toFixed(v, 5);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative number loses all its digits to the rounding: -0.000001 ends as "-0" once the
    // zeros and the point are gone.
    if (s == "-0") s = "0";
    return s;
}

std::string formatName(std::string_view name) {
    Bytes out;
    appendName(out, name);
    return std::string(out.begin(), out.end());
}


// For a stream this gives only the dictionary with its Length; the data is written by
// PdfBuilder::build.
std::string serialize(const Value& value) {
    Bytes out;
    writeAt(out, value, 0);
    return std::string(out.begin(), out.end());
}

Bytes bytesOf(std::string_view text) {
    // ASCII, the case of every content stream, is copied as it is.
    bool ascii = true;
    for (unsigned char c : text)
        if (c >= 0x80) ascii = false;
    if (ascii) return Bytes(text.begin(), text.end());
    // From here each well-formed UTF-8 sequence becomes a single byte, the low eight bits of its
    // code point: C3 A9 (é) gives E9.
    Bytes out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        // Decode one sequence; an ill-formed byte is kept as it is.
        std::size_t len = p[i] < 0x80 ? 1 : (p[i] & 0xE0) == 0xC0 ? 2 : (p[i] & 0xF0) == 0xE0 ? 3 : (p[i] & 0xF8) == 0xF0 ? 4 : 0;
        if (len > 1 && i + len <= text.size()) {
            std::vector<char32_t> cps = detail::decodeUtf8(text.substr(i, len));
            // U+FFFD is the decoder's sign of an ill-formed sequence. In that case only the first
            // byte is copied and decoding starts again at the next one, so no input byte is lost.
            if (cps.size() == 1 && cps[0] != 0xFFFD) {
                out.push_back(static_cast<std::uint8_t>(cps[0] & 0xFF));
                i += len;
                continue;
            }
        }
        out.push_back(p[i]);
        ++i;
    }
    return out;
}

Bytes concatBytes(std::initializer_list<ByteView> parts) {
    std::size_t total = 0;
    for (ByteView p : parts) total += p.size();
    Bytes out;
    out.reserve(total);
    for (ByteView p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes concatBytes(const std::vector<Bytes>& parts) {
    std::size_t total = 0;
    for (const Bytes& p : parts) total += p.size();
    Bytes out;
    out.reserve(total);
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// ---- Builder --------------------------------------------------------------------------------

RandomSource defaultRandomSource() {
    return [](std::span<std::uint8_t> out) {
        std::random_device device;
        for (std::uint8_t& b : out) b = static_cast<std::uint8_t>(device() & 0xFF);
    };
}

SharedBytes::SharedBytes(Bytes bytes) {
    // The size must be read before the bytes are moved away. Empty content allocates nothing and
    // leaves the buffer null.
    size_ = bytes.size();
    if (size_) buffer_ = std::make_shared<const Bytes>(std::move(bytes));
}

SharedBytes::SharedBytes(std::shared_ptr<const Bytes> buffer, std::size_t offset, std::size_t size)
    : buffer_(size ? std::move(buffer) : nullptr), offset_(size ? offset : 0), size_(size) {}

// Compares contents, not buffers: two separate copies of the same bytes are equal.
bool SharedBytes::operator==(const SharedBytes& other) const {
    return size_ == other.size_ && (size_ == 0 || std::equal(begin(), end(), other.begin()));
}

Ref PdfBuilder::reserve() {
    // The slot stays empty until set fills it. Growing the table can move its values, so a pointer
    // obtained from find should not be kept across a call to reserve or add.
    slots_.emplace_back(std::nullopt);
    return Ref{static_cast<std::uint32_t>(slots_.size() - 1), 0};
}

Ref PdfBuilder::set(Ref ref, Value value) {
    // Slot 0 is never an object, because the cross-reference table keeps number 0 for its free
    // entry. Setting a known number again replaces its value.
    if (ref.num == 0 || ref.num >= slots_.size())
        throw PdfError(codes::kConstruction, "Objet " + std::to_string(ref.num) + " inconnu du document en construction.");
    slots_[ref.num] = std::move(value);
    return ref;
}

Ref PdfBuilder::add(Value value) { return set(reserve(), std::move(value)); }

Ref PdfBuilder::addStream(Dict dict, Bytes data) { return add(PStream{std::move(dict), std::move(data)}); }

Value* PdfBuilder::find(Ref ref) {
    // A number that was reserved but not yet filled gives null, just like an unknown one.
    if (ref.num == 0 || ref.num >= slots_.size() || !slots_[ref.num]) return nullptr;
    return &*slots_[ref.num];
}

const Value* PdfBuilder::find(Ref ref) const {
    if (ref.num == 0 || ref.num >= slots_.size() || !slots_[ref.num]) return nullptr;
    return &*slots_[ref.num];
}

const Value& PdfBuilder::get(const Value& value) const {
    // Follows one reference only, so the result may itself be a reference; deref goes on to the
    // end of the chain.
    const Ref* r = value.ref();
    if (!r) return value;
    const Value* v = find(*r);
    return v ? *v : kNull;
}

const Value& PdfBuilder::deref(const Value& value) const {
    const Value* v = &value;
    for (int hop = 0; v->ref(); ++hop) {
        if (hop == kMaxHops) return kNull;  // a cycle or an absurd chain: give up, never loop
        v = &get(*v);
    }
    return *v;
}

Bytes PdfBuilder::build(const BuildInput& input) const {
    std::string id = input.id;
    if (id.empty()) {
        // 16 random bytes become the 32 hex digits of the identifier. A caller who needs the same
        // file twice passes an id or its own random source.
        std::uint8_t raw[16];
        (input.random ? input.random : defaultRandomSource())(std::span<std::uint8_t>(raw, 16));
        for (std::uint8_t b : raw) {
            id.push_back(kHex[b >> 4]);
            id.push_back(kHex[b & 15]);
        }
    } else if (!isHexText(id)) {
        throw PdfError(codes::kConstruction, "Identifiant de fichier invalide : il doit être écrit en hexadécimal.");
    }

    // The exact size first, so that the file is written into one allocation: a buffer that
    // grows by doubling would for a moment hold the file three times over (the old buffer and
    // a new one twice as large), which for a merge of large files is most of its memory.
    std::size_t taille = 256 + id.size() * 2 + 20 * slots_.size();  // header, trailer, table
    {
        Bytes scratch;
        // Every object is written once just to measure it. The first 32 covers the 15 characters
        // around an object, the second the 18 more that a stream adds. The total is only a
        // reservation: if it fell short, the buffer would grow and the file would still be
        // correct.
        for (std::size_t n = 1; n < slots_.size(); ++n) {
            if (!slots_[n]) continue;
            scratch.clear();
            appendUnsigned(scratch, n);
            writeAt(scratch, *slots_[n], 0);
            taille += scratch.size() + 32;
            if (const PStream* s = slots_[n]->stream()) taille += s->data.size() + 32;
        }
    }
    Bytes out;
    out.reserve(taille);

    append(out, "%PDF-1.7\n");
    // A comment line with four bytes above 0x7F, which tells transfer tools that the file is
    // binary and must not be converted as text.
    for (std::uint8_t b : {0x25, 0xE2, 0xE3, 0xCF, 0xD3, 0x0A}) out.push_back(b);

    std::vector<std::size_t> offsets(slots_.size(), 0);
    for (std::size_t n = 1; n < slots_.size(); ++n) {
        if (!slots_[n]) continue;
        // Taken before the object number is written, because a reader jumps to this offset and
        // expects the number there.
        offsets[n] = out.size();
        appendUnsigned(out, n);
        append(out, " 0 obj\n");
        const Value& v = *slots_[n];
        if (const PStream* s = v.stream()) {
            writeAt(out, v, 0);  // the dictionary, with Length
            append(out, "\nstream\n");
            // The data goes in exactly as it is, since Length counts these bytes alone; the line
            // break before "endstream" is not part of it.
            out.insert(out.end(), s->data.begin(), s->data.end());
            append(out, "\nendstream\nendobj\n");
        } else {
            writeAt(out, v, 0);
            append(out, "\nendobj\n");
        }
    }

    const std::size_t xref = out.size();
    append(out, "xref\n0 ");
    appendUnsigned(out, slots_.size());
    out.push_back('\n');
    for (std::size_t n = 0; n < slots_.size(); ++n) {
        if (n == 0 || !slots_[n]) {
            // Slot 0 and the slots never filled are marked free, so the table keeps one entry per
            // number and the later objects stay at their index.
            append(out, "0000000000 65535 f \n");
        } else {
            char entry[32];
            std::size_t off = offsets[n];
            // Ten digits padded with zeros, filled from the right: offset 1234 gives 0000001234.
            // With the ten characters that follow, each entry is exactly 20 bytes, which lets a
            // reader compute where an entry stands.
            for (int k = 9; k >= 0; --k) {
                entry[k] = static_cast<char>('0' + off % 10);
                off /= 10;
            }
            std::memcpy(entry + 10, " 00000 n \n", 10);
            out.insert(out.end(), entry, entry + 20);
        }
    }
    append(out, "trailer\n<< /Size ");
    // Size is the highest object number plus one, which is the slot count because slot 0 is
    // included.
    appendUnsigned(out, slots_.size());
    append(out, " /Root ");
    writeAt(out, input.root, 0);
    if (input.info) {
        append(out, " /Info ");
        writeAt(out, *input.info, 0);
    }
    // The identifier is written twice: the first stands for the original file and the second for
    // its current state, which are the same in a new file.
    append(out, " /ID [<");
    append(out, id);
    append(out, "> <");
    append(out, id);
    append(out, ">] >>\nstartxref\n");
    // The offset of the table, noted before it was written; a reader starts from the end of the
    // file and finds everything else through it.
    appendUnsigned(out, xref);
    append(out, "\n%%EOF\n");
    return out;
}

}  // namespace quorix::pdf
