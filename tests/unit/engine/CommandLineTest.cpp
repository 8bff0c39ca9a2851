/*
 * Tests the command-line helpers. They split a stored command into program and arguments, compose
 * a quoted command line in narrow and wide form within a given capacity, and join an install
 * folder with a file name under a 260-character limit. The capacity cases pin the rule that an
 * overlong result is refused with an empty buffer instead of being cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/CommandLine.h"

namespace kestro {
namespace {

// Only the first blank splits: "a  b" keeps the second blank at the start of the arguments, and no
// quotation marks are interpreted.
TEST(CommandLine, SplitsAtTheFirstBlank) {
    const struct { const char* command; const char* program; const char* arguments; } cases[] = {
        {"TallyRelay.exe 0000_2014/3.8660.21950/0 install", "TallyRelay.exe", "0000_2014/3.8660.21950/0 install"},
        {"setup.exe", "setup.exe", ""},
        {"a  b", "a", " b"},
        {"", "", ""},
        {"\xd3\xce\xcf\xb7.exe -x", "\xd3\xce\xcf\xb7.exe", "-x"},  // 游戏.exe
    };
    for (const auto& c : cases) {
        CommandParts parts = SplitCommand(c.command);
        EXPECT_EQ(c.program, parts.program) << c.command;
        EXPECT_EQ(c.arguments, parts.arguments) << c.command;
    }
}

TEST(CommandLine, QuotesTheProgramAndAddsABlankOnlyBeforeArguments) {
    char out[64];
    // The pieces are concatenated with no separator of their own, so "C:\a b", "\" and "p.exe"
    // become one quoted path. The arguments follow as given, quotes included.
    ASSERT_TRUE(ComposeCommandLine(out, sizeof out, {"C:\\a b", "\\", "p.exe"}, "x \"y z\""));
    EXPECT_STREQ("\"C:\\a b\\p.exe\" x \"y z\"", out);
    ASSERT_TRUE(ComposeCommandLine(out, sizeof out, {"C:\\a b\\p.exe"}, ""));
    EXPECT_STREQ("\"C:\\a b\\p.exe\"", out);
    wchar_t wide[64];
    ASSERT_TRUE(ComposeCommandLine(wide, 64, {L"C:\\t\\Ver1A.tmp"}, L"0000/2 startinstall"));
    EXPECT_STREQ(L"\"C:\\t\\Ver1A.tmp\" 0000/2 startinstall", wide);
}

TEST(CommandLine, RefusesWhatWouldNotFitInsteadOfCuttingIt) {
    // "\"ab\" cd" is 7 characters: it needs 8 with the zero.
    char out[16] = "old";
    EXPECT_TRUE(ComposeCommandLine(out, 8, {"ab"}, "cd"));
    EXPECT_STREQ("\"ab\" cd", out);
    EXPECT_FALSE(ComposeCommandLine(out, 7, {"ab"}, "cd"));
    // A refusal empties the buffer instead of leaving "old" or a cut line.
    EXPECT_STREQ("", out);
    wchar_t wide[16];
    // The pieces "a" and "b" join to "ab", so the wide line has the same 7 characters and the same
    // limit.
    EXPECT_TRUE(ComposeCommandLine(wide, 8, {L"a", L"b"}, L"cd"));
    EXPECT_FALSE(ComposeCommandLine(wide, 7, {L"a", L"b"}, L"cd"));
    EXPECT_STREQ(L"", wide);
}

TEST(CommandLine, JoinInstallPathAddsOneSeparator) {
    // A backslash is added only when the folder does not already end in "\" or "/"; a bare drive
    // "D:" gets one too.
    const struct { const wchar_t* folder; const wchar_t* joined; } cases[] = {
        {L"C:\\Program Files\\kestro_pmhv", L"C:\\Program Files\\kestro_pmhv\\js.dll"},
        {L"C:\\Program Files\\kestro_pmhv\\", L"C:\\Program Files\\kestro_pmhv\\js.dll"},
        {L"C:/Games/k/", L"C:/Games/k/js.dll"},
        {L"D:", L"D:\\js.dll"},
    };
    for (const auto& c : cases) {
        wchar_t out[260];
        ASSERT_TRUE(JoinInstallPath(c.folder, L"js.dll", out)) << c.folder;
        EXPECT_STREQ(c.joined, out);
    }
    wchar_t out[260];
    std::wstring fits(252, L'd');  // 252 + "\" + "js.dll" = 259
    EXPECT_TRUE(JoinInstallPath(fits.c_str(), L"js.dll", out));
    std::wstring over(253, L'd');
    // 253 + 1 + 6 = 260 characters leaves no room for the terminator in 260 slots, so the join is
    // refused and out is emptied.
    EXPECT_FALSE(JoinInstallPath(over.c_str(), L"js.dll", out));
    EXPECT_STREQ(L"", out);
}

}  // namespace
}  // namespace kestro
