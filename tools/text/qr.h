// QR code encoder: a text becomes a matrix of modules, versions 1 to 40, with the four
// error-correction levels, and its PNG and SVG pictures. The qrcode tool's entry
// (qrcode/entry.cpp) puts it behind the JSON boundary.
//
// Plain functions of their inputs, no state. The text is trimmed, taken as UTF-8 and cut
// into segments of three modes: digits (10 bits per three), the alphanumeric set of
// digits, capital letters, space and $%*+-./: (11 bits per two) and bytes (8 bits each,
// everything else). The cut is the one with the fewest bits, headers included, worked out
// for each of the three version ranges whose count fields differ (1–9, 10–26, 27–40), and
// the symbol is the smallest version that holds it at the chosen level. Text that is not
// plain ASCII is announced as UTF-8 by an ECI designator (26) ahead of the segments, so
// that every reader shows the exact characters instead of guessing a legacy code page;
// pure ASCII needs no designator and gets none.
//
// Failures throw engine::EngineError:
//  - "tropLong", "Contenu trop long pour un QR code." when version 40 cannot hold it;
//  - "invalide", "Contenu invalide." for bytes that are not UTF-8 or a bad option.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

enum class Niveau { L, M, Q, H };

// "L", "M", "Q" or "H" (upper or lower case); anything else throws "invalide".
Niveau lireNiveau(std::string_view lettre);
char lettreNiveau(Niveau niveau);

struct OptionsQr {
    // Forces one mask (0 to 7) instead of the one with the lowest penalty.
    int masque = -1;
    // Forces the UTF-8 designator on or off; by default it is written for non-ASCII text only.
    std::optional<bool> eci;
};

enum class ModeQr { Chiffres, Alphanumerique, Octets };

// A run of the trimmed text, in bytes, written in one mode.
struct SegmentQr {
    ModeQr mode = ModeQr::Octets;
    std::size_t debut = 0;
    std::size_t longueur = 0;
    bool operator==(const SegmentQr&) const = default;
};

struct QrCode {
    int version = 0;  // 1 … 40
    int taille = 0;   // modules per side: 4 × version + 17
    int masque = 0;   // 0 … 7
    Niveau niveau = Niveau::M;
    bool eci = false;  // the UTF-8 designator precedes the data
    std::vector<SegmentQr> segments;  // in order, covering the trimmed text
    std::vector<std::uint8_t> modules;  // row by row, 1 = dark

    bool sombre(int x, int y) const { return modules[static_cast<std::size_t>(y) * taille + x] != 0; }
};

// Encodes `texte` (UTF-8) at `niveau`. See the header comment for failures.
QrCode encoderQr(std::string_view texte, Niveau niveau, const OptionsQr& options = {});

// Pictures: a quiet zone of 4 modules and 8 pixels per module, black on white.
inline constexpr int kMargeQr = 4;
inline constexpr int kPixelsParModule = 8;
int cotePixels(const QrCode& qr);  // (taille + 2 × marge) × 8
// One white rectangle and one black path of one square per dark module, crisp edges.
std::string qrSvg(const QrCode& qr);
// A 1-bit grayscale PNG.
std::vector<std::uint8_t> qrPng(const QrCode& qr);

// ---- The building blocks, exposed for tests -----------------------------------------------

// Data codewords a version holds at a level (total codewords minus the correction codewords).
int codewordsDonnees(int version, Niveau niveau);
// The largest byte count a version holds at a level in one byte segment, with or without
// the designator.
int capaciteOctets(int version, Niveau niveau, bool eci = false);
// Whether a byte can be written in a mode (every byte can in byte mode).
bool dansMode(ModeQr mode, char c);
// Bits of the count field of a mode in a version: 10, 12, 14 for digits, 9, 11, 13 for the
// alphanumeric set, 8, 16, 16 for bytes, over versions 1–9, 10–26, 27–40.
int bitsCompte(ModeQr mode, int version);
// Bits of segments in a version: a 4-bit mode, the count, then the data.
std::size_t bitsSegments(std::span<const SegmentQr> segments, int version);
// The segments of `texte` (already trimmed) with the fewest bits in the versions of
// `version`'s range; the empty text is one empty byte segment.
std::vector<SegmentQr> segmenter(std::string_view texte, int version);
// Reed–Solomon correction codewords of one block: the remainder of data × x^n divided by
// ∏(x − α^i), i = 0 … n − 1, over GF(256) reduced by 0x11D.
std::vector<std::uint8_t> correctionReedSolomon(std::span<const std::uint8_t> donnees, int n);
// The 15 format bits (after the 0x5412 mask) and the 18 version bits.
std::uint16_t bitsFormat(Niveau niveau, int masque);
std::uint32_t bitsVersion(int version);
// The alignment-pattern centres of a version (empty for version 1).
std::vector<int> coordonneesAlignement(int version);
// Penalty score of a finished matrix of side `taille` (row by row, 1 = dark), 1 to 177;
// any other size throws std::invalid_argument.
int penalite(std::span<const std::uint8_t> modules, int taille);

}  // namespace quorix::text
