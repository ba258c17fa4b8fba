/*
 * Turns the bytes of a foreign file into text records with a guessed kind per column, and those
 * records into a workbook. importer settles the format from the content, decodes and splits the
 * text or reads cells or JSON objects, then sorts each data line into taken, doubtful or refused
 * in a register whose totals must balance. Column kinds are guessed afterwards from the kept lines
 * and the titles. versClasseur takes that result and types a cell only when its text converts;
 * otherwise the text stays as it was read.
 */
#include "engine.h"

#include "utf8.h"
#include "zip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>

namespace quorix::office {

using engine::EngineError;
using engine::Json;

namespace {

// The view borrows the bytes, so it must not outlive the buffer behind b.
std::string_view vue(core::ByteView b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

bool blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Trimmed of ASCII blanks and of the no-break spaces U+00A0 and U+202F, which exports put
// around amounts.
std::string_view rogner(std::string_view s) {
    // Blanks and no-break spaces can alternate, so passes repeat until one cuts nothing. The
    // result is a view into the argument, valid only as long as that text lives.
    for (bool encore = true; encore;) {
        encore = false;
        while (!s.empty() && blanc(s.front())) s.remove_prefix(1), encore = true;
        while (!s.empty() && blanc(s.back())) s.remove_suffix(1), encore = true;
        if (s.substr(0, 2) == "\xC2\xA0") s.remove_prefix(2), encore = true;
        if (s.substr(0, 3) == "\xE2\x80\xAF") s.remove_prefix(3), encore = true;
        // The size test comes first because s.size() - 2 would wrap on a shorter text and substr
        // would throw. The prefix tests above need none: substr from 0 just returns what there is.
        if (s.size() >= 2 && s.substr(s.size() - 2) == "\xC2\xA0") s.remove_suffix(2), encore = true;
        if (s.size() >= 3 && s.substr(s.size() - 3) == "\xE2\x80\xAF") s.remove_suffix(3), encore = true;
    }
    return s;
}

// Windows-1252's 0x80–0x9F; the five bytes it leaves undefined read as the C1 controls of
// the same value, as browsers read them.
constexpr char16_t kCp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Expects the bytes after the byte order mark. Each surrogate without its partner, and a lone last
// byte, becomes one U+FFFD and adds one to remplacements.
std::string depuisUtf16(core::ByteView b, bool petitBoutiste, std::size_t& remplacements) {
    std::string out;
    out.reserve(b.size());
    const std::size_t n = b.size() / 2;
    auto unite = [&](std::size_t i) -> char16_t {
        return petitBoutiste ? char16_t(b[2 * i] | (b[2 * i + 1] << 8)) : char16_t((b[2 * i] << 8) | b[2 * i + 1]);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = unite(i);
        // A valid pair takes two units, hence the extra ++i. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && unite(i + 1) >= 0xDC00 && unite(i + 1) <= 0xDFFF) {
            core::appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (unite(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            core::appendUtf8(out, 0xFFFD), ++remplacements;
        } else {
            core::appendUtf8(out, u);
        }
    }
    if (b.size() % 2) core::appendUtf8(out, 0xFFFD), ++remplacements;
    return out;
}

std::size_t compterRemplacements(std::string_view avant, std::string_view apres) {
    // U+FFFD already in the source is not a replacement of ours.
    auto compte = [](std::string_view s) {
        std::size_t n = 0;
        for (std::size_t p = s.find("\xEF\xBF\xBD"); p != std::string_view::npos; p = s.find("\xEF\xBF\xBD", p + 3)) ++n;
        return n;
    };
    // The min keeps the unsigned subtraction from wrapping should the result hold fewer U+FFFD
    // than the source.
    return compte(apres) - std::min(compte(apres), compte(avant));
}

// ---- Content patterns ---------------------------------------------------------------------------

// Values longer than this match no pattern: none of them describes a long text, and the
// matcher must not be handed megabytes of a hostile cell.
constexpr std::size_t kMotifLongueurMax = 320;

// Each pattern is a function-local static, compiled on first use and then shared by the later
// calls.
const std::regex& motifCourriel() {
    static const std::regex r(R"(^[^\s@]+@[^\s@]+\.[A-Za-z]{2,}$)");
    return r;
}
// Anchored at the start only: a blank or T may follow the three numbers, so "2024-01-05T10:00"
// counts as a date here. lireDate is stricter and leaves such a value as text.
const std::regex& motifDate() {
    static const std::regex r(R"(^[0-9]{1,4}[-/.][0-9]{1,2}[-/.][0-9]{1,4}($|[ T]))");
    return r;
}
// Digits and thousands spaces share one bounded group of 15, then come up to four decimals and a
// currency after the figures. "1 234,50 €" passes as five characters, ",50", a space and the sign.
// The no-break spaces are alternatives rather than members of the bracket, since a bracket matches
// one byte and they take two or three.
const std::regex& motifMontant() {
    static const std::regex r("^-?(?:[0-9 ]|\xC2\xA0|\xE2\x80\xAF){1,15}(?:[.,][0-9]{1,4})?(?: |\xC2\xA0|\xE2\x80\xAF)*"
                              "(?:\xE2\x82\xAC|EUR|\\$|USD|\xC2\xA3|GBP|CHF|MAD|DH)?$",
                              std::regex::icase);
    return r;
}
// One opening character and at least six more, so seven characters is the shortest match.
const std::regex& motifTelephone() {
    static const std::regex r(R"(^[+(0-9][0-9 ().\-]{6,}$)");
    return r;
}
const std::regex& motifNombre() {
    static const std::regex r(R"(^-?[0-9]+([.,][0-9]+)?$)");
    return r;
}

// With debut the pattern may stop before the end of the value; without it the whole value must
// match.
bool correspond(const std::regex& r, std::string_view v, bool debut = false) {
    if (v.size() > kMotifLongueurMax) return false;
    return debut ? std::regex_search(v.begin(), v.end(), r) : std::regex_match(v.begin(), v.end(), r);
}

bool estCourriel(std::string_view v) { return correspond(motifCourriel(), v); }
bool estDate(std::string_view v) { return correspond(motifDate(), v, true); }
bool estMontant(std::string_view v) { return correspond(motifMontant(), v); }
bool estTelephone(std::string_view v) { return correspond(motifTelephone(), v); }
bool estNombre(std::string_view v) { return correspond(motifNombre(), v); }

// Lower case for ASCII and the Latin-1 capitals (À–Þ but ×) in their UTF-8 form: enough for
// the titles' words.
std::string minuscules(std::string_view s) {
    std::string out(s);
    // Only bytes are changed in place, so the length stays the same, which lireNombre needs when
    // it compares suffixes. À (C3 80) becomes à (C3 A0); × (C3 97) and ß (C3 9F) stay.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = std::uint8_t(out[i]);
        if (c >= 'A' && c <= 'Z') out[i] = char(c + 32);
        else if (c == 0xC3 && i + 1 < out.size()) {
            const auto d = std::uint8_t(out[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = char(d + 0x20);
            // Steps over the second byte of the pair, which has been dealt with.
            ++i;
        }
    }
    return out;
}

bool caractereDeMot(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Finds mot with no ASCII letter, digit or underscore on either side. The search resumes one byte
// further after a miss: in "valid id" the first "id" fails on the l before it and the second
// succeeds.
bool motEntier(const std::string& titre, std::string_view mot) {
    for (std::size_t p = titre.find(mot); p != std::string::npos; p = titre.find(mot, p + 1)) {
        const bool avant = p == 0 || !caractereDeMot(titre[p - 1]);
        const bool apres = p + mot.size() == titre.size() || !caractereDeMot(titre[p + mot.size()]);
        if (avant && apres) return true;
    }
    return false;
}

// One kind of column and the title words that point to it. The words must be in lower case,
// because indiceDe lowers the title and not the list.
struct Indice {
    const char* nature;
    std::vector<std::string_view> mots;
};

const std::vector<Indice>& indicesDeTitre() {
    // Order matters, as the first kind with a matching word wins: codePostal stands before
    // identifiant so that "code postal" is not caught by "code". Some literals are cut in two
    // after \xA9 because a following c, e or f would be read as one more hexadecimal digit of the
    // escape.
    static const std::vector<Indice> t = {
        {"date", {"date", "datum", "fecha", "data", "tarih", "\xC3\xA9" "ch\xC3\xA9" "ance", "echeance", "jour", "day"}},
        {"montant", {"montant", "amount", "betrag", "importe", "valor", "prix", "price", "total", "ht", "ttc", "tva", "vat", "solde"}},
        {"courriel", {"email", "e-mail", "mail", "courriel", "correo"}},
        {"telephone", {"tel", "t\xC3\xA9l", "phone", "telefon", "telefono", "tel\xC3\xA9" "fono", "mobile", "portable", "gsm"}},
        {"codePostal", {"cp", "code postal", "zip", "plz", "postal code"}},
        {"pays", {"pays", "country", "land", "pais", "pa\xC3\xADs"}},
        {"identifiant", {"id", "ref", "r\xC3\xA9" "f", "reference", "numero", "num\xC3\xA9ro", "number", "siret", "siren", "tva intra", "code"}},
    };
    return t;
}

// Returns an empty text when no word of the list stands in the title.
std::string indiceDe(std::string_view titre) {
    const std::string t = minuscules(titre);
    for (const Indice& i : indicesDeTitre())
        for (std::string_view mot : i.mots)
            if (motEntier(t, mot)) return i.nature;
    return "";
}

// An absent cell, or one whose value is neither number, boolean nor text, gives an empty field, so
// each cell keeps its column position.
std::string cellulesEnTexte(const std::optional<Cell>& c) {
    if (!c) return "";
    if (auto n = std::get_if<double>(&c->v)) return shortestNumber(*n);
    if (auto b = std::get_if<bool>(&c->v)) return *b ? "VRAI" : "FAUX";
    if (auto s = std::get_if<std::string>(&c->v)) return core::toValidUtf8(*s);
    return "";
}

// The deepest nesting of a JSON text, strings skipped: checked before parsing so that a
// hostile "[[[[…" never reaches a recursive walk.
int profondeurJson(std::string_view t) {
    // "[{}]" gives 2. Extra closing brackets can take d below zero, but the parser refuses such a
    // text at the first stray one.
    int d = 0, max = 0;
    bool chaine = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (chaine) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') chaine = false;
        } else if (c == '"') chaine = true;
        else if (c == '[' || c == '{') max = std::max(max, ++d);
        else if (c == ']' || c == '}') --d;
    }
    return max;
}

bool tableauDObjets(const Json& v) {
    // The empty array is excluded by hand, because all_of is true of an empty range.
    return v.is_array() && !v.empty() && std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_object(); });
}

// The first non-empty array of plain objects among the object's values, in key order, then
// one level further down, at most 4 levels deep.
const Json* chercherEnregistrements(const Json& objet, int profondeur) {
    // The first call passes 1, so objects at levels 1 to 4 are looked into. The pointer returned
    // leads into objet, which must outlive it.
    if (profondeur > 4 || !objet.is_object()) return nullptr;
    // All the direct values are tried before going down into any of them, so a table near the top
    // wins over one nested in an earlier key.
    for (const auto& [cle, v] : objet.items())
        if (tableauDObjets(v)) return &v;
    for (const auto& [cle, v] : objet.items())
        if (v.is_object())
            if (const Json* r = chercherEnregistrements(v, profondeur + 1)) return r;
    return nullptr;
}

std::string valeurJsonEnTexte(const Json& v) {
    if (v.is_null()) return "";
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_float()) return shortestNumber(v.get<double>());
    // Integers come here and keep all their digits: 9007199254740993 would lose its last one
    // through a double. Nested arrays and objects become compact JSON, and the replace handler
    // keeps dump from throwing on invalid UTF-8.
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// ---- Formats ------------------------------------------------------------------------------------

std::string libelleFormat(const std::string& format) {
    static const std::map<std::string, std::string> libelles = {
        {"xlsx", "classeur Excel (OOXML)"}, {"zip", "archive ZIP"}, {"pdf", "document PDF"},
        {"gzip", "archive gzip"},           {"sqlite", "base SQLite"}, {"json", "JSON"},
        {"xml", "XML"},                     {"csv", "texte tabulaire"}, {"inconnu", "format non reconnu"},
    };
    const auto it = libelles.find(format);
    // A format without a label, such as "docx", is shown under its own identifier.
    return it == libelles.end() ? format : it->second;
}

// Goes by content alone: binary signatures first, then the first character that is not blank.
// Fewer than four bytes, or nothing but blanks at the start, give "inconnu"; other text counts as
// tabular.
std::string detecter(core::ByteView b) {
    if (b.size() < 4) return "inconnu";
    const std::string_view t = vue(b);
    if (t.substr(0, 4) == std::string_view("PK\x03\x04", 4)) return "zip";
    if (t.substr(0, 4) == "%PDF") return "pdf";
    if (b[0] == 0x1F && b[1] == 0x8B) return "gzip";
    if (t.substr(0, 4) == "SQLi") return "sqlite";
    // Decoding before looking lets UTF-16 text be recognised by the same one-byte tests. Only the
    // first 4,096 bytes are needed. A character cut at that limit may change the encoding guessed
    // for this sample, not its leading ASCII; importer decodes the whole file again.
    std::string debut = decoder(b.first(std::min<std::size_t>(b.size(), 4096)));
    std::size_t i = 0;
    // decoder has already dropped one byte order mark, so this skips a second one.
    if (debut.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    while (i < debut.size() && blanc(debut[i])) ++i;
    if (i == debut.size()) return "inconnu";
    if (debut[i] == '{' || debut[i] == '[') return "json";
    if (debut[i] == '<') return "xml";
    return "csv";
}

std::string affinerZip(core::ByteView bytes) {
    // A ZIP signature says nothing of the contents, so the entry names decide: one entry under
    // "xl/" is enough for a workbook.
    const auto parts = core::readZip(bytes);
    auto commence = [&](std::string_view p) {
        return std::any_of(parts.begin(), parts.end(), [&](const core::ZipEntry& e) { return e.name.compare(0, p.size(), p) == 0; });
    };
    if (commence("xl/")) return "xlsx";
    if (commence("word/")) return "docx";
    if (commence("ppt/")) return "pptx";
    return "zip";
}

// ---- Decoding -------------------------------------------------------------------------------------

bool estUtf8(core::ByteView b) {
    // Checks each lead byte and the range of its continuation bytes. C0, C1 and F5 to FF are
    // refused as leads. The size test comes before the loop so that a sequence cut at the end is
    // refused without reading past it.
    for (std::size_t i = 0; i < b.size();) {
        const std::uint8_t c = b[i];
        std::size_t suite;
        if (c < 0x80) suite = 0;
        else if (c >= 0xC2 && c <= 0xDF) suite = 1;
        else if (c >= 0xE0 && c <= 0xEF) suite = 2;
        else if (c >= 0xF0 && c <= 0xF4) suite = 3;
        else return false;
        if (i + suite >= b.size() && suite) return false;
        for (std::size_t k = 1; k <= suite; ++k)
            if (b[i + k] < 0x80 || b[i + k] > 0xBF) return false;
        i += suite + 1;
    }
    return true;
}

// Byte order marks are tested first, as they settle the question. Without one, plain ASCII passes
// as UTF-8, and whatever fails the UTF-8 check falls back to Windows-1252.
std::string encodageDe(core::ByteView b) {
    if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return "utf-8-bom";
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) return "utf-16le";
    if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) return "utf-16be";
    return estUtf8(b) ? "utf-8" : "windows-1252";
}

// Returns UTF-8 whatever the source, without its byte order mark. remplacements may be null;
// otherwise it receives the number of U+FFFD that decoding added, which stays 0 for Windows-1252
// because each of its bytes has a character here.
std::string decoder(core::ByteView b, std::size_t* remplacements) {
    std::size_t n = 0;
    const std::string enc = encodageDe(b);
    std::string out;
    if (enc == "utf-16le" || enc == "utf-16be") {
        out = depuisUtf16(b.subspan(2), enc == "utf-16le", n);
    } else if (enc == "utf-8-bom" || enc == "utf-8") {
        const std::string_view source = vue(enc == "utf-8" ? b : b.subspan(3));
        out = core::toValidUtf8(source);
        n = compterRemplacements(source, out);
    } else {
        out.reserve(b.size() + b.size() / 4);
        for (std::uint8_t c : b) {
            if (c < 0x80) out.push_back(char(c));
            else if (c < 0xA0) core::appendUtf8(out, kCp1252[c - 0x80]);
            else core::appendUtf8(out, c);
        }
    }
    if (remplacements) *remplacements = n;
    return out;
}

// ---- Separators and records ------------------------------------------------------------------------

std::vector<std::string> decouperLigne(std::string_view ligne, char sep) {
    // Quotes are dropped and only switch the quoted state, within which sep is ordinary text; a
    // doubled quote inside them gives one quote. With ';', the line a;"b;""c""" yields a and
    // b;"c". An empty line yields one empty field, never zero.
    std::vector<std::string> champs;
    std::string champ;
    bool guillemets = false;
    for (std::size_t i = 0; i < ligne.size(); ++i) {
        const char c = ligne[i];
        if (c == '"') {
            if (guillemets && i + 1 < ligne.size() && ligne[i + 1] == '"') champ.push_back('"'), ++i;
            else guillemets = !guillemets;
        } else if (c == sep && !guillemets) {
            champs.push_back(std::move(champ));
            champ.clear();
        } else {
            champ.push_back(c);
        }
    }
    champs.push_back(std::move(champ));
    return champs;
}

// Tries each candidate on the first 20 lines that are not blank. The first line sets the expected
// number of fields, and ';' is the answer when no candidate splits it.
char devinerSeparateur(std::string_view text) {
    std::vector<std::string_view> lignes;
    for (std::size_t debut = 0; debut <= text.size() && lignes.size() < 20;) {
        std::size_t fin = text.find('\n', debut);
        if (fin == std::string_view::npos) fin = text.size();
        std::string_view l = text.substr(debut, fin - debut);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        if (!rogner(l).empty()) lignes.push_back(l);
        debut = fin + 1;
    }
    if (lignes.empty()) return ';';
    char meilleur = ';';
    double meilleurScore = -1;
    for (char sep : {';', ',', '\t', '|'}) {
        const std::size_t n = decouperLigne(lignes[0], sep).size();
        if (n < 2) continue;
        std::size_t reguliers = 0;
        for (std::string_view l : lignes) reguliers += decouperLigne(l, sep).size() == n;
        // The share of lines with the same field count dominates, and the count itself separates
        // near equals. Nine lines in ten with 3 fields score 90 + 3 = 93. On a tie the earlier
        // candidate stays, as the comparison is strict.
        const double score = double(reguliers) / double(lignes.size()) * 100 + double(n);
        if (score > meilleurScore) meilleurScore = score, meilleur = sep;
    }
    return meilleur;
}

// Works in two stages: cut the records at line breaks outside quotes, then split each into fields.
// The quotes are left in the records because decouperLigne needs them.
TexteTabulaire lireTexteTabulaire(std::string_view text, std::optional<char> sep) {
    TexteTabulaire t;
    t.separateur = sep ? *sep : devinerSeparateur(text);
    std::vector<std::string_view> enregistrements;
    bool guillemets = false;
    std::size_t debut = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A plain switch is enough here: a doubled quote switches twice and leaves the state as it
        // was. A quote never closed makes the rest of the text one record.
        if (c == '"') guillemets = !guillemets;
        else if ((c == '\n' || c == '\r') && !guillemets) {
            enregistrements.push_back(text.substr(debut, i - debut));
            // Takes CR LF as one break, which would otherwise add an empty record after each line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            debut = i + 1;
        }
    }
    enregistrements.push_back(text.substr(debut));
    // Only the record after the file's last line break goes when blank.
    if (!enregistrements.empty() && enregistrements.back().empty()) enregistrements.pop_back();
    t.lignes.reserve(enregistrements.size());
    for (std::string_view e : enregistrements) t.lignes.push_back(decouperLigne(e, t.separateur));
    return t;
}

// ---- Register -------------------------------------------------------------------------------------

Equilibre Registre::equilibre() const {
    // Each line read must end in exactly one of three outcomes. With 10 read, 7 taken, 1 doubtful
    // and 1 refused, manquantes is 1 and ok is false.
    Equilibre e;
    e.lues = lues_;
    e.traitees = reprises_ + douteuses_.size() + refusees_.size();
    e.ok = e.traitees == e.lues;
    // Signed on purpose of the arithmetic: lines noted twice make the difference negative, where
    // an unsigned one would wrap.
    e.manquantes = (long long)e.lues - (long long)e.traitees;
    return e;
}

Resume Registre::resume() const {
    Resume r;
    r.source = source_;
    r.lues = lues_;
    r.reprises = reprises_;
    r.douteuses = douteuses_.size();
    r.refusees = refusees_.size();
    const Equilibre e = equilibre();
    r.equilibre = e.ok;
    r.manquantes = e.manquantes;
    std::vector<std::string> ordre;
    std::map<std::string, std::size_t> comptes;
    // A reason enters ordre the first time it is met, doubtful lines before refused ones. The
    // stable sort below then orders by count and keeps that order among equals, which the map's
    // alphabetical order would not.
    for (const auto* liste : {&douteuses_, &refusees_})
        for (const LigneNotee& l : *liste)
            if (comptes[l.raison]++ == 0) ordre.push_back(l.raison);
    for (const std::string& raison : ordre) r.motifs.push_back({raison, comptes[raison]});
    std::stable_sort(r.motifs.begin(), r.motifs.end(), [](const Motif& a, const Motif& b) { return a.nombre > b.nombre; });
    return r;
}

// ---- Kinds and header -----------------------------------------------------------------------------

const std::vector<Nature> NATURES = {
    {"date", "date"},           {"montant", "montant"},      {"nombre", "nombre"},
    {"courriel", "courriel"},   {"telephone", "t\xC3\xA9l\xC3\xA9phone"}, {"identifiant", "identifiant"},
    {"codePostal", "code postal"}, {"pays", "pays"},         {"texte", "texte"},
    {"vide", "vide"},
};

// Weighs what the values look like against what the title says. certitude tells how far to trust
// the result: the share of matching values when content decides, fixed marks when the title has
// the main say. index and titre are left for the caller to fill.
Colonne devinerNature(std::string_view titre, const std::vector<std::string>& valeurs) {
    Colonne col;
    std::vector<std::string_view> echantillon;
    for (const std::string& v : valeurs) {
        const std::string_view r = rogner(v);
        if (!r.empty()) echantillon.push_back(r);
        if (echantillon.size() == 200) break;
    }
    if (echantillon.empty()) {
        col.nature = "vide", col.certitude = 1, col.raison = "colonne enti\xC3\xA8rement vide";
        return col;
    }
    struct Part {
        const char* nature;
        bool (*teste)(std::string_view);
    };
    // On equal shares the earlier test wins, so the order matters. "2024-01-05" fits both date and
    // telephone and stays a date. "12" fits both montant and nombre and counts as montant; nombre
    // leads only with values such as "3.14159", which has too many decimals for an amount.
    static const Part parts[] = {{"courriel", estCourriel}, {"date", estDate}, {"montant", estMontant},
                                 {"telephone", estTelephone}, {"nombre", estNombre}};
    std::string meilleure = "texte";
    double part = 0;
    for (const Part& p : parts) {
        const auto n = std::count_if(echantillon.begin(), echantillon.end(), p.teste);
        const double s = double(n) / double(echantillon.size());
        if (s > part) part = s, meilleure = p.nature;
    }
    const std::string indice = indiceDe(titre);
    const bool numerique = part > 0 && (meilleure == "nombre" || meilleure == "montant");
    // The title overrules figures for postal codes and identifiers, and must be tested before the
    // general rule at 0.85, which would call them amounts or numbers and let versClasseur convert
    // them.
    if (indice == "codePostal" && numerique && part >= 0.8) {
        col.nature = "codePostal", col.certitude = 0.9;
        col.raison = "titre de code postal ; \xC3\xA0 conserver en TEXTE, un z\xC3\xA9ro initial se perd sinon";
    } else if (indice == "identifiant" && numerique && part >= 0.8) {
        col.nature = "identifiant", col.certitude = 0.85;
        col.raison = "titre d'identifiant ; \xC3\xA0 conserver en TEXTE, un z\xC3\xA9ro initial se perd sinon";
    } else if (indice == "montant" && numerique) {
        // A money title confirms numeric content at any share: 0.6 of matching values gives a
        // certainty of 0.75, capped at 1.
        col.nature = "montant", col.certitude = std::min(1.0, part + 0.15);
        col.raison = "contenu num\xC3\xA9rique et titre mon\xC3\xA9taire";
    } else if (part >= 0.85) {
        col.nature = meilleure, col.certitude = part;
        col.raison = std::to_string((long long)std::lround(part * 100)) + " % des valeurs correspondent";
    } else if (!indice.empty()) {
        col.nature = indice, col.certitude = 0.6;
        col.raison = "d\xC3\xA9" "duit du titre seul, le contenu ne tranche pas";
    } else {
        col.nature = "texte", col.certitude = 0.5, col.raison = "aucun motif dominant";
    }
    return col;
}

// The first line is a header only if other lines follow and its cells are neither blank, numeric
// nor dates, and differ without regard to case. Otherwise it is kept as data and the columns get
// numbered titles.
bool aUnEnTete(const std::vector<std::vector<std::string>>& lignes) {
    if (lignes.size() < 2) return false;
    std::vector<std::string> vues;
    for (const std::string& c : lignes[0]) {
        const std::string_view r = rogner(c);
        if (r.empty() || estNombre(r) || estDate(r) || estMontant(r)) return false;
        vues.push_back(minuscules(r));
    }
    // Sorting brings equal titles together, which adjacent_find needs.
    std::sort(vues.begin(), vues.end());
    return std::adjacent_find(vues.begin(), vues.end()) == vues.end();
}

// ---- Import ---------------------------------------------------------------------------------------

ResultatImport importer(core::ByteView bytes, const std::string& nom, std::optional<char> sep, const Progression& progression) {
    // Unsuitable formats end as a refused entry in the register, while JSON that is too deep or
    // malformed throws an EngineError.
    ResultatImport res;
    res.format = detecter(bytes);
    if (res.format == "zip") res.format = affinerZip(bytes);
    res.registre = Registre(nom.empty() ? res.format : nom);
    Registre& reg = res.registre;
    std::vector<std::vector<std::string>> lignes;
    // Counts the whole file as one line and refuses it, so the register still balances and carries
    // the reason.
    auto refuserTout = [&](const std::string& raison) {
        reg.compter(1);
        reg.refuser(1, raison);
    };

    if (res.format == "xlsx") {
        const Workbook book = readXlsx(bytes);
        if (book.sheets.empty() || book.sheets[0].rows.empty()) {
            refuserTout("classeur sans feuille exploitable");
            return res;
        }
        // Only the first sheet is imported.
        for (const Row& row : book.sheets[0].rows) {
            std::vector<std::string> l;
            l.reserve(row.size());
            for (const auto& c : row) l.push_back(cellulesEnTexte(c));
            lignes.push_back(std::move(l));
        }
    } else if (res.format == "csv") {
        res.encodage = encodageDe(bytes);
        const std::string texte = decoder(bytes, &res.remplacements);
        TexteTabulaire t = lireTexteTabulaire(texte, sep);
        res.separateur = t.separateur;
        lignes = std::move(t.lignes);
    } else if (res.format == "json") {
        res.encodage = encodageDe(bytes);
        const std::string texte = decoder(bytes, &res.remplacements);
        // This must precede the parse, which is what the depth limit protects.
        if (profondeurJson(texte) > kJsonProfondeurMax)
            throw EngineError("jsonTropImbrique", "JSON trop imbriqu\xC3\xA9 : plus de " + std::to_string(kJsonProfondeurMax) + " niveaux.",
                              {{"limite", kJsonProfondeurMax}});
        Json doc;
        try {
            doc = Json::parse(texte);
        } catch (const Json::parse_error& e) {
            throw EngineError("jsonIllisible", std::string("JSON illisible : ") + e.what(), {{"position", e.byte}});
        }
        const Json* recs = doc.is_array() ? &doc : chercherEnregistrements(doc, 1);
        // A top-level array was taken unchecked above and must hold objects only; the search for
        // nested tables already guarantees it.
        if (recs && doc.is_array() && !tableauDObjets(doc)) recs = nullptr;
        if (!recs) {
            refuserTout("JSON sans tableau d'enregistrements identifiable");
            return res;
        }
        // The columns are the union of the keys of all records, in the order first met. {a, b}
        // then {b, c} gives a, b, c, and a key missing from a record gives an empty field.
        std::vector<std::string> cles;
        std::map<std::string, bool> vues;
        for (const Json& r : *recs)
            for (const auto& [k, v] : r.items())
                if (!vues[k]) vues[k] = true, cles.push_back(k);
        // The keys go in as the first line and pass the same header test as the first line of a
        // text file.
        lignes.push_back(cles);
        for (const Json& r : *recs) {
            std::vector<std::string> l;
            for (const std::string& k : cles) l.push_back(r.contains(k) ? valeurJsonEnTexte(r[k]) : "");
            lignes.push_back(std::move(l));
        }
    } else {
        refuserTout("format \xC2\xAB " + libelleFormat(res.format) + " \xC2\xBB : aucun tableau \xC3\xA0 en extraire");
        return res;
    }

    if (lignes.empty()) return res;
    res.entete = aUnEnTete(lignes);
    if (res.entete)
        for (const std::string& c : lignes[0]) res.titres.emplace_back(rogner(c));
    const std::size_t premier = res.entete ? 1 : 0;
    std::size_t largeur = 0;
    // Measured before the loop below moves the lines away, and over refused lines too.
    for (const auto& l : lignes) largeur = std::max(largeur, l.size());
    const std::size_t total = lignes.size() - premier;
    // The header is left out of the count, and numero starts at 1 on the first data line: under a
    // header, the file's second record is number 1.
    reg.compter(total);
    for (std::size_t i = premier; i < lignes.size(); ++i) {
        const std::size_t numero = i - premier + 1;
        auto& l = lignes[i];
        // This test comes before the blank one, so an overlong line is doubtful even when blank.
        // Doubtful lines are kept in the result, refused ones are not. A line shorter than the
        // header is taken as it stands.
        if (res.entete && l.size() > res.titres.size()) {
            reg.douter(numero, "plus de champs que d'en-t\xC3\xAAtes : d\xC3\xA9" "calage possible");
            res.lignes.push_back(std::move(l));
        } else if (std::all_of(l.begin(), l.end(), [](const std::string& c) { return rogner(c).empty(); })) {
            reg.refuser(numero, "ligne enti\xC3\xA8rement vide");
        } else {
            reg.prendre();
            res.lignes.push_back(std::move(l));
        }
        if (progression && numero % 20000 == 0) progression(numero, total);
    }
    // One pass over the fields, so that one very wide line over many short ones costs the
    // size of the file, not its width times its length.
    std::vector<std::vector<std::string>> echantillons(largeur);
    for (const auto& l : res.lignes)
        for (std::size_t c = 0; c < l.size(); ++c)
            if (echantillons[c].size() < 200 && !rogner(l[c]).empty()) echantillons[c].push_back(l[c]);
    for (std::size_t c = 0; c < largeur; ++c) {
        const std::vector<std::string>& valeurs = echantillons[c];
        // Columns beyond the titles are named by position from 1: the third is "Colonne 3".
        const std::string titre = c < res.titres.size() ? res.titres[c] : "Colonne " + std::to_string(c + 1);
        Colonne col = devinerNature(titre, valeurs);
        col.index = c;
        col.titre = titre;
        res.colonnes.push_back(std::move(col));
    }
    return res;
}

// ---- Into a workbook --------------------------------------------------------------------------------

std::optional<double> lireNombre(std::string_view texte) {
    // Returns nothing rather than a doubtful number, so that the caller can keep the text. A
    // currency is accepted after the figures only.
    std::string_view t = rogner(texte);
    if (t.size() > 64) return std::nullopt;
    // A currency sign after the figures, then the figures with their thousands spaces.
    std::string s;
    for (std::string_view devise : {"\xE2\x82\xAC", "EUR", "USD", "GBP", "CHF", "MAD", "DH", "$", "\xC2\xA3"}) {
        // The strict comparison leaves at least one byte before the currency, so "EUR" alone is
        // not stripped to nothing. One currency at most is removed.
        if (t.size() > devise.size()) {
            std::string fin = minuscules(t.substr(t.size() - devise.size()));
            if (fin == minuscules(devise)) {
                t = rogner(t.substr(0, t.size() - devise.size()));
                break;
            }
        }
    }
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == ' ') continue;
        if (t.substr(i, 2) == "\xC2\xA0") { ++i; continue; }
        if (t.substr(i, 3) == "\xE2\x80\xAF") { i += 2; continue; }
        s.push_back(t[i]);
    }
    bool negatif = false;
    if (!s.empty() && s[0] == '-') negatif = true, s.erase(0, 1);
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.'; })) return std::nullopt;
    const auto virgules = std::count(s.begin(), s.end(), ','), points = std::count(s.begin(), s.end(), '.');
    char decimal = 0, milliers = 0;
    // With both signs present, the last one is the decimal: "1.234,56" reads as 1234.56. A single
    // comma or point is always the decimal, so "1,234" is 1.234, and a repeated one separates
    // thousands, so "1,234,567" is 1234567.
    if (virgules && points) {
        decimal = s.find_last_of(",.") == s.rfind(',') ? ',' : '.';
        milliers = decimal == ',' ? '.' : ',';
        if (std::count(s.begin(), s.end(), decimal) != 1 || s.rfind(milliers) > s.rfind(decimal)) return std::nullopt;
    } else if (virgules == 1) decimal = ',';
    else if (points == 1) decimal = '.';
    else if (virgules > 1) milliers = ',';
    else if (points > 1) milliers = '.';
    if (milliers) {
        // Thousands groups of three digits each after the first: "12,5,3.1" is no number.
        const std::string entier = s.substr(0, decimal ? s.find(decimal) : s.size());
        std::size_t debut = entier.find(milliers);
        if (debut == 0) return std::nullopt;
        while (debut != std::string::npos) {
            const std::size_t suivant = entier.find(milliers, debut + 1);
            if ((suivant == std::string::npos ? entier.size() : suivant) - debut - 1 != 3) return std::nullopt;
            debut = suivant;
        }
    }
    std::string chiffres;
    std::size_t entiers = 0, significatifs = 0;
    bool apres = false;
    // decimal and milliers stay 0 when absent, which no character of s can equal. The copy keeps
    // digits and a '.', and needs a digit on both sides of it: ",5" and "5," are refused.
    for (char c : s) {
        if (c == milliers) continue;
        if (c == decimal) {
            if (apres || chiffres.empty()) return std::nullopt;
            apres = true, chiffres.push_back('.');
            continue;
        }
        if (!apres) ++entiers;
        // Counting starts at the first digit other than zero: "0.00012" has two significant
        // digits.
        if (significatifs || c != '0') ++significatifs;
        chiffres.push_back(c);
    }
    if (chiffres.empty() || chiffres.back() == '.') return std::nullopt;
    // A leading zero is a code's ("01000"), and beyond 15 digits a double rounds them.
    if (entiers > 1 && chiffres[0] == '0') return std::nullopt;
    if (significatifs > 15) return std::nullopt;
    // strtod follows the C locale of the process, so '.' has to be its decimal point.
    const double v = std::strtod(chiffres.c_str(), nullptr);
    return negatif ? -v : v;
}

namespace {

// "jj/mm/aaaa", "aaaa-mm-jj" and their kin as an ISO date, day first unless `moisDabord`.
std::optional<std::string> lireDate(std::string_view texte, bool moisDabord) {
    std::string_view t = rogner(texte);
    // Reads three groups of one to four digits. The lengths are kept because they, and not the
    // values, tell where the year is.
    int p[3] = {0, 0, 0}, longueurs[3] = {0, 0, 0};
    std::size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && longueurs[k] < 4) p[k] = p[k] * 10 + (t[i++] - '0'), ++longueurs[k];
        if (!longueurs[k]) return std::nullopt;
        if (k < 2) {
            if (i >= t.size() || (t[i] != '/' && t[i] != '-' && t[i] != '.')) return std::nullopt;
            ++i;
        }
    }
    if (i != t.size()) return std::nullopt;  // a time of day would be lost: keep the text
    int a, m, j;
    if (longueurs[0] == 4) a = p[0], m = p[1], j = p[2];
    else if (longueurs[2] == 4) a = p[2], m = moisDabord ? p[0] : p[1], j = moisDabord ? p[1] : p[0];
    else return std::nullopt;  // a two-digit year is a guess
    // Sixteen bytes hold the worst case: three groups of four digits and two dashes make 14
    // characters, plus the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", a, m, j);
    if (!dateToSerial(buf)) return std::nullopt;
    return std::string(buf);
}

}  // namespace

Conversion versClasseur(const ResultatImport& import, const std::string& nomFeuille, bool formules, const Progression& progression) {
    Conversion conv;
    Sheet sh;
    sh.name = nomFeuille;
    const std::size_t largeur = import.colonnes.size();
    // A date column reads month first only when one of its values cannot be day first.
    std::vector<bool> moisDabord(largeur, false);
    // A full pass before any cell is written, since one value decides for its whole column:
    // "12/31/2024" makes "03/04/2024" read as 4 March, even on an earlier line. A value that does
    // not fit the chosen order stays text.
    for (const auto& l : import.lignes)
        for (std::size_t c = 0; c < l.size() && c < largeur; ++c)
            if (!moisDabord[c] && import.colonnes[c].nature == "date" && !lireDate(l[c], false) && lireDate(l[c], true))
                moisDabord[c] = true;
    if (import.entete) {
        Row r;
        for (const std::string& t : import.titres) {
            Cell cell;
            cell.v = t;
            cell.t = 's';
            cell.s = S::HEADER;
            r.emplace_back(cell);
        }
        sh.rows.push_back(std::move(r));
        // Keeps the header row in view while the data scrolls.
        sh.freeze = "A2";
    }
    std::size_t fait = 0;
    for (const auto& l : import.lignes) {
        Row r;
        for (std::size_t c = 0; c < l.size(); ++c) {
            const std::string& v = l[c];
            if (v.empty()) {
                // An empty field still takes its place, or the cells after it would shift left.
                r.emplace_back(std::nullopt);
                continue;
            }
            Cell cell;
            // Starts as text, and the branches below replace it only on a successful conversion.
            // Postal codes and identifiers have no branch, so they keep their leading zeros.
            cell.v = v;
            cell.t = 's';
            const std::string nature = c < largeur ? import.colonnes[c].nature : "texte";
            // Tested before the column's kind, so a leading '=' is handled alike in all columns.
            // It becomes a live formula only if the caller asked for it; otherwise, or when '='
            // stands alone, it stays text and is counted as such.
            if (v[0] == '=') {
                if (formules && v.size() > 1) {
                    cell.f = v.substr(1);
                    cell.v = std::monostate{};
                    cell.t = 0;
                    ++conv.formules;
                } else {
                    ++conv.formulesEnTexte;
                }
            } else if (nature == "montant" || nature == "nombre") {
                if (auto n = lireNombre(v)) {
                    cell.v = *n, cell.t = 'n', ++conv.nombres;
                    if (nature == "montant") cell.s = S::NUM2;
                }
            } else if (nature == "date") {
                // The index is within moisDabord, because fields beyond the known columns were
                // given the kind "texte" above.
                if (auto iso = lireDate(v, moisDabord[c])) cell.v = *iso, cell.t = 'd', ++conv.dates;
            }
            r.emplace_back(std::move(cell));
        }
        sh.rows.push_back(std::move(r));
        if (progression && ++fait % 20000 == 0) progression(fait, import.lignes.size());
    }
    conv.classeur.title = nomFeuille;
    conv.classeur.sheets.push_back(std::move(sh));
    return conv;
}

}  // namespace quorix::office
