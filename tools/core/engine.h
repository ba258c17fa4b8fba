// The engine registry and its error model, shared by every tool family.
//
// An engine entry point is a plain function from a call (JSON arguments and file
// buffers) to a result (a JSON value and produced files). Each family registers its
// entry points by name in a Registry; the same registry serves the family's
// WebAssembly module (wasm_binding.h) and the native `quorix` runner.
//
// Errors: an entry point throws EngineError with a stable code, the French text shown
// to the user, and named values for the text's placeholders. The page looks the code up
// in its module strings and falls back to the French text. Any other exception reaching
// the boundary is reported with the code "interne".
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::engine {

using Json = nlohmann::json;

struct EngineError : std::runtime_error {
    EngineError(std::string code, std::string message, Json values = Json::object())
        : std::runtime_error(message), code(std::move(code)), values(std::move(values)) {}
    std::string code;
    Json values;
};

struct File {
    std::string name;
    std::string type;  // media type
    std::vector<std::uint8_t> bytes;
};

struct Call {
    Json args = Json::object();
    std::vector<File> files;
};

struct Result {
    Json value = Json::object();
    std::vector<File> files;
};

// The call is handed over by value, so an entry point that keeps the input files (a merge) can
// move them instead of copying them; most entry points simply take `const Call&`.
using EntryPoint = std::function<Result(Call)>;

struct Entry {
    std::string name;     // "vat-calc", "vat-calc.presets"
    std::string tool;     // the tool identifier this entry serves
    std::string summary;  // one line, for `quorix list`
    EntryPoint run;
};

class Registry {
public:
    void add(Entry entry);
    const Entry* find(const std::string& name) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// Runs `name` and turns every outcome into the boundary's JSON shape:
// {"ok":true,"value":…} or {"ok":false,"error":{"code","message","values"}}.
Json runToJson(const Registry& registry, const std::string& name, Call call, std::vector<File>& filesOut);

// ---- Argument helpers: each throws EngineError("argument", …) naming the argument --------

double number(const Json& args, const char* key);
double number(const Json& args, const char* key, double fallback);
std::string text(const Json& args, const char* key, const std::string& fallback = "");
// The same text read in place (empty when absent): a view into `args`, for large texts.
std::string_view textView(const Json& args, const char* key);
// A tick box: `fallback` when absent or null, the value when a boolean, else
// EngineError("argument", "Vrai ou faux attendu : <key>.", {champ}). The one reader of
// booleans, so every entry refuses a non-boolean the same way.
bool flag(const Json& args, const char* key, bool fallback = false);

}  // namespace quorix::engine
