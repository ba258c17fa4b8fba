// The metadata stripper: a JPEG, PNG or WebP rewritten without its metadata blocks, the
// compressed pixels copied byte for byte (nothing is decoded or recompressed).
//
// nettoyerImage(octets, garderIcc) recognises the format by content (FF D8 JPEG, 0x89 0x50
// PNG, "RIFF" WebP) and walks its segments or chunks:
// - JPEG: COM and APP1 to APP15 are dropped, except APP14 and, when garderIcc, an APP2
//   ICC_PROFILE; the image itself is copied from its first scan to its end-of-image marker,
//   and whatever follows that marker (a second image with its own EXIF and GPS, a video) is
//   dropped and listed as "apresFin";
// - PNG: tEXt, zTXt, iTXt, eXIf, tIME, sPLT, dSIG, and iCCP unless garderIcc, are dropped;
//   the walk ends after IEND, and bytes after it are dropped and listed as "apresFin";
// - WebP: EXIF, "XMP " and, unless garderIcc, ICCP are dropped, the VP8X flags of what was
//   dropped cleared and the RIFF size rewritten; bytes past the RIFF size are "apresFin".
// An orientation other than 1 in the dropped EXIF is kept in a minimal EXIF block of that one
// tag, written where the old block was, so that a viewer still turns the photo upright;
// `orientation` says which value was kept.
// Safe for untrusted input: a truncated segment or chunk ends the walk and what was kept is
// written; a file of none of the three formats gives an EngineError with code
// formatNonReconnu, a PNG without its signature pasUnPng, a RIFF file that is not a WebP
// pasUnWebP.
//
// nomNettoye(nom) is the output name: the name without its last extension (or "image"),
// "-sans-metadonnees.", and the extension in lower case (jpg when there is none).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exif.h"

namespace quorix::image {

struct BlocRetire {
    std::string genre;   // exif, xmp, app1, icc, app2, iptc, commentaire, appn, segment,
                         // texte, texteCompresse, texteInternational, date, palette,
                         // signature, apresFin
    int marqueur = 0;    // the JPEG marker (0xE3 for APP3…), 0 elsewhere
    std::size_t octets = 0;
};

struct Nettoyage {
    Format format = Format::Inconnu;
    Octets octets;
    std::vector<BlocRetire> retires;
    std::optional<int> orientation;  // kept in a minimal EXIF block
};

Nettoyage nettoyerImage(VueOctets octets, bool garderIcc);
std::string nomNettoye(std::string_view nom);
const char* typeMime(Format f);

}  // namespace quorix::image
