// TrueType fonts: the reader (`lireTtf`) and the subsetter (`sousEnsemble`) behind the
// embedding of text outside WinAnsi.
//
// A font is read once; a subset keeps glyph 0, the glyphs asked for and every component of a
// composite glyph among them, renumbered in ascending order of their old numbers, with only
// the tables a CID-keyed font needs (glyf, head, hhea, hmtx, loca, maxp).
//
// Safe for untrusted input: every offset and length is checked before use, a damaged font
// gives a `PdfError` with the code `codes::kPolice` and a French message shown as it stands,
// never a crash; a damaged character map or outline only loses characters or components.
// Fonts with cubic outlines (CFF) are refused, never half accepted.
#pragma once

#include "objets.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorix::pdf {

// The start and length of a table, or of a glyph's outline, in the font file.
struct Zone {
    std::uint32_t debut = 0;
    std::uint32_t longueur = 0;
    bool operator==(const Zone&) const = default;
};

struct Police {
    Bytes octets;                          // the whole file (a collection's first font inside it)
    std::map<std::string, Zone> tables;   // tag → where its data is
    int unitsPerEm = 1000;                 // 1000 when the font says 0
    int formatLoca = 0;                    // 0 short, 1 long
    int numGlyphes = 0;
    int numMetriques = 0;                  // horizontal metrics in hmtx
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // head's bounding box
    int ascent = 0, descent = 0;           // hhea
    std::unordered_map<char32_t, std::uint16_t> cmap;  // code point → glyph number (never 0)

    // The glyph of a code point, 0 when the font has none.
    int glyphe(char32_t cp) const;
    bool couvre(char32_t cp) const { return glyphe(cp) != 0; }
    // Where a glyph's outline lies in the file: nullopt for a glyph number outside the font or
    // an offset past the file; a length of 0 for an empty glyph (a space).
    std::optional<Zone> zoneGlyphe(int gid) const;
    // The advance width in font units (0 for a glyph outside the font).
    int chasse(int gid) const;
};

// Reads a TrueType font or the first font of a collection. PdfError (code "police") with:
// "Ce fichier est trop petit pour être une police." (under 12 bytes), "Recueil de polices
// tronqué." (a collection under 16 bytes or whose first font lies outside it), "Cette police
// est au format OpenType à contours cubiques (CFF), que ce moteur ne sait pas incorporer.
// Utilisez une police TrueType.", "Ce fichier n'est pas une police TrueType.", "Table de
// polices tronquée." (a table record, or a table too short for the values read, past the end)
// and "Police incomplète : table « <tag> » absente." (values: {table}). The character map is
// the best-scored subtable (3,10 and 0,≥4 before 3,1 before other Unicode ones), formats 4
// and 12; any other format, or no cmap, gives an empty map.
Police lireTtf(Bytes octets);

struct SousEnsemble {
    Bytes octets;                  // the new font file
    std::vector<int> anciens;      // kept old glyph numbers, ascending: the new number is the index
    std::map<int, int> rangs;      // old → new
    std::vector<int> chasses;      // advance widths, in font units, in new-number order
};

// The subset of `police` that draws `glyphes` (numbers outside 1 … numGlyphes − 1 are
// ignored), glyph 0 and the components of composite glyphs included (each glyph followed
// at most 64 components deep per outline and 256 glyphs per requested glyph). The loca table
// is long only when glyf exceeds 0x1FFFE bytes; head's checksum adjustment makes the
// whole file sum to 0xB1B0AFBA.
SousEnsemble sousEnsemble(const Police& police, const std::vector<int>& glyphes);

// The TrueType checksum: big-endian 32-bit words summed modulo 2^32, a final partial word
// padded with zeros.
std::uint32_t sommeControle(ByteView octets);

// The components a composite outline names, in order (empty for a simple or damaged one).
std::vector<int> composants(const Police& police, int gid);

}  // namespace quorix::pdf
