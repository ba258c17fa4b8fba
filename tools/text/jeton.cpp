// Engine entries of the text family: the JWT reader, the regular-expression explanation and passwords.
#include "registre.h"

namespace quorix::text {

void enregistrerJeton(engine::Registry&) {}

}  // namespace quorix::text
