// Helpers shared by the tests of several text tools: the platform's own halves, played by
// independent implementations. Node runs the page's JSON, atob/btoa and URI functions
// (json-format, base64, url-encode), and ICU, which the webview itself uses, does the
// French case mapping the pages ask of the platform (text-case, dedupe-lines).
#pragma once

#include "engine.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorix::text::essai {

// ---- The platform itself as the oracle: Node runs the page's own JSON, atob/btoa and URI
// functions on the same inputs. -------------------------------------------------------------

inline constexpr const char* kOracle = R"js(
const fs = require('fs');
const [op, file] = process.argv.slice(2);
const cases = JSON.parse(fs.readFileSync(file, 'utf8'));
const essai = (f) => { try { return f(); } catch { return null; } };
const octets = (b) => Uint8Array.from(b, (c) => c.charCodeAt(0));
const f = {
  json: (s) => essai(() => { const v = JSON.parse(s); return [JSON.stringify(v, null, 2), JSON.stringify(v)]; }),
  nombre: (s) => String(JSON.parse(s)),
  btoa: (s) => btoa(String.fromCharCode(...new TextEncoder().encode(s))),
  atob: (s) => essai(() => new TextDecoder().decode(octets(atob(s.trim())))),
  encodeURI, encodeURIComponent,
  decodeURIComponent: (s) => essai(() => decodeURIComponent(s)),
}[op];
process.stdout.write(JSON.stringify(cases.map(f)));
)js";

inline bool nodePresent() { return std::system("command -v node >/dev/null 2>&1") == 0; }

// Runs the oracle `op` over every case; the answers in the same order (null for a refusal).
inline std::vector<engine::Json> oracle(const std::string& op, const std::vector<std::string>& cases) {
    namespace fs = std::filesystem;
    fs::create_directories(QUORIX_TEST_TMP);
    // Names of this process's own: the test runner runs these tests side by side, and one
    // process rewriting the script while another's node reads it made the oracle fail.
    const std::string soi = std::to_string(::getpid());
    const fs::path script = fs::path(QUORIX_TEST_TMP) / ("oracle-dev-" + soi + ".cjs");
    const fs::path entree = fs::path(QUORIX_TEST_TMP) / ("oracle-dev-" + op + "-" + soi + ".json");
    std::ofstream(script) << kOracle;
    std::ofstream(entree, std::ios::binary) << engine::Json(cases).dump();
    std::string sortie;
    if (FILE* p = popen(("node " + script.string() + " " + op + " " + entree.string()).c_str(), "r")) {
        char tampon[65536];
        std::size_t n;
        while ((n = std::fread(tampon, 1, sizeof tampon, p)) > 0) sortie.append(tampon, n);
        pclose(p);
    }
    const engine::Json r = engine::Json::parse(sortie);
    return r.get<std::vector<engine::Json>>();
}

#define ORACLE_REQUIS() \
    if (!::quorix::text::essai::nodePresent()) GTEST_SKIP() << "node is not installed"

// ---- The platform's half, played by ICU (which the webview itself uses) -------------------

inline std::string minuscules(const std::string& s) {
    std::string out;
    icu::UnicodeString::fromUTF8(s).toLower(icu::Locale("fr")).toUTF8String(out);
    return out;
}
inline std::string majuscules(const std::string& s) {
    std::string out;
    icu::UnicodeString::fromUTF8(s).toUpper(icu::Locale("fr")).toUTF8String(out);
    return out;
}

}  // namespace quorix::text::essai
