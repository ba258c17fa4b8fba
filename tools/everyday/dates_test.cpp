/*
 * Checks the day count on fixed dates and as the inverse of dateCivile.
 */
#include "dates.h"

#include <gtest/gtest.h>

namespace quorix::everyday {
namespace {

TEST(Dates, RoundTripAgainstKnownDays) {
    EXPECT_EQ(joursCivils({1970, 1, 1}), 0);
    EXPECT_EQ(joursCivils({2000, 3, 1}), 11017);
    // The lowest counts reach negative eras.
    for (long j = -800000; j < 3000000; j += 997) EXPECT_EQ(joursCivils(dateCivile(j)), j);
}

}  // namespace
}  // namespace quorix::everyday
