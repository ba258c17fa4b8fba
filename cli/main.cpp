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
#include "base64.h"
#include "commun.h"
#include "engine.h"
#include "hash/engine.h"
#include "sha256.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;
using quorix::engine::Json;

namespace {

// One row of the tool catalogue. An empty op means the implementation has a single form; list()
// then prints impl alone instead of "impl/op".
struct CatalogueTool {
    const char* impl;
    const char* op;
    const char* slug;
};
// The rows come from an included table and stay constant at run time. list() walks them to match
// each page with the registry's entries through impl.
constexpr CatalogueTool kTools[] = {
#include "tool_table.inc"
};

}  // namespace

#include "familles.inc"

namespace {

// Every family's entries and the common ones, as in the pages' engine modules.
quorix::engine::Registry& registry() {
    static quorix::engine::Registry r = [] {
        quorix::engine::Registry x;
        enregistrerFamilles(x);
        return x;
    }();
    return r;
}

int usage() {
    std::cerr << "usage : quorix list\n"
                 "        quorix <outil ou fonction> [--json ARGS] [FICHIER…] [-o DOSSIER]\n"
                 "        quorix batch   (une demande JSON par ligne sur l'entrée, une réponse par ligne)\n"
                 "        quorix pdf pages FICHIER.pdf…\n"
                 "        quorix pdf merge -o SORTIE.pdf FICHIER.pdf…\n"
                 "        quorix pdf extract -o SORTIE.pdf FICHIER.pdf PAGES   (PAGES : 1-3, 5; 8-)\n"
                 "        quorix pdf text FICHIER.pdf   (texte des pages, séparées par un saut de page)\n"
                 "        quorix pdf images -o DOSSIER FICHIER.pdf   (JPEG tels quels, les autres en PNG)\n";
    return 2;
}

// A regular file opened for reading, or -1 once the reason is printed. Anything else named on
// the command line (a folder, a pipe, a device) is refused with a message: opened without
// blocking and looked at before a byte is read, so a pipe with no writer cannot hold the
// runner, and nothing is sized from a folder's offsets.
int openRegularFile(const std::string& path, struct stat& st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const char* why = errno == ENOENT ? "introuvable" : errno == EACCES ? "accès refusé" : std::strerror(errno);
        std::cerr << "quorix : impossible de lire « " << path << " » (" << why << ").\n";
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        std::cerr << "quorix : « " << path << " » n'est pas un fichier"
                  << (S_ISDIR(st.st_mode) ? " (c'est un dossier)" : "") << ".\n";
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Reads a whole regular file.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    struct stat st{};
    const int fd = openRegularFile(path, st);
    if (fd < 0) return std::nullopt;
    // Straight into the buffer: a merge holds its inputs for its whole life, so no second copy.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = n == 0 && (bytes.resize(done), true);  // a file that shrank while read
        else done += std::size_t(n);
    }
    ::close(fd);
    if (!ok) {
        std::cerr << "quorix : impossible de lire « " << path << " ».\n";
        return std::nullopt;
    }
    return bytes;
}

// Writes the whole file or nothing: a temporary file beside the target, renamed over it once
// complete, so a failure never leaves a half-written file under the target's name.
bool writeAtomically(const fs::path& target, const std::vector<std::uint8_t>& bytes) {
    // A bare name such as "out.pdf" has no parent, so the current folder is used. The temporary
    // file must share the target's folder because rename cannot cross file systems.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // "dir/out.pdf" gives the template "dir/.out.pdf.XXXXXX". mkstemp overwrites the six X in
    // place, so the string must be writable, and temp then holds the real name for the later
    // calls.
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    bool ok = fd >= 0;
    if (ok) {
        std::size_t done = 0;
        // write may take fewer bytes than asked, so the loop resumes at done. A return of 0 counts
        // as failure too, otherwise the loop could spin without advancing.
        while (ok && done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) ok = false;
            else done += std::size_t(n);
        }
        // The system call stands before "&& ok" here and on the next line so that it runs even
        // after a failed write; swapping the operands would leak the descriptor. Syncing before
        // the rename puts the content on disk before the target's name points to it.
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        // mkstemp creates the file 0600; a produced document gets the usual permissions.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        std::error_code ec;
        // An error here is ignored on purpose of the result: the document is complete even if it
        // keeps the narrower mode.
        fs::permissions(temp, static_cast<fs::perms>(0666 & ~mask), ec);
        // rename replaces an existing target in one step. If an earlier step failed it is skipped,
        // the old target stays untouched and the temporary file is removed.
        ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
        if (!ok) std::remove(temp.c_str());
    }
    if (!ok) std::cerr << "quorix : impossible d'écrire « " << target.string() << " ».\n";
    return ok;
}

// Formats with a fixed number of decimals, rounding the last one: fixed(595.276, 2) gives
// "595.28". A text longer than 63 characters would be cut, not overflow the buffer.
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
void afficherBilan(const Json& b) {
    if (!b.is_object()) return;
    auto textes = [](const Json& a) {
        std::vector<std::string> out;
        for (const Json& x : a) out.push_back(x.get<std::string>());
        return out;
    };
    if (b.value("signets", 0) > 0) {
        const auto perdus = textes(b.value("signetsPerdus", Json::array()));
        std::cerr << "signets : " << b.value("signetsConserves", 0) << " conservé(s) sur " << b.value("signets", 0)
                  << (perdus.empty() ? "" : " ; perdu(s) : " + liste(perdus, true)) << "\n";
    }
    if (const auto repris = textes(b.value("repris", Json::array())); !repris.empty()) std::cerr << "repris : " << liste(repris, false) << "\n";
    if (const auto perdus = textes(b.value("perdus", Json::array())); !perdus.empty()) std::cerr << "non repris : " << liste(perdus, false) << "\n";
}

// One entry of the registry on files named on the command line. A file that cannot be
// read gives status 2; a refusal prints the entry's own message and gives status 1.
struct Answer {
    Json value;
    std::vector<quorix::engine::File> files;
};
std::optional<Answer> runEntry(const std::string& name, Json args, const std::vector<std::string>& paths, int& status) {
    quorix::engine::Call call;
    call.args = std::move(args);
    for (const std::string& path : paths) {
        auto bytes = readFile(path);
        if (!bytes) {
            status = 2;
            return std::nullopt;
        }
        call.files.push_back({fs::path(path).filename().string(), "application/pdf", std::move(*bytes)});
    }
    Answer answer;
    const Json result = quorix::engine::runToJson(registry(), name, std::move(call), answer.files);
    if (!result["ok"].get<bool>()) {
        std::cerr << "quorix : " << result["error"]["message"].get<std::string>() << "\n";
        status = 1;
        return std::nullopt;
    }
    answer.value = result["value"];
    return answer;
}

// quorix pdf …: page listing, text, pictures, merging and extraction from a terminal,
// through the pdf family's entries, as the pages call them.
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
    int status = 0;
    if (action == "pages") {
        if (args.empty() || output) return usage();
        for (const std::string& path : args) {
            const auto answer = runEntry("pdf-pages", Json::object(), {path}, status);
            if (!answer) return status;
            const Json& pages = answer->value["pages"];
            if (args.size() > 1) std::cout << path << "\n";
            std::cout << pages.size() << (pages.size() > 1 ? " pages" : " page") << "\n";
            for (std::size_t i = 0; i < pages.size(); ++i) {
                const Json& p = pages[i];
                const int rotation = p["rotation"].get<int>();
                std::cout << "page " << i + 1 << "\t" << fixed(p["largeur"], 2) << " x " << fixed(p["hauteur"], 2) << " pt\t"
                          << fixed(p["largeurMm"], 1) << " x " << fixed(p["hauteurMm"], 1) << " mm"
                          << (rotation ? "\trotation " + std::to_string(rotation) : "") << "\n";
            }
        }
        return 0;
    }
    if (action == "text") {
        if (args.size() != 1 || output) return usage();
        const auto answer = runEntry("pdf-text", Json::object(), args, status);
        if (!answer) return status;
        const Json& pages = answer->value["pages"];
        for (std::size_t i = 0; i < pages.size(); ++i) std::cout << (i ? "\f" : "") << pages[i].get<std::string>() << "\n";
        return 0;
    }
    if (action == "images") {
        if (args.size() != 1 || !output) return usage();
        const auto answer = runEntry("pdf-images", Json::object(), args, status);
        if (!answer) return status;
        std::error_code ec;
        fs::create_directories(*output, ec);
        // File names are made by the exporter from the page number and the resource name,
        // reduced to letters and digits: nothing from the file can point elsewhere.
        for (const auto& image : answer->files)
            if (!writeAtomically(*output / fs::path(image.name).filename(), image.bytes)) return 1;
        const Json& v = answer->value;
        std::cerr << "quorix : " << v["ecrites"].get<std::size_t>() << " image(s) écrite(s) dans " << output->string() << "\n";
        if (const std::size_t ignorees = v["ignorees"]; ignorees) {
            std::cerr << "quorix : " << ignorees << " image(s) non extraite(s) :";
            const char* sep = " ";
            auto motif = [&](const char* cle, const char* texte) {
                const std::size_t n = v["ignoreesParMotif"].value(cle, std::size_t(0));
                if (!n) return;
                std::cerr << sep << n << " " << texte;
                sep = ", ";
            };
            motif("codecNonPrisEnCharge", "en CCITT ou JBIG2 (non décodés)");
            motif("formatNonReconnu", "d'un format d'échantillons non reconnu");
            motif("illisibles", "illisible(s)");
            motif("horsVolume", "au-delà du volume permis par page");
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
        const std::vector<std::string> inputs(args.begin(), action == "extract" ? args.begin() + 1 : args.end());
        for (const std::string& input : inputs)
            if (fs::exists(*output) && fs::exists(input) && fs::equivalent(*output, input)) {
                std::cerr << "quorix : le fichier à écrire « " << output->string() << " » est aussi un fichier lu.\n";
                return 2;
            }
        const Json call = action == "extract" ? Json{{"pages", args[1]}} : Json::object();
        const auto answer = runEntry(action == "merge" ? "pdf-merge" : "pdf-extract", call, inputs, status);
        if (!answer) return status;
        if (answer->files.empty() || !writeAtomically(*output, answer->files.front().bytes)) return 1;
        std::cerr << "quorix : écrit " << output->string() << "\n";
        afficherBilan(answer->value["bilan"]);
        return 0;
    }
    std::cerr << "quorix : action pdf inconnue « " << action << " » (pages, merge, extract, text ou images).\n";
    return 2;
}

// Entries that read their files piece by piece: a file is opened and checked as readFile
// does, then read kMorceauSha bytes at a time, never whole in memory.
struct OpenFile {
    std::string path;
    int fd;
};

int streamedEntry(const Json& args, const std::vector<OpenFile>& files) {
    std::vector<quorix::text::FichierEnFlux> sources;
    for (const auto& f : files)
        sources.push_back({fs::path(f.path).filename().string(), [&f](std::uint8_t* buffer, std::size_t size) -> std::size_t {
                               for (;;) {
                                   const ssize_t n = ::read(f.fd, buffer, size);
                                   if (n >= 0) return std::size_t(n);
                                   if (errno != EINTR)
                                       throw quorix::engine::EngineError(
                                           "fichierIllisible", "Impossible de lire « " + f.path + " ».", {{"name", f.path}});
                               }
                           }});
    try {
        const Json value = quorix::text::hashFichiersEnFlux(args, sources);
        std::cout << value.dump(2) << "\n";
        return 0;
    } catch (const quorix::engine::EngineError& e) {
        std::cerr << "quorix : " << e.what() << "\n";
        return 1;
    }
}

int list() {
    for (const auto& t : kTools) {
        std::string id = t.impl;
        if (*t.op) id += std::string("/") + t.op;
        std::string entries;
        // An entry belongs to a row when its tool equals impl, so rows that differ only by op show
        // the same entries. A row without any entry shows "-".
        for (const auto& e : registry().entries())
            if (e.tool == t.impl) entries += (entries.empty() ? "" : ", ") + e.name;
        std::cout << id << "\t" << t.slug << "\t" << (entries.empty() ? "-" : entries) << "\n";
    }
    // Shared entries that serve several pages (the calculation note, for one) have no page
    // of their own.
    for (const auto& e : registry().entries()) {
        // Finds entries whose tool matches no catalogue row. They are printed with "-" in the slug
        // column; entries with an empty tool are left out.
        bool page = false;
        for (const auto& t : kTools) page = page || e.tool == t.impl;
        if (!page && !e.tool.empty()) std::cout << e.name << "\t-\t" << e.name << "\n";
    }
    return 0;
}

// quorix batch: one call per line of standard input, {"entry", "args", "files": [{"name",
// "base64"}]}, one answer per line on standard output: the registry's answer as the pages get
// it ({"ok", "value"} or {"ok": false, "error": {code, message, values}}), with the files it
// produced by name, size and SHA-256. Nothing is written to disk. A line that is not such a
// call gets {"ok": false, "error": {"code": "demande", …}}; the batch goes on.
int batch() {
    std::string line;
    while (std::getline(std::cin, line)) {
        Json answer;
        try {
            const Json request = Json::parse(line);
            if (!request.is_object() || !request.contains("entry") || !request["entry"].is_string())
                throw std::runtime_error("une demande est un objet avec « entry »");
            quorix::engine::Call call;
            call.args = request.value("args", Json::object());
            if (!call.args.is_object()) throw std::runtime_error("« args » doit être un objet");
            for (const Json& f : request.value("files", Json::array())) {
                auto bytes = quorix::core::base64Decode(f.value("base64", std::string()));
                if (!bytes) throw std::runtime_error("fichier en Base64 invalide");
                call.files.push_back({f.value("name", std::string()), f.value("type", std::string()),
                                      std::vector<std::uint8_t>(bytes->begin(), bytes->end())});
            }
            std::vector<quorix::engine::File> produced;
            answer = quorix::engine::runToJson(registry(), request["entry"].get<std::string>(), std::move(call), produced);
            if (!produced.empty()) {
                Json files = Json::array();
                for (const auto& f : produced) {
                    quorix::core::Sha256 h;
                    h.update(std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size()));
                    files.push_back({{"name", f.name}, {"type", f.type}, {"size", f.bytes.size()}, {"sha256", quorix::core::toHex(h.finish())}});
                }
                answer["files"] = std::move(files);
            }
        } catch (const std::exception& e) {
            answer = {{"ok", false}, {"error", {{"code", "demande"}, {"message", e.what()}, {"values", Json::object()}}}};
        }
        std::cout << answer.dump() << "\n" << std::flush;
    }
    return 0;
}

}  // namespace

// An entry whose documents may need the shipped fonts names them through its ".polices"
// companion (calc-note.polices); they are read from QUORIX_FONTS, from fonts/ beside the
// runner, or from the system's DejaVu folder, and handed over with the other files. No
// network: a font found nowhere leaves the engine to its standard fonts.
static bool ajouterPolices(const std::string& name, quorix::engine::Call& call) {
    if (!registry().find(name + ".polices")) return true;
    std::vector<quorix::engine::File> rien;
    const Json besoin = quorix::engine::runToJson(registry(), name + ".polices", call, rien);
    if (!besoin.value("ok", false)) return true;  // the entry itself will say what is wrong
    std::vector<fs::path> dossiers;
    if (const char* env = std::getenv("QUORIX_FONTS"); env && *env) dossiers.emplace_back(env);
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) dossiers.push_back(exe.parent_path() / "fonts");
#ifdef QUORIX_SYSTEM_FONTS
    dossiers.emplace_back(QUORIX_SYSTEM_FONTS);
#endif
    for (const Json& nom : besoin["value"].value("polices", Json::array())) {
        const std::string n = nom.get<std::string>();
        for (const fs::path& d : dossiers) {
            if (!fs::is_regular_file(d / n, ec)) continue;
            auto bytes = readFile((d / n).string());
            if (!bytes) return false;
            call.files.push_back({n, "font/ttf", std::move(*bytes)});
            break;
        }
    }
    return true;
}

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string name = argv[1];
    if (name == "list") return list();
    if (name == "batch") return batch();
    if (name == "--help" || name == "-h") return usage(), 0;
    if (name == "pdf") return pdfCommand(argc, argv);

    quorix::engine::Call call;
    fs::path outDir = ".";
    // The file digests read their files piece by piece.
    const bool streamed = name == "hash.file";
    std::vector<OpenFile> openFiles;
    struct Closer {
        std::vector<OpenFile>& files;
        ~Closer() {
            for (const auto& f : files) ::close(f.fd);
        }
    } closer{openFiles};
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
        } else if (streamed) {
            struct stat st{};
            const int fd = openRegularFile(a, st);
            if (fd < 0) return 2;
            openFiles.push_back({a, fd});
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
    if (streamed) return streamedEntry(call.args, openFiles);
    if (!ajouterPolices(name, call)) return 2;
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
