// Engine entries of the text family: the social character counter and keyword density.
#include "registre.h"

namespace quorix::text {

void enregistrerReseaux(engine::Registry&) {}

}  // namespace quorix::text
