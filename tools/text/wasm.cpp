// The text family's WebAssembly module: its registry behind the common exports.
#include "commun.h"
#include "registre.h"
#include "wasm_binding.h"

namespace quorix::engine {
Registry& familyRegistry() {
    static Registry registry = [] {
        Registry r;
        // The common entries live here: the native runner merges every family into one registry.
        enregistrerCommun(r);
        text::enregistrer(r);
        return r;
    }();
    return registry;
}
}  // namespace quorix::engine
