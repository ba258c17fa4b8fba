/*
 * Builds an e-mail signature as an element tree, as HTML and as plain text. The typed fields are
 * first cleaned to single lines of valid UTF-8, then the colour, links and logo are checked;
 * layout starts only once nothing has been refused, so an error leaves no partial result. The
 * layout code puts raw values in the tree, and one recursive writer turns it into markup and
 * escapes them, so escaping a value earlier would escape it twice. The plain text is assembled
 * separately from the same cleaned fields.
 */
#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "base64.h"
#include "utf8.h"

#include <cstring>

namespace quorix::everyday {

using engine::EngineError;

namespace {

bool alnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool chiffre(unsigned char c) { return c >= '0' && c <= '9'; }
// Changes ASCII capitals only, so the bytes of a multi-byte UTF-8 character pass through
// untouched.
char minuscule(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether the UTF-8 at `i` is a bidirectional embedding, override or isolate:
// U+202A…U+202E or U+2066…U+2069.
bool controleBidi(const std::string& s, std::size_t i) {
    // These characters all take three bytes, E2 then 80 or 81 then the last one: U+202A is E2 80
    // AA and U+2066 is E2 81 A6. The length test comes first so that a string ending early is not
    // read past its end.
    if (i + 2 >= s.size() || static_cast<unsigned char>(s[i]) != 0xE2) return false;
    const unsigned char c1 = static_cast<unsigned char>(s[i + 1]), c2 = static_cast<unsigned char>(s[i + 2]);
    return (c1 == 0x80 && c2 >= 0xAA && c2 <= 0xAE) || (c1 == 0x81 && c2 >= 0xA6 && c2 <= 0xA9);
}

// One line of text as the signature shows it: valid UTF-8, line breaks and tabs as
// spaces (every field is a single line), other control characters dropped, runs of
// spaces collapsed and the ends trimmed. The bidirectional embeddings, overrides and
// isolates (U+202A…U+202E, U+2066…U+2069) are dropped too: the signature sets the
// direction of its values itself, and a stray one would end that early or reverse what
// follows. The marks (U+200E, U+200F, U+061C) stay, as they reach no further than a letter.
std::string nettoyer(const std::string& brut) {
    // The repair comes first because the loop below recognises characters by their byte sequences,
    // which only works on well-formed UTF-8.
    const std::string s = core::toValidUtf8(brut);
    std::string out;
    // Adds nothing at the start or after another space. That trims the beginning and collapses
    // runs, and leaves at most one space to remove at the end.
    auto espace = [&] {
        if (!out.empty() && out.back() != ' ') out += ' ';
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\t' || c == '\r' || c == '\n' || c == ' ') {
            espace();
        } else if (c < 0x20 || c == 0x7F) {
            // This test follows the one for tabs and line breaks, which are also below 0x20 but
            // must become spaces instead of vanishing and joining two words.
            continue;
        } else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
            ++i;  // C1 control (U+0080…U+009F)
        } else if (c == 0xE2 && i + 2 < s.size() && s[i + 1] == '\x80' && (s[i + 2] == '\xA8' || s[i + 2] == '\xA9')) {
            i += 2;  // line and paragraph separators
            espace();
        } else if (controleBidi(s, i)) {
            i += 2;  // bidirectional embeddings, overrides and isolates
        } else {
            out += static_cast<char>(c);
        }
    }
    // A single removal is enough, since two spaces in a row are never written.
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "é" is two bytes but counts
// as one, so accented or Arabic text gets the same limit as plain ASCII.
std::size_t caracteres(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// A host name: at least two dot-separated labels of letters, digits and hyphens (or
// non-ASCII letters of an internationalised name), none starting or ending with a hyphen.
bool domaineValide(std::string_view d) {
    // 253 for the name and 63 for each label are the DNS length limits, counted here in bytes.
    if (d.empty() || d.size() > 253) return false;
    int labels = 0;
    std::size_t debut = 0;
    for (;;) {
        const std::size_t fin = d.find('.', debut);
        const std::string_view l = d.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut);
        // An empty label covers a leading, doubled or final dot: "exemple..fr" and "exemple.fr."
        // are both refused.
        if (l.empty() || l.size() > 63 || l.front() == '-' || l.back() == '-') return false;
        for (unsigned char c : l)
            if (!alnum(c) && c != '-' && c < 0x80) return false;
        ++labels;
        if (fin == std::string_view::npos) break;
        debut = fin + 1;
    }
    return labels >= 2;
}

// Keeps ASCII letters, digits and the characters in `gardes`, and writes each remaining byte as
// %XX, so "é" becomes "%C3%A9". The test for zero is needed because strchr also finds the
// terminating NUL of `gardes`.
std::string pourcentEncoder(const std::string& s, const char* gardes) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (alnum(c) || (c < 0x80 && c != 0 && std::strchr(gardes, c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

[[noreturn]] void siteInvalide() {
    throw EngineError("siteInvalide", "Adresse web invalide : écrivez-la sous la forme www.exemple.fr ou https://www.exemple.fr.");
}

// The address as shown in the signature: without "https://" and a final "/".
std::string siteAffiche(const std::string& saisie) {
    std::string s = saisie;
    for (const char* p : {"https://", "http://"}) {
        const std::size_t n = std::strlen(p);
        // Strictly longer, so a text that is nothing but the scheme is not reduced to an empty
        // string.
        if (s.size() > n) {
            std::string debut = s.substr(0, n);
            for (char& c : debut) c = minuscule(c);
            if (debut == p) {
                s = s.substr(n);
                break;
            }
        }
    }
    // The final slash goes only when it is the only one left: "exemple.fr/" is shown as
    // "exemple.fr", while "exemple.fr/equipe/" keeps its path as typed.
    if (s.size() > 1 && s.back() == '/' && s.find('/') == s.size() - 1) s.pop_back();
    return s;
}

}  // namespace

std::string echapperHtml(std::string_view texte) { return core::echapperHtml(texte); }

// Settles the scheme first, then checks characters, host and port on the completed URL. It cleans
// its argument itself because it can be called directly with raw text; the already cleaned values
// from construireSignature come through that second pass unchanged.
std::string lienWeb(const std::string& saisie) {
    const std::string s = nettoyer(saisie);
    if (s.empty()) siteInvalide();

    // A scheme is letters, digits, "+", "-" and "." before the first ":", with no dot:
    // "www.exemple.fr:8080" is a host and its port, "javascript:…" a scheme.
    std::string url;
    const std::size_t deuxPoints = s.find(':');
    bool schema = false;
    if (deuxPoints != std::string::npos && deuxPoints > 0) {
        const std::string p = s.substr(0, deuxPoints);
        schema = (p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z');
        for (unsigned char c : p) schema = schema && (alnum(c) || c == '+' || c == '-');
    }
    if (schema) {
        std::string nom = s.substr(0, deuxPoints);
        for (char& c : nom) c = minuscule(c);
        if (nom != "http" && nom != "https")
            throw EngineError("lienInterdit", "Seuls les liens web en http:// ou https:// sont acceptés : « " + nom + ": » est refusé.",
                              {{"schema", nom}});
        // Refuses "https:exemple.fr", where no host follows the scheme. The authority check
        // further down also relies on "//" being in the URL.
        if (s.compare(deuxPoints + 1, 2, "//") != 0) siteInvalide();
        // Only the scheme is lowercased; the rest stays as typed because paths and queries can be
        // case-sensitive.
        url = nom + s.substr(deuxPoints);
    } else if (s.rfind("//", 0) == 0) {
        // An address starting with "//" already marks its host and lacks only the scheme.
        url = "https:" + s;
    } else {
        url = "https://" + s;
    }
    // Refused after the scheme, so that "javascript:…" is always named as such.
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7F || std::strchr("<>\"'`\\{}|^", c)) siteInvalide();

    // The authority: no user name (which could pass "https://banque.fr@ailleurs.com" off
    // as the bank), a valid host and an optional numeric port.
    const std::size_t debut = url.find("//") + 2;
    // The host ends at the first "/", "?" or "#", so an "@" or ":" later in the path or query is
    // not mistaken for a user name or a port.
    const std::size_t fin = url.find_first_of("/?#", debut);
    const std::string autorite = url.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
    if (autorite.find('@') != std::string::npos) siteInvalide();
    std::string hote = autorite;
    const std::size_t port = autorite.rfind(':');
    if (port != std::string::npos) {
        const std::string chiffres = autorite.substr(port + 1);
        // At most five digits, checked before the conversion below, so std::stoi cannot overflow.
        // "exemple.fr:" with nothing after the colon is refused too.
        if (chiffres.empty() || chiffres.size() > 5) siteInvalide();
        for (unsigned char c : chiffres)
            if (!chiffre(c)) siteInvalide();
        if (std::stoi(chiffres) > 65535) siteInvalide();
        hote = autorite.substr(0, port);
    }
    if (!domaineValide(hote)) siteInvalide();
    return url;
}

// Accepts exactly one "@", then checks each side under its own rules: the local part against a
// list of permitted characters, the domain with the same test as web hosts.
std::string lienMail(const std::string& saisie) {
    const std::string s = nettoyer(saisie);
    auto refuser = [] { throw EngineError("emailInvalide", "Adresse e-mail invalide : écrivez-la sous la forme nom@domaine.fr."); };
    const std::size_t at = s.find('@');
    if (at == std::string::npos || s.find('@', at + 1) != std::string::npos) refuser();
    const std::string local = s.substr(0, at), domaine = s.substr(at + 1);
    // 64 bytes is the SMTP limit for a local part. Dots may only stand singly between other
    // characters, so ".a", "a." and "a..b" are refused.
    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' || local.find("..") != std::string::npos) refuser();
    for (unsigned char c : local)
        if (!alnum(c) && c < 0x80 && !std::strchr(".!#$%&'*+/=?^_`{|}~-", c)) refuser();
    if (!domaineValide(domaine)) refuser();
    return "mailto:" + pourcentEncoder(s, "._~@+-");
}

// Walks the cleaned text once, collecting digits, skipping the accepted separators and refusing at
// the first other character.
std::string lienTel(const std::string& saisie) {
    const std::string s = nettoyer(saisie);
    auto refuser = [] {
        throw EngineError("telephoneInvalide", "Numéro de téléphone invalide : seuls les chiffres, les espaces et les signes + ( ) . - / sont acceptés.");
    };
    std::string chiffres;
    bool plus = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (chiffre(c)) {
            chiffres += static_cast<char>(c);
        } else if (c == '+') {
            // A "+" counts only once and before the first digit; "(+33)" still passes, as the
            // parenthesis ahead of it is merely skipped.
            if (plus || !chiffres.empty()) refuser();
            plus = true;
        } else if (c == '(' && plus && s.compare(i, 3, "(0)") == 0) {
            i += 2;  // "+33 (0)1…": the trunk zero is not dialled from abroad
        } else if (c == ' ' || c == '(' || c == ')' || c == '.' || c == '-' || c == '/') {
            continue;
        } else if (s.compare(i, 2, "\xC2\xA0") == 0) {
            // The no-break space U+00A0, which nettoyer keeps and which pasted numbers often
            // contain. It is two bytes long, and the loop's own increment steps over the second.
            ++i;
        } else if (s.compare(i, 3, "\xE2\x80\xAF") == 0) {
            // The narrow no-break space U+202F, three bytes long.
            i += 2;
        } else {
            refuser();
        }
    }
    // The limits apply to the digits kept, without separators or a dropped "(0)".
    if (chiffres.size() < 3 || chiffres.size() > 20) refuser();
    return "tel:" + std::string(plus ? "+" : "") + chiffres;
}

// Checks the beginning and end of the file and reads the size from the header; the chunks in
// between are not examined. The length test must stay first, as it covers the fixed offsets read
// afterwards.
std::pair<int, int> dimensionsPng(const std::vector<std::uint8_t>& o) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const std::uint8_t kFin[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // Signature, IHDR (8 + 13 + 4 bytes) and the IEND chunk that closes a complete file.
    if (o.size() < 8 + 25 + 12) return {0, 0};
    if (std::memcmp(o.data(), kSignature, 8) != 0) return {0, 0};
    // IHDR must be the first chunk, with its length of 13, for the size to be at the offsets used
    // below.
    if (std::memcmp(o.data() + 8, "\0\0\0\x0DIHDR", 8) != 0) return {0, 0};
    if (std::memcmp(o.data() + o.size() - 12, kFin, 12) != 0) return {0, 0};
    auto be32 = [&](std::size_t i) {
        // PNG integers are big-endian. Each byte is widened to 32 unsigned bits before the shift,
        // since a shift by 24 could otherwise overflow a signed int.
        return (std::uint32_t(o[i]) << 24) | (std::uint32_t(o[i + 1]) << 16) | (std::uint32_t(o[i + 2]) << 8) | std::uint32_t(o[i + 3]);
    };
    // The width follows the signature (8 bytes), the chunk length (4) and its type (4), hence
    // offset 16; the height comes 4 bytes later.
    const std::uint32_t l = be32(16), h = be32(20);
    // The upper bound also guarantees that both values fit in an int.
    if (l == 0 || h == 0 || l > (1u << 24) || h > (1u << 24)) return {0, 0};
    return {static_cast<int>(l), static_cast<int>(h)};
}

// ---- The signature ----------------------------------------------------------------------

namespace {

using Attributs = std::vector<std::pair<std::string, std::string>>;

NoeudHtml element(std::string balise, Attributs attributs, std::string style, std::vector<NoeudHtml> enfants = {}) {
    return {std::move(balise), std::move(attributs), std::move(style), {}, std::move(enfants)};
}
// The empty `balise` is what marks a text node for ecrire.
NoeudHtml texte(std::string t) { return {{}, {}, {}, std::move(t), {}}; }

// Writes the tree depth first. Text, attribute values and styles are escaped here, but tag and
// attribute names are not, so those must come from constants in the code and not from a typed
// field.
void ecrire(const NoeudHtml& n, std::string& out) {
    if (n.balise.empty()) {
        out += echapperHtml(n.texte);
        return;
    }
    out += '<' + n.balise;
    for (const auto& [k, v] : n.attributs) out += ' ' + k + "=\"" + echapperHtml(v) + '"';
    out += " style=\"" + echapperHtml(n.style) + "\">";
    if (n.balise == "img") return;  // a void element
    for (const auto& e : n.enfants) ecrire(e, out);
    out += "</" + n.balise + '>';
    if (n.balise == "tr" || n.balise == "table") out += '\n';
}

// Returns six lowercase hexadecimal digits whichever form was typed: each digit of the short form
// is doubled, so "#1AF" becomes "#11aaff". With nothing but "#" and those digits in it, the result
// can be joined into a style without ending a declaration.
std::string couleurValide(const std::string& saisie) {
    const std::string s = nettoyer(saisie);
    auto hex = [](char c) { return chiffre(static_cast<unsigned char>(c)) || (minuscule(c) >= 'a' && minuscule(c) <= 'f'); };
    bool ok = (s.size() == 7 || s.size() == 4) && s[0] == '#';
    for (std::size_t i = 1; ok && i < s.size(); ++i) ok = hex(s[i]);
    if (!ok) throw EngineError("couleurInvalide", "Couleur invalide : indiquez-la sous la forme #1a5fb4.");
    std::string out = "#";
    for (std::size_t i = 1; i < s.size(); ++i) {
        out += minuscule(s[i]);
        if (s.size() == 4) out += minuscule(s[i]);
    }
    return out;
}

constexpr int kColonneTexte = 320;  // px: the details column
constexpr int kEcartLogo = 16;      // px between the logo and the accent rule
constexpr int kRetrait = 12;        // px between the rule and the details
constexpr int kFilet = 3;           // px: the accent rule
const char* const kPolice = "font-family:Arial,Helvetica,sans-serif;";
const char* const kTableau = "border-collapse:collapse;border-spacing:0;";

}  // namespace

// All refusals come before the first element is built. From then on an empty field means that its
// row is left out.
Signature construireSignature(const SignatureEntree& e) {
    const std::string nom = nettoyer(e.nom), fonction = nettoyer(e.fonction), entreprise = nettoyer(e.entreprise),
                      telephone = nettoyer(e.telephone), email = nettoyer(e.email), site = nettoyer(e.site), adresse = nettoyer(e.adresse);
    if (nom.empty()) throw EngineError("nomManquant", "Saisissez au moins votre nom.");
    for (const std::string* s : {&nom, &fonction, &entreprise, &telephone, &email, &site, &adresse})
        if (caracteres(*s) > kChampMax) throw EngineError("champTropLong", "Chaque champ est limité à 200 caractères.");
    const std::string accent = couleurValide(e.couleur);
    // The links are built at this point so that an invalid value is refused before layout. An
    // empty field is skipped, as the link functions refuse empty text.
    const std::string hrefTel = telephone.empty() ? "" : lienTel(telephone);
    const std::string hrefMail = email.empty() ? "" : lienMail(email);
    const std::string hrefSite = site.empty() ? "" : lienWeb(site);

    int logoL = 0, logoH = 0;
    if (!e.logo.empty()) {
        // The byte limit is tested before the content, so an oversized file is refused without
        // being read.
        if (e.logo.size() > kLogoOctetsMax) throw EngineError("logoTropLourd", "Le logo dépasse 256 Ko : choisissez une image plus simple.");
        const auto [l, h] = dimensionsPng(e.logo);
        // dimensionsPng gives {0, 0} for a bad file, so testing one side is enough. It also lets a
        // zero logoL mean "no logo" in the layout below.
        if (l == 0) throw EngineError("logoInvalide", "Le logo n'est pas une image PNG lisible.");
        if (l > kLogoMax || h > kLogoMax) throw EngineError("logoTropGrand", "Le logo doit mesurer au plus 120 pixels de côté.");
        logoL = l;
        logoH = h;
    }

    const bool rtl = e.langue == "ar";
    const std::string debut = rtl ? "right" : "left";
    const std::string sens = rtl ? "rtl" : "ltr";
    // An unknown locale falls back to French, and only a value from this fixed list reaches the
    // lang attribute.
    std::string langue = "fr";
    for (const char* l : {"en", "es", "de", "pt", "ar"})
        if (e.langue == l) langue = l;
    // The widths add up from the inside out: a 120 px logo takes 120 + 16 = 136, and the whole
    // table 136 + 320 = 456. Without a logo the column disappears and the table is 320 wide.
    const int colonneLogo = logoL ? logoL + kEcartLogo : 0;
    const int largeur = colonneLogo + kColonneTexte;
    // The rule and its padding come out of the text column: 320 - 12 - 3 = 305 px for the details
    // table.
    const int largeurDetails = kColonneTexte - kRetrait - kFilet;
    const std::string px = "px;";

    const Attributs presentation = {{"role", "presentation"}, {"cellpadding", "0"}, {"cellspacing", "0"}, {"border", "0"}};
    // `sensCellule` is the cell's own direction when its text may be in another script than the
    // signature's (the postal address): "auto", the first strong letter deciding.
    auto ligne = [&](std::string style, std::vector<NoeudHtml> contenu, const char* sensCellule = nullptr) {
        // Alignment is given both as an attribute and in the style, so it holds in a client that
        // honours only one of them.
        Attributs a = {{"align", debut}};
        if (sensCellule) a.push_back({"dir", sensCellule});
        return element("tr", {}, "vertical-align:top;",
                       {element("td", std::move(a), kPolice + style + "text-align:" + debut + ";", std::move(contenu))});
    };
    auto lien = [&](const std::string& href, const std::string& affiche, const std::string& couleur) {
        // dir="ltr" keeps "+33 1…", e-mail and web addresses in order inside right-to-left text.
        return element("a", {{"href", href}, {"dir", "ltr"}}, "color:" + couleur + ";text-decoration:none;", {texte(affiche)});
    };
    // Must begin with "padding:0;", because contact replaces exactly that prefix on the first
    // contact line.
    const std::string courant = "padding:0;font-size:13px;line-height:18px;color:#555555;";

    std::vector<NoeudHtml> lignes;
    lignes.push_back(ligne("padding:0 0 2px 0;font-size:16px;line-height:20px;font-weight:bold;color:#222222;", {texte(nom)}));
    if (!fonction.empty()) lignes.push_back(ligne(courant, {texte(fonction)}));
    if (!entreprise.empty()) lignes.push_back(ligne("padding:0;font-size:13px;line-height:18px;font-weight:bold;color:" + accent + ";", {texte(entreprise)}));
    // Shared by contact and the address row: it stays true until a contact line is added, so the
    // wider gap goes to whichever row comes first after the name block.
    bool premier = true;
    auto contact = [&](NoeudHtml contenu) {
        // The first contact line stands a little apart from the name block.
        std::string style = courant;
        if (premier) style.replace(0, std::strlen("padding:0;"), "padding:6px 0 0 0;");
        premier = false;
        lignes.push_back(ligne(style, {std::move(contenu)}));
    };
    if (!telephone.empty()) contact(lien(hrefTel, telephone, "#555555"));
    if (!email.empty()) contact(lien(hrefMail, email, accent));
    if (!site.empty()) contact(lien(hrefSite, siteAffiche(site), accent));
    if (!adresse.empty()) {
        // With no phone, e-mail or site before it, the address takes the 6 px gap itself;
        // otherwise 2 px is enough.
        NoeudHtml l = ligne((premier ? "padding:6px 0 0 0;" : "padding:2px 0 0 0;") + std::string("font-size:12px;line-height:16px;color:#777777;"),
                            {texte(adresse)}, "auto");
        lignes.push_back(std::move(l));
    }

    // The lambda is called on the spot to add the width to a copy, leaving `presentation`
    // unchanged for the outer table.
    NoeudHtml details = element("table", [&] {
        Attributs a = presentation;
        a.push_back({"width", std::to_string(largeurDetails)});
        return a;
    }(), kTableau + std::string("width:") + std::to_string(largeurDetails) + px, std::move(lignes));

    std::vector<NoeudHtml> cellules;
    if (logoL) {
        const std::string src = "data:image/png;base64," + core::base64Encode(e.logo.data(), e.logo.size());
        // The alternative text stands in for the logo when images are not displayed: the company,
        // or the name when there is none.
        NoeudHtml img = element("img",
                                {{"src", src}, {"width", std::to_string(logoL)}, {"height", std::to_string(logoH)},
                                 {"alt", entreprise.empty() ? nom : entreprise}, {"border", "0"}},
                                "display:block;width:" + std::to_string(logoL) + "px;height:" + std::to_string(logoH) +
                                    "px;border:0;outline:none;text-decoration:none;");
        // The gap belongs between the logo and the accent rule. A right-to-left table puts its
        // first column on the right, so the gap moves to the logo's left.
        const std::string marge = rtl ? "padding:0 0 0 " + std::to_string(kEcartLogo) + "px;" : "padding:0 " + std::to_string(kEcartLogo) + "px 0 0;";
        cellules.push_back(element("td", {{"width", std::to_string(colonneLogo)}, {"valign", "top"}},
                                   "width:" + std::to_string(colonneLogo) + px + marge + "vertical-align:top;" + kPolice, {std::move(img)}));
    }
    // Ends on an unfinished border declaration, which the cell's style below completes with the
    // rule's width and colour, as in "border-left:3px solid #1a5fb4". The rule is on the side
    // facing the logo in both directions.
    const std::string retrait = rtl ? "padding:0 " + std::to_string(kRetrait) + "px 0 0;border-right:" : "padding:0 0 0 " + std::to_string(kRetrait) + "px;border-left:";
    cellules.push_back(element("td", {{"width", std::to_string(kColonneTexte)}, {"valign", "top"}},
                               "width:" + std::to_string(kColonneTexte) + px + retrait + std::to_string(kFilet) + "px solid " + accent +
                                   ";vertical-align:top;" + kPolice,
                               {std::move(details)}));

    Signature s{};
    Attributs a = presentation;
    a.push_back({"width", std::to_string(largeur)});
    // The direction on the outer table is what mirrors the columns: the cells are always added
    // logo first, details second.
    a.push_back({"dir", sens});
    s.racine = element("table", std::move(a), kTableau + std::string("width:") + std::to_string(largeur) + px + kPolice,
                       {element("tr", {}, "vertical-align:top;", std::move(cellules))});
    s.largeur = largeur;
    // The fragment has to be written before the document below, which embeds it. Both come from
    // the same tree, so they cannot differ from `racine`.
    ecrire(s.racine, s.fragment);
    // The title does not go through ecrire, so the name is escaped here by hand.
    s.html = "<!DOCTYPE html>\n<html lang=\"" + echapperHtml(langue) + "\" dir=\"" + sens +
             "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + echapperHtml(nom) +
             "</title>\n</head>\n<body style=\"margin:0;padding:16px;background-color:#ffffff;\">\n" + s.fragment + "</body>\n</html>\n";

    // The plain text has no markup to set a direction with: in a right-to-left signature
    // the values written left to right sit between LRI and PDI, the address (any script)
    // between FSI and PDI, so "+33 6 12…" does not come out as "…12 6 33+".
    const std::string lri = rtl ? "\u2066" : "", fsi = rtl ? "\u2068" : "", pdi = rtl ? "\u2069" : "";
    for (const std::string* l : {&nom, &fonction, &entreprise}) {
        if (l->empty()) continue;
        s.texte += *l + '\n';
    }
    // Each opening isolate gets its closing PDI on the same line. nettoyer has removed any typed
    // in the fields, so a value cannot close the pair early.
    if (!telephone.empty()) s.texte += lri + telephone + pdi + '\n';
    if (!email.empty()) s.texte += lri + email + pdi + '\n';
    if (!site.empty()) s.texte += lri + siteAffiche(site) + pdi + '\n';
    if (!adresse.empty()) s.texte += fsi + adresse + pdi + '\n';
    return s;
}

}  // namespace quorix::everyday
