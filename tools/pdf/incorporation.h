// Text outside WinAnsi: a TrueType font embedded as a subset (Type0 / CIDFontType2,
// Identity-H, with a ToUnicode table so that the text can be selected, searched and copied),
// and the shipped fonts that the page composer uses for it.
//
// Calling order for a document: prepare each line (`preparerLigne`, which shapes Arabic and
// orders a mixed line); gather the drawn texts; `incorporerPolice` once per font with all of
// them and the merged origins; write each line with `ecrire` inside a hexadecimal string,
// measure it with `largeur`, and announce `manquants`. The page composer does all of this by
// itself for pages given `PolicesLivrees` (see page.h).
#pragma once

#include "arabe.h"
#include "objets.h"
#include "ttf.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::pdf {

using Origines = std::map<char32_t, std::vector<char32_t>>;

struct PoliceIncorporee {
    Ref ref;                              // the Type0 font, for a page's Font resources
    std::vector<std::string> manquants;   // characters the font cannot draw (UTF-8), ascending
    std::string nom;                      // the BaseFont: six-letter tag, "+", the base name
    // The four lower-case hex digits per character of `texte` (glyph 0 for a missing one),
    // to write between angle brackets before Tj.
    std::string ecrire(std::string_view texte) const;
    // Width in points of `texte` at `taille` points.
    double largeur(std::string_view texte, double taille) const;

    std::map<char32_t, int> nouveaux;  // code point → new glyph number
    std::vector<int> chasses;          // advance widths of the subset, font units
    double echelle = 1;                // 1000 / unitsPerEm
};

// Embeds the subset of `police` that draws `texte` (every code point in it; the space never
// counts as missing) into the builder, as the four objects font file, descriptor, descendant
// and Type0 font, plus the ToUnicode stream. `origines` maps a drawn code point (a ligature, a
// contextual form) to the code points it stands for, which is what copying gives back.
PoliceIncorporee incorporerPolice(PdfBuilder& builder, const Police& police, std::string_view texte,
                                  std::string_view nomBase = "Police", const Origines& origines = {});

// The six-letter subset tag of a base name and the sorted code points of the text: FNV-1a
// over the UTF-16 units of the name followed by the code points in decimal joined with ",".
std::string etiquetteSousEnsemble(std::string_view nomBase, const std::vector<char32_t>& codes);

// ---- The shipped fonts ---------------------------------------------------------------------

// The fonts that ship with the application for text outside WinAnsi: Latin, Greek, mathematical
// signs and Arabic with its presentation forms, in a regular and a bold weight. The pages fetch
// these files from the asset table; the runner finds them beside itself or in the system's font
// folder.
inline constexpr const char* kPoliceReguliere = "DejaVuSans.ttf";
inline constexpr const char* kPoliceGrasse = "DejaVuSans-Bold.ttf";
// The base names of their embedded subsets.
inline constexpr const char* kNomPoliceReguliere = "DejaVuSans";
inline constexpr const char* kNomPoliceGrasse = "DejaVuSans-Bold";

struct PolicesLivrees {
    std::shared_ptr<const Police> regulier;
    std::shared_ptr<const Police> gras;  // the regular weight stands in when absent
    const Police* pour(bool enGras) const { return enGras && gras ? gras.get() : regulier.get(); }
    bool presentes() const { return regulier != nullptr; }
    // True when one of the fonts draws `cp` (a space always counts as drawn).
    bool couvre(char32_t cp) const;
};

// The shipped fonts read from their bytes (either may be empty; an empty regular weight takes
// the bold one's place). PdfError for a damaged file.
PolicesLivrees lirePolicesLivrees(Bytes regulier, Bytes gras);

// One line ready for a font: shaped and in drawing order. When the font lacks a presentation
// form the shaped line needs while it has the plain letters, the letters are drawn unshaped
// rather than as empty boxes; a character the font lacks altogether becomes "?", as in the
// standard fonts.
TexteArabe preparerLigne(std::string_view texte, const Police& police);

// Width in points of a line written with `police` (shaped as `preparerLigne` shapes it).
double largeurLigne(std::string_view texte, const Police& police, double taille);

// "Write this text with the shipped fonts", for any document of the object writer. Give it
// every line first (`ligne`: shaped, ordered and measured at once), embed once when all are
// known (`incorporer`: one subset per weight used, holding exactly the glyphs drawn), then
// write each line inside BT … ET after its position:
//   "/" + alias(n) + " 10 Tf" and montrer(n) + " Tj".
// The page composer does this by itself for pages given `Page::polices`. A document that must
// embed every font (PDF/A) sends all its lines here, WinAnsi ones included, and names no
// standard font in its resources.
class EcritureLivree {
public:
    explicit EcritureLivree(std::shared_ptr<const PolicesLivrees> polices);
    // A line in the regular or bold weight (the regular one when there is no bold): its number.
    std::size_t ligne(std::string_view texte, bool gras = false);
    // The line's width in points at `taille`.
    double largeur(std::size_t ligne, double taille) const;
    // Embeds the subsets into the builder; returns the Font resources that name them (U1
    // regular, U2 bold). Called once, after the last `ligne`.
    Dict incorporer(PdfBuilder& builder);
    // The font resource name of a line: "U1" or "U2".
    std::string alias(std::size_t ligne) const;
    // The hexadecimal string of a line, angle brackets included, valid after `incorporer`.
    std::string montrer(std::size_t ligne) const;
    // What the fonts could not draw, each once (UTF-8), valid after `incorporer`.
    std::vector<std::string> manquants() const;

private:
    struct Ligne {
        bool gras = false;
        TexteArabe texte;
    };
    std::shared_ptr<const PolicesLivrees> polices_;
    std::vector<Ligne> lignes_;
    std::optional<PoliceIncorporee> incorporees_[2];
};

}  // namespace quorix::pdf
