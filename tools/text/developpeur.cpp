// Engine entries of the text family: JSON, Base64, URL encoding, digests and UUIDs.
#include "registre.h"

namespace quorix::text {

void enregistrerDeveloppeur(engine::Registry&) {}

}  // namespace quorix::text
