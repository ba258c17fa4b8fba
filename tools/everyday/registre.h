// The everyday family's engine entry points, by name.
#pragma once

#include "engine.h"

namespace quorix::everyday {
void enregistrer(engine::Registry& registry);
}
