/*
 * Turns a JSON array of typed blocks ("h1", "p", "kv", "table", "sign" and so on) into either
 * plain text or a paginated A4 PDF, and supplies the localized notice, page words and file name
 * that go with them. Callers can pass the blocks through finalize, which appends the notice,
 * before giving them to renderText or renderPdf. The two renderers share the field readers, so
 * badly typed fields read the same in both, but they measure differently: text counts characters,
 * the PDF measures font widths in points. The PDF side keeps its state in Doc, a list of pages and
 * a cursor that moves down. Its footers are drawn last, because they print the page total.
 */
#include "admin_document.h"

#include "polices.h"
#include "unicode.h"
#include "utf8.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quorix::admin {

namespace {

// Holds the wording for one language: the long notice, the short one that renderText falls back
// to, and the two words of the page counter. The pointers refer to string literals, so they stay
// valid for the whole run.
struct LocaleTexts {
    const char* mention;
    const char* courte;
    const char* page;
    const char* of;
};

// The map is built once, on the first call, and keyed by two-letter lowercase codes. The "fr"
// entry must stay: of() falls back to it with at(), which throws when the key is absent.
const std::map<std::string, LocaleTexts>& texts() {
    static const std::map<std::string, LocaleTexts> t = {
        {"fr",
         {"Ce document a été produit automatiquement à partir d'un modèle générique. Il ne constitue ni un conseil juridique, ni un "
          "acte rédigé ou vérifié par un professionnel du droit. Les durées, délais, taux et montants qu'il contient sont ceux que "
          "vous avez saisis : ils n'ont pas été contrôlés. Relisez-le intégralement, adaptez-le à votre situation et au droit "
          "applicable dans votre pays, et faites-le vérifier par un professionnel avant tout envoi ayant des conséquences "
          "juridiques ou financières.",
          "Modèle générique produit automatiquement, à relire et à adapter. Ce n'est pas un conseil juridique. Les délais et "
          "montants affichés sont ceux que vous avez saisis.",
          "page", "sur"}},
        {"en",
         {"This document was produced automatically from a generic template. It is neither legal advice nor a deed drafted or "
          "checked by a legal professional. The durations, time limits, rates and amounts it contains are the ones you typed: they "
          "have not been checked. Read it in full, adapt it to your situation and to the law that applies in your country, and have "
          "it checked by a professional before sending it anywhere it has legal or financial consequences.",
          "Generic template produced automatically, to be read and adapted. This is not legal advice. The time limits and amounts "
          "shown are the ones you typed.",
          "page", "of"}},
        {"es",
         {"Este documento se ha generado automáticamente a partir de un modelo genérico. No constituye asesoramiento jurídico ni un "
          "acto redactado o verificado por un profesional del derecho. Las duraciones, plazos, tipos e importes que contiene son los "
          "que usted ha introducido: no han sido comprobados. Reléalo íntegramente, adáptelo a su situación y al derecho aplicable en "
          "su país, y hágalo revisar por un profesional antes de cualquier envío con consecuencias jurídicas o económicas.",
          "Modelo genérico generado automáticamente, para revisar y adaptar. No es asesoramiento jurídico. Los plazos e importes "
          "mostrados son los que usted ha introducido.",
          "página", "de"}},
        {"de",
         {"Dieses Dokument wurde automatisch aus einer allgemeinen Vorlage erstellt. Es ist weder eine Rechtsberatung noch ein von "
          "einer juristischen Fachperson verfasstes oder geprüftes Schriftstück. Die enthaltenen Dauern, Fristen, Sätze und Beträge "
          "sind die von Ihnen eingegebenen: Sie wurden nicht geprüft. Lesen Sie es vollständig, passen Sie es an Ihre Lage und an das "
          "in Ihrem Land geltende Recht an und lassen Sie es vor jedem Versand mit rechtlichen oder finanziellen Folgen von einer "
          "Fachperson prüfen.",
          "Automatisch erstellte allgemeine Vorlage, zu prüfen und anzupassen. Keine Rechtsberatung. Die angezeigten Fristen und "
          "Beträge sind die von Ihnen eingegebenen.",
          "Seite", "von"}},
        {"pt",
         {"Este documento foi gerado automaticamente a partir de um modelo genérico. Não constitui aconselhamento jurídico nem um ato "
          "redigido ou verificado por um profissional do direito. As durações, prazos, taxas e montantes que contém são os que "
          "introduziu: não foram verificados. Releia-o na íntegra, adapte-o à sua situação e ao direito aplicável no seu país, e "
          "peça a um profissional que o verifique antes de qualquer envio com consequências jurídicas ou financeiras.",
          "Modelo genérico gerado automaticamente, a reler e adaptar. Não é aconselhamento jurídico. Os prazos e montantes "
          "apresentados são os que introduziu.",
          "página", "de"}},
        {"ar",
         {"أُنشئت هذه الوثيقة آليًا انطلاقًا من نموذج عام. وهي ليست استشارة قانونية، ولا عقدًا حرّره أو راجعه مختص في القانون. "
          "المدد والآجال والنسب والمبالغ الواردة فيها هي التي أدخلتموها: لم يتم التحقق منها. اقرؤوها كاملة، وكيّفوها مع وضعكم ومع "
          "القانون المعمول به في بلدكم، واعرضوها على مختص قبل أي إرسال تترتب عليه آثار قانونية أو مالية.",
          "نموذج عام أُنشئ آليًا، يجب مراجعته وتكييفه. ليس استشارة قانونية. الآجال والمبالغ المعروضة هي التي أدخلتموها.",
          "صفحة", "من"}},
    };
    return t;
}

// Looks at the first two bytes only, so "ar-MA" finds "ar". An unlisted language, an empty string
// or uppercase "EN" gets the French texts. The reference points into the static map and does not
// expire.
const LocaleTexts& of(const std::string& locale) {
    const auto& t = texts();
    const auto it = t.find(locale.substr(0, 2));
    return it == t.end() ? t.at("fr") : it->second;
}

// Gives one element per code point, so that counting and cutting work on characters: "é" is two
// bytes in UTF-8 but one element here. encode() is the way back.
std::u32string decode(const std::string& s) {
    const auto v = pdf::detail::decodeUtf8(s);
    return std::u32string(v.begin(), v.end());
}
std::string encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) core::appendUtf8(out, c);
    return out;
}
// Counts code points, not bytes and not display columns: a separate combining mark adds one.
std::size_t length(const std::string& s) { return decode(s).size(); }

// Field readers that never throw: a wrong type reads as the default.
std::string str(const Json& b, const char* key, const std::string& fallback = "") {
    // A missing key, a null, a boolean, an array or an object gives the fallback. A number is
    // accepted and written as its JSON text, so 12.5 reads as "12.5".
    if (!b.is_object()) return fallback;
    const auto it = b.find(key);
    if (it == b.end() || it->is_null()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return fallback;
}
// An out-of-range value is replaced by the fallback, not clamped: a size of 60 with the default
// limits 4…40 and a fallback of 10.5 reads as 10.5. The default limits suit font sizes; callers
// reading other quantities pass their own.
double num(const Json& b, const char* key, double fallback, double lo = 4, double hi = 40) {
    if (!b.is_object()) return fallback;
    const auto it = b.find(key);
    if (it == b.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return std::isfinite(v) && v >= lo && v <= hi ? v : fallback;
}
// Only the JSON boolean true counts; 1 and "true" read as false.
bool yes(const Json& b, const char* key) {
    if (!b.is_object()) return false;
    const auto it = b.find(key);
    return it != b.end() && it->is_boolean() && it->get<bool>();
}
// An entry that is neither string nor number becomes an empty string instead of being dropped, so
// later entries keep their index. Table heads depend on this to stay above their columns.
std::vector<std::string> strings(const Json& b, const char* key) {
    std::vector<std::string> out;
    if (!b.is_object()) return out;
    const auto it = b.find(key);
    if (it == b.end() || !it->is_array()) return out;
    for (const auto& v : *it) out.push_back(v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : std::string());
    return out;
}
std::vector<std::vector<std::string>> table(const Json& b, const char* key) {
    std::vector<std::vector<std::string>> out;
    if (!b.is_object()) return out;
    const auto it = b.find(key);
    if (it == b.end() || !it->is_array()) return out;
    // A row that is not an array is kept as an empty row, and an unusable cell as an empty cell,
    // so rows and columns do not shift.
    for (const auto& row : *it) {
        std::vector<std::string> r;
        if (row.is_array())
            for (const auto& v : row) r.push_back(v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : std::string());
        out.push_back(std::move(r));
    }
    return out;
}
// Returns at least one piece: "" gives one empty string, and "a\n" gives "a" and "". The wrapping
// functions rely on this to keep blank lines.
std::vector<std::string> splitLinesOf(const std::string& t) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const auto nl = t.find('\n', start);
        out.push_back(t.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}
// Splits on the plain space alone, so a no-break space stays inside its word. Empty pieces are
// kept: "a  b" gives "a", "", "b", and joining them again with single spaces restores the double
// space.
std::vector<std::string> splitSpaces(const std::string& t) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const auto sp = t.find(' ', start);
        out.push_back(t.substr(start, sp == std::string::npos ? std::string::npos : sp - start));
        if (sp == std::string::npos) break;
        start = sp + 1;
    }
    return out;
}
// Covers a–z, the Latin-1 letters that sit 32 above their capital (é 0xE9 becomes É 0xC9) and œ,
// which has its own pair. 0xF7 is left out because it is the division sign. ß, ÿ and other scripts
// pass through unchanged.
std::string upper(const std::string& s) {
    std::u32string u = decode(s);
    for (char32_t& c : u) {
        if (c >= 'a' && c <= 'z') c -= 32;
        else if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) c -= 32;
        else if (c == 0x153) c = 0x152;
    }
    return encode(u);
}
// Pads by character count, because a byte count would leave a cell holding "é" one column short.
// Text already at or over the width comes back uncut.
std::string padRight(const std::string& s, std::size_t w) {
    const std::size_t n = length(s);
    return n >= w ? s : s + std::string(w - n, ' ');
}
std::string padLeft(const std::string& s, std::size_t w) {
    const std::size_t n = length(s);
    return n >= w ? s : std::string(w - n, ' ') + s;
}
std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

std::string mention(const std::string& locale) { return of(locale).mention; }
std::string mentionCourte(const std::string& locale) { return of(locale).courte; }
PageWords pageWords(const std::string& locale) { return {of(locale).page, of(locale).of}; }

// Replaces typographic characters with simpler equivalents before measuring or drawing. The narrow
// spaces become U+00A0 and not a plain space, so splitSpaces does not break an amount such as "1
// 234" written with U+202F. Zero-width characters, direction marks and soft hyphens are removed.
// Running it twice changes nothing more, since none of its replacements is itself replaced.
std::string pdfSafe(const std::string& text) {
    std::u32string out;
    for (char32_t c : decode(core::toValidUtf8(text))) {
        if ((c >= 0x2007 && c <= 0x200A) || c == 0x202F) out += U'\u00A0';
        else if (c == 0x2011 || c == 0x2212) out += U'-';
        else if (c == 0x2044) out += U'/';
        else if ((c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF || c == 0xAD || (c >= 0x202A && c <= 0x202E)) continue;
        else out += c;
    }
    return encode(out);
}

// Lists the characters that neither WinAnsi nor the supplied fonts cover, once each, in order of
// first appearance. It checks the text after pdfSafe, so a character replaced or removed there is
// not reported. With null fonts, WinAnsi alone decides.
std::vector<std::string> lostChars(const std::string& text, const pdf::PolicesLivrees* fonts) {
    std::vector<std::string> out;
    std::u32string seen;
    for (char32_t c : decode(pdfSafe(text))) {
        if (c == U'?' || c == U'\n' || pdf::winAnsiCode(c) >= 0) continue;
        if (fonts && fonts->presentes() && fonts->couvre(c)) continue;
        if (seen.find(c) != std::u32string::npos) continue;
        seen += c;
        out.push_back(encode(std::u32string(1, c)));
    }
    return out;
}

// Greedy wrapping: a word joins the open line while the measured width still fits. The size,
// weight and fonts must be the ones used for drawing, or the lines will not fit their column. A
// blank input line yields one empty string, which callers turn into vertical space.
std::vector<std::string> wrapText(const std::string& text, double size, bool bold, double width, const pdf::PolicesLivrees* fonts) {
    const auto w = [&](const std::string& s) { return pdf::lineWidth(s, size, bold, fonts); };
    std::vector<std::string> lines;
    for (const std::string& piece : splitLinesOf(pdfSafe(text))) {
        std::string line;
        bool open = false;
        for (std::string word : splitSpaces(piece)) {
            // A word wider than the column: close the line, then cut the word into the
            // longest prefixes that fit (one character at least, so the loop always ends).
            if (w(word) > width) {
                // The words gathered so far are emitted first, otherwise the pieces of the long
                // word would come out ahead of them.
                if (open) lines.push_back(line);
                std::u32string rest = decode(word);
                for (;;) {
                    // n grows while one more character still fits. With room for three characters,
                    // "abcdefg" emits "abc" and "def", then the loop stops with "g" left over.
                    std::size_t n = 1;
                    while (n < rest.size() && w(encode(rest.substr(0, n + 1))) <= width) ++n;
                    if (n >= rest.size()) break;
                    lines.push_back(encode(rest.substr(0, n)));
                    rest.erase(0, n);
                }
                // The remainder becomes the open line, so the next word can follow it instead of
                // starting a new line.
                line = encode(rest);
                open = true;
                continue;
            }
            if (!open) {
                line = word;
                open = true;
            } else if (w(line + " " + word) <= width) {
                line += " " + word;
            } else {
                lines.push_back(line);
                line = word;
            }
        }
        lines.push_back(open ? line : std::string());
    }
    return lines;
}

// The counterpart of wrapText for plain text: the width is a number of characters, and a word
// longer than it stays whole on its own line. Existing line breaks are kept, and no line feed is
// added at the end.
std::string softWrap(const std::string& text, std::size_t width) {
    std::string out;
    bool firstPiece = true;
    for (const std::string& piece : splitLinesOf(text)) {
        if (!firstPiece) out += '\n';
        firstPiece = false;
        std::string line;
        bool open = false;
        for (const std::string& word : splitSpaces(piece)) {
            if (!open) {
                line = word;
                open = true;
            } else if (length(line) + 1 + length(word) <= width) {
                line += " " + word;
            } else {
                out += line + '\n';
                line = word;
            }
        }
        out += line;
    }
    return out;
}

// Copies the object entries and drops the others, then appends a gap and the notice with its long
// text filled in. Because "t" is set, both renderers print that text rather than their own
// default. Input that is not an array still yields the gap and the notice. A second call on the
// result would add a second notice.
Json finalize(const Json& blocks, const std::string& locale) {
    Json out = Json::array();
    if (blocks.is_array())
        for (const auto& b : blocks)
            if (b.is_object()) out.push_back(b);
    out.push_back({{"k", "gap"}, {"h", 14}});
    out.push_back({{"k", "notice"}, {"t", mention(locale)}});
    return out;
}

// Appends the text of one block after another, with generous line breaks that the end of the
// function reduces. Unknown kinds are skipped, and input that is not an array gives a single line
// feed.
std::string renderText(const Json& blocks, const std::string& locale) {
    constexpr std::size_t W = 92;
    std::string out;
    if (!blocks.is_array()) return "\n";
    for (const auto& b : blocks) {
        if (!b.is_object()) continue;
        const std::string k = str(b, "k");
        const std::string t = str(b, "t");
        if (k == "h1") out += upper(t) + "\n\n";
        else if (k == "h2") out += "\n" + t + "\n" + std::string(std::min(length(t), W), '-') + "\n";
        else if (k == "p" || k == "small") out += softWrap(t, W) + "\n\n";
        else if (k == "pre") out += t + "\n";
        else if (k == "right") {
            // Indents by 40 spaces, or by less when the line would then pass column 92: a
            // 60-character line gets 32 spaces, and one of 92 or more gets none.
            for (const std::string& l : splitLinesOf(t)) out += padLeft(l, std::min(W, length(l) + 40)) + "\n";
        } else if (k == "list") {
            for (const std::string& item : strings(b, "items")) out += softWrap("- " + item, W) + "\n";
        } else if (k == "kv") {
            const auto rows = table(b, "rows");
            // The longest key sets the width of the key column, so the values start at the same
            // column, two spaces after it.
            std::size_t keyW = 0;
            for (const auto& r : rows) keyW = std::max(keyW, r.empty() ? 0 : length(r[0]));
            for (const auto& r : rows) out += padRight(r.empty() ? "" : r[0], keyW) + "  " + (r.size() > 1 ? r[1] : "") + "\n";
        } else if (k == "table") {
            const auto head = strings(b, "head");
            const auto rows = table(b, "rows");
            // The widest of the head and the rows sets the column count, so that no cell is lost.
            // cell() fills the missing cells of shorter rows with empty strings.
            std::size_t n = head.size();
            for (const auto& r : rows) n = std::max(n, r.size());
            std::vector<std::size_t> widths(n, 0);
            std::vector<bool> right(n, false);
            // contains() has to come first: b is const, so b["cols"] cannot create the key when it
            // is absent.
            if (b.contains("cols") && b["cols"].is_array())
                for (std::size_t i = 0; i < n && i < b["cols"].size(); ++i) right[i] = str(b["cols"][i], "align") == "right";
            const auto cell = [](const std::vector<std::string>& r, std::size_t i) { return i < r.size() ? r[i] : std::string(); };
            for (std::size_t i = 0; i < n; ++i) {
                widths[i] = length(cell(head, i));
                for (const auto& r : rows) widths[i] = std::max(widths[i], length(cell(r, i)));
            }
            // The padding of the last column is cut off by trimRight, so lines carry no trailing
            // spaces.
            const auto line = [&](const std::vector<std::string>& r) {
                std::string l;
                for (std::size_t i = 0; i < n; ++i) {
                    if (i) l += "   ";
                    l += right[i] ? padLeft(cell(r, i), widths[i]) : padRight(cell(r, i), widths[i]);
                }
                return trimRight(l) + "\n";
            };
            if (!head.empty()) {
                out += line(head);
                std::string dashes;
                // "---" runs under the three-space gaps, which makes the line unbroken: widths 4
                // and 6 give 4 + 3 + 6 = 13 dashes.
                for (std::size_t i = 0; i < n; ++i) dashes += (i ? "---" : "") + std::string(widths[i], '-');
                out += dashes + "\n";
            }
            for (const auto& r : rows) out += line(r);
        } else if (k == "rule") out += std::string(W, '-') + "\n";
        else if (k == "gap") out += "\n";
        else if (k == "sign") {
            out += "\n";
            if (b.contains("entries") && b["entries"].is_array())
                for (const auto& e : b["entries"]) {
                    out += str(e, "title");
                    if (!str(e, "hint").empty()) out += "  (" + str(e, "hint") + ")";
                    out += "\n" + std::string(42, '.') + "\n";
                    if (!str(e, "name").empty()) out += str(e, "name") + "\n";
                    out += "\n";
                }
        } else if (k == "notice") out += softWrap(b.contains("t") && b["t"].is_string() ? t : mentionCourte(locale), W) + "\n";
        else continue;
        // Adds a blank line after a block of a known kind; the unknown ones leave through the
        // continue above and add nothing.
        out += "\n";
    }
    // Runs of three or more line breaks become two; then trim and end with one line feed.
    std::string squeezed;
    int run = 0;
    for (char c : out) {
        // Any other character resets the count, and the third line feed in a row and those after
        // it are dropped. This applies to "pre" text too.
        run = c == '\n' ? run + 1 : 0;
        if (run <= 2) squeezed += c;
    }
    const auto first = squeezed.find_first_not_of(" \n");
    // Nothing but spaces and line feeds gives the same result as input that is not an array.
    if (first == std::string::npos) return "\n";
    const auto last = squeezed.find_last_not_of(" \n");
    return squeezed.substr(first, last - first + 1) + "\n";
}

// ---- The paginated PDF ------------------------------------------------------------------------

namespace {

// Maps 0 (black) to 1 (white) onto three equal hex pairs: 0.5 × 255 rounds to 128, hence
// "#808080". The clamp keeps both digit indexes within 0…15.
std::string greyHex(double g) {
    const int v = static_cast<int>(std::lround(std::clamp(g, 0.0, 1.0) * 255));
    static const char* d = "0123456789abcdef";
    std::string h = "#";
    for (int i = 0; i < 3; ++i) {
        h += d[v >> 4];
        h += d[v & 15];
    }
    return h;
}

// The page model: A4, a cursor y measured from the bottom that goes down, margins in points.
class Doc {
public:
    // The margins leave a column of 210 − 44 = 166 mm. A body size outside 4…40 falls back to
    // 10.5. newPage() comes last because it needs top_, and it guarantees that pages_ is never
    // empty, on which the drawing methods rely when they call pages_.back().
    explicit Doc(const PdfDocOptions& o) : opt_(o) {
        left_ = pdf::mm(22);
        right_ = pdf::mm(22);
        top_ = pdf::mm(18);
        bottom_ = pdf::mm(20);
        width_ = pdf::A4.w - left_ - right_;
        size_ = std::isfinite(o.size) && o.size >= 4 && o.size <= 40 ? o.size : 10.5;
        newPage();
    }
    double width() const { return width_; }
    double left() const { return left_; }
    double size() const { return size_; }
    double y() const { return y_; }
    void setY(double y) { y_ = y; }
    const pdf::PolicesLivrees* fonts() const { return opt_.fonts.get(); }

    // Makes the new page the last one, the one put() draws on, and moves the cursor back under the
    // top margin.
    void newPage() {
        pages_.emplace_back(pdf::A4);
        pages_.back().polices = opt_.fonts;
        y_ = pdf::A4.h - top_;
    }
    // Starts a new page when h points do not fit above the bottom margin; it reserves nothing and
    // does not move the cursor otherwise. Call it before drawing or saving y_, since it may change
    // both page and cursor. Content taller than a page is not split here.
    void need(double h) {
        if (y_ - h < bottom_) newPage();
    }
    // Does not check the bottom margin. If the cursor passes it, the next need() opens a page, and
    // the leftover gap is not carried over.
    void gap(double h) { y_ -= h; }

    // Zero size, zero width and a negative x mean body size, full column and left margin. text()
    // resolves them, put() does not, so code that calls put() directly must set the size, and the
    // width when aligning. Leading is a multiple of the size.
    struct TextOpt {
        double size = 0;
        bool bold = false, italic = false;
        double width = 0, x = -1, leading = 1.42;
        double grey = 0.11;
        std::string align = "left";
    };
    // The options come by value, so filling in the defaults does not affect the caller's copy,
    // which signatures() reuses.
    void text(const std::string& t, TextOpt o) {
        if (o.size <= 0) o.size = size_;
        if (o.width <= 0) o.width = width_;
        if (o.x < 0) o.x = left_;
        const double lead = o.size * o.leading;
        for (const std::string& line : wrapText(t, o.size, o.bold, o.width, fonts())) {
            // Checked line by line, so a long paragraph continues on the next page. At 10.5 points
            // with leading 1.42 a line takes 14.91 points, and an empty line takes the same
            // without drawing anything.
            need(lead);
            y_ -= lead;
            if (!line.empty()) put(line, o, o.x, y_);
        }
    }
    // One line whose baseline is at y (bottom coordinates).
    void put(const std::string& line, const TextOpt& o, double x, double baseline) {
        const double lw = pdf::lineWidth(line, o.size, o.bold, fonts());
        // x is the left edge of the box, and the unused width moves the line. For a box at 50 that
        // is 100 wide and a line of 60, "right" starts at 90 and "center" at 70.
        if (o.align == "right") x = x + o.width - lw;
        else if (o.align == "center") x = x + (o.width - lw) / 2;
        pdf::TextOptions t;
        t.size = o.size;
        t.bold = o.bold;
        t.font = o.bold ? (o.italic ? pdf::FontStyle::BoldItalic : pdf::FontStyle::Bold)
                        : (o.italic ? pdf::FontStyle::Italic : pdf::FontStyle::Regular);
        t.color = greyHex(o.grey);
        t.lead = o.size * 1.2;
        // The composer places a line by its box top, a fifth of the size above the cap height:
        // from the baseline, the box top is one size up.
        pages_.back().text(x, pdf::A4.h - baseline - o.size, line, t);
    }
    void rule(double grey = 0.78, double thick = 0.7, double w = 0, double x = -1) {
        need(8);
        y_ -= 4;
        const double x0 = x < 0 ? left_ : x;
        // The page measures from its top edge while y_ is measured from the bottom, hence A4.h −
        // y_ wherever a line or rectangle is drawn.
        pages_.back().line(x0, pdf::A4.h - y_, x0 + (w > 0 ? w : width_), pdf::A4.h - y_, {greyHex(grey), thick, {}});
        y_ -= 5;
    }
    // Draws the text on a grey box that is never split between pages. The text is wrapped first,
    // because the box height depends on the line count: three lines give 3 × 11.524 + 16 = 50.572
    // points.
    void panel(const std::string& t, const std::string& align) {
        const double size = 8.6, pad = 8, adv = 1.34 * size;
        // The 16 is twice pad; the two must change together or the lines will not match the box
        // they are aligned in.
        const auto lines = wrapText(t, size, false, width_ - 16, fonts());
        const double h = static_cast<double>(lines.size()) * adv + 2 * pad;
        need(h + 6);
        pages_.back().rect(left_, pdf::A4.h - y_, width_, h, {greyHex(0.94), {}, {}});
        double yy = y_ - pad;
        TextOpt o;
        o.size = size;
        o.grey = 0.28;
        o.width = width_ - 2 * pad;
        o.align = align;
        for (const std::string& l : lines) {
            yy -= adv;
            // yy is the bottom of the line's slot; raising the baseline by a quarter of the size
            // leaves room for descenders.
            if (!l.empty()) put(l, o, left_ + pad, yy + 0.25 * size);
        }
        y_ = y_ - h - 8;
    }
    void table(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows,
               const std::vector<std::pair<double, std::string>>& cols, double size) {
        // The column count comes from head and cols, not from the rows. A cell beyond it is not
        // drawn, and with neither head nor cols the table is skipped.
        const std::size_t n = std::max(head.size(), cols.size());
        if (n == 0) return;
        std::vector<double> w(n, width_ / static_cast<double>(n));
        std::vector<std::string> align(n, "left");
        for (std::size_t i = 0; i < cols.size() && i < n; ++i) {
            // A share in (0, 1] is a fraction of the full width; anything else keeps the equal
            // share. Shares are not normalised: in three columns, setting only one to 0.5 leaves
            // the others at a third, about 1.17 in total, so the caller must make them add up.
            if (cols[i].first > 0 && cols[i].first <= 1) w[i] = cols[i].first * width_;
            align[i] = cols[i].second;
        }
        const double adv = 1.35 * size, pad = 4;
        // Wraps and measures a row without drawing it, so the page break can be decided first. The
        // tallest cell sets the height: at size 9.6, two lines give 2 × 12.96 + 8 = 33.92 points.
        const auto row = [&](const std::vector<std::string>& cells, bool header) {
            std::vector<std::vector<std::string>> wrapped(n);
            std::size_t most = 1;
            for (std::size_t i = 0; i < n; ++i) {
                // The 8 is the 4-point padding on both sides, matched by x + 4 in draw. The
                // minimum of 1 keeps the width positive for a very narrow column.
                wrapped[i] = wrapText(i < cells.size() ? cells[i] : "", size, header, std::max(1.0, w[i] - 8), fonts());
                most = std::max(most, wrapped[i].size());
            }
            const double h = static_cast<double>(most) * adv + 2 * pad;
            return std::make_pair(wrapped, h);
        };
        // Expects the row to fit on the current page. The header background goes down before its
        // text, and the cursor moves only after the cells are drawn, since they share the same
        // top.
        const auto draw = [&](const std::vector<std::vector<std::string>>& wrapped, double h, bool header) {
            if (header) pages_.back().rect(left_, pdf::A4.h - y_, width_, h, {greyHex(0.955), {}, {}});
            double x = left_;
            for (std::size_t i = 0; i < n; ++i) {
                double yy = y_ - pad;
                for (const std::string& l : wrapped[i]) {
                    yy -= adv;
                    TextOpt o;
                    o.size = size;
                    o.bold = header;
                    o.width = w[i] - 8;
                    o.align = align[i];
                    if (!l.empty()) put(l, o, x + 4, yy + 0.25 * size);
                }
                x += w[i];
            }
            y_ -= h;
            pages_.back().line(left_, pdf::A4.h - y_, left_ + width_, pdf::A4.h - y_, {greyHex(0.85), 0.5, {}});
        };
        // Measured once, because the same wrapped header is drawn again on later pages.
        const auto [hw, hh] = row(head, true);
        const bool withHead = !head.empty();
        if (withHead) {
            need(hh);
            draw(hw, hh, true);
        }
        for (const auto& r : rows) {
            const auto [rw, rh] = row(r, false);
            // Tests the space itself instead of calling need(), because a new page must repeat the
            // header before the row. A row is not split between pages.
            if (y_ - rh < bottom_) {
                newPage();
                if (withHead) draw(hw, hh, true);
            }
            draw(rw, rh, false);
        }
        y_ -= 6;
    }
    void signatures(const Json& entries) {
        // An empty list leaves before the division by n.
        if (!entries.is_array() || entries.empty()) return;
        const double n = static_cast<double>(entries.size());
        // Equal columns with 18-point gutters: two entries in a width of 470 get (470 − 18) / 2 =
        // 226 points each.
        const double colW = (width_ - 18 * (n - 1)) / n;
        // Must precede the saving of top, so that the saved height belongs to the page the columns
        // start on.
        need(84);
        const double top = y_;
        double lowest = y_;
        double x = left_;
        for (const auto& e : entries) {
            // Entries stand side by side, so each starts again from the same height.
            y_ = top;
            TextOpt o;
            o.x = x;
            o.width = colW;
            o.size = 9.8;
            o.bold = true;
            text(str(e, "title"), o);
            if (!str(e, "hint").empty()) {
                y_ -= 3;
                TextOpt h = o;
                h.size = 8.8;
                h.bold = false;
                h.grey = 0.42;
                text(str(e, "hint"), h);
            }
            // Leaves the space for signing above the line.
            y_ -= 34;
            pages_.back().line(x, pdf::A4.h - y_, x + colW, pdf::A4.h - y_, {greyHex(0.6), 0.6, {}});
            y_ -= 11;
            if (!str(e, "name").empty()) {
                TextOpt nm = o;
                nm.size = 9.2;
                nm.bold = false;
                nm.grey = 0.35;
                text(str(e, "name"), nm);
            }
            // y_ decreases down the page, so the minimum is the end of the longest column, and the
            // next block starts below it.
            lowest = std::min(lowest, y_);
            x += colW + 18;
        }
        y_ = lowest;
    }

    // Draws the footers and builds the file. The footers are added to the stored pages, so a
    // second call would print them twice: call it once, after the last block.
    RenderedPdf bytes() {
        const std::size_t count = pages_.size();
        const PageWords words = pageWords(opt_.locale);
        for (std::size_t i = 0; i < count; ++i) {
            std::string label = opt_.footer;
            // A single page gets no counter. With the footer "Contrat" in French, page 2 of 3
            // reads "Contrat   ·   page 2 sur 3".
            if (count > 1) {
                const std::string counter = words.page + " " + std::to_string(i + 1) + " " + words.of + " " + std::to_string(count);
                label = label.empty() ? counter : label + "   ·   " + counter;
            }
            if (label.empty()) continue;
            // Needed here because put() does not clean its text; elsewhere wrapText has already
            // done so.
            label = pdfSafe(label);
            TextOpt o;
            o.size = 8;
            o.grey = 0.52;
            o.width = width_;
            o.align = "right";
            Page& p = pages_[i];
            // put() draws on the last page only, so page i is moved into that slot for the call
            // and then moved back, which restores the page order.
            std::swap(p, pages_.back());
            // The bottom margin is 20 mm, so the baseline sits 9 mm above the page edge, clear of
            // the body text area.
            put(label, o, left_, 0.45 * bottom_);
            std::swap(p, pages_.back());
        }
        pdf::PdfOptions po;
        po.title = opt_.title.empty() ? "Document" : opt_.title;
        po.clock = opt_.clock;
        po.id = opt_.id;
        return {pdf::buildPdf(pages_, po), static_cast<int>(count)};
    }

private:
    using Page = pdf::Page;
    PdfDocOptions opt_;
    std::vector<Page> pages_;
    double left_, right_, top_, bottom_, width_, size_, y_ = 0;
};

}  // namespace

// Reads the options common to the blocks, then lets the branch for the kind override them and
// drive Doc. Unknown kinds are skipped. Input that is not an array still gives a PDF of one page,
// with the footer if there is one.
RenderedPdf renderPdf(const Json& blocks, const PdfDocOptions& options) {
    Doc doc(options);
    // An Arabic document reads from the right: its lines start at the right margin.
    const std::string start = options.locale.rfind("ar", 0) == 0 ? "right" : "left";
    if (!blocks.is_array()) return doc.bytes();
    for (const auto& b : blocks) {
        if (!b.is_object()) continue;
        const std::string k = str(b, "k");
        const std::string t = str(b, "t");
        Doc::TextOpt o;
        o.size = num(b, "size", doc.size());
        o.bold = yes(b, "bold");
        o.italic = yes(b, "italic");
        // The block's own "align" wins over the default of the document's language.
        o.align = str(b, "align", start);
        const double after = num(b, "after", 6, 0, 200);
        if (k == "h1") {
            doc.need(32);
            o.size = num(b, "size", 15.5);
            o.bold = true;
            o.leading = 1.28;
            doc.text(t, o);
            doc.gap(6);
        } else if (k == "h2") {
            // need() comes before the gap so that the space above the heading and its first line
            // stay on one page: 6 + 11.2 × 1.3 = 20.56 points at the default size, within the 28
            // requested.
            doc.need(28);
            doc.gap(6);
            o.size = num(b, "size", 11.2);
            o.bold = true;
            o.leading = 1.3;
            doc.text(t, o);
            doc.gap(3);
        } else if (k == "p") {
            doc.text(t, o);
            doc.gap(after);
        } else if (k == "pre") {
            o.leading = 1.34;
            doc.text(t, o);
            doc.gap(after);
        } else if (k == "right") {
            o.align = "right";
            doc.text(t, o);
            doc.gap(after);
        } else if (k == "small") {
            o.size = num(b, "size", 8.8);
            o.grey = 0.4;
            doc.text(t, o);
            doc.gap(num(b, "after", 5, 0, 200));
        } else if (k == "list") {
            for (const std::string& item : strings(b, "items")) {
                doc.text("•  " + item, o);
                doc.gap(2);
            }
            doc.gap(5);
        } else if (k == "kv") {
            // The key's share of the width. With 0.34 of a 470-point column, the value starts
            // 159.8 points in and is 310.2 wide, and the key wraps at 151.8, which leaves 8 points
            // between them.
            const double fraction = num(b, "keyWidth", 0.34, 0.05, 0.9);
            const double size = num(b, "size", 9.8);
            for (const auto& r : table(b, "rows")) {
                // Asks for two body lines before top is saved, so that a key and its value begin
                // on the same page.
                doc.need(2 * doc.size() * 1.42);
                const double top = doc.y();
                Doc::TextOpt key;
                key.size = size;
                key.bold = true;
                key.width = doc.width() * fraction - 8;
                doc.text(r.empty() ? "" : r[0], key);
                const double afterKey = doc.y();
                // Goes back up to draw the value beside the key; the row then ends at the lower of
                // the two cursors.
                doc.setY(top);
                Doc::TextOpt value;
                value.size = size;
                value.x = doc.left() + doc.width() * fraction;
                value.width = doc.width() * (1 - fraction);
                doc.text(r.size() > 1 ? r[1] : "", value);
                doc.setY(std::min(afterKey, doc.y()));
                doc.gap(2.5);
            }
            doc.gap(4);
        } else if (k == "table") {
            std::vector<std::pair<double, std::string>> cols;
            if (b.contains("cols") && b["cols"].is_array())
                for (const auto& c : b["cols"]) cols.emplace_back(num(c, "w", 0, 0, 1), str(c, "align", "left"));
            doc.table(strings(b, "head"), table(b, "rows"), cols, num(b, "size", 9.6));
        } else if (k == "rule") {
            // The defaults 0 and −1 for the width and x mean the full column and the left margin
            // in Doc::rule.
            doc.rule(num(b, "grey", 0.78, 0, 1), num(b, "thick", 0.7, 0.1, 10), num(b, "width", 0, 0, 600), num(b, "x", -1, 0, 600));
        } else if (k == "gap") {
            doc.gap(num(b, "h", 10, 0, 400));
        } else if (k == "sign") {
            doc.signatures(b.value("entries", Json::array()));
        } else if (k == "notice") {
            // Without its own text the block shows the long notice, where renderText uses the
            // short one.
            doc.panel(b.contains("t") && b["t"].is_string() ? t : mention(options.locale), start);
        }
    }
    return doc.bytes();
}

// Builds a lowercase ASCII name with single dashes: "Congé" and "été 2026" with the extension
// "pdf" give "conge-ete-2026.pdf". The extension is appended as given.
std::string fileName(const std::vector<std::string>& parts, const std::string& extension) {
    // The base letter of the accented Latin letters (what a canonical decomposition keeps
    // once the combining marks are dropped); 0 for letters that do not decompose (ß, æ, ø).
    static const char kLatin1[] = "AAAAAA\0CEEEEIIII\0NOOOOO\0\0UUUUY\0\0aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0y";
    std::string joined;
    // Empty parts are skipped.
    for (const std::string& p : parts)
        if (!p.empty()) joined += (joined.empty() ? "" : "-") + p;
    std::string out;
    bool dash = false;
    for (char32_t c : decode(core::toValidUtf8(joined))) {
        char base = 0;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) base = static_cast<char>(c);
        else if (c >= 0xC0 && c <= 0xFF) base = kLatin1[c - 0xC0];
        else if (c >= 0x300 && c <= 0x36F) continue;  // a combining mark already decomposed
        if (base) {
            // A separator is only remembered, and written when a later letter or digit arrives.
            // Runs of them therefore become one dash and none can lead or trail: "Straße" gives
            // "stra-e", and " - a" gives "a".
            if (dash && !out.empty()) out += '-';
            dash = false;
            out += static_cast<char>(base >= 'A' && base <= 'Z' ? base + 32 : base);
        } else {
            dash = true;
        }
    }
    // out holds only ASCII here, so cutting at 70 bytes cannot split a character. The cut can
    // leave a dash at the end, which is why the dashes are stripped afterwards. The extension is
    // not counted in the 70.
    if (out.size() > 70) out.resize(70);
    while (!out.empty() && out.back() == '-') out.pop_back();
    // Reached when no character was kept, for example when the parts are entirely in Arabic.
    if (out.empty()) out = "document";
    return out + "." + extension;
}

}  // namespace quorix::admin
