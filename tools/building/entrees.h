// How the family's calculators become engine entries: each tool's entry.cpp registers its
// calculator with ajouterCalculateur.
#pragma once

#include "batiment.h"

namespace quorix::building {

// One calculator and its ".presets" entry (defaults, lists and reference tables), both
// under the tool `outil`: the entry `outil` runs `calculer` on the call's arguments (no
// arguments at all is the tool's worked example: every default applies), and
// `outil.presets` returns `presets()`.
void ajouterCalculateur(engine::Registry& registry, const char* outil, const char* resume, Json (*calculer)(const Json&), Json (*presets)());

}  // namespace quorix::building
