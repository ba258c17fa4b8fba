// Helpers shared by the everyday family's tests: the code and the French text of a
// refusal, and a source of random values that replays fixed ones.
#pragma once

#include "aleatoire.h"
#include "engine.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorix::everyday::essai {

// Runs `f` and returns the code of the EngineError it throws ("" when it does not throw).
inline std::string codeDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const engine::EngineError& e) {
        return e.code;
    }
    return "";
}

// The French text shown to the user (the runner and any page without a translation).
inline std::string messageDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const engine::EngineError& e) {
        return e.what();
    }
    return "";
}

// A source that replays fixed values and counts how many were drawn.
struct Suite {
    std::vector<std::uint32_t> valeurs;
    std::size_t tires = 0;
    core::SourceAleatoire source() {
        return [this] {
            if (tires >= valeurs.size()) throw std::logic_error("source exhausted");
            return valeurs[tires++];
        };
    }
};

}  // namespace quorix::everyday::essai
