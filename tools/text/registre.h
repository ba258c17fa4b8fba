// The text family's engine entry points, by name.
#pragma once

#include "engine.h"

namespace quorix::text {

// Every entry point of the family.
void enregistrer(engine::Registry& registry);

// The groups it is made of, each registered by the file that implements it.
void enregistrerDeveloppeur(engine::Registry& registry);  // developpeur.cpp: JSON, Base64, URL, digest, UUID
void enregistrerJeton(engine::Registry& registry);        // jeton.cpp: JWT reader, regular expressions, passwords
void enregistrerCssCouleur(engine::Registry& registry);   // css.cpp: CSS minifier, colour converter, contrast
void enregistrerReseaux(engine::Registry& registry);      // reseaux.cpp: social character counter, keyword density
void enregistrerCampagne(engine::Registry& registry);     // campagne.cpp: campaign links, test data, favicons

}  // namespace quorix::text
