// What the entries of several text tools share: the readers of their common kinds of
// argument, and the joining of result lines. Each tool's own JSON shape is in its folder's
// entry.cpp.
//
// Every reader names the argument it refuses with the value `champ`.
#pragma once

#include "couleur.h"
#include "engine.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

// A checkbox: engine::flag, the core's one reader of booleans (`defaut` when absent or null;
// anything but true or false gives "argument", "Vrai ou faux attendu : <cle>.").
bool drapeau(const engine::Json& args, const char* cle, bool defaut);

// A text argument read in place (a view into `args`), or nothing when absent or null. A value
// that is not a text gives an EngineError with code "argument".
std::optional<std::string_view> texteFacultatif(const engine::Json& args, const char* cle);

// A whole number from `min` to `max`. A missing argument or a value that is not a number gives
// an EngineError with code "argument"; a fraction or a number out of range gives `code` with
// `message`.
std::size_t entier(const engine::Json& args, const char* cle, double min, double max, const char* code,
                   const char* message);

// A colour {r, g, b}, whole numbers from 0 to 255 (colour-convert, contrast-check). Anything
// else gives an EngineError with code "argument" naming the colour.
Rgb lireRgb(const engine::Json& args, const char* cle);

// The lines joined by line feeds, none after the last.
std::string joindre(const std::vector<std::string>& lignes);

}  // namespace quorix::text
