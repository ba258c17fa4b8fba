// Engine entries of the text family: the CSS minifier, the colour converter and the contrast checker.
#include "registre.h"

namespace quorix::text {

void enregistrerCssCouleur(engine::Registry&) {}

}  // namespace quorix::text
