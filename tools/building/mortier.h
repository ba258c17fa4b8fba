// The mortar dosage table shared by the concrete-mix and blockwork-calc calculators: the
// cement doses a mortar is mixed at, and the sand and water each one takes.
#pragma once

#include <vector>

namespace quorix::building {

struct DosageMortier {
    double dose, sable, eau;
};
// Per m³ of mortar: cement (kg), sand 0/4 (kg) and water (L), water/cement ratio 0.50.
extern const std::vector<DosageMortier> kMortier;

}  // namespace quorix::building
