// The building family's WebAssembly module: its registry behind the common exports.
#include "registre.h"
#include "wasm_binding.h"

namespace quorix::engine {
Registry& familyRegistry() {
    static Registry registry = [] {
        Registry r;
        building::enregistrer(r);
        return r;
    }();
    return registry;
}
}  // namespace quorix::engine
