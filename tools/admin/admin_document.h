// The block document of the administrative tools: one list of blocks, two renderings — a
// paginated A4 PDF (`renderPdf`) and a 92-column text (`renderText`) for the preview and the
// clipboard — so the text shown and the text printed cannot diverge; the caution statement
// appended by `finalize`, which no tool can leave out; and the file names.
//
// Blocks are JSON records with a kind "k" (h1, h2, p, pre, right, small, list, kv, table,
// rule, gap, sign, notice) and the fields of their kind ("t", "size", "bold", "italic",
// "align", "after", "items", "rows", "keyWidth", "head", "cols", "entries", "h"…); null
// blocks are skipped by both renderings.
//
// Safe for untrusted input: a block that is not an object, an unknown kind or a field of the
// wrong type is skipped or read as its default, never a crash; sizes are bounded (a size
// outside 4…40 points takes the default) and a word wider than its column is cut over
// several lines. Characters outside WinAnsi never fail the PDF: they print as "?" unless
// the shipped fonts are given, and `lostChars` names them first.
#pragma once

#include "page.h"

#include <engine.h>

#include <memory>
#include <string>
#include <vector>

namespace quorix::admin {

using Json = engine::Json;

// The caution statement (long and short) and the page counter's words of a locale (fr, en,
// es, de, pt, ar; anything else is French).
std::string mention(const std::string& locale);
std::string mentionCourte(const std::string& locale);
struct PageWords {
    std::string page, of;
};
PageWords pageWords(const std::string& locale);

// U+2007–U+200A and U+202F become a no-break space; U+2011 and U+2212 "-"; U+2044 "/";
// invisible marks (U+200B–U+200F, U+2060, U+FEFF, U+00AD, U+202A–U+202E) are removed.
// Ill-formed UTF-8 is repaired first.
std::string pdfSafe(const std::string& text);
// The distinct characters of the normalised text, other than "?" and the line feed, that
// would print as "?": outside WinAnsi, and not drawn by `fonts` when they are given.
std::vector<std::string> lostChars(const std::string& text, const pdf::PolicesLivrees* fonts = nullptr);

// Lines of `text` no wider than `width` points at `size` (bold or not): each line feed
// starts a line (an empty piece stays an empty line), words are filled greedily at single
// spaces, and a word wider than the width is cut at the longest prefix that fits.
std::vector<std::string> wrapText(const std::string& text, double size, bool bold, double width,
                                  const pdf::PolicesLivrees* fonts = nullptr);

// Greedy filling at single spaces to `width` characters, line feeds kept.
std::string softWrap(const std::string& text, std::size_t width = 92);

// The non-null blocks, a gap of 14 and the caution box with the long statement of `locale`.
Json finalize(const Json& blocks, const std::string& locale = "fr");

// The 92-column text of the blocks, trimmed, ending with one line feed.
std::string renderText(const Json& blocks, const std::string& locale = "fr");

struct PdfDocOptions {
    std::string title = "Document";
    std::string footer;
    std::string locale = "fr";
    double size = 10.5;
    // Injectable for tests; default the system clock.
    std::function<std::chrono::system_clock::time_point()> clock;
    std::string id;  // a fixed file identifier in hex (tests)
    // The shipped fonts for lines outside WinAnsi (Arabic names, the Arabic caution box).
    std::shared_ptr<const pdf::PolicesLivrees> fonts;
};
struct RenderedPdf {
    pdf::Bytes bytes;
    int pages = 0;
};
RenderedPdf renderPdf(const Json& blocks, const PdfDocOptions& options = {});

// The non-empty parts joined by "-", accents removed, every other run of characters than
// A–Z, a–z, 0–9 made "-", trimmed of "-", lower case, at most 70 characters ("document"
// when nothing is left), then "." and the extension.
std::string fileName(const std::vector<std::string>& parts, const std::string& extension = "pdf");

}  // namespace quorix::admin
