// Random choices for the tools that draw: the platform's cryptographic generator and
// unbiased integers from any 32-bit source (tests pass a scripted one).
#pragma once

#include <cstdint>
#include <functional>

namespace quorix::core {

// A source of uniformly distributed 32-bit values.
using SourceAleatoire = std::function<std::uint32_t()>;

// The platform's cryptographic generator (getentropy: glibc natively, the browser's
// crypto in WebAssembly). Throws EngineError("aleatoire") if the platform refuses.
std::uint32_t aleaSysteme();

// An unbiased integer in 0…n−1 (n ≤ 2³²): values at or above ⌊2³²/n⌋ × n are redrawn.
// n = 0 gives 0 without drawing; n above 2³² throws EngineError("bornesTropEloignees").
std::uint64_t entierAleatoire(std::uint64_t n, const SourceAleatoire& source);

}  // namespace quorix::core
