// E-mail signature: the sender's details become an HTML signature built for the most
// restrictive mail clients, and a plain-text variant.
//
// The HTML is laid out with tables only, every element carries its own style attribute,
// sizes are in pixels with fixed cell widths, and the only image is the logo, embedded as
// a data: URI (nothing is ever fetched from a server). Every text typed by the user is
// HTML-escaped; links are built only from validated values, as https:, http:, mailto: or
// tel: URLs. Safe for untrusted input: a bad field gives an EngineError with the stable
// code given below for each function and the French text the page shows, never a crash
// and never a half-built signature.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorix::everyday {

// One element of the signature (or a text when `balise` is empty). The same tree is
// written as HTML for the file and handed to the page, which rebuilds it for the preview
// without ever parsing markup.
struct NoeudHtml {
    std::string balise;
    std::vector<std::pair<std::string, std::string>> attributs;  // in writing order
    std::string style;  // the inline style; every element has one
    std::string texte;  // text node only
    std::vector<NoeudHtml> enfants;
};

struct SignatureEntree {
    std::string nom;         // required
    std::string fonction, entreprise, telephone, email, site, adresse;
    std::string couleur = "#1a5fb4";  // accent, "#rrggbb" or "#rgb"
    std::vector<std::uint8_t> logo;   // a PNG of at most 120 px on its longer side, or empty
    std::string langue = "fr";        // the page's locale: lang of the file, right to left for "ar"
};

struct Signature {
    NoeudHtml racine;       // the outer table
    std::string fragment;   // racine as HTML, for pasting into a mail client
    std::string html;       // a whole UTF-8 document holding the fragment: signature.html
    std::string texte;      // the plain-text variant, one detail per line (see below)
    int largeur;            // px, the outer table's fixed width
};

constexpr int kLogoMax = 120;                  // px on the longer side
constexpr std::size_t kLogoOctetsMax = 262144;  // 256 KiB
constexpr std::size_t kChampMax = 200;         // characters per field

// Values written left to right keep their order in a right-to-left signature: in the HTML
// the phone, e-mail and web links carry dir="ltr" and the postal address's cell dir="auto";
// in the plain text of a right-to-left signature (langue "ar") the phone, e-mail and web
// address sit between U+2066 LRI and U+2069 PDI, the address between U+2068 FSI and PDI.
// Bidirectional embeddings, overrides and isolates typed in a field are dropped.
//
// Refusals: "nomManquant", "champTropLong", "emailInvalide", "telephoneInvalide",
// "siteInvalide", "lienInterdit" (values: schema), "couleurInvalide", "logoInvalide",
// "logoTropGrand", "logoTropLourd".
Signature construireSignature(const SignatureEntree& e);

// Text escaped for HTML content and quoted attribute values (core::echapperHtml).
std::string echapperHtml(std::string_view texte);

// The link of a web address as typed: "www.exemple.fr" → "https://www.exemple.fr".
// Only http and https are accepted; any other scheme ("javascript:", "data:"…) is a
// "lienInterdit" refusal, a malformed address a "siteInvalide" one.
std::string lienWeb(const std::string& saisie);
// "mailto:" + the address, percent-encoded; "emailInvalide" when not name@domain.
std::string lienMail(const std::string& saisie);
// "tel:" + an optional "+" and the digits ("+33 (0)1 23 45 67 89" → "tel:+33123456789");
// "telephoneInvalide" on anything but digits, spaces and + ( ) . - /.
std::string lienTel(const std::string& saisie);

// Width and height of a PNG, or {0, 0} when the bytes are not a complete PNG.
std::pair<int, int> dimensionsPng(const std::vector<std::uint8_t>& octets);

}  // namespace quorix::everyday
