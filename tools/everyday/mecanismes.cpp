#include "registre.h"

namespace quorix::everyday {

void enregistrerMecanismes(engine::Registry&) {}

}  // namespace quorix::everyday
