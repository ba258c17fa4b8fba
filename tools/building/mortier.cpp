/*
 * Fills the mortar table; water is half the cement throughout.
 */
#include "mortier.h"

namespace quorix::building {

const std::vector<DosageMortier> kMortier = {{300, 1550, 150}, {350, 1500, 175}, {400, 1450, 200}, {450, 1400, 225}};

}  // namespace quorix::building
