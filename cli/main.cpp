// quorix: the tools' engines from a terminal.
//
//   quorix list
//   quorix <tool-id or entry> [--json ARGS] [FILE…] [-o DIR]
//
// ARGS is the JSON object the tool's page would pass; the result is printed as JSON and
// any produced file is written into DIR (the current folder by default).
#include "engine.h"
#include "../tools/everyday/registre.h"
#include "../tools/pdf/registre.h"
#include "../tools/text/registre.h"
#include "../tools/building/registre.h"

#include <filesystem>
#include <fstream>
#include <iostream>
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
                 "        quorix <outil ou fonction> [--json ARGS] [FICHIER…] [-o DOSSIER]\n";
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
            std::ifstream in(a, std::ios::binary);
            if (!in) {
                std::cerr << "quorix : impossible de lire « " << a << " ».\n";
                return 2;
            }
            std::ostringstream s;
            s << in.rdbuf();
            const std::string bytes = s.str();
            call.files.push_back({fs::path(a).filename().string(), "", std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
        }
    }
    if (!registry().find(name)) {
        std::cerr << "quorix : aucun calcul nommé « " << name << " » (quorix list donne la liste).\n";
        return 2;
    }
    std::vector<quorix::engine::File> produced;
    const Json answer = quorix::engine::runToJson(registry(), name, call, produced);
    if (!answer["ok"].get<bool>()) {
        std::cerr << "quorix : " << answer["error"]["message"].get<std::string>() << "\n";
        return 1;
    }
    for (const auto& f : produced) {
        // Only the file's own name is used: an engine cannot write outside DIR.
        const fs::path target = outDir / fs::path(f.name).filename();
        fs::create_directories(outDir);
        std::ofstream out(target, std::ios::binary);
        out.write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
        if (!out) {
            std::cerr << "quorix : impossible d'écrire « " << target.string() << " ».\n";
            return 1;
        }
        std::cerr << "quorix : écrit " << target.string() << "\n";
    }
    std::cout << answer["value"].dump(2) << "\n";
    return 0;
}
