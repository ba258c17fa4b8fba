/*
 * Looks up a calculation by name, runs it and folds its result or its exception into one JSON
 * reply. The argument readers below are meant to be called from inside an entry point: they throw
 * EngineError, which runToJson catches and turns into an error reply carrying the code, message
 * and values.
 */
#include "engine.h"

#include <cmath>

namespace quorix::engine {

void Registry::add(Entry entry) {
    if (find(entry.name)) throw std::logic_error("engine entry registered twice: " + entry.name);
    entries_.push_back(std::move(entry));
}

// The pointer aims into entries_, so a later add() may reallocate the vector and leave it
// dangling.
const Entry* Registry::find(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

Json runToJson(const Registry& registry, const std::string& name, Call call, std::vector<File>& filesOut) {
    auto error = [](const std::string& code, const std::string& message, Json values = Json::object()) {
        return Json{{"ok", false}, {"error", {{"code", code}, {"message", message}, {"values", std::move(values)}}}};
    };
    const Entry* entry = registry.find(name);
    if (!entry) return error("inconnu", "Fonction de calcul inconnue : " + name + ".", {{"name", name}});
    try {
        Result r = entry->run(std::move(call));
        // Reached only when the entry returns, so after an error filesOut keeps whatever the
        // caller had in it.
        filesOut = std::move(r.files);
        return Json{{"ok", true}, {"value", std::move(r.value)}};
    } catch (const EngineError& e) {
        // Both this type and Json::exception derive from std::exception, so the general handler
        // has to stay last or it would swallow their specific codes.
        return error(e.code, e.what(), e.values);
    } catch (const Json::exception& e) {
        return error("argument", "Données de calcul invalides.", {{"detail", e.what()}});
    } catch (const std::exception& e) {
        return error("interne", "Le calcul a échoué.", {{"detail", e.what()}});
    }
}

double number(const Json& args, const char* key) {
    if (!args.contains(key) || !args[key].is_number())
        throw EngineError("argument", std::string("Valeur numérique attendue : ") + key + ".", {{"champ", key}});
    const double v = args[key].get<double>();
    if (!std::isfinite(v)) throw EngineError("argument", std::string("Valeur numérique attendue : ") + key + ".", {{"champ", key}});
    return v;
}

double number(const Json& args, const char* key, double fallback) {
    // An explicit null counts as absent, but a wrong type such as "12" still throws instead of
    // falling back.
    return args.contains(key) && !args[key].is_null() ? number(args, key) : fallback;
}

std::string_view textView(const Json& args, const char* key) {
    if (!args.contains(key) || args[key].is_null()) return {};
    if (!args[key].is_string()) throw EngineError("argument", std::string("Texte attendu : ") + key + ".", {{"champ", key}});
    // No copy is made: the view is valid only while args lives and this string is unchanged.
    return args[key].get_ref<const std::string&>();
}

bool flag(const Json& args, const char* key, bool fallback) {
    if (!args.contains(key) || args[key].is_null()) return fallback;
    if (!args[key].is_boolean()) throw EngineError("argument", std::string("Vrai ou faux attendu : ") + key + ".", {{"champ", key}});
    return args[key].get<bool>();
}

std::string text(const Json& args, const char* key, const std::string& fallback) {
    if (!args.contains(key) || args[key].is_null()) return fallback;
    // A present but empty string is returned as is, not replaced by the fallback.
    return std::string(textView(args, key));
}

}  // namespace quorix::engine
