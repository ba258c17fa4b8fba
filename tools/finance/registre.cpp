// The family's own entries: a finance table exported as a PDF or a CSV. The pages build the
// table (already worded and formatted in their language) at click time; the runner takes the
// same request: quorix finance.table-pdf --json '{…}' -o DIR.
#include "finance.h"

namespace quorix::finance {

namespace {

engine::Result exporter(const engine::Call& c, bool pdf) {
    const Export e = lireExport(c.args);
    engine::Result r;
    if (pdf) {
        const std::string nom = nomExport(e, "pdf");
        r.value = {{"fichier", nom}, {"nonImprimables", nonImprimables(e)}};
        r.files.push_back({nom, "application/pdf", pdfTable(e)});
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
    registry.add({"finance.table-csv", "finance", "tableau financier en CSV (« ; », BOM, CR LF, virgule décimale)",
                  [](const engine::Call& c) { return exporter(c, false); }});
}

}  // namespace quorix::finance
