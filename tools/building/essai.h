// Helpers shared by the building family's tests: every calculator is reached through the
// registry, as the page and the runner reach it.
#pragma once

#include "engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorix::building {
// Every entry point of the family: what each tool's entry.cpp registers (the function is
// written by quorix_family).
void enregistrerFamille(engine::Registry& registry);
}  // namespace quorix::building

namespace quorix::building::essai {

using engine::Json;

inline const engine::Registry& registre() {
    static const engine::Registry r = [] {
        engine::Registry x;
        enregistrerFamille(x);
        return x;
    }();
    return r;
}

// The value an entry returns; a refusal fails the test with its message.
inline Json valeur(const std::string& entree, const Json& args = Json::object()) {
    engine::Call c;
    c.args = args;
    std::vector<engine::File> fichiers;
    const Json r = engine::runToJson(registre(), entree, c, fichiers);
    if (!r.value("ok", false)) {
        ADD_FAILURE() << entree << " refused " << args.dump() << ": " << r.dump();
        return Json::object();
    }
    return r["value"];
}

// The refusal {code, message, values} of an entry, or null when it answers.
inline Json refus(const std::string& entree, const Json& args) {
    engine::Call c;
    c.args = args;
    std::vector<engine::File> fichiers;
    const Json r = engine::runToJson(registre(), entree, c, fichiers);
    return r.value("ok", false) ? Json(nullptr) : r["error"];
}

inline std::string texteDe(const Json& t) { return t.is_object() ? t.value("texte", std::string()) : std::string(); }

}  // namespace quorix::building::essai
