// Entry points every family module carries: locale formatting, so that pages, tests and
// the runner can check that both back ends write the same text.
#pragma once

#include "engine.h"

namespace quorix::engine {
// "format": {type: nombre|monnaie|pourcentage|date|mois, valeur, locale, devise?,
// min?, max?, decimales?, annee?, mois?, jour?} → {texte}
void enregistrerCommun(Registry& registry);
}
