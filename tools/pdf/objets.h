// The values of the PDF language and the builder that numbers objects and writes a complete
// file with a classic cross-reference table.
//
// The writer is deterministic: numbers are formatted by our own rule, never by the process
// locale, and given the same objects, identifier and order of calls it writes the same bytes.
// Texts handed to this layer are UTF-8.
//
// Safe for odd input: a non-finite number is written 0, nesting deeper than 80 levels is
// written null, a chain of references longer than 64 hops resolves to null. Misuse of the
// builder (setting an object number it never handed out) gives a `PdfError`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quorix::pdf {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The codes of PdfError: stable, so that callers branch on them and pages look their own
// translation up by them. The values a message names are given in brackets.
namespace codes {
inline constexpr const char* kPasUnPdf = "pasUnPdf";             // no "%PDF-" near the start
inline constexpr const char* kProtege = "protege";                 // the file is encrypted
inline constexpr const char* kIllisible = "illisible";             // no page tree, even after recovery
inline constexpr const char* kFiltreInconnu = "filtreInconnu";    // {filtre}
inline constexpr const char* kFiltreNonPris = "filtreNonPris";   // {filtre}: an image codec, never decoded
inline constexpr const char* kFluxIllisible = "fluxIllisible";    // Flate data nothing can inflate
inline constexpr const char* kFluxTropGrand = "fluxTropGrand";   // decoded data beyond the limits
inline constexpr const char* kPredicteur = "predicteur";           // absurd predictor parameters
inline constexpr const char* kSelectionVide = "selectionVide";    // no page named at all
inline constexpr const char* kPlageIncomprise = "plageIncomprise";  // {partie}
inline constexpr const char* kHorsDocument = "horsDocument";      // {nombre}: no page of the selection exists
inline constexpr const char* kAucunFichier = "aucunFichier";      // nothing to assemble
inline constexpr const char* kPageInexistante = "pageInexistante";  // a page index beyond its document
inline constexpr const char* kConstruction = "construction";       // the builder misused by its caller
inline constexpr const char* kPolice = "police";                   // a font file that cannot be embedded
}  // namespace codes

// Every failure of the PDF engines: a stable code (see `codes`), the French message meant for
// the screen and shown as it stands, and the values its placeholders stand for, so that a page
// can say the same in its own language. Callers branch on the code, never on the text.
struct PdfError : std::runtime_error {
    using Valeurs = std::vector<std::pair<std::string, std::string>>;
    PdfError(std::string code, const std::string& message, Valeurs valeurs = {})
        : std::runtime_error(message), code(std::move(code)), valeurs(std::move(valeurs)) {}
    std::string code;
    Valeurs valeurs;
};

// A name, held without its slash ("Type", "FlateDecode"). Escaping happens on writing.
struct Name {
    std::string value;
    Name() = default;
    Name(std::string v) : value(std::move(v)) {}
    Name(const char* v) : value(v) {}
    bool operator==(const Name&) const = default;
};

// A string object: a byte sequence (strings may be binary). Always written in hexadecimal.
struct PStr {
    Bytes bytes;

    PStr() = default;
    explicit PStr(Bytes b) : bytes(std::move(b)) {}

    // Printable ASCII (0x20–0x7E) only: one byte per character. Otherwise the byte-order mark
    // FE FF and the UTF-16BE code units (supplementary characters as their two surrogates).
    // Ill-formed UTF-8 contributes U+FFFD.
    static PStr fromText(std::string_view utf8);

    // The text as UTF-8: FE FF → UTF-16BE (a trailing odd byte ignored, a lone surrogate
    // becomes U+FFFD); EF BB BF → UTF-8 after the mark (repaired when ill-formed); anything
    // else one byte per character, the byte being the code point.
    std::string toText() const;

    bool operator==(const PStr&) const = default;
};

// An indirect reference. The writer always uses generation 0.
struct Ref {
    std::uint32_t num = 0;
    std::uint32_t gen = 0;
    bool operator==(const Ref&) const = default;
};

class Value;
using Array = std::vector<Value>;

// A dictionary whose written order is its insertion order. Replacing a key keeps its place.
// Lookups are linear: PDF dictionaries hold a handful of keys.
class Dict {
public:
    using Entry = std::pair<std::string, Value>;

    Dict() = default;
    Dict(std::initializer_list<Entry> entries);

    // The value under `key`, or nullptr.
    const Value* get(std::string_view key) const;
    Value* get(std::string_view key);
    bool has(std::string_view key) const { return get(key) != nullptr; }
    // Replaces the value in place, or appends the key last.
    Dict& set(std::string key, Value value);
    bool erase(std::string_view key);

    // Defined after Value: clang with libstdc++ needs the entry type complete here.
    std::size_t size() const;
    bool empty() const;
    auto begin() const;
    auto end() const;
    auto begin();
    auto end();

    bool operator==(const Dict& other) const;

private:
    std::vector<Entry> entries_;
};

// Immutable bytes that may be shared: either owned outright, or a window into a larger buffer
// that every window keeps alive. Streams read from a file are windows into the file's bytes,
// so neither parsing a stream nor copying it into a new document copies its data.
class SharedBytes {
public:
    SharedBytes() = default;
    // Takes ownership of `bytes` (implicit, so a stream can be built from a byte vector).
    SharedBytes(Bytes bytes);
    // The `size` bytes of `*buffer` from `offset`; the range must lie within the buffer.
    SharedBytes(std::shared_ptr<const Bytes> buffer, std::size_t offset, std::size_t size);

    const std::uint8_t* data() const { return size_ ? buffer_->data() + offset_ : nullptr; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + size_; }
    std::uint8_t operator[](std::size_t i) const { return buffer_->data()[offset_ + i]; }
    ByteView view() const { return {data(), size_}; }
    operator ByteView() const { return view(); }
    Bytes toBytes() const { return Bytes(begin(), end()); }

    // Equal contents, wherever they are held.
    bool operator==(const SharedBytes& other) const;

private:
    std::shared_ptr<const Bytes> buffer_;
    std::size_t offset_ = 0;
    std::size_t size_ = 0;
};

// A stream: its dictionary and its raw bytes, still encoded by the filters the dictionary
// names. `Length` is set by the writer.
struct PStream {
    Dict dict;
    SharedBytes data;
    bool operator==(const PStream&) const = default;
};

// A stream held out of line. Streams are few among the values of a file and the largest of
// them: boxed, they leave every other value (and so every dictionary entry) a third smaller.
// Copies are deep, like those of every other value.
class BoiteFlux {
public:
    BoiteFlux(PStream s) : p_(std::make_unique<PStream>(std::move(s))) {}
    BoiteFlux(const BoiteFlux& o) : p_(o.p_ ? std::make_unique<PStream>(*o.p_) : nullptr) {}
    BoiteFlux(BoiteFlux&&) noexcept = default;
    BoiteFlux& operator=(const BoiteFlux& o) {
        if (this != &o) p_ = o.p_ ? std::make_unique<PStream>(*o.p_) : nullptr;
        return *this;
    }
    BoiteFlux& operator=(BoiteFlux&&) noexcept = default;
    // Null only in a box moved from.
    PStream* get() const { return p_.get(); }
    bool operator==(const BoiteFlux& o) const { return p_ && o.p_ ? *p_ == *o.p_ : p_ == o.p_; }

private:
    std::unique_ptr<PStream> p_;
};

// One PDF value: null, boolean, number, name, string, array, dictionary, stream or reference.
// Numbers are doubles, as in the page's scripts.
class Value {
public:
    using Storage = std::variant<std::nullptr_t, bool, double, Name, PStr, Array, Dict, BoiteFlux, Ref>;

    Value() : v_(nullptr) {}
    Value(std::nullptr_t) : v_(nullptr) {}
    Value(bool b) : v_(b) {}
    template <class T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Value(T number) : v_(static_cast<double>(number)) {}
    Value(Name n) : v_(std::move(n)) {}
    Value(PStr s) : v_(std::move(s)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Dict d) : v_(std::move(d)) {}
    Value(PStream s) : v_(std::move(s)) {}
    Value(Ref r) : v_(r) {}
    // A bare C string would silently become a boolean: say Name("…") or PStr::fromText("…").
    Value(const char*) = delete;

    bool isNull() const { return std::holds_alternative<std::nullptr_t>(v_); }
    const bool* boolean() const { return std::get_if<bool>(&v_); }
    const double* number() const { return std::get_if<double>(&v_); }
    const Name* name() const { return std::get_if<Name>(&v_); }
    const PStr* string() const { return std::get_if<PStr>(&v_); }
    const Array* array() const { return std::get_if<Array>(&v_); }
    Array* array() { return std::get_if<Array>(&v_); }
    const Dict* dict() const { return std::get_if<Dict>(&v_); }
    Dict* dict() { return std::get_if<Dict>(&v_); }
    const PStream* stream() const {
        const BoiteFlux* b = std::get_if<BoiteFlux>(&v_);
        return b ? b->get() : nullptr;
    }
    PStream* stream() {
        BoiteFlux* b = std::get_if<BoiteFlux>(&v_);
        return b ? b->get() : nullptr;
    }
    const Ref* ref() const { return std::get_if<Ref>(&v_); }

    // True when this is the name `n`.
    bool isName(std::string_view n) const {
        const Name* p = name();
        return p && p->value == n;
    }

    const Storage& storage() const { return v_; }
    bool operator==(const Value& other) const { return v_ == other.v_; }

private:
    Storage v_;
};

inline Dict::Dict(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) set(e.first, e.second);
}
inline std::size_t Dict::size() const { return entries_.size(); }
inline bool Dict::empty() const { return entries_.empty(); }
inline auto Dict::begin() const { return entries_.begin(); }
inline auto Dict::end() const { return entries_.end(); }
inline auto Dict::begin() { return entries_.begin(); }
inline auto Dict::end() { return entries_.end(); }

// ---- Serialisation --------------------------------------------------------------------------

// A number as the writer writes it: "0" when not finite; an integer in decimal digits;
// otherwise fixed-point with 5 decimals (a tie rounds away from zero), trailing zeros and a
// trailing point removed; "-0" becomes "0". 0.1 + 0.2 → "0.3", −0.000001 → "0", 12.5 → "12.5".
std::string formatNumber(double v);

// "/" and the name, with every byte outside 0x21–0x7E and each of # ( ) < > [ ] { } / %
// written "#" and two lower-case hex digits. UTF-8 names are escaped byte by byte.
std::string formatName(std::string_view name);

// The written form as text (streams: their dictionary only).
std::string serialize(const Value& value);

// Text to bytes, one byte per character: the low 8 bits of each code point. Meant for ASCII
// and Latin-1 text (content streams are ASCII by construction); bytes of an ill-formed UTF-8
// sequence are kept as they are.
Bytes bytesOf(std::string_view text);
Bytes concatBytes(std::initializer_list<ByteView> parts);
Bytes concatBytes(const std::vector<Bytes>& parts);

// ---- Builder --------------------------------------------------------------------------------

// Fills `out` with random bytes. The default draws from std::random_device; tests inject a
// fixed source to get golden bytes.
using RandomSource = std::function<void(std::span<std::uint8_t> out)>;
RandomSource defaultRandomSource();

struct BuildInput {
    Ref root;                  // the catalogue
    std::optional<Ref> info;   // the document-information dictionary
    std::string id;            // hexadecimal identifier; empty: 16 random bytes
    RandomSource random;       // used when `id` is empty; empty: defaultRandomSource()
};

// What became of the document structure of imported files (bookmarks, catalogue entries) when
// their pages were reassembled: filled by the restoration that `assemble` runs for a builder
// opened by the page importer. Keys are catalogue keys ("AcroForm", "PageLabels"…).
struct StructureReport {
    int signets = 0;                       // bookmarks read in all sources
    int signetsConserves = 0;              // bookmark items written
    std::vector<std::string> signetsPerdus;  // titles of the bookmarks dropped
    std::vector<std::string> repris;       // catalogue keys copied
    std::vector<std::string> nonRepris;    // catalogue keys present in a source but not copied, each once
};

class PdfBuilder {
public:
    // A new object number whose slot is empty. Numbers start at 1, are handed out in the order
    // of reserve/add calls and never reused.
    Ref reserve();
    // Fills the slot of `ref` and returns `ref`. PdfError for a number never handed out.
    Ref set(Ref ref, Value value);
    // reserve + set.
    Ref add(Value value);
    // add of a new PStream.
    Ref addStream(Dict dict, Bytes data);

    // The value in the slot of a reference (null when the slot is unset or unknown); any other
    // value is returned unchanged. The reference stays valid while the builder lives (slots
    // never move), but `set` on the same slot replaces what it points to.
    const Value& get(const Value& value) const;
    // The slot's value for in-place changes, or nullptr when unset or unknown.
    Value* find(Ref ref);
    const Value* find(Ref ref) const;

    // Follows references inside this builder, at most 64 hops (a longer chain gives null).
    const Value& deref(const Value& value) const;

    // Highest object number + 1: the /Size of the cross-reference table.
    std::uint32_t size() const { return static_cast<std::uint32_t>(slots_.size()); }

    // The complete file: header, objects in increasing number (unset slots skipped), the
    // cross-reference table (unset slots as free "f" entries), trailer, startxref, %%EOF.
    Bytes build(const BuildInput& input) const;

    // Set by the page importer: run by `assemble` on the catalogue before it is added, with
    // the final page order (restores the document structure of imported files).
    std::function<void(PdfBuilder&, Dict& catalogue, const std::vector<Ref>& pageRefs)> onAssemble;
    // Left by that restoration; absent for a builder that did not import pages.
    std::optional<StructureReport> bilan;

private:
    // Slot 0 is never used. A deque, so that references returned by get/find stay valid as
    // objects are added.
    std::deque<std::optional<Value>> slots_{std::nullopt};
};

}  // namespace quorix::pdf
