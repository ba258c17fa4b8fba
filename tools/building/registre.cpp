#include "registre.h"

namespace quorix::building {

void enregistrer(engine::Registry&) {}

}  // namespace quorix::building
