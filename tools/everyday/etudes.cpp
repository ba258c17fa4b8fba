#include "registre.h"

namespace quorix::everyday {

void enregistrerEtudes(engine::Registry&) {}

}  // namespace quorix::everyday
