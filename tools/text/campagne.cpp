// Engine entries of the text family: campaign links, test data and favicons.
#include "registre.h"

namespace quorix::text {

void enregistrerCampagne(engine::Registry&) {}

}  // namespace quorix::text
