#include "registre.h"

namespace quorix::pdf {

void enregistrer(engine::Registry&) {}

}  // namespace quorix::pdf
