// Whole-file page operations over the reader and the importer: listing pages with their
// sizes, merging files, extracting a selection of pages.
//
// Safe for untrusted input: the files go through `loadPdf`, so a malformed file gives a
// `PdfError`, never a crash.
#pragma once

#include "lecteur.h"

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
std::vector<PageInfo> listerPages(const Bytes& file);

// Pages as written by users: "1-3,5,8-" (numbers from 1, "8-" up to the last page, "-3" from
// the first). Returns 0-based indices in the order given. PdfError
// "Sélection de pages invalide : « {texte} » (le document a {n} pages)." for a malformed
// selection or a page beyond `count`.
std::vector<std::size_t> lirePlage(std::string_view texte, std::size_t count);

// Every page of every file, in order, in one new file. PdfError for an unreadable file (the
// reader's message) or no file at all.
Bytes fusionnerPdf(const std::vector<Bytes>& files);

// The selected pages of a file, in the order of the selection.
Bytes extrairePages(Bytes file, std::string_view plage);

}  // namespace quorix::pdf
