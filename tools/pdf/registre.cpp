/*
 * Registers the PDF operations with the engine's registry: the calculation note and the fonts it
 * needs, then the reading, image export, merging and page extraction of existing PDFs. A handler
 * reads its arguments and files from the call, hands them to the PDF functions, and returns a JSON
 * value, with output files beside it when it produces some. The handlers share no state, so they
 * can run in any order. Those wrapped in avecErreursPdf turn a PdfError into the error type the
 * registry's callers expect.
 */
#include "registre.h"

#include "assemblage.h"
#include "note.h"
#include "page.h"
#include "texte.h"

#include <string_view>

namespace quorix::pdf {

namespace {

// A failure of the PDF engines as the boundary's error: its code, the French text and the
// values of its placeholders, for the page to say it in its own language.
engine::EngineError erreurPdf(const PdfError& e) {
    // Starts as an object so that an error without placeholders still carries an empty object
    // rather than a null.
    engine::Json valeurs = engine::Json::object();
    for (const auto& [cle, valeur] : e.valeurs) valeurs[cle] = valeur;
    return engine::EngineError(e.code, e.what(), std::move(valeurs));
}

// The call is the entry point's own: its files are moved into the reader, never copied.
engine::File& premierFichier(engine::Call& call) {
    // Checked before taking the first element, since front() on an empty list is undefined
    // behaviour. Further files in the call are ignored by the operations that use this helper.
    if (call.files.empty()) throw engine::EngineError("argument", "Choisissez un fichier PDF.");
    return call.files.front();
}

// "rapport.pdf" → "rapport".
std::string sansExtension(const std::string& name) {
    // Only the last dot counts, so "plan.v2.pdf" gives "plan.v2". A leading dot is not an
    // extension: ".pdf" stays whole.
    const std::size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    // Reached with an empty base only when the name itself is empty, because a dot at index 0
    // never cuts. The extracted file is then called "document-extrait.pdf".
    return base.empty() ? "document" : base;
}

// What became of the bookmarks and catalogue entries, for the page to show under the result.
engine::Json jsonBilan(const std::optional<BilanStructure>& b) {
    // An unset report becomes a JSON null, which lets the page tell "no report" from a report
    // whose counts are all zero.
    if (!b) return nullptr;
    return {{"signets", b->signets},
            {"signetsConserves", b->signetsConserves},
            {"signetsPerdus", b->signetsPerdus},
            {"repris", b->repris},
            {"perdus", b->perdus}};
}

// Runs f at once and returns its result, so handlers may capture their locals by reference. Only
// PdfError is translated; an EngineError thrown inside, such as the one for a missing file, passes
// through unchanged.
template <class F>
engine::Result avecErreursPdf(F&& f) {
    try {
        return f();
    } catch (const PdfError& e) {
        throw erreurPdf(e);
    }
}

}  // namespace

// Handlers that consume their files take the call by value, because premierFichier and the moves
// out of the files need a modifiable call. The two note handlers only read theirs and take it by
// const reference.
void enregistrer(engine::Registry& registry) {
    // The calculation note of any calculator: its view hands over the state on screen, and the
    // shipped fonts (files DejaVuSans.ttf, DejaVuSans-Bold.ttf) when "calc-note.polices" asks
    // for them. Without them, the note keeps to the standard fonts.
    registry.add({"calc-note", "calc-note", "note de calcul PDF d'un calculateur (hypothèses, étapes, résultat)",
                  [](const engine::Call& call) {
                      return avecErreursPdf([&] {
                          const note::Demande demande = note::lireDemande(call.args);
                          Bytes regulier, gras;
                          // Fonts are recognised by exact file name, in whatever order they come.
                          // Other files are ignored, and if a name occurs twice the last one wins.
                          for (const engine::File& f : call.files) {
                              if (f.name == kPoliceReguliere) regulier = f.bytes;
                              else if (f.name == kPoliceGrasse) gras = f.bytes;
                          }
                          const PolicesLivrees polices = lirePolicesLivrees(std::move(regulier), std::move(gras));
                          // A null set means standard fonts only. The pointer refers to the local
                          // above, so it must not outlive this handler.
                          const PolicesLivrees* jeu = polices.presentes() ? &polices : nullptr;
                          engine::Result r;
                          // policesIncorporees needs both conditions: fonts supplied, and a text
                          // that requires them. Supplying fonts for a note that fits WinAnsi still
                          // reports false.
                          r.value = {{"empreinte", note::empreinte(demande)}, {"fichier", note::nomFichier(demande)},
                                     {"nonImprimables", note::caracteresNonImprimables(demande, jeu)},
                                     {"policesIncorporees", jeu != nullptr && note::besoinPolices(demande)}};
                          r.files.push_back({note::nomFichier(demande), "application/pdf", note::composerNote(demande, "", jeu)});
                          return r;
                      });
                  }});
    // The font files a note needs beyond the standard fonts (none when its text fits WinAnsi):
    // the page fetches them, the runner reads them, and both pass them to "calc-note".
    registry.add({"calc-note.polices", "calc-note", "polices à fournir à calc-note pour son texte hors WinAnsi",
                  [](const engine::Call& call) {
                      const note::Demande demande = note::lireDemande(call.args);
                      engine::Result r;
                      // Both weights are asked for together or not at all; the empty array keeps
                      // the field a list in either case.
                      r.value = {{"polices", note::besoinPolices(demande) ? engine::Json{kPoliceReguliere, kPoliceGrasse}
                                                                           : engine::Json::array()}};
                      return r;
                  }});

    registry.add({"pdf-pages", "atelier-pdf-ui", "pages d'un PDF et leurs dimensions (points et millimètres)",
                  [](engine::Call call) {
                      return avecErreursPdf([&] {
                          engine::Result r;
                          engine::Json pages = engine::Json::array();
                          // mm(1) is the number of points in one millimetre, so dividing by it
                          // converts back: a width of 595.28 points gives about 210 mm.
                          for (const PageInfo& p : listerPages(std::move(premierFichier(call).bytes)))
                              pages.push_back({{"largeur", p.w}, {"hauteur", p.h}, {"rotation", p.rot},
                                               {"largeurMm", p.w / mm(1)}, {"hauteurMm", p.h / mm(1)}});
                          r.value = {{"nombre", pages.size()}, {"pages", pages}};
                          return r;
                      });
                  }});

    registry.add({"pdf-text", "atelier-pdf-ui", "texte de chaque page d'un PDF",
                  [](engine::Call call) {
                      return avecErreursPdf([&] {
                          auto doc = loadPdf(std::move(premierFichier(call).bytes));
                          engine::Json pages = engine::Json::array();
                          // One entry per page, in page order, so index 0 holds the text of page
                          // 1.
                          for (const PageRecord& p : doc->getPages()) pages.push_back(extractPageText(*doc, p));
                          engine::Result r;
                          r.value = {{"pages", pages}};
                          return r;
                      });
                  }});

    registry.add({"pdf-images", "atelier-pdf-ui", "images des pages d'un PDF (JPEG tels quels, les autres en PNG)",
                  [](engine::Call call) {
                      return avecErreursPdf([&] {
                          auto doc = loadPdf(std::move(premierFichier(call).bytes));
                          engine::Result r;
                          engine::Json images = engine::Json::array();
                          // One counter object is passed for every page, so the totals reported
                          // below cover the whole document.
                          ExportStats stats;
                          const auto& pages = doc->getPages();
                          for (std::size_t i = 0; i < pages.size(); ++i)
                              for (ImageFichier& f : exporterImages(*doc, pages[i], i, &stats)) {
                                  // The JSON entry and the file are pushed together, which keeps
                                  // both lists in the same order. Page numbers count from 1 while
                                  // the loop index counts from 0. The bytes are moved out only
                                  // after the entry has been filled.
                                  images.push_back({{"fichier", f.nom}, {"page", i + 1}, {"largeur", f.largeur},
                                                    {"hauteur", f.hauteur}});
                                  r.files.push_back({f.nom, f.mime, std::move(f.octets)});
                              }
                          r.value = {{"images", images},
                                     {"ecrites", stats.ecrites},
                                     {"ignorees", stats.ignorees()},
                                     {"ignoreesParMotif",
                                      {{"codecNonPrisEnCharge", stats.codecNonPrisEnCharge},
                                       {"formatNonReconnu", stats.formatNonReconnu},
                                       {"illisibles", stats.illisibles},
                                       {"horsVolume", stats.horsVolume}}}};
                          return r;
                      });
                  }});

    registry.add({"pdf-merge", "atelier-pdf-ui", "assemble les pages de plusieurs PDF, dans l'ordre des fichiers",
                  [](engine::Call call) {
                      return avecErreursPdf([&] {
                          std::vector<Bytes> files;
                          for (engine::File& f : call.files) files.push_back(std::move(f.bytes));
                          // Covers a call without files, for which the loop above leaves the list
                          // empty.
                          if (files.empty()) throw engine::EngineError("argument", "Choisissez au moins un fichier PDF.");
                          engine::Result r;
                          std::optional<BilanStructure> bilan;
                          // The merge must run before the value is built, since it is what can
                          // fill bilan through the pointer.
                          r.files.push_back({"fusion.pdf", "application/pdf", fusionnerPdf(std::move(files), &bilan)});
                          r.value = {{"fichier", "fusion.pdf"}, {"bilan", jsonBilan(bilan)}};
                          return r;
                      });
                  }});

    registry.add({"pdf-extract", "atelier-pdf-ui", "extrait des pages d'un PDF (« pages » : \"1-3, 5; 8-\")",
                  [](engine::Call call) {
                      return avecErreursPdf([&] {
                          engine::File& f = premierFichier(call);
                          const std::string plage = engine::text(call.args, "pages");
                          // "rapport.pdf" gives "rapport-extrait.pdf". The same name goes to the
                          // output file and to the "fichier" field, so the page can match them.
                          const std::string name = sansExtension(f.name) + "-extrait.pdf";
                          engine::Result r;
                          std::optional<BilanStructure> bilan;
                          // Only the bytes are moved out of f. As with the merge, the report is
                          // read on the next line, after this call has had its chance to set it.
                          r.files.push_back({name, "application/pdf", extrairePages(std::move(f.bytes), plage, &bilan)});
                          r.value = {{"fichier", name}, {"bilan", jsonBilan(bilan)}};
                          return r;
                      });
                  }});
}

}  // namespace quorix::pdf
