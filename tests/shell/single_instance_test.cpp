/*
 * Checks that the bus name is the application id plus a suffix, and that its object path turns
 * dots into slashes and hyphens into underscores.
 */
#include "single_instance.h"

#include <gtest/gtest.h>

namespace quorix::shell {
namespace {

TEST(SingleInstance, NameAndObjectPath) {
    EXPECT_EQ(singleInstanceBusName("app.quorix.desktop"), "app.quorix.desktop.SingleInstance");
    EXPECT_EQ(singleInstanceObjectPath("app.quorix.desktop.SingleInstance"), "/app/quorix/desktop/SingleInstance");
    EXPECT_EQ(singleInstanceObjectPath("com.my-maker.desktop.SingleInstance"), "/com/my_maker/desktop/SingleInstance");
}

}  // namespace
}  // namespace quorix::shell
