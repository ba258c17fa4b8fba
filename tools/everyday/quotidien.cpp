#include "registre.h"

namespace quorix::everyday {

void enregistrerQuotidien(engine::Registry&) {}

}  // namespace quorix::everyday
