// Helpers shared by the marketing family's tests: the code of a refusal, and a Python
// script run as an independent oracle.
#pragma once

#include <engine.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

namespace quorix::marketing::essai {

// Runs `f` and returns the code of the EngineError it throws ("" when it does not throw).
inline std::string codeDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const engine::EngineError& e) {
        return e.code;
    }
    return "";
}

// The standard output of /usr/bin/python3 running `script` with `argument` (a file path,
// say). Throws when Python cannot be run or the script fails, so a broken oracle is never
// read as an empty answer.
inline std::string python(const std::string& nom, const std::string& script, const std::string& argument = "") {
    const std::filesystem::path dir = QUORIX_TEST_TMP;
    std::filesystem::create_directories(dir);
    // "oracle-…": a script named after a module (csv.py) would shadow it.
    const auto chemin = dir / ("oracle-" + nom + ".py");
    std::ofstream(chemin) << script;
    const std::string cmd = "/usr/bin/python3 " + chemin.string() + (argument.empty() ? "" : " " + argument);
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) throw std::runtime_error("python3 cannot be run");
    std::string sortie;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) sortie.append(buf, n);
    if (pclose(p) != 0) throw std::runtime_error("the oracle " + nom + " failed");
    return sortie;
}

}  // namespace quorix::marketing::essai
