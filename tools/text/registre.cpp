#include "registre.h"

namespace quorix::text {

void enregistrer(engine::Registry&) {}

}  // namespace quorix::text
