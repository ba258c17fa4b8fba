// Every tool's table of cases (tools/<family>/<tool-id>/cases.json), run through the native
// registry of every family: one test per tool, each case named by its "about" line.
//
// A case: {"about": "…", "entry": "<entry name, the tool's own by default>", "args": {…},
// "files": [{"name": "…", "type": "…", "text": "…" or "base64": "…"}], "expect": {…}} or, for a refusal, {"about", "entry", "args", "error": "<code>" or
// {"code": "…", "values": {…}}}. `expect` and an error's `values` are subsets of the
// answer: every member they name must be there and equal (numbers to within 1e-9 of their
// magnitude), members they leave out are not looked at, and arrays are compared whole.
// The same tables run in WebAssembly (tests/wasm/cases.test.mjs).
#include "base64.h"
#include "commun.h"
#include "engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "familles.inc"

namespace {

namespace fs = std::filesystem;
using quorix::engine::Json;

// Where `actual` departs from `expected`, one line per difference, each with its path.
void compare(const Json& actual, const Json& expected, const std::string& at, std::vector<std::string>& out) {
    if (expected.is_object()) {
        if (!actual.is_object()) return out.push_back(at + ": an object expected, got " + actual.dump());
        for (const auto& [k, v] : expected.items()) {
            if (!actual.contains(k)) out.push_back(at + "." + k + ": missing");
            else compare(actual[k], v, at + "." + k, out);
        }
    } else if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size())
            return out.push_back(at + ": " + expected.dump() + " expected, got " + actual.dump());
        for (std::size_t i = 0; i < expected.size(); ++i) compare(actual[i], expected[i], at + "[" + std::to_string(i) + "]", out);
    } else if (expected.is_number() && actual.is_number()) {
        const double a = actual.get<double>(), e = expected.get<double>();
        if (!(std::fabs(a - e) <= 1e-9 * std::max(1.0, std::fabs(e)))) out.push_back(at + ": " + expected.dump() + " expected, got " + actual.dump());
    } else if (actual != expected) {
        out.push_back(at + ": " + expected.dump() + " expected, got " + actual.dump());
    }
}

const quorix::engine::Registry& registry() {
    static const quorix::engine::Registry r = [] {
        quorix::engine::Registry x;
        enregistrerFamilles(x);
        return x;
    }();
    return r;
}

void runCases(const fs::path& file, const std::string& tool) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const Json cases = Json::parse(text.str());
    ASSERT_TRUE(cases.is_array() && !cases.empty()) << file << ": a non-empty array of cases expected";
    for (const Json& c : cases) {
        const std::string about = c.value("about", "");
        ASSERT_FALSE(about.empty()) << file << ": every case says what it is about";
        ASSERT_TRUE(c.contains("expect") != c.contains("error")) << about << ": \"expect\" or \"error\", one of them";
        quorix::engine::Call call;
        call.args = c.value("args", Json::object());
        for (const Json& f : c.value("files", Json::array())) {
            quorix::engine::File file{f.value("name", ""), f.value("type", ""), {}};
            if (f.contains("text")) {
                const std::string t = f["text"];
                file.bytes.assign(t.begin(), t.end());
            } else {
                const auto bytes = quorix::core::base64Decode(f.value("base64", ""));
                ASSERT_TRUE(bytes) << about << ": bad base64 in " << file.name;
                file.bytes.assign(bytes->begin(), bytes->end());
            }
            call.files.push_back(std::move(file));
        }
        std::vector<quorix::engine::File> files;
        const std::string entry = c.value("entry", tool);
        ASSERT_TRUE(registry().find(entry)) << about << ": no entry " << entry;
        const Json answer = quorix::engine::runToJson(registry(), entry, std::move(call), files);
        std::vector<std::string> differences;
        if (c.contains("expect")) {
            if (!answer["ok"].get<bool>()) differences.push_back("refused: " + answer["error"].dump());
            else compare(answer["value"], c["expect"], "value", differences);
        } else {
            const Json want = c["error"].is_string() ? Json{{"code", c["error"]}} : c["error"];
            if (answer["ok"].get<bool>()) differences.push_back("accepted, " + want.dump() + " expected");
            else compare(answer["error"], want, "error", differences);
        }
        for (const auto& d : differences) ADD_FAILURE() << tool << " — " << about << "\n  " << d;
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::vector<fs::path> files;
    for (const auto& family : fs::directory_iterator(QUORIX_TOOLS_DIR))
        if (family.is_directory())
            for (const auto& tool : fs::directory_iterator(family.path()))
                if (fs::is_regular_file(tool.path() / "cases.json")) files.push_back(tool.path() / "cases.json");
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string tool = file.parent_path().filename().string();
        std::string name = tool;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        testing::RegisterTest("Cases", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                              [file, tool]() -> testing::Test* {
                                  struct T : testing::Test {
                                      fs::path file;
                                      std::string tool;
                                      void TestBody() override { runCases(file, tool); }
                                  };
                                  auto* t = new T;
                                  t->file = file;
                                  t->tool = tool;
                                  return t;
                              });
    }
    return RUN_ALL_TESTS();
}
