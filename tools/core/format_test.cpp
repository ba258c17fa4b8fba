#include "format.h"

#include <gtest/gtest.h>

namespace quorix::core {
namespace {

// Expected texts as CLDR writes them (the same data the pages' Intl uses); U+202F is the
// narrow no-break space of French grouping, U+00A0 the no-break space before units.
TEST(Format, SixLocales) {
    struct Case {
        std::string got, expected;
    } cases[] = {
        {formatMonnaie(1234.56, "EUR", "fr-FR"), "1\u202f234,56\u00a0€"},
        {formatMonnaie(1234.56, "EUR", "de-DE"), "1.234,56\u00a0€"},
        {formatMonnaie(1234.56, "EUR", "en"), "€1,234.56"},
        {formatMonnaie(0.005, "EUR", "fr-FR"), "0,01\u00a0€"},
        {formatNombre(1234.5, "fr-FR", 2, 2), "1\u202f234,50"},
        {formatNombre(1234.5, "es-ES", 0, 2), "1234,5"},
        {formatNombre(-2.5, "pt-PT", 0, 0), "-3"},
        {formatPourcentage(0.2, "fr-FR"), "20\u00a0%"},
        {formatPourcentage(0.055, "en", 1), "5.5%"},
        {formatDateLongue(2026, 4, 5, "fr-FR"), "5 avril 2026"},
        {formatDateLongue(2026, 4, 5, "de-DE"), "5. April 2026"},
        {nomMois(7, "fr-FR"), "juillet"},
        {nomMois(1, "es-ES"), "enero"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
    EXPECT_FALSE(formatNombre(12.5, "ar", 1, 1).empty());
    EXPECT_THROW(nomMois(13, "fr-FR"), std::out_of_range);
    EXPECT_THROW(formatMonnaie(1, "EUR percent", "fr-FR"), std::invalid_argument);
}

}  // namespace
}  // namespace quorix::core
