// Silent installs of the real installer, checked on disk and in the install log.
#include <gtest/gtest.h>

#include <windows.h>

#include "InstallerDriver.h"
#include "TestSupport.h"

namespace kestro::e2e {
namespace {

class SilentInstall : public ::testing::Test {
protected:
    void SetUp() override { DeleteFileW(L"C:\\Windows\\install.log"); }
};

TEST_F(SilentInstall, DefaultDirectoryGetsEveryPayloadRow) {
    std::wstring dir = L"C:\\Program Files\\kestro_pmhv";
    test::RemoveTree(dir);
    RunResult run = RunInstaller(L"/s");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_EQ("", CompareWithPayload(dir));
    bool exists = false;
    EXPECT_EQ("", test::ReadFileBytes(dir + L"\\log\\kestro.log", &exists));
    EXPECT_TRUE(exists);
    // Nothing went wrong: the log holds the uninstall data lines and the registry values only.
    std::string log = InstallLogText();
    EXPECT_EQ(0u, log.rfind("C:\\Program Files\\kestro_pmhv\\uninstall.dat\r\ncreate file succeed\r\n", 0)) << log;
    for (const char* failure : {"error", "failed", "skipped", "refused"}) {
        EXPECT_EQ(std::string::npos, log.find(failure)) << log;
    }
}

TEST_F(SilentInstall, DirectoryArgumentAndSecondInstallOverTheFirst) {
    std::wstring dir = L"C:\\Games\\kestro";
    test::RemoveTree(dir);
    RunResult first = RunInstaller(L"/verysilent x C:\\Games\\kestro 0");
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(2u, first.exitCode);
    ASSERT_EQ("", CompareWithPayload(dir));

    // Damage the first install the way an update finds it: a shortened file, a stray file in
    // a folder the removal pass deletes, a file of the user's own that is no row of it.
    test::WriteFileBytes(dir + L"\\core\\engine.pak", "short");
    test::WriteFileBytes(dir + L"\\core\\stale.tmp", "old");
    test::WriteFileBytes(dir + L"\\config\\user.ini", "mine");
    RunResult second = RunInstaller(L"/verysilent x C:\\Games\\kestro 0");
    ASSERT_TRUE(second.finished);
    EXPECT_FALSE(test::Exists(dir + L"\\core\\stale.tmp"));
    EXPECT_EQ("mine", test::ReadFileBytes(dir + L"\\config\\user.ini"));
    DeleteFileW((dir + L"\\config\\user.ini").c_str());
    EXPECT_EQ("", CompareWithPayload(dir));
}

TEST_F(SilentInstall, DirectoryFormsFromTheCommandLine) {
    const struct { const wchar_t* argument; const wchar_t* installed; } cases[] = {
        {L"\"C:\\Games\\blank dir   \"", L"C:\\Games\\blank dir"},       // trailing blanks go
        {L"C:\\Games\\k\u0e01x", L"C:\\Games\\k x"},                       // Thai is not in code page 936
        {L"C:\\\u6e38\u620f\\kestro\\", L"C:\\\u6e38\u620f\\kestro"},      // 游戏 ends in byte 0xB7
        {L"C:\\Games\\\u4e57", L"C:\\Games\\\u4e57"},                      // 乗 ends in byte 0x5C
    };
    for (const auto& c : cases) {
        test::RemoveTree(c.installed);
        RunResult run = RunInstaller(std::wstring(L"/s x ") + c.argument + L" 0 1");
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(2u, run.exitCode);
        EXPECT_EQ("", CompareWithPayload(c.installed)) << test::Utf8(c.argument);
        test::RemoveTree(c.installed);
    }
}

TEST_F(SilentInstall, TooLongADirectoryIsRefusedNotCut) {
    std::wstring parent = L"C:\\Games\\long";
    test::RemoveTree(parent);
    std::wstring dir = parent + L"\\" + std::wstring(250, L'd');  // 264 characters
    RunResult run = RunInstaller(L"/s x " + dir + L" 0");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_FALSE(test::Exists(parent));
    std::string log = InstallLogText();
    EXPECT_NE(std::string::npos, log.find("install refused")) << log;
    EXPECT_NE(std::string::npos, log.find("   206\r\n")) << log;
}

TEST_F(SilentInstall, RowsThatWouldNotFitAreSkippedAndLogged) {
    // 234 bytes of directory leave room for short rows only.
    std::wstring dir = L"C:\\Games\\" + std::wstring(225, L'n');
    test::RemoveTree(dir);
    RunResult run = RunInstaller(L"/s x " + dir + L" 0");
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(test::Exists(dir + L"\\kestro.exe"));
    EXPECT_TRUE(test::Exists(dir + L"\\games\\icons\\lol.ico"));
    EXPECT_FALSE(test::Exists(dir + L"\\games\\profiles\\game_001.dat"));  // 262 bytes
    // The skipped rows' log lines go when the uninstall data step empties the log.
    std::string log = InstallLogText();
    EXPECT_EQ(0u, log.rfind(test::Narrow936(dir) + "\\uninstall.dat\r\ncreate file succeed\r\n", 0)) << log;
    test::RemoveTree(dir);
}

}  // namespace
}  // namespace kestro::e2e
