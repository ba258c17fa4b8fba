// The family's own entries: a finance table exported as a PDF or a CSV. The pages build the
// table (already worded and formatted in their language) at click time; the runner takes the
// same request: quorix finance.table-pdf --json '{…}' -o DIR. A table whose text leaves
// WinAnsi (an Arabic page, a designation in Greek) asks for the shipped fonts through
// "finance.table-pdf.polices"; the page fetches them, the runner finds them, and both pass
// them as the files DejaVuSans.ttf and DejaVuSans-Bold.ttf.
#include "finance.h"

#include "incorporation.h"

namespace quorix::finance {

namespace {

// The shipped fonts among the call's files (none: the standard fonts). A damaged font file is
// refused with the font reader's code and message.
pdf::PolicesLivrees policesDe(const engine::Call& c) {
    pdf::Bytes regulier, gras;
    for (const engine::File& f : c.files) {
        if (f.name == pdf::kPoliceReguliere) regulier = f.bytes;
        else if (f.name == pdf::kPoliceGrasse) gras = f.bytes;
    }
    try {
        return pdf::lirePolicesLivrees(std::move(regulier), std::move(gras));
    } catch (const pdf::PdfError& e) {
        engine::Json valeurs = engine::Json::object();
        for (const auto& [cle, valeur] : e.valeurs) valeurs[cle] = valeur;
        throw engine::EngineError(e.code, e.what(), std::move(valeurs));
    }
}

engine::Result exporter(const engine::Call& c, bool pdf) {
    const Export e = lireExport(c.args);
    engine::Result r;
    if (pdf) {
        const std::string nom = nomExport(e, "pdf");
        const pdf::PolicesLivrees polices = policesDe(c);
        const pdf::PolicesLivrees* jeu = polices.presentes() ? &polices : nullptr;
        r.value = {{"fichier", nom}, {"nonImprimables", nonImprimables(e, jeu)},
                   {"policesIncorporees", jeu != nullptr && besoinPolices(e)}};
        r.files.push_back({nom, "application/pdf", pdfTable(e, "", jeu)});
    } else {
        const std::string nom = nomExport(e, "csv");
        const std::string csv = toCsv(e);
        r.value = {{"fichier", nom}};
        r.files.push_back({nom, "text/csv;charset=utf-8", std::vector<std::uint8_t>(csv.begin(), csv.end())});
    }
    return r;
}

}  // namespace

void enregistrer(engine::Registry& registry) {
    registry.add({"finance.table-pdf", "finance", "tableau financier en PDF paginé (A4, en-tête répété, pied de page)",
                  [](const engine::Call& c) { return exporter(c, true); }});
    registry.add({"finance.table-pdf.polices", "finance", "polices à fournir à finance.table-pdf pour son texte hors WinAnsi",
                  [](const engine::Call& c) {
                      engine::Result r;
                      r.value = {{"polices", besoinPolices(lireExport(c.args))
                                                 ? engine::Json{pdf::kPoliceReguliere, pdf::kPoliceGrasse}
                                                 : engine::Json::array()}};
                      return r;
                  }});
    registry.add({"finance.table-csv", "finance", "tableau financier en CSV (« ; », BOM, CR LF, virgule décimale)",
                  [](const engine::Call& c) { return exporter(c, false); }});
}

}  // namespace quorix::finance
