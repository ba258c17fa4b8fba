#include "aleatoire.h"

#include "engine.h"

#include <sys/random.h>

namespace quorix::core {

using engine::EngineError;

std::uint32_t aleaSysteme() {
    std::uint32_t v = 0;
    if (getentropy(&v, sizeof v) != 0)
        throw EngineError("aleatoire", "Le générateur aléatoire du système est indisponible.");
    return v;
}

std::uint64_t entierAleatoire(std::uint64_t n, const SourceAleatoire& source) {
    constexpr std::uint64_t kPlage = std::uint64_t{1} << 32;
    if (n == 0) return 0;
    if (n > kPlage) throw EngineError("bornesTropEloignees", "L’écart entre les bornes est trop grand.");
    // The largest multiple of n that fits in 32 bits: below it every residue is equally
    // frequent, so drawing again above it removes the modulo bias. The loop ends with
    // probability 1 and more than half the values are accepted at each draw.
    const std::uint64_t limite = kPlage / n * n;
    for (;;) {
        const std::uint64_t v = source();
        if (v < limite) return v % n;
    }
}

}  // namespace quorix::core
