// The administrative family's shared entries, used by every document tool's page:
//   admin.deadline  {debut (AAAA-MM-JJ), duree, unite: days|weeks|months|years|working,
//                    departCompte, pays: ma|fr|be|other} → {echeance: {date, ramene, regle,
//                    feriesSautes, feriesConnus} or null}
//   admin.dates     {dates: [AAAA-MM-JJ…], locale} → {dates: [{iso, simple, court, weekEnd,
//                    jourSemaine} or null]}: the dates as a document writes them
//   admin.words     {montant, devise} → {lettres}
//   admin.document  {blocs, titre, pied, locale, fichier: [parts]} (+ the shipped fonts
//                    DejaVuSans.ttf, DejaVuSans-Bold.ttf) → {texte, perdus, fichier, pages}
//                    and the PDF; the caution box is appended here, never by the caller
//                    ("texteSeul": the text and its lost characters, no PDF: the preview)
//   admin.document.polices  the same arguments → {polices}: the font files to hand over
#include "admin_dates.h"
#include "admin_document.h"
#include "admin_mots.h"

#include "incorporation.h"
#include "polices.h"

#include <engine.h>

#include <cmath>

namespace quorix::admin {
namespace {

using engine::Call;
using engine::EngineError;
using engine::Result;

// A start date that cannot be read, or a delay for which deadline() gives no result, is answered
// with a null echeance and raises no error here. Without its argument, unite is months and
// departCompte is false.
Result deadlineEntry(const Call& c) {
    const std::string debut = engine::text(c.args, "debut");
    const double duree = engine::number(c.args, "duree", 0);
    const std::string unite = engine::text(c.args, "unite", "months");
    const bool departCompte = engine::flag(c.args, "departCompte", false);
    const std::string pays = engine::text(c.args, "pays", "other");
    Result r;
    // The null goes in first so that both early returns hand back the same shape as a successful
    // call.
    r.value = {{"echeance", nullptr}};
    const auto start = parseISO(debut);
    if (!start) return r;
    const auto d = deadline(*start, duree, unitOf(unite), departCompte, pays);
    if (!d) return r;
    r.value["echeance"] = {{"date", isoOf(d->date)},      {"ramene", d->clamped},          {"regle", d->rule},
                           {"feriesSautes", d->holidays}, {"feriesConnus", d->holidaysKnown}, {"n", d->n}};
    return r;
}

// The answer keeps one entry per input, in the same order, so the caller can match the two lists
// by index.
Result datesEntry(const Call& c) {
    const std::string locale = engine::text(c.args, "locale", "fr-FR");
    const auto it = c.args.find("dates");
    // A missing list, a value that is no array and a list of 1001 entries are refused alike; 1000
    // entries still pass.
    if (it == c.args.end() || !it->is_array() || it->size() > 1000)
        throw EngineError("argument", "Liste de dates attendue : dates.", {{"champ", "dates"}});
    Json out = Json::array();
    for (const auto& v : *it) {
        // An entry that is no string takes the same path as an unreadable date.
        const auto d = v.is_string() ? parseISO(v.get<std::string>()) : std::nullopt;
        if (!d) {
            // The null holds the place of the bad date; skipping it would shift the entries after
            // it.
            out.push_back(nullptr);
            continue;
        }
        out.push_back({{"iso", isoOf(*d)}, {"simple", plainDate(*d, locale)}, {"court", shortDate(*d)},
                       {"weekEnd", isWeekend(*d)}, {"jourSemaine", everyday::mecanismes::jourSemaine(*d)}});
    }
    return {{{"dates", out}}, {}};
}

Result wordsEntry(const Call& c) {
    const double montant = engine::number(c.args, "montant");
    // The finite test is needed for NaN, which would pass the comparison. The limit applies to the
    // magnitude, so negative amounts go through, and 1e15 itself is refused.
    if (!std::isfinite(montant) || std::fabs(montant) >= 1e15)
        throw EngineError("montantInvalide", "Saisissez un montant inférieur à un million de milliards.", {{"champ", "montant"}});
    return {{{"lettres", amountInWords(montant, engine::text(c.args, "devise", "EUR"))}}, {}};
}

// The arguments that documentEntry and fontsEntry share, with their defaults already applied and
// the blocks already through finalize.
struct Request {
    Json blocks;
    std::string locale, title, footer;
    std::vector<std::string> file;
};

// Both document entries read their arguments here, so the fonts asked for by fontsEntry are judged
// on the same text that documentEntry renders.
Request readRequest(const Call& c) {
    Request q;
    const auto it = c.args.find("blocs");
    if (it == c.args.end() || !it->is_array())
        throw EngineError("argument", "Liste de blocs attendue : blocs.", {{"champ", "blocs"}});
    q.locale = engine::text(c.args, "locale", "fr");
    // The locale must be read before this call, which takes it along with the raw blocks.
    q.blocks = finalize(*it, q.locale);
    q.title = engine::text(c.args, "titre", "Document");
    q.footer = engine::text(c.args, "pied");
    if (const auto f = c.args.find("fichier"); f != c.args.end() && f->is_array())
        for (const auto& p : *f)
            if (p.is_string()) q.file.push_back(p.get<std::string>());
    // The file name gets at least one part: a missing list, a value that is no array and a list
    // without strings all end up as "document".
    if (q.file.empty()) q.file.push_back("document");
    return q;
}

// The text is rendered first, then the fonts are read if they came with the call, then the PDF is
// drawn. The text-only mode leaves before the drawing, at one of two points depending on whether a
// font came along.
Result documentEntry(const Call& c) {
    const Request q = readRequest(c);
    pdf::Bytes regular, bold;
    // Fonts are recognised by exact file name. Other files are ignored, and the last of two files
    // with the same name wins.
    for (const engine::File& f : c.files) {
        if (f.name == pdf::kPoliceReguliere) regular = f.bytes;
        else if (f.name == pdf::kPoliceGrasse) bold = f.bytes;
    }
    PdfDocOptions o;
    o.title = q.title;
    o.footer = q.footer;
    o.locale = q.locale;
    const std::string text = renderText(q.blocks, q.locale);
    // With no font to read, the preview can answer at once. When a font came along, it goes on to
    // the second test below, so that the lost characters are counted with that font taken into
    // account.
    if (engine::flag(c.args, "texteSeul", false) && regular.empty() && bold.empty())
        return {{{"texte", text}, {"perdus", lostChars(text)}, {"fichier", fileName(q.file)}}, {}};
    try {
        // One font is enough to enter, the other then being passed as empty bytes. Both buffers
        // are moved from and must not be read afterwards. o.fonts stays null unless presentes()
        // holds, and lostChars and policesIncorporees follow that pointer.
        if (!regular.empty() || !bold.empty()) {
            auto fonts = std::make_shared<const pdf::PolicesLivrees>(pdf::lirePolicesLivrees(std::move(regular), std::move(bold)));
            if (fonts->presentes()) o.fonts = fonts;
        }
        const std::string name = fileName(q.file);
        if (engine::flag(c.args, "texteSeul", false))
            return {{{"texte", text}, {"perdus", lostChars(text, o.fonts.get())}, {"fichier", name}}, {}};
        const RenderedPdf pdfDoc = renderPdf(q.blocks, o);
        Result r;
        r.value = {{"texte", text},
                   {"perdus", lostChars(text, o.fonts.get())},
                   {"fichier", name},
                   {"pages", pdfDoc.pages},
                   {"policesIncorporees", o.fonts != nullptr}};
        r.files.push_back({name, "application/pdf", pdfDoc.bytes});
        return r;
    } catch (const pdf::PdfError& e) {
        // A PdfError from reading the fonts or drawing the pages leaves as an EngineError with the
        // same code, message and values. Other exceptions pass through unchanged.
        Json values = Json::object();
        for (const auto& [k, v] : e.valeurs) values[k] = v;
        throw EngineError(e.code, e.what(), values);
    }
}

// Loss is tested without any font: if at least one character would be lost, both font files are
// named, otherwise the list is empty. The caller asks this before admin.document and sends the
// named files with that call.
Result fontsEntry(const Call& c) {
    const Request q = readRequest(c);
    const bool needed = !lostChars(renderText(q.blocks, q.locale)).empty();
    return {{{"polices", needed ? Json{pdf::kPoliceReguliere, pdf::kPoliceGrasse} : Json::array()}}, {}};
}

}  // namespace

// The first string of each entry is the name it is registered under, so changing one breaks the
// pages that use it.
void enregistrer(engine::Registry& registry) {
    registry.add({"admin.deadline", "admin",
                  "Échéance d'un délai : {debut, duree, unite: days|weeks|months|years|working, departCompte, pays} → {echeance}",
                  deadlineEntry});
    registry.add({"admin.dates", "admin", "Dates écrites comme dans un document : {dates: [AAAA-MM-JJ], locale} → {dates}", datesEntry});
    registry.add({"admin.words", "admin", "Montant en toutes lettres : {montant, devise: EUR|MAD} → {lettres}", wordsEntry});
    registry.add({"admin.document", "admin",
                  "Document administratif en PDF et en texte : {blocs, titre, pied, locale, fichier} (+ polices) → {texte, perdus, fichier, pages}",
                  documentEntry});
    registry.add({"admin.document.polices", "admin", "polices à fournir à admin.document pour son texte hors WinAnsi", fontsEntry});
}

}  // namespace quorix::admin
