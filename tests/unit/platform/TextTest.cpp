/*
 * Tests the text helpers: signed decimal formatting, bounded appending that either appends
 * everything or nothing, and code page 936 conversions that refuse to truncate and replace
 * unmappable characters with '?'.
 */
#include <gtest/gtest.h>

#include "platform/Cp936.h"
#include "platform/Text.h"

namespace kestro {
namespace {

// Takes a long long, so values just past both ends of int, and 4294967295, format without
// wrapping.
TEST(Text, FormatDecimalWritesSignedNumbersWithoutPadding) {
    const struct { long long value; const char* text; } cases[] = {
        {0, "0"}, {7, "7"}, {-1, "-1"}, {183, "183"}, {2147483647LL, "2147483647"},
        {-2147483648LL, "-2147483648"}, {4294967295LL, "4294967295"},
    };
    for (const auto& c : cases) {
        char out[24];
        FormatDecimal(c.value, out);
        EXPECT_STREQ(c.text, out) << c.value;
    }
}

// The capacity counts the terminator: "abc" + "defg" needs 8 bytes and fits; one more character
// would need 9, so it is refused and the text is kept.
TEST(Text, AppendRefusesWhatDoesNotFitAndLeavesTheTextAlone) {
    char buffer[8] = "abc";
    EXPECT_TRUE(AppendText(buffer, sizeof buffer, "defg"));  // 7 bytes and the zero
    EXPECT_STREQ("abcdefg", buffer);
    EXPECT_FALSE(AppendText(buffer, sizeof buffer, "h"));
    EXPECT_STREQ("abcdefg", buffer);
}

// Six characters plus the terminator need 7 wide units, not 4, so the conversion fails and leaves
// an empty string instead of a cut one.
TEST(Cp936, ConversionRefusesToCutAndMarksUnmappableCharacters) {
    wchar_t wide[4];
    EXPECT_FALSE(WideFrom936("abcdef", wide, 4));
    EXPECT_STREQ(L"", wide);
    char narrow[16];
    ASSERT_TRUE(NarrowTo936(L"a\u0e01\u4e2d", narrow, sizeof narrow));  // Thai is not in code page 936
    EXPECT_STREQ("a?\xd6\xd0", narrow);
}

}  // namespace
}  // namespace kestro
