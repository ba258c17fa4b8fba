// Page-level operations of the object writer: literal strings for content streams, the
// upright frame of a rotated page, overlaying new content on a page already in a builder, and
// the assembly of pages into a complete file.
#pragma once

#include "objets.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::pdf {

// A literal string ready for a content stream, pure ASCII: the WinAnsi bytes of `text`, with
// "(", ")" and "\" preceded by a backslash and bytes below 32 or above 126 written as a
// backslash and three octal digits, wrapped in parentheses. "(é)" → (\(\351\)) (10 characters).
std::string pdfString(std::string_view text);

// The size of a page as the reader of a file measures it.
struct PageSize {
    double w = 595.28;   // as seen by the reader (swapped for a rotation of 90 or 270)
    double h = 841.89;
    double rawW = 595.28;  // of the media box
    double rawH = 841.89;
    std::array<double, 4> box{0, 0, 595.28, 841.89};  // the four media-box numbers
    int rot = 0;  // 0–359
};

struct ViewerFrame {
    double W = 0;  // width and height as the reader of the file sees the page
    double H = 0;
    std::string cm;  // operators to put first so that drawing happens in that upright frame
};

// The upright frame of a page: a shift to the media box's lower-left corner ("1 0 0 1 x0 y0
// cm"), followed for a rotation of 90, 180 or 270 by the matching rotation matrix. Any other
// rotation (after reduction modulo 360) gets the shift alone. Non-finite box numbers count as 0.
ViewerFrame viewerFrame(const PageSize& size);

// Extra resources for `overlay`: category (Font, ExtGState, XObject…) → alias → value. Each
// value becomes a new indirect object.
using ExtraResources = std::vector<std::pair<std::string, std::vector<std::pair<std::string, Value>>>>;

// Adds `content` as a new content stream of the page dictionary held by `page`. The old
// content is isolated between q and Q, so neither side leaks its graphic state into the other;
// `below` puts the new content behind the old one (a watermark under the text). Resources are
// copied shallowly (they are often shared between pages) and written back as a direct
// dictionary. Nothing happens when the slot does not hold a dictionary.
void overlay(PdfBuilder& builder, Ref page, std::string_view content, const ExtraResources& extra = {},
             bool below = false);

// Adds the page tree over `pageRefs` (setting each page's Parent), the catalogue (handed to
// `builder.onAssemble` first when set) and the information dictionary {Producer "Quorix"}
// merged with `info` (a key of `info` replaces the default), then builds the file.
Bytes assemble(PdfBuilder& builder, const std::vector<Ref>& pageRefs, const Dict& info = {},
               const RandomSource& random = {});

}  // namespace quorix::pdf
