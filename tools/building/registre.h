// The building family's engine entry points, by name.
#pragma once

#include "engine.h"

namespace quorix::building {

// Every entry point of the family.
void enregistrer(engine::Registry& registry);

}  // namespace quorix::building
