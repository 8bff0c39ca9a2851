#include <gtest/gtest.h>

#include "platform/WindowsVersion.h"

namespace kestro {
namespace {

TEST(WindowsVersion, TheWorkstationServiceAnswersThroughTheLibraryLoadedAtRunTime) {
    unsigned long major = 0;
    ASSERT_TRUE(QueryWorkstationMajorVersion(&major));
    EXPECT_GE(major, 5u);  // Wine reports 6 unless the prefix is set to another version
    EXPECT_LT(major, 100u);
}

}  // namespace
}  // namespace kestro
