// Countdown: the time left before a moment, or elapsed since it, in days, hours, minutes
// and seconds.
//
// ecartEntre(maintenantMs, cibleMs) takes two real instants in milliseconds since the
// epoch (the page reads them from the platform's clock and time-zone database), so that a
// day across a clock change lasts 23 or 25 hours here, never days × 24 hours; the target
// itself counts as reached. Safe for untrusted input: an instant that is not finite or
// beyond ±8.64 × 10¹⁵ ms (outside any date) gives an EngineError with code
// "dateInvalide", never a crash.
#pragma once

#include <cstdint>

// In the namespace of the family's tools with a mechanism (see calendrier.h).
namespace quorix::everyday::mecanismes {

struct Ecart {
    bool passe;             // the target is now or behind: the figures are the time elapsed
    std::int64_t totalMs;   // |target − now|
    std::int64_t jours, heures, minutes, secondes;  // whole parts of totalMs
};
// The gap between two real instants (milliseconds since the epoch, from the platform's
// clock and time-zone database): a day across a clock change lasts 23 or 25 hours here,
// never days × 24 hours. Refuses instants beyond ±10⁸ days (outside any date).
Ecart ecartEntre(double maintenantMs, double cibleMs);

}  // namespace quorix::everyday::mecanismes
