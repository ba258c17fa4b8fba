/*
 * Holds the argument checks shared by the finance calculations and turns a table sent as JSON into
 * a CSV or PDF document. A request is first read into an Export, with sizes, types and texts
 * checked there, and the writers then work from that structure alone. The PDF side cleans each
 * text, decides whether the supplied fonts are needed, and lays the page out from left or right
 * accordingly. That decision, the drawing and the list of unprintable characters must agree on
 * which texts get printed.
 */
#include "finance.h"

#include "csv.h"
#include "format.h"
#include "incorporation.h"
#include "money.h"
#include "page.h"
#include "polices.h"
#include "unicode.h"
#include "utf8.h"
#include "zip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace quorix::finance {

using engine::EngineError;

double cents(double v) { return core::arrondiCentimes(v); }

// Always throws: callers rely on it to stop the calculation, with no return of their own after the
// call.
void refuserIncomplet(const std::string& champ) {
    throw EngineError("incomplet", "Renseignez les valeurs demandées pour obtenir le résultat.", {{"incomplet", true}, {"champ", champ}});
}

void refuserHorsLimites(const std::string& champ) {
    throw EngineError("horsLimites", "Les valeurs saisies sont trop grandes pour être calculées.", {{"champ", champ}});
}

// An absent field and an explicit null both give the fallback, which isn't itself compared with
// the maximum. The limit applies to the absolute value, so negative figures pass; callers that
// can't accept them must check the sign.
double figure(const Json& args, const char* champ, double fallback, double max) {
    if (!args.is_object()) throw EngineError("argument", "Données de calcul invalides.");
    if (!args.contains(champ) || args[champ].is_null()) return fallback;
    const double v = engine::number(args, champ);
    if (std::fabs(v) > max) refuserHorsLimites(champ);
    return v;
}

// The first permitted value doubles as the default, so the list must not be empty and its order
// matters.
std::string choix(const Json& args, const char* champ, const std::vector<std::string>& permis) {
    const std::string v = engine::text(args, champ, permis.front());
    if (std::find(permis.begin(), permis.end(), v) == permis.end())
        throw EngineError("argument", std::string("Choix inconnu pour ") + champ + ".", {{"champ", champ}});
    return v;
}

// ---- Reading an export request ----------------------------------------------------------

namespace {

constexpr std::size_t kLignesMax = 20000;
constexpr std::size_t kColonnesMax = 40;
// Counted in bytes, not characters: an accented letter takes two.
constexpr std::size_t kTexteMax = 2000;

// Marked as not returning, so the readers below can test and carry on without an else branch.
[[noreturn]] void mauvais(const std::string& champ) {
    throw EngineError("argument", "Tableau à exporter invalide : " + champ + ".", {{"champ", champ}});
}

std::string texteBorne(const Json& v, const std::string& champ) {
    if (v.is_null()) return "";
    if (!v.is_string()) mauvais(champ);
    std::string s = v.get<std::string>();
    // A text that is too long is shortened, not refused. The cut may fall inside a multi-byte
    // character, so the UTF-8 repair has to come after it.
    if (s.size() > kTexteMax) s.resize(kTexteMax);
    return core::toValidUtf8(s);
}

// A cell comes as a text, a number or an object: "t" is the text shown, "v" the raw figure and "d"
// its decimals. The PDF prints the text while the CSV prefers the figure, so an object with "v"
// but no "t" is blank in one and filled in the other.
Cellule cellule(const Json& v, const std::string& champ) {
    if (v.is_string() || v.is_null()) return {texteBorne(v, champ), std::nullopt, 2};
    if (v.is_number()) {
        const double n = v.get<double>();
        if (!std::isfinite(n)) mauvais(champ);
        // A bare number supplies both forms: French text with up to six decimals for the page, and
        // the value itself for the CSV.
        return {core::formatNombre(n, "fr-FR", 0, 6), n, 6};
    }
    if (!v.is_object()) mauvais(champ);
    Cellule c{texteBorne(v.value("t", Json(nullptr)), champ), std::nullopt, 2};
    if (v.contains("v") && !v["v"].is_null()) {
        if (!v["v"].is_number() || !std::isfinite(v["v"].get<double>())) mauvais(champ);
        c.nombre = v["v"].get<double>();
    }
    if (v.contains("d") && !v["d"].is_null()) {
        if (!v["d"].is_number_integer()) mauvais(champ);
        // Out-of-range decimals are brought to the nearest bound: 15 becomes 12, and −1 becomes 0.
        c.decimales = std::clamp(v["d"].get<int>(), 0, 12);
    }
    return c;
}

// The cell count is capped but not compared with the columns; the PDF fills short rows with blanks
// and leaves out surplus cells, while the CSV writes the row as it came.
std::vector<Cellule> ligne(const Json& v, const std::string& champ) {
    if (!v.is_array() || v.size() > kColonnesMax) mauvais(champ);
    std::vector<Cellule> out;
    for (const Json& c : v) out.push_back(cellule(c, champ));
    return out;
}

bool dateIso(const std::string& s, int& a, int& m, int& j) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    // With eight digits confirmed, the conversions below can't throw or overflow.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return false;
    a = std::stoi(s.substr(0, 4));
    m = std::stoi(s.substr(5, 2));
    j = std::stoi(s.substr(8, 2));
    return m >= 1 && m <= 12 && j >= 1 && j <= 31;
}

}  // namespace

// Reads the columns first, then the rows, so a table without data is reported as empty before its
// footer, notes or other fields are looked at. Any throw abandons the whole Export; no partly read
// one gets out.
Export lireExport(const Json& args) {
    if (!args.is_object()) mauvais("export");
    Export e;
    const Json& cols = args.value("columns", Json(nullptr));
    if (!cols.is_array() || cols.empty() || cols.size() > kColonnesMax) mauvais("columns");
    for (const Json& c : cols) {
        if (!c.is_object()) mauvais("columns");
        Colonne col;
        col.label = texteBorne(c.value("label", Json("")), "columns");
        // Comparing JSON values means a missing, null or unexpected alignment simply counts as
        // text rather than raising a type error.
        col.numerique = c.value("align", Json("")) == Json("n");
        if (c.contains("w") && !c["w"].is_null()) {
            if (!c["w"].is_number()) mauvais("columns");
            const double w = c["w"].get<double>();
            // Widths are relative weights. Each must be above zero because pdfTable divides by
            // their sum.
            if (!(w > 0 && w <= 100)) mauvais("columns");
            col.w = w;
        }
        e.columns.push_back(col);
    }
    const Json& rows = args.value("rows", Json(nullptr));
    if (!rows.is_null() && !rows.is_array()) mauvais("rows");
    // A missing, null or empty list means there is nothing to export, which has its own error
    // code; another JSON type is a malformed request.
    if (rows.is_null() || rows.empty())
        throw EngineError("exportVide", "Renseignez d'abord les données à exporter.");
    // Checked before the cells are converted, so an oversized table costs no conversion work.
    if (rows.size() > kLignesMax) refuserHorsLimites("rows");
    for (const Json& r : rows) e.rows.push_back(ligne(r, "rows"));
    if (args.contains("foot") && !args["foot"].is_null()) e.foot = ligne(args["foot"], "foot");
    e.title = texteBorne(args.value("title", Json("")), "title");
    e.subtitle = texteBorne(args.value("subtitle", Json("")), "subtitle");
    if (args.contains("meta") && !args["meta"].is_null()) {
        if (!args["meta"].is_array() || args["meta"].size() > 60) mauvais("meta");
        for (const Json& p : args["meta"]) {
            if (!p.is_array() || p.size() != 2) mauvais("meta");
            // A number here keeps its JSON spelling, such as 12.5, without French formatting.
            e.meta.emplace_back(texteBorne(p[0], "meta"), p[1].is_number() ? p[1].dump() : texteBorne(p[1], "meta"));
        }
    }
    e.landscape = engine::flag(args, "landscape", false);
    if (args.contains("notes") && !args["notes"].is_null()) {
        if (!args["notes"].is_array() || args["notes"].size() > 40) mauvais("notes");
        for (const Json& n : args["notes"]) e.notes.push_back(texteBorne(n, "notes"));
    }
    const std::string base = texteBorne(args.value("base", Json("")), "base");
    // An empty name leaves the Export's default in place, and nomExport builds the file name from
    // it.
    if (!base.empty()) e.base = base;
    e.mention = texteBorne(args.value("mention", Json("")), "mention");
    e.locale = texteBorne(args.value("locale", Json("fr")), "locale");
    const std::string date = texteBorne(args.value("date", Json("")), "date");
    // An empty date skips the parsing and keeps the date the Export starts with. Otherwise the
    // year, month and day are filled by the check itself.
    if (!date.empty() && !dateIso(date, e.annee, e.mois, e.jour)) mauvais("date");
    return e;
}

// ---- CSV --------------------------------------------------------------------------------

namespace {

core::CelluleCsv versCsv(const Cellule& c) {
    // A figure goes out as its raw number: "-12,50" stays a number a spreadsheet can add,
    // where the formula guard of texts would have turned it into the text "'-12,50".
    if (c.nombre) return core::CelluleCsv::fixe(*c.nombre, c.decimales);
    return core::CelluleCsv(c.texte);
}

}  // namespace

// Writes the header, the rows, then the footer if there is one. Title, notes and the other page
// texts are left out, so the result stays a plain table.
std::string toCsv(const Export& e) {
    std::vector<core::LigneCsv> lignes;
    core::LigneCsv entete;
    for (const Colonne& c : e.columns) entete.emplace_back(c.label);
    lignes.push_back(std::move(entete));
    for (const auto& r : e.rows) {
        core::LigneCsv l;
        for (const Cellule& c : r) l.push_back(versCsv(c));
        lignes.push_back(std::move(l));
    }
    if (!e.foot.empty()) {
        core::LigneCsv l;
        for (const Cellule& c : e.foot) l.push_back(versCsv(c));
        lignes.push_back(std::move(l));
    }
    return core::ecrireCsv(lignes);
}

// ---- PDF --------------------------------------------------------------------------------

std::string pdfSafe(const std::string& text) {
    // Every character concerned is U+00AD (C2 AD) or lies in U+2007…U+2060 and U+FEFF, all
    // three-byte sequences: a scan of the valid text's bytes finds them without decoding.
    const std::string s = core::toValidUtf8(text);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The cast matters where char is signed: a byte such as 0xC2 would be negative and match
        // none of the constants.
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        // Dropping a character means skipping its extra bytes here and letting the loop step over
        // the last one. The length test comes first, so no read goes past the end.
        if (b(i) == 0xC2 && i + 1 < s.size() && b(i + 1) == 0xAD) {
            ++i;
            continue;
        }
        if (b(i) == 0xEF && i + 2 < s.size() && b(i + 1) == 0xBB && b(i + 2) == 0xBF) {
            i += 2;
            continue;
        }
        if (b(i) == 0xE2 && i + 2 < s.size()) {
            // Rebuilds the code point from the two trailing bytes: E2 80 AF gives 0x2000 | 0 |
            // 0x2F = U+202F, and E2 81 A0 gives 0x2000 | 0x40 | 0x20 = U+2060.
            const unsigned cp = 0x2000u | ((b(i + 1) & 0x3Fu) << 6) | (b(i + 2) & 0x3Fu);
            // These second bytes cover U+2000 to U+207F. Others after E2, such as the euro sign's
            // 82, are copied untouched.
            if (b(i + 1) == 0x80 || b(i + 1) == 0x81) {
                // Fixed-width and narrow spaces, which French formatting puts between thousands,
                // become the ordinary no-break space: WinAnsi has that one, and the figure still
                // won't split across lines.
                if ((cp >= 0x2007 && cp <= 0x200A) || cp == 0x202F) {
                    out += "\xC2\xA0";
                    i += 2;
                    continue;
                }
                if (cp == 0x2011) {
                    out += '-';
                    i += 2;
                    continue;
                }
                // Zero-width characters, direction marks, and line and paragraph separators go
                // without a replacement, so the words around them join.
                if ((cp >= 0x200B && cp <= 0x200F) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) || cp == 0x2060) {
                    i += 2;
                    continue;
                }
            }
        }
        // The Arabic letter mark (U+061C, D8 9C), which Arabic number formatting may put
        // before a sign: a direction mark like the others.
        if (b(i) == 0xD8 && i + 1 < s.size() && b(i + 1) == 0x9C) {
            ++i;
            continue;
        }
        // Copying byte by byte keeps other characters whole: trailing bytes lie between 80 and BF
        // and can't be taken for one of the lead bytes tested above.
        out += s[i];
    }
    return out;
}

namespace {

constexpr const char* kEncre = "#1d2733";
constexpr const char* kGris = "#6b7686";
constexpr const char* kFilet = "#e3e8ef";
constexpr const char* kBande = "#eef2f7";
constexpr const char* kAccent = "#16a07d";

// Only the language part counts, so "ar" and "ar-MA" both match; an empty locale doesn't.
bool arabe(const std::string& locale) { return locale.substr(0, 2) == "ar"; }

// The footer's word for a page, by locale; an Arabic page gets the English one when the
// document has no font for Arabic script.
std::string motPage(const std::string& locale, bool arabeEcrit) {
    const std::string l = locale.substr(0, 2);
    if (l == "es" || l == "pt") return "Página";
    if (l == "de") return "Seite";
    if (l == "ar" && arabeEcrit) return "صفحة";
    return "Page";
}

// The footer's long date: in Arabic when the document can write it (Western digits, as the
// page writes its figures), else in English on an Arabic page.
std::string tagDate(const std::string& locale, bool arabeEcrit) {
    const std::string l = locale.substr(0, 2);
    if (l == "ar" && arabeEcrit) return "ar";
    if (l == "en" || l == "ar") return "en-GB";
    if (l == "es") return "es-ES";
    if (l == "de") return "de-DE";
    if (l == "pt") return "pt-PT";
    return "fr-FR";
}

pdf::TextOptions opts(double size, const char* color, bool bold = false) {
    pdf::TextOptions o;
    o.size = size;
    o.color = color;
    o.bold = bold;
    return o;
}

// Printed when the request brings no mention of its own. toutLeTexte doesn't include it, so a
// character outside WinAnsi added here would not trigger the choice of the supplied fonts.
const char* kMentionCompta =
    "Ce calcul est un outil de simulation. Il n'est ni un conseil comptable, ni un conseil fiscal, ni un conseil en "
    "investissement, et il ne remplace pas l'examen de votre situation par un expert-comptable ou un conseil qualifié. "
    "Les montants, taux et durées employés sont ceux que vous avez saisis : ils n'ont pas été vérifiés. Faites valider "
    "tout résultat avant de l'utiliser dans une déclaration, un contrat, un dossier de financement ou une décision de gestion.";

// Every text the document prints from the request, each followed by a line break.
std::string toutLeTexte(const Export& e) {
    // Must follow what pdfTable draws: a text printed there but absent here would escape both the
    // font decision and the list of unprintable characters.
    std::string tout = e.title + "\n" + e.subtitle + "\n" + e.mention + "\n";
    for (const auto& [l, v] : e.meta) tout += l + "\n" + v + "\n";
    for (const Colonne& c : e.columns) tout += c.label + "\n";
    for (const auto& r : e.rows)
        for (const Cellule& c : r) tout += c.texte + "\n";
    for (const Cellule& c : e.foot) tout += c.texte + "\n";
    for (const std::string& n : e.notes) tout += n + "\n";
    return tout;
}

// The characters of the export outside WinAnsi, each once, in order of first appearance.
std::vector<std::string> horsWinAnsi(const Export& e) {
    std::vector<std::string> out = pdf::charsOutsideWinAnsi(pdfSafe(toutLeTexte(e)));
    // The line breaks are separators added by toutLeTexte, not characters to print, so they must
    // not count as a need for fonts.
    out.erase(std::remove(out.begin(), out.end(), "\n"), out.end());
    return out;
}

}  // namespace

// An Arabic locale needs the fonts even when the whole table is in Latin letters, since the layout
// direction and the footer's words depend on them.
bool besoinPolices(const Export& e) { return arabe(e.locale) || !horsWinAnsi(e).empty(); }

// Draws from top to bottom with y as the shared cursor: title, details, table, footer row, notes.
// Each part starts where the last one ended, possibly on a new page, and the page footers are
// added at the end. The fonts may be null or absent; the document then uses the standard ones.
std::vector<std::uint8_t> pdfTable(const Export& e, const std::string& id, const pdf::PolicesLivrees* polices) {
    const bool avecPolices = polices && polices->presentes() && besoinPolices(e);
    // An Arabic page's document reads from the right, as the page does; it needs the fonts that
    // write Arabic, without which it keeps the left-to-right frame of the standard fonts.
    const bool rtl = avecPolices && arabe(e.locale);
    // One copy of the fonts is shared by all the pages rather than made again for each.
    const std::shared_ptr<const pdf::PolicesLivrees> jeu =
        avecPolices ? std::make_shared<const pdf::PolicesLivrees>(*polices) : nullptr;
    const pdf::PageFormat format = e.landscape ? pdf::A4_PAYSAGE : pdf::A4;
    const double M = pdf::mm(14);
    const double W = format.w - 2 * M;
    // Flowing content stops 40 points above the bottom margin. The footer's rule is drawn 26
    // points above that margin, so the two stay 14 points apart.
    const double bas = format.h - M - 40;
    auto nouvellePage = [&]() {
        pdf::Page p(format);
        p.polices = jeu;
        return p;
    };
    std::vector<pdf::Page> pages;
    pages.push_back(nouvellePage());
    // Adds a page and returns the height at which to resume. Adding one may move the vector's
    // contents, so the drawing code asks for pages.back() each time instead of keeping a
    // reference.
    auto nouvelle = [&]() {
        pages.push_back(nouvellePage());
        return M + 4;
    };
    // Text that starts at the left margin in a left-to-right document ends at the right one in
    // a right-to-left one; alignments swap sides.
    const auto miroir = [rtl](pdf::Align a) {
        return !rtl ? a : a == pdf::Align::Left ? pdf::Align::Right : a == pdf::Align::Right ? pdf::Align::Left : a;
    };
    auto bloc = [&](pdf::TextOptions o) {
        o.align = miroir(o.align);
        return o;
    };

    double y = M + 4;
    {
        pdf::TextOptions o = opts(16.5, kEncre, true);
        if (rtl) o.width = W, o.align = pdf::Align::Right;
        pages.back().text(M, y, pdfSafe(e.title), o);
    }
    y += 21;
    if (!e.subtitle.empty()) y = pages.back().wrap(M, y, W, pdfSafe(e.subtitle), bloc(opts(9.5, kGris))) + 5;
    else y += 5;

    if (!e.meta.empty()) {
        pdf::LineOptions filet;
        filet.color = kFilet;
        filet.lw = 0.6;
        pages.back().line(M, y, M + W, y, filet);
        y += 9;
        const int nc = e.landscape ? 3 : 2;
        const double cw = W / nc;
        // Rounded up: five pairs over two columns take (5 + 2 − 1) ÷ 2 = 3 lines.
        const std::size_t lignes = (e.meta.size() + nc - 1) / nc;
        for (std::size_t i = 0; i < e.meta.size(); ++i) {
            const double yy = y + 14 * double(i / nc);
            if (rtl) {
                // The first cell on the right: its label at the cell's right, its value 10
                // points inside the cell's left.
                const double x = M + W - cw * double(i % nc + 1);
                pdf::TextOptions l = opts(8.5, kGris);
                l.width = cw, l.align = pdf::Align::Right;
                pages.back().text(x, yy, pdfSafe(e.meta[i].first), l);
                pdf::TextOptions v = opts(9.5, kEncre, true);
                v.width = cw - 10;
                pages.back().text(x + 10, yy, pdfSafe(e.meta[i].second), v);
                continue;
            }
            const double x = M + cw * double(i % nc);
            pages.back().text(x, yy, pdfSafe(e.meta[i].first), opts(8.5, kGris));
            pdf::TextOptions v = opts(9.5, kEncre, true);
            v.width = cw - 10;
            v.align = pdf::Align::Right;
            pages.back().text(x, yy, pdfSafe(e.meta[i].second), v);
        }
        y += double(lignes) * 14 + 6;
        pages.back().line(M, y, M + W, y, filet);
        y += 12;
    }

    // Columns in drawing order: read from the right in a right-to-left document, each
    // alignment mirrored (figures at the end side, which is then the left).
    std::vector<std::size_t> ordre(e.columns.size());
    // Three columns give 2, 1, 0 from the right. Headings, cells and the footer row must all go
    // through this order, or figures would land under the wrong heading.
    for (std::size_t i = 0; i < ordre.size(); ++i) ordre[i] = rtl ? ordre.size() - 1 - i : i;
    const auto alignement = [&](const Colonne& c) { return miroir(c.numerique ? pdf::Align::Right : pdf::Align::Left); };
    pdf::TableOptions t;
    double poids = 0;
    for (std::size_t i : ordre) {
        const Colonne& c = e.columns[i];
        t.columns.push_back({pdfSafe(c.label), c.w, alignement(c)});
        poids += c.w;
    }
    for (const auto& r : e.rows) {
        std::vector<std::string> cells;
        for (std::size_t i : ordre) cells.push_back(i < r.size() ? pdfSafe(r[i].texte) : std::string());
        t.rows.push_back(std::move(cells));
    }
    t.x = M;
    t.y = y;
    t.width = W;
    t.size = 8.6;
    t.rowPad = 4.6;
    t.headerFill = kBande;
    t.bottom = bas;
    t.newPage = nouvellePage;
    t.onNewPage = [&](pdf::Page&) { return M + 4; };
    // The table may have added pages, so what follows resumes on the last one, at the height
    // returned.
    const pdf::Position fin = pdf::drawTable(pages, t);
    y = fin.y;

    if (!e.foot.empty()) {
        const double h = 17.8;
        // The footer row moves whole to the next page when it doesn't fit, which keeps its band
        // and its figures together.
        if (y + h > bas) y = nouvelle();
        pages.back().rect(M, y, W, h, {.fill = std::string(kBande), .stroke = std::nullopt, .lw = std::nullopt});
        double x = M;
        for (std::size_t i : ordre) {
            // Uses the weights given to the table: 2, 1 and 1 take half, a quarter and a quarter
            // of the width.
            const double cw = W * e.columns[i].w / poids;
            if (i < e.foot.size()) {
                pdf::TextOptions o = opts(8.8, kAccent, true);
                o.width = cw - 12;
                o.align = alignement(e.columns[i]);
                pages.back().text(x + 6, y + 5.6, pdfSafe(e.foot[i].texte), o);
            }
            // Advances even when the footer has no cell for this column, so the remaining totals
            // keep their place. From the right, the missing last cells come first.
            x += cw;
        }
        y += h;
    }

    for (const std::string& n : e.notes) {
        y += 10;
        // A note starts only with 26 points free; a longer one continues on new pages through the
        // callback in its frame.
        if (y + 26 > bas) y = nouvelle();
        pdf::FlowFrame cadre{pages, pages.size() - 1, M, y, W, bas, nouvelle};
        const pdf::Position p = pdf::flowText(cadre, pdfSafe(n), bloc(opts(8.6, kGris)));
        y = p.y;
    }

    // The footer of every page, once the count is known.
    const std::string mention = pdfSafe(e.mention.empty() ? std::string(kMentionCompta) : e.mention);
    // Here rtl also tells whether Arabic can be written: it is true only for an Arabic locale with
    // fonts at hand.
    const std::string date = pdfSafe("Quorix — " + core::formatDateLongue(e.annee, e.mois, e.jour, tagDate(e.locale, rtl)));
    const std::string mot = motPage(e.locale, rtl);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pdf::Page& p = pages[i];
        const double r = p.h - M - 26;
        pdf::LineOptions filet;
        filet.color = kFilet;
        filet.lw = 0.6;
        p.line(M, r, M + W, r, filet);
        // The caution on the reading side, the page number and the date on the other.
        pdf::TextOptions c = bloc(opts(6.4, kGris));
        c.lead = 7.6;
        // The caution leaves 90 points free and the page number takes 88, so the two blocks stay 2
        // points apart.
        p.wrap(rtl ? M + 90 : M, r + 5, W - 90, mention, c);
        pdf::TextOptions d = opts(7.6, kGris);
        d.width = 88;
        d.align = miroir(pdf::Align::Right);
        const double xd = rtl ? M : M + W - 88;
        p.text(xd, r + 6, mot + " " + std::to_string(i + 1) + " / " + std::to_string(pages.size()), d);
        p.text(xd, r + 16, date, d);
    }

    pdf::PdfOptions o;
    o.title = pdfSafe(e.title);
    o.subject = pdfSafe(e.subtitle);
    o.id = id;
    return pdf::buildPdf(pages, o);
}

// Lists what the document can't show: characters outside WinAnsi that the supplied fonts don't
// cover either. Without fonts, each character outside WinAnsi is listed.
std::vector<std::string> nonImprimables(const Export& e, const pdf::PolicesLivrees* polices) {
    std::vector<std::string> out;
    for (const std::string& c : horsWinAnsi(e)) {
        const std::vector<char32_t> cp = pdf::detail::decodeUtf8(c);
        if (polices && polices->presentes() && cp.size() == 1 && polices->couvre(cp[0])) continue;
        out.push_back(c);
    }
    return out;
}

std::string nomExport(const Export& e, const std::string& extension) {
    char date[16];
    // Uses the Export's own date, padded so that names sort by day: base "plan.v2" on 5 March 2026
    // gives "plan.v2-2026-03-05.csv".
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", e.annee, e.mois, e.jour);
    // baseName drops a last extension: the ".x" given to it keeps a dot of the base itself.
    return core::baseName(e.base + ".x") + "-" + date + "." + extension;
}

}  // namespace quorix::finance
