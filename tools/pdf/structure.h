// Document structure kept across a reassembly. Bookmarks, form fields, page labels, named
// destinations, metadata and accessibility structure all hang from a file's catalogue, which a
// rebuild page by page would otherwise leave empty without a word: a mere rotation would lose
// the bookmarks. When pages of imported files are assembled, the bookmarks of every source are
// retargeted to the copies of their pages (those whose page is gone are dropped, by title), and
// the other catalogue entries are copied only when the one source kept all its pages in order.
// Every loss is named in the report the builder keeps.
//
// Safe for untrusted input: the bookmark tree is read with loops stopped, at most 5,000
// siblings per chain and 16 levels; named-destination trees at most 32 levels deep; a source
// whose catalogue cannot be read is skipped.
#pragma once

#include "lecteur.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::pdf {

inline constexpr int kSignetsParChaine = 5000;    // siblings read in one chain
inline constexpr int kProfondeurSignets = 16;     // levels of bookmarks read
inline constexpr int kProfondeurNoms = 32;        // levels of a name tree
inline constexpr int kIndirectionsDestination = 8;  // names and {D …} followed to reach a page

// A bookmark as read from a source file: raw values, resolved but not interpreted.
struct Signet {
    Value titre;    // Title, usually a string
    Value dest;     // Dest, or the D of a GoTo action
    Value couleur;  // C
    Value style;    // F
    std::vector<Signet> enfants;
};

// The catalogue keys looked after, each with the French label the report shows.
struct CleCatalogue {
    const char* cle;
    const char* libelle;
};
extern const CleCatalogue kClesCatalogue[12];

// The bookmark tree of a document (empty without Outlines). Loops are broken: a node already
// visited ends its chain.
std::vector<Signet> lireSignets(Document& doc);

// The page object a destination designates: a named destination (name tree Names → Dests, then
// the catalogue's Dests dictionary), a {D …} dictionary, then an array whose first element is
// a page reference; with the rest of the array resolved. None for remote destinations, web
// addresses and anything unresolved.
struct Cible {
    std::uint32_t page = 0;  // object number of the page in the source
    Array reste;             // the destination after the page: /XYZ 0 792 null, /Fit…
};
std::optional<Cible> cibleDestination(Document& doc, const Value& dest);

// Runs inside `assemble` for a builder opened by `openBuild`: restores what it can into
// `catalogue` and leaves the report in `builder.bilan`.
void restaurerStructure(PdfBuilder& builder, Dict& catalogue, const std::vector<Ref>& pageRefs,
                        const std::vector<Origine>& origines, Importer& importer);

// The report as shown under a result: catalogue keys as labels.
struct BilanStructure {
    int signets = 0;
    int signetsConserves = 0;
    std::vector<std::string> signetsPerdus;
    std::vector<std::string> repris;  // labels of the entries copied
    std::vector<std::string> perdus;  // labels of the entries not copied
};

// None when the builder has no report, or when its sources had neither a bookmark nor a
// catalogue entry of the table.
std::optional<BilanStructure> bilanStructure(const PdfBuilder& builder);

// The French label of a catalogue key ("PageLabels" → "numérotation apparente des pages"); the
// key itself when it is not in the table.
std::string libelleCle(std::string_view cle);

}  // namespace quorix::pdf
