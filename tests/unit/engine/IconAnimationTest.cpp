#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "Journal.h"
#include "RunRecorder.h"
#include "TestSupport.h"
#include "engine/IconAnimation.h"

namespace kestro {
namespace {

using test::RunRecorder;

BOOL WINAPI Wow64Yes(HANDLE, PBOOL flag) {
    *flag = TRUE;
    return TRUE;
}
BOOL WINAPI Wow64No(HANDLE, PBOOL flag) {
    *flag = FALSE;
    return TRUE;
}
// Sets the flag yet fails, so this case proves the flag of a failed call is ignored.
BOOL WINAPI Wow64Fails(HANDLE, PBOOL flag) {
    *flag = TRUE;  // a failing call's flag means nothing
    return FALSE;
}

TEST(IsWindows64Bit, ProcessWidthAndIsWow64Process) {
    // A 64-bit process settles the answer without calling isWow64. A 32-bit one is on 64-bit
    // Windows only when the call exists, succeeds and sets the flag.
    const struct { const char* what; bool process64; IsWow64ProcessFn isWow64; bool windows64; } cases[] = {
        {"64-bit process, without asking", true, nullptr, true},
        {"64-bit process, whatever the call says", true, Wow64No, true},
        {"32-bit process on 64-bit Windows", false, Wow64Yes, true},
        {"32-bit process on 32-bit Windows", false, Wow64No, false},
        {"32-bit process, no IsWow64Process", false, nullptr, false},
        {"32-bit process, the call fails", false, Wow64Fails, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.windows64, IsWindows64Bit(c.process64, c.isWow64)) << c.what;
}

TEST(IsWindows64Bit, ThisProcessAsksTheRealSystem) {
    // The tests are a 64-bit build, so this Windows is 64-bit, and a 32-bit process on it would be told so.
    auto isWow64 = reinterpret_cast<IsWow64ProcessFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "IsWow64Process")));
    ASSERT_NE(nullptr, isWow64);
    EXPECT_TRUE(IsWindows64Bit(sizeof(void*) == 8, isWow64));
}

class IconAnimationTest : public ::testing::Test {
protected:
    // Undoes the process width override so later tests see the real width.
    void TearDown() override { ResetProcessWidthForTesting(); }
    RunRecorder recorder_;
};

// "Kestro_Vantra会员专用版"
const std::wstring kShortcut = L"Kestro_Vantra\u4f1a\u5458\u4e13\u7528\u7248";

TEST_F(IconAnimationTest, TheVariantMatchesTheWindowsEdition) {
    const struct { const char* what; bool process64; IsWow64ProcessFn isWow64; const wchar_t* program; } cases[] = {
        {"64-bit process", true, nullptr, L"VEVuziv64.exe"},
        {"32-bit process on 64-bit Windows", false, Wow64Yes, L"VEVuziv64.exe"},
        {"32-bit process on 32-bit Windows", false, Wow64No, L"VEVuziv.exe"},
        {"no IsWow64Process", false, nullptr, L"VEVuziv.exe"},
    };
    // gManifest is process-wide, and every case below starts from this directory.
    strcpy(gManifest.InstallDir, "C:\\Program Files\\kestro_pmhv");
    for (const auto& c : cases) {
        // The run list is static, so it is cleared each case before expecting exactly one run.
        RunRecorder::runs().clear();
        SetProcessWidthForTesting(c.process64, c.isWow64);
        StartIconAnimation();
        ASSERT_EQ(1u, RunRecorder::runs().size()) << c.what;
        EXPECT_EQ(L"\"C:\\Program Files\\kestro_pmhv\\" + std::wstring(c.program) +
                      L"\" -install_kestro_icon_animation " + kShortcut,
                  RunRecorder::runs()[0].commandLine)
            << c.what;
        EXPECT_EQ(3000u, RunRecorder::runs()[0].waitMs);
    }
}

TEST_F(IconAnimationTest, ALineOf309BytesRunsAndALongerOneIsLogged) {
    // Two quotation marks, "\VEVuziv.exe" (12), the option with its blanks (32), the name (23 bytes).
    const size_t fixed = 2 + 12 + 32 + 23;
    std::string fits(309 - fixed, 'd'), over(310 - fixed, 'd');
    char out[kIconLineCapacity];
    EXPECT_TRUE(ComposeIconLine(fits.c_str(), "VEVuziv.exe", gManifest.shortcutName, out));
    EXPECT_EQ(309u, strlen(out));
    EXPECT_FALSE(ComposeIconLine(over.c_str(), "VEVuziv.exe", gManifest.shortcutName, out));

    // The log is cleared so the search below can only match the line this run writes.
    test::ClearInstallLog();
    strcpy(gManifest.InstallDir, over.c_str());
    // Forces the 32-bit variant, whose name the fixed lengths above were counted with.
    SetProcessWidthForTesting(false, nullptr);
    StartIconAnimation();
    EXPECT_TRUE(RunRecorder::runs().empty());
    // The log line is the message, three blanks and the number, as AppendLogLine writes it.
    EXPECT_NE(std::string::npos, test::InstallLog().find("command line too long, not run: VEVuziv.exe   206"));
}

TEST(IconAnimationRun, StartsFromADirectoryWithBlanks) {
    // There is no fixture or width override here, so this 64-bit test process picks VEVuziv64.exe,
    // the program the journal must show.
    std::wstring dir = test::FreshFolder(L"icon dir with blanks");
    test::CopySampleProgram(dir, L"VEVuziv.exe");
    test::CopySampleProgram(dir, L"VEVuziv64.exe");
    test::ScopedJournal journal(test::FreshFolder(L"icon journal") + L"\\journal.txt");
    // InstallDir holds code page 936 bytes, so the wide folder path is narrowed first.
    strcpy(gManifest.InstallDir, test::Narrow936(dir).c_str());
    StartIconAnimation();
    // Resets gManifest from BuildManifestValues so the changed InstallDir does not carry into
    // later tests.
    gManifest = BuildManifestValues();
    auto entries = journal.entries();  // waited for: the stand-in ends at once
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(L"VEVuziv64.exe", entries[0].program);
    EXPECT_EQ(L"\"" + dir + L"\\VEVuziv64.exe\" -install_kestro_icon_animation " + kShortcut, entries[0].commandLine);
}

}  // namespace
}  // namespace kestro
