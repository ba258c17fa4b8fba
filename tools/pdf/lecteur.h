// The PDF reader: opens a file, follows the cross-reference sections of every revision
// (classic tables, cross-reference streams, hybrid files, object streams), decodes the usual
// filters, rebuilds a lost cross-reference by scanning the file, refuses encrypted files, and
// flattens the page tree with its inherited attributes.
//
// Safe for untrusted input: a malformed file gives a `PdfError` or degrades (an unreadable
// section is ignored, a wrong stream length is corrected, an unresolvable reference is null),
// never a crash, a hang or unbounded memory. Nesting, reference chains, page-tree depth, page
// count and decoded sizes are all bounded (see the constants below).
//
// Objects are parsed on first use and cached; a document is therefore not safe to use from two
// threads at once.
#pragma once

#include "contenu.h"
#include "filtres.h"
#include "objets.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorix::pdf {

// Messages of the reader, shown as they stand.
inline constexpr const char* kPasUnPdf = "Ce fichier n'est pas un PDF.";
inline constexpr const char* kPdfProtege =
    "Ce PDF est protégé par un mot de passe. Retirez la protection avant de le traiter.";
inline constexpr const char* kPdfIllisible =
    "PDF illisible ou endommagé : l'arborescence des pages est introuvable.";

// Limits against hostile files.
inline constexpr int kProfondeurValeurs = 80;      // nesting of arrays and dictionaries
inline constexpr int kSautsReference = 64;         // references followed in a chain
inline constexpr int kProfondeurArbre = 64;        // levels of the page tree
inline constexpr std::size_t kPagesMax = 20000;    // pages collected
inline constexpr std::size_t kSectionsMax = 100000;  // subsections of a classic table

// Where an object lives: type 1 at a byte offset, type 2 inside an object stream.
struct XrefEntry {
    int type = 1;
    std::size_t offset = 0;
    std::uint32_t stm = 0;
    std::uint32_t idx = 0;
};

// One page: its reference (absent for a page written as a direct object), its dictionary and
// the attributes its ancestors hand down (Resources, MediaBox, CropBox, Rotate).
struct PageRecord {
    std::optional<Ref> ref;
    Dict dict;
    Dict inherited;
};

// A stream decoded up to its first image codec: `codec` names that codec (the data is then still
// in that format), or is empty when every filter was applied.
struct Decoded {
    Bytes data;
    std::string codec;
};

class Document {
public:
    // The file's bytes, kept for the life of the document.
    const Bytes& bytes() const { return b_; }
    const std::unordered_map<std::uint32_t, XrefEntry>& xref() const { return xref_; }
    // Root, Info, Encrypt, ID and Size of the newest revision that has them.
    const Dict& trailer() const { return trailer_; }
    bool encrypted() const { return encrypted_; }
    // True when the cross-reference was rebuilt by scanning the file.
    bool recovered() const { return recovered_; }

    // The object of that number, parsed on first use and cached; null when absent or unreadable.
    const Value& objet(std::uint32_t num);
    // The value with references followed (at most kSautsReference hops; longer gives null).
    const Value& resolve(const Value& value);
    // The value under `key` of a dictionary or a stream's dictionary, resolved; null otherwise.
    const Value& get(const Value& dictOrStream, std::string_view key);

    // Decodes up to the first image codec. PdfError "Filtre inconnu : {filter}." for a filter
    // name the reader does not know, and the decoders' errors (damaged Flate, bombs).
    Decoded decodeStream(const PStream& stream);
    // Fully decoded bytes; PdfError "Filtre non pris en charge : {filter}." at an image codec.
    Bytes streamBytes(const PStream& stream);

    // The pages in document order, computed once.
    const std::vector<PageRecord>& getPages();
    // The page's own value of `key` or the inherited one, resolved; null when neither exists.
    const Value& pageAttr(const PageRecord& page, std::string_view key);
    PageSize pageSize(const PageRecord& page);
    // The content streams decoded and joined, each followed by a line feed; a stream that fails
    // to decode is left out.
    Bytes pageContent(const PageRecord& page);

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

private:
    friend std::unique_ptr<Document> loadPdf(Bytes bytes);
    explicit Document(Bytes bytes) : fichier_(std::make_shared<const Bytes>(std::move(bytes))) {}

    void readXrefChain();
    bool readClassicTable(std::size_t& pos, Dict& sectionTrailer);
    void readXrefStream(const PStream& stream);
    void mergeTrailer(const Dict& section, bool replace);
    void expandObjectStream(std::uint32_t num);
    void recover();
    bool usable();
    Value parseObjectAt(std::size_t offset, std::optional<std::uint32_t> expected);
    const std::vector<std::size_t>& endstreamIndex();

    // The file's bytes, shared with every stream read from them (streams are windows into the
    // file), so they outlive the document for as long as a copy of one of its streams does.
    std::shared_ptr<const Bytes> fichier_;
    const Bytes& b_ = *fichier_;
    std::unordered_map<std::uint32_t, XrefEntry> xref_;
    std::unordered_map<std::uint32_t, Value> cache_;
    std::unordered_set<std::uint32_t> parsing_;  // being parsed: a reference back to them is null
    int parseDepth_ = 0;
    Dict trailer_;
    bool encrypted_ = false;
    bool recovered_ = false;
    std::optional<std::vector<PageRecord>> pages_;
    std::size_t loadBudget_ = 0;  // decoded bytes still allowed while loading
    bool loading_ = false;
    std::vector<std::size_t> endstreams_;  // offsets of every "endstream" of the file
    bool endstreamsReady_ = false;
};

// One value of the PDF language read at `pos` in `data` (a content stream, a character map),
// `pos` moved past it. References are read as such; a dictionary is never taken for a stream.
Value lireValeur(ByteView data, std::size_t& pos);

// Opens a PDF file. PdfError: kPasUnPdf without "%PDF-" in the first 1,024 bytes, kPdfProtege
// for an encrypted file, kPdfIllisible when no page tree is found even after recovery.
std::unique_ptr<Document> loadPdf(Bytes bytes);

// ---- Copying pages into a builder ----------------------------------------------------------

struct ImportOptions {
    // Keys left out of every dictionary copied, at every level. `Parent` is the exception to
    // itself: it is still copied where it does not lead into the page tree (a form widget's
    // link to its field, a pop-up's to its note).
    std::vector<std::string> drop{"Parent"};
};

// Copies values of source documents into one builder, renumbering every object they reach.
// A reference to a page (or a node of the page tree) that is neither copied nor declared with
// `lier` is copied as null (a dictionary entry holding it is left out): an annotation's `P`, a
// link's or an action's destination never brings an unselected page in as a hidden object.
// Declare every page of a selection before copying any of them (openBuild does), so that
// references between selected pages reach their copies.
// Each source object is copied once per builder (one map per source document), so fonts and
// images shared by several pages are shared by their copies too. Cycles end: the mapping is
// recorded before its target is copied. The builder and the documents must outlive it.
class Importer {
public:
    explicit Importer(PdfBuilder& builder) : builder_(&builder) {}

    // The copy of `value` (a Ref for a reference; null for nesting deeper than 64 levels).
    Value importValue(Document& doc, const Value& value, const ImportOptions& options = {});
    // Declares that source object `num` is copied as `ref` (an existing declaration stays).
    void lier(Document& doc, std::uint32_t num, Ref ref);
    // The copy of source object `num`, when it was imported or declared.
    std::optional<Ref> refPour(Document& doc, std::uint32_t num) const;

    PdfBuilder& builder() { return *builder_; }

private:
    Value copy(Document& doc, const Value& value, const ImportOptions& options, int depth);
    bool parentAGarder(Document& doc, const Value& parent);
    bool pageNonRetenue(Document& doc, const Value& page);
    void drain(const ImportOptions& options);

    PdfBuilder* builder_;
    std::unordered_map<const Document*, std::unordered_map<std::uint32_t, Ref>> maps_;
    struct Pending {
        Document* doc;
        std::uint32_t num;
        Ref slot;
    };
    std::vector<Pending> pending_;  // reserved slots whose object is still to be copied
};

struct PageSource {
    Document* doc = nullptr;
    std::size_t page = 0;  // index in doc->getPages()
    std::optional<ImportOptions> opts;
};

struct Origine {
    Document* doc;
    std::size_t page;
    Ref ref;
};

// A builder holding copied pages, ready for `assemble`.
struct Assemblage {
    std::unique_ptr<PdfBuilder> builder;
    std::vector<Ref> refs;          // the copied pages, in input order
    std::unique_ptr<Importer> importer;
    std::vector<Origine> origines;  // {doc, page, ref} of each copied page, in input order
};

// Copies the listed pages into a new builder. Every page's slot is reserved and declared before
// any page is copied, so a link, widget or bookmark of a copied page that targets another page
// of the selection reaches its copy instead of dragging in a hidden second copy.
// `assemble` on that builder restores the sources' bookmarks and catalogue entries and leaves
// the report in `builder->bilan` (see structure.h). PdfError for a page index beyond its
// document.
Assemblage openBuild(const std::vector<PageSource>& sources, const ImportOptions& common = {});

}  // namespace quorix::pdf
