// Helpers of the pdf tests: a scratch folder and the independent readers (qpdf, poppler-utils)
// run on the files the tests write.
#pragma once

#include "objets.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::pdf::test {

// A fresh folder under QUORIX_TEST_TMP (or the system's temporary folder).
inline std::filesystem::path scratchDir() {
    static std::filesystem::path dir = [] {
#ifdef QUORIX_TEST_TMP
        std::filesystem::path base = QUORIX_TEST_TMP;
#else
        std::filesystem::path base = std::filesystem::temp_directory_path();
#endif
        std::filesystem::create_directories(base);
        std::string templ = (base / "pdf-XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
        return std::filesystem::path(templ);
    }();
    return dir;
}

inline std::filesystem::path writeFile(const std::string& name, const Bytes& bytes) {
    std::filesystem::path p = scratchDir() / name;
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
}

// The whole file's bytes (empty when it cannot be read).
inline Bytes readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Run {
    int status = -1;
    std::string out;  // standard output and error together
};

// Runs a shell command and collects what it prints.
inline Run run(const std::string& command) {
    Run r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    int st = pclose(pipe);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline std::string quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

inline bool haveTool(const char* name) { return run(std::string("command -v ") + name).status == 0; }

inline std::string text(ByteView b) { return std::string(b.begin(), b.end()); }

// A file written by hand from its objects (numbered from 1 in order) with a correct classic
// table; `before` goes ahead of the header, `trailerExtra` into the trailer after /Root 1 0 R.
// `offsetsOut` receives where each object starts, for tests that damage the file afterwards.
inline std::string fichierDObjets(const std::vector<std::string>& objets, const std::string& trailerExtra = "",
                                  const std::string& before = "", std::vector<std::size_t>* offsetsOut = nullptr) {
    std::string f = before + "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objets.size(); ++i) {
        offsets.push_back(f.size());
        f += std::to_string(i + 1) + " 0 obj\n" + objets[i] + "\nendobj\n";
    }
    const std::size_t xref = f.size();
    f += "xref\n0 " + std::to_string(objets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t o : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        f += line;
    }
    f += "trailer\n<< /Size " + std::to_string(objets.size() + 1) + " /Root 1 0 R" + trailerExtra +
         " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    if (offsetsOut) *offsetsOut = offsets;
    return f;
}

}  // namespace quorix::pdf::test
