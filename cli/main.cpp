// quorix: the tools' engines from a terminal.
//
//   quorix list
//   quorix <tool-id or entry> [--json ARGS] [FILE…] [-o DIR]
//   quorix pdf pages FILE…
//   quorix pdf merge -o OUT.pdf FILE…
//   quorix pdf extract -o OUT.pdf FILE PAGES
//   quorix pdf text FILE
//   quorix pdf images -o DIR FILE      (JPEG and JPEG 2000 as they stand, others as PNG)
//
// ARGS is the JSON object the tool's page would pass; the result is printed as JSON and
// any produced file is written into DIR (the current folder by default). Files are written
// whole or not at all: into a temporary file of the same folder, then renamed.
#include "engine.h"
#include "../tools/pdf/assemblage.h"
#include "../tools/pdf/page.h"
#include "../tools/pdf/texte.h"
#include "../tools/everyday/registre.h"
#include "../tools/pdf/registre.h"
#include "../tools/text/registre.h"
#include "../tools/building/registre.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;
using quorix::engine::Json;

namespace {

struct CatalogueTool {
    const char* impl;
    const char* op;
    const char* slug;
};
constexpr CatalogueTool kTools[] = {
#include "tool_table.inc"
};

quorix::engine::Registry& registry() {
    static quorix::engine::Registry r = [] {
        quorix::engine::Registry x;
        quorix::everyday::enregistrer(x);
        quorix::pdf::enregistrer(x);
        quorix::text::enregistrer(x);
        quorix::building::enregistrer(x);
        return x;
    }();
    return r;
}

int usage() {
    std::cerr << "usage : quorix list\n"
                 "        quorix <outil ou fonction> [--json ARGS] [FICHIER…] [-o DOSSIER]\n"
                 "        quorix pdf pages FICHIER.pdf…\n"
                 "        quorix pdf merge -o SORTIE.pdf FICHIER.pdf…\n"
                 "        quorix pdf extract -o SORTIE.pdf FICHIER.pdf PAGES   (PAGES : 1-3, 5; 8-)\n"
                 "        quorix pdf text FICHIER.pdf   (texte des pages, séparées par un saut de page)\n"
                 "        quorix pdf images -o DOSSIER FICHIER.pdf   (JPEG tels quels, les autres en PNG)\n";
    return 2;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    // Straight into the buffer: a merge holds its inputs for its whole life, so no second copy.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes;
    if (in) {
        const std::streamoff size = in.tellg();
        in.seekg(0);
        if (size >= 0) {
            bytes.resize(static_cast<std::size_t>(size));
            in.read(reinterpret_cast<char*>(bytes.data()), size);
        }
    }
    if (!in) {
        std::cerr << "quorix : impossible de lire « " << path << " ».\n";
        return std::nullopt;
    }
    return bytes;
}

// Writes the whole file or nothing: a temporary file beside the target, renamed over it once
// complete, so a failure never leaves a half-written file under the target's name.
bool writeAtomically(const fs::path& target, const std::vector<std::uint8_t>& bytes) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    bool ok = fd >= 0;
    if (ok) {
        std::size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) ok = false;
            else done += std::size_t(n);
        }
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        // mkstemp creates the file 0600; a produced document gets the usual permissions.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        std::error_code ec;
        fs::permissions(temp, static_cast<fs::perms>(0666 & ~mask), ec);
        ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
        if (!ok) std::remove(temp.c_str());
    }
    if (!ok) std::cerr << "quorix : impossible d'écrire « " << target.string() << " ».\n";
    return ok;
}

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string liste(const std::vector<std::string>& items, bool guillemets) {
    std::string out;
    for (const std::string& i : items) out += (out.empty() ? "" : ", ") + (guillemets ? "« " + i + " »" : i);
    return out;
}

// What became of the bookmarks and of the other document-wide entries: every loss is named.
void afficherBilan(const quorix::pdf::BilanStructure& b) {
    if (b.signets)
        std::cerr << "signets : " << b.signetsConserves << " conservé(s) sur " << b.signets
                  << (b.signetsPerdus.empty() ? "" : " ; perdu(s) : " + liste(b.signetsPerdus, true)) << "\n";
    if (!b.repris.empty()) std::cerr << "repris : " << liste(b.repris, false) << "\n";
    if (!b.perdus.empty()) std::cerr << "non repris : " << liste(b.perdus, false) << "\n";
}

// quorix pdf …: page listing, merging and extraction from a terminal.
int pdfCommand(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string action = argv[2];
    std::optional<fs::path> output;
    std::vector<std::string> args;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o") {
            if (i + 1 >= argc) {
                std::cerr << "quorix : -o attend le nom du fichier à écrire.\n";
                return 2;
            }
            output = argv[++i];
        } else if (a.size() > 1 && a[0] == '-' && !(action == "extract" && args.size() == 1)) {
            std::cerr << "quorix : option inconnue « " << a << " ».\n";
            return usage();
        } else {
            args.push_back(a);
        }
    }
    try {
        if (action == "pages") {
            if (args.empty() || output) return usage();
            for (const std::string& path : args) {
                auto bytes = readFile(path);
                if (!bytes) return 2;
                const auto pages = quorix::pdf::listerPages(std::move(*bytes));
                if (args.size() > 1) std::cout << path << "\n";
                std::cout << pages.size() << (pages.size() > 1 ? " pages" : " page") << "\n";
                for (std::size_t i = 0; i < pages.size(); ++i) {
                    const auto& p = pages[i];
                    std::cout << "page " << i + 1 << "\t" << fixed(p.w, 2) << " x " << fixed(p.h, 2) << " pt\t"
                              << fixed(p.w / quorix::pdf::mm(1), 1) << " x " << fixed(p.h / quorix::pdf::mm(1), 1)
                              << " mm" << (p.rot ? "\trotation " + std::to_string(p.rot) : "") << "\n";
                }
            }
            return 0;
        }
        if (action == "text") {
            if (args.size() != 1 || output) return usage();
            auto bytes = readFile(args[0]);
            if (!bytes) return 2;
            auto doc = quorix::pdf::loadPdf(std::move(*bytes));
            const auto& pages = doc->getPages();
            for (std::size_t i = 0; i < pages.size(); ++i)
                std::cout << (i ? "\f" : "") << quorix::pdf::extractPageText(*doc, pages[i]) << "\n";
            return 0;
        }
        if (action == "images") {
            if (args.size() != 1 || !output) return usage();
            auto bytes = readFile(args[0]);
            if (!bytes) return 2;
            auto doc = quorix::pdf::loadPdf(std::move(*bytes));
            const auto& pages = doc->getPages();
            std::error_code ec;
            fs::create_directories(*output, ec);
            quorix::pdf::ExportStats stats;
            for (std::size_t i = 0; i < pages.size(); ++i) {
                // File names are made by the exporter from the page number and the resource name,
                // reduced to letters and digits: nothing from the file can point elsewhere.
                for (const auto& image : quorix::pdf::exporterImages(*doc, pages[i], i, &stats))
                    if (!writeAtomically(*output / image.nom, image.octets)) return 1;
            }
            std::cerr << "quorix : " << stats.ecrites << " image(s) écrite(s) dans " << output->string() << "\n";
            if (stats.ignorees()) {
                std::cerr << "quorix : " << stats.ignorees() << " image(s) non extraite(s) :";
                const char* sep = " ";
                auto motif = [&](std::size_t n, const char* texte) {
                    if (!n) return;
                    std::cerr << sep << n << " " << texte;
                    sep = ", ";
                };
                motif(stats.codecNonPrisEnCharge, "en CCITT ou JBIG2 (non décodés)");
                motif(stats.formatNonReconnu, "d'un format d'échantillons non reconnu");
                motif(stats.illisibles, "illisible(s)");
                motif(stats.horsVolume, "au-delà du volume permis par page");
                std::cerr << ".\n";
            }
            return 0;
        }
        if (action == "merge" || action == "extract") {
            if (!output) {
                std::cerr << "quorix : indiquez le fichier à écrire avec -o SORTIE.pdf.\n";
                return 2;
            }
            if (action == "extract" ? args.size() != 2 : args.empty()) return usage();
            const std::size_t inputs = action == "extract" ? 1 : args.size();
            std::vector<quorix::pdf::Bytes> files;
            for (std::size_t i = 0; i < inputs; ++i) {
                if (fs::exists(*output) && fs::exists(args[i]) && fs::equivalent(*output, args[i])) {
                    std::cerr << "quorix : le fichier à écrire « " << output->string() << " » est aussi un fichier lu.\n";
                    return 2;
                }
                auto bytes = readFile(args[i]);
                if (!bytes) return 2;
                files.push_back(std::move(*bytes));
            }
            std::optional<quorix::pdf::BilanStructure> bilan;
            const quorix::pdf::Bytes out = action == "merge"
                                               ? quorix::pdf::fusionnerPdf(std::move(files), &bilan)
                                               : quorix::pdf::extrairePages(std::move(files[0]), args[1], &bilan);
            if (!writeAtomically(*output, out)) return 1;
            std::cerr << "quorix : écrit " << output->string() << "\n";
            if (bilan) afficherBilan(*bilan);
            return 0;
        }
    } catch (const quorix::pdf::PdfError& e) {
        std::cerr << "quorix : " << e.what() << "\n";
        return 1;
    }
    std::cerr << "quorix : action pdf inconnue « " << action << " » (pages, merge, extract, text ou images).\n";
    return 2;
}

int list() {
    for (const auto& t : kTools) {
        std::string id = t.impl;
        if (*t.op) id += std::string("/") + t.op;
        std::string entries;
        for (const auto& e : registry().entries())
            if (e.tool == t.impl) entries += (entries.empty() ? "" : ", ") + e.name;
        std::cout << id << "\t" << t.slug << "\t" << (entries.empty() ? "-" : entries) << "\n";
    }
    // Shared entries that serve several pages (the calculation note, for one) have no page
    // of their own.
    for (const auto& e : registry().entries()) {
        bool page = false;
        for (const auto& t : kTools) page = page || e.tool == t.impl;
        if (!page && !e.tool.empty()) std::cout << e.name << "\t-\t" << e.name << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string name = argv[1];
    if (name == "list") return list();
    if (name == "--help" || name == "-h") return usage(), 0;
    if (name == "pdf") return pdfCommand(argc, argv);

    quorix::engine::Call call;
    fs::path outDir = ".";
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--json" && i + 1 < argc) {
            try {
                call.args = Json::parse(argv[++i]);
            } catch (const Json::exception&) {
                std::cerr << "quorix : --json attend un objet JSON valide, par exemple '{\"montant\": 100}'.\n";
                return 2;
            }
            if (!call.args.is_object()) {
                std::cerr << "quorix : --json attend un objet JSON ({…}).\n";
                return 2;
            }
        } else if (a == "-o" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "quorix : option inconnue « " << a << " ».\n";
            return usage();
        } else {
            auto bytes = readFile(a);
            if (!bytes) return 2;
            call.files.push_back({fs::path(a).filename().string(), "", std::move(*bytes)});
        }
    }
    if (!registry().find(name)) {
        std::cerr << "quorix : aucun calcul nommé « " << name << " » (quorix list donne la liste).\n";
        return 2;
    }
    std::vector<quorix::engine::File> produced;
    const Json answer = quorix::engine::runToJson(registry(), name, std::move(call), produced);
    if (!answer["ok"].get<bool>()) {
        std::cerr << "quorix : " << answer["error"]["message"].get<std::string>() << "\n";
        return 1;
    }
    for (const auto& f : produced) {
        // Only the file's own name is used: an engine cannot write outside DIR.
        const fs::path target = outDir / fs::path(f.name).filename();
        std::error_code ec;
        fs::create_directories(outDir, ec);
        if (!writeAtomically(target, f.bytes)) return 1;
        std::cerr << "quorix : écrit " << target.string() << "\n";
    }
    std::cout << answer["value"].dump(2) << "\n";
    return 0;
}
