/*
 * Reads arguments out of a tool's JSON through the core's own readers, adding range, whole-number
 * and object checks, and joins result lines into one text.
 */
#include "entrees.h"

#include <cmath>

namespace quorix::text {

using engine::EngineError;
using engine::Json;

bool drapeau(const Json& args, const char* cle, bool defaut) { return engine::flag(args, cle, defaut); }

std::optional<std::string_view> texteFacultatif(const Json& args, const char* cle) {
    if (!args.contains(cle) || args[cle].is_null()) return std::nullopt;
    return engine::textView(args, cle);
}

std::size_t entier(const Json& args, const char* cle, double min, double max, const char* code, const char* message) {
    const double v = engine::number(args, cle);
    // The range test is negated so that NaN, for which both comparisons are false, is refused too.
    // `min` must not be negative, since the value is then converted to an unsigned type.
    if (!(v >= min && v <= max) || std::floor(v) != v) throw EngineError(code, message, {{"champ", cle}});
    return static_cast<std::size_t>(v);
}

Rgb lireRgb(const Json& args, const char* cle) {
    if (!args.contains(cle) || !args[cle].is_object())
        throw EngineError("argument", std::string("Couleur attendue : ") + cle + ".", {{"champ", cle}});
    const Json& o = args[cle];
    int v[3];
    const char* canaux[] = {"r", "g", "b"};
    for (int k = 0; k < 3; ++k) {
        const double x = engine::number(o, canaux[k]);
        if (!(x >= 0 && x <= 255) || x != std::floor(x))
            throw EngineError("argument", std::string("Canal hors de 0 à 255 : ") + cle + "." + canaux[k] + ".",
                              {{"champ", cle}});
        v[k] = static_cast<int>(x);
    }
    return {v[0], v[1], v[2]};
}

std::string joindre(const std::vector<std::string>& lignes) {
    std::string out;
    for (const auto& l : lignes) {
        // The first line is told by its address, not by `out` being empty: {"", "a"} must give
        // "\na", and an emptiness test would lose that line feed.
        if (&l != &lignes.front()) out.push_back('\n');
        out += l;
    }
    return out;
}

}  // namespace quorix::text
