// The everyday family's engine entry points, by name.
#pragma once

#include "engine.h"

namespace quorix::everyday {

// Every entry point of the family.
void enregistrer(engine::Registry& registry);

// The groups, each defined beside its engines.
void enregistrerCalculs(engine::Registry& registry);     // VAT, percentages, BMI (registre.cpp)
void enregistrerQuotidien(engine::Registry& registry);   // quotidien.cpp
void enregistrerMecanismes(engine::Registry& registry);  // mecanismes.cpp
void enregistrerEtudes(engine::Registry& registry);      // etudes.cpp
void enregistrerOptique(engine::Registry& registry);     // depth of field (optique.cpp)
void enregistrerSignature(engine::Registry& registry);   // e-mail signature (signature.cpp)

}  // namespace quorix::everyday
