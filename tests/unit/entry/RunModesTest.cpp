/*
 * Checks how SelectRunMode turns a command line, the silent-by-default flag and the
 * launch-after-install flag into a RunPlan, and how DirectoryFromArgument narrows a wide directory
 * argument to code page 936. A table walks argument lists through rows A, B, C, E and F and checks
 * the row, silence, the directory source, the worker parameter and the launch decision. A second
 * test places the silent-by-default row D between the argument rows and row E.
 */
#include <gtest/gtest.h>

#include <vector>

#include "entry/RunModes.h"
#include "entry/SilentInstall.h"

namespace kestro {
namespace {

// Lets cases pass a vector; argv.data() stays valid for the whole call because the vector outlives
// it. The defaults describe a build that is not silent by default and launches after install.
RunPlan Select(std::vector<const wchar_t*> argv, bool silentByDefault = false, bool launchAfterInstall = true) {
    return SelectRunMode(static_cast<int>(argv.size()), argv.data(), silentByDefault, launchAfterInstall);
}

// With the switch in argv[1], argv[4] decides the launch and argv[5] becomes the worker parameter:
// "1","-3" gives row A, launch, parameter -3. Without argv[5] the row is B with parameter 1, where
// "01" and "  1x" launch but "0" and "a1" do not. Four arguments give C; other lengths after a
// switch give E; no switch in argv[1] gives F.
TEST(RunModes, TableRowsFromTheTop) {
    const struct {
        std::vector<const wchar_t*> argv;
        RunRow row;
        bool fromArgument;
        int parameter;
        bool launch;
    } cases[] = {
        {{L"setup.exe", L"/S", L"x", L"D:\\Games\\kestro", L"1", L"0"}, RunRow::A, true, 0, true},
        {{L"setup.exe", L"/s", L"x", L"D:\\Games\\kestro", L"0", L"7"}, RunRow::A, true, 7, false},
        {{L"setup.exe", L"/verysilent", L"x", L"D:\\Games\\kestro", L"0"}, RunRow::B, true, 1, false},
        {{L"setup.exe", L"/VerySilent", L"x", L"D:\\Games\\kestro", L"01"}, RunRow::B, true, 1, true},
        {{L"setup.exe", L"/s", L"x", L"D:\\Games\\kestro", L"a1"}, RunRow::B, true, 1, false},
        {{L"setup.exe", L"/s", L"x", L"D:\\Games\\kestro", L"  1x"}, RunRow::B, true, 1, true},
        {{L"setup.exe", L"/verysilent", L"x", L"D:\\Games\\kestro"}, RunRow::C, true, 1, true},
        {{L"setup.exe", L"/s"}, RunRow::E, false, 1, true},
        {{L"setup.exe", L"/s", L"a"}, RunRow::E, false, 1, true},
        {{L"setup.exe", L"/s", L"a", L"b", L"c", L"d", L"e"}, RunRow::E, false, 1, true},
        {{L"setup.exe", L"/quiet"}, RunRow::F, false, 1, false},
        {{L"setup.exe", L"x", L"/s", L"D:\\k", L"1", L"0"}, RunRow::F, false, 1, false},
        {{L"setup.exe"}, RunRow::F, false, 1, false},
        {{L"setup.exe", L"/s", L"x", L"D:\\Games\\kestro", L"1", L"-3"}, RunRow::A, true, -3, true},
    };
    // The trace only reports the argument count, so two failing cases of equal length are told
    // apart by their expected values.
    for (const auto& c : cases) {
        RunPlan plan = Select(c.argv);
        SCOPED_TRACE(testing::Message() << "arguments: " << c.argv.size());
        EXPECT_EQ(c.row, plan.row);
        EXPECT_EQ(c.row != RunRow::F, plan.silent);
        EXPECT_EQ(c.fromArgument, plan.directoryFromArgument);
        // The worker parameter is compared only for silent plans, because a row F plan leaves it
        // meaningless.
        if (plan.silent) {
            EXPECT_EQ(c.parameter, plan.workerParameter);
        }
        EXPECT_EQ(c.launch, plan.launchNow);
    }
}

// Silent-by-default turns even "/quiet" or a bare program name into row D, but a complete argument
// row such as C still wins over it.
TEST(RunModes, SilentByDefaultComesBeforeRowEAndAfterTheArgumentRows) {
    EXPECT_EQ(RunRow::D, Select({L"setup.exe"}, true).row);
    EXPECT_EQ(RunRow::D, Select({L"setup.exe", L"/s"}, true).row);
    EXPECT_EQ(RunRow::D, Select({L"setup.exe", L"/quiet"}, true).row);
    EXPECT_EQ(RunRow::C, Select({L"setup.exe", L"/s", L"x", L"D:\\k"}, true).row);
    // A false launchAfterInstall suppresses the launch both for row D and for argument row C.
    EXPECT_FALSE(Select({L"setup.exe"}, true, false).launchNow);
    EXPECT_FALSE(Select({L"setup.exe", L"/s", L"x", L"D:\\k"}, false, false).launchNow);
}

TEST(RunModes, DirectoryArgumentInCodePage936) {
    char dir[260];
    // The Thai character and the literal '?' both come out as spaces, so no '?' can reach the
    // narrowed directory.
    ASSERT_TRUE(DirectoryFromArgument(L"D:\\\u6e38\u620f\\k\u0e01s?", dir));  // Thai is not in code page 936
    EXPECT_STREQ("D:\\\xd3\xce\xcf\xb7\\k s ", dir);
    // 3 bytes of drive prefix plus 128 characters of 2 bytes each make 259 bytes, the most that
    // fits 260 with the terminator; one more byte is refused and the buffer keeps its old text.
    std::wstring fits = L"D:\\" + std::wstring(128, L'\u6e38');  // 259 bytes
    EXPECT_TRUE(DirectoryFromArgument(fits.c_str(), dir));
    std::wstring tooLong = fits + L"x";
    strcpy(dir, "unchanged");
    EXPECT_FALSE(DirectoryFromArgument(tooLong.c_str(), dir));
    EXPECT_STREQ("unchanged", dir);
}

}  // namespace
}  // namespace kestro
