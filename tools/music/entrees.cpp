/*
 * Turns loosely typed JSON arguments into checked values, throwing an EngineError on a bad one,
 * and turns written notes back into JSON.
 */
#include "entrees.h"

#include <cmath>

namespace quorix::music {

using engine::EngineError;
using engine::Json;

Notation lireNotation(const Json& args, const char* cle, Notation defaut) {
    // The default is passed as text, so an absent argument takes the same path as a given one.
    const std::string v = engine::text(args, cle, defaut == Notation::fr ? "fr" : "int");
    if (v == "fr") return Notation::fr;
    if (v == "int") return Notation::international;
    throw EngineError("argument", "Notation inconnue : " + v + ".", {{"champ", cle}});
}

int lireEntier(const Json& args, const char* cle, int min, int max, int defaut) {
    // An explicit null counts as absent; the default is returned without a range check.
    if (!args.contains(cle) || args[cle].is_null()) return defaut;
    const double v = engine::number(args, cle);
    // Written as a negated range so that NaN is refused too. This runs before the cast, and 2.5
    // fails because its floor is 2.
    if (!(v >= min && v <= max) || v != std::floor(v))
        throw EngineError("argument", std::string("Nombre entier attendu de ") + std::to_string(min) + " à " + std::to_string(max) + " : " + cle + ".",
                          {{"champ", cle}, {"min", min}, {"max", max}});
    return static_cast<int>(v);
}

double lireDiapason(const Json& args, const char* cle) {
    const double a = engine::number(args, cle, 440);
    // Both bounds are accepted, and the negated form refuses NaN.
    if (!(a >= 415 && a <= 466))
        throw EngineError("diapasonHorsPlage", "Choisissez un diapason entre 415 et 466 Hz.", {{"champ", cle}, {"min", 415}, {"max", 466}});
    return a;
}

Json noteJson(const NoteEcrite& n, Notation notation) {
    return {{"lettre", n.lettre}, {"alteration", n.alteration}, {"pc", n.pc}, {"nom", nomNote(n, notation)}};
}

Json notesJson(const std::vector<NoteEcrite>& notes, Notation notation) {
    Json out = Json::array();
    for (const auto& n : notes) out.push_back(noteJson(n, notation));
    return out;
}

Json nomsJson(const std::vector<NoteEcrite>& notes, Notation notation) {
    Json out = Json::array();
    for (const auto& n : notes) out.push_back(nomNote(n, notation));
    return out;
}

}  // namespace quorix::music
