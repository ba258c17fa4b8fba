// Whole-file page operations over the reader and the importer: listing pages with their
// sizes, merging files, extracting a selection of pages.
//
// Safe for untrusted input: the files go through `loadPdf`, so a malformed file gives a
// `PdfError`, never a crash.
#pragma once

#include "lecteur.h"
#include "structure.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorix::pdf {

struct PageInfo {
    double w = 0;  // in points, as the reader of the file sees the page
    double h = 0;
    int rot = 0;
};

// Every page of a file, in order.
std::vector<PageInfo> listerPages(Bytes file);

// Pages as written by users: "1-3, 5; 8-" (numbers from 1; "8-" up to the last page, "-3"
// from the first, "-" every page, "5-2" read as "2-5"; en and em dashes and colons count as
// dashes). Returns 0-based indices in the order given, each page once (its first place kept);
// pages beyond `count` are ignored. PdfError "Indiquez au moins une page." for an empty text,
// "Plage incomprise : « {part} »." for a part that is not a page or a range, "Aucune page valide
// dans cette sélection (le document en compte {count})." when nothing is left.
std::vector<std::size_t> parseRanges(std::string_view texte, std::size_t count);

// Every page of every file, in order, in one new file, the bookmarks of each file following
// their pages. PdfError for an unreadable file (the reader's message) or no file at all.
// `bilan`, when given, receives what became of the files' structure (see structure.h).
Bytes fusionnerPdf(std::vector<Bytes> files, std::optional<BilanStructure>* bilan = nullptr);

// The selected pages of a file (`parseRanges`), in the order of the selection.
Bytes extrairePages(Bytes file, std::string_view plage, std::optional<BilanStructure>* bilan = nullptr);

}  // namespace quorix::pdf
