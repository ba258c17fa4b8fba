// Text of a page: the content stream's text-showing operators decoded through each font's
// ToUnicode map or its simple encoding, lines rebuilt from the vertical position of the text.
//
// Safe for untrusted input: every step is bounded by the decoded content, which the reader
// bounds; a font that cannot be decoded contributes nothing.
#pragma once

#include "lecteur.h"

#include <optional>
#include <string>
#include <vector>

namespace quorix::pdf {

// One operator of a content stream with its operands (at most 512 kept).
struct ContentOp {
    std::string op;
    std::vector<Value> operands;
};

// The operators of a content stream, in order. Inline images (BI … EI) are skipped whole.
std::vector<ContentOp> tokenizeContent(ByteView content);

// The page's text as UTF-8 lines separated by line feeds: a new line when the vertical position
// of the text changes by more than 0.6 units, a space for a large backward kerning in TJ or
// between text blocks on one line. Fonts without a ToUnicode map and of type Type0 give nothing.
std::string extractPageText(Document& doc, const PageRecord& page);

// An image of a page: its resource name, its stream (still encoded) and its object number
// (absent for a direct object).
struct ImageEntry {
    std::string name;
    PStream stream;
    std::optional<std::uint32_t> refNum;
};

// The images a page draws, through its XObject resources and those of its forms (8 levels at
// most), each listed once; images used as another's mask (SMask, Mask) are left out.
std::vector<ImageEntry> collectImages(Document& doc, const PageRecord& page);

}  // namespace quorix::pdf
