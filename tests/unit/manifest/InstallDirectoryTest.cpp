/*
 * Tests the install-directory helpers: ExpandDirectoryText turns the manifest's placeholder form
 * into an absolute backslash path using an injected environment lookup, and ExpandInstallDir does
 * the same against the real process environment and gManifest. Further tests cover
 * LookUpEarlierInstallDir reading an uninstall InstallLocation value, CreateDirectoryChain and its
 * drive-checked variant, the illegal-character scan, and free-space arithmetic. Tests that touch
 * gManifest run in a fixture that rebuilds the manifest before and after. The registry tests write
 * under HKEY_LOCAL_MACHINE, so they need rights to it.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>

#include "TestSupport.h"
#include "engine/InstallLog.h"
#include "manifest/InstallDirectory.h"
#include "manifest/InstallManifest.h"

namespace kestro {
namespace {

// Shared by FakeLookup and the tests; each case clears it first so an earlier case's PROGRAMFILES
// cannot leak in.
std::map<std::string, std::string> gFakeEnvironment;

// Mirrors GetEnvironmentVariableA's contract: 0 when unset, the needed size including the
// terminator when capacity is too small, and the length without the terminator after copying.
unsigned FakeLookup(const char* name, char* value, unsigned capacity) {
    auto it = gFakeEnvironment.find(name);
    if (it == gFakeEnvironment.end()) return 0;
    if (it->second.size() + 1 > capacity) return static_cast<unsigned>(it->second.size() + 1);
    strcpy(value, it->second.c_str());
    return static_cast<unsigned>(it->second.size());
}

// Maps a refusal to the text "<refused>" so a single string comparison covers both outcomes.
std::string Expand(const char* form, const char* cwd = "C:\\cwd") {
    char out[260];
    if (!ExpandDirectoryText(form, FakeLookup, cwd, out)) return "<refused>";
    return out;
}

// The placeholder takes the variable's value, forward slashes become backslashes and a trailing
// separator is not doubled. With the variable unset, any placeholder form falls back to one fixed
// directory. A relative form, or a relative variable value, is joined to the working directory.
TEST(ExpandInstallDir, PlaceholderFallbackAndRelativeTexts) {
    const struct {
        const char* form;
        const char* programFiles;  // nullptr: not set
        const char* expected;
    } cases[] = {
        {"{PROGRAMFILES}/kestro_pmhv", "C:\\Program Files", "C:\\Program Files\\kestro_pmhv"},
        {"{PROGRAMFILES}/kestro_pmhv", "D:\\Apps\\", "D:\\Apps\\kestro_pmhv"},  // no doubled separator
        {"{PROGRAMFILES}/kestro_pmhv", nullptr, "C:\\program files\\kestro"},
        {"{PROGRAMFILES}/any/thing", nullptr, "C:\\program files\\kestro"},
        {"{PROGRAMFILES}\\a/b", "E:\\P", "E:\\P\\a\\b"},
        {"games\\kestro", nullptr, "C:\\cwd\\games\\kestro"},
        {"games/kestro", nullptr, "C:\\cwd\\games\\kestro"},
        {"D:/Games/kestro", nullptr, "D:\\Games\\kestro"},
        {"{PROGRAMFILES}/kestro", "relative", "C:\\cwd\\relative\\kestro"},
    };
    for (const auto& c : cases) {
        gFakeEnvironment.clear();
        if (c.programFiles) gFakeEnvironment["PROGRAMFILES"] = c.programFiles;
        EXPECT_EQ(c.expected, Expand(c.form)) << c.form << " with " << (c.programFiles ? c.programFiles : "unset");
    }
}

// 3 + 244 characters of variable plus "\kestro_pmhv" (12) is exactly 259 bytes; a longer value, or
// a 257-character working directory plus "\rel", exceeds the 260-byte buffer and is refused.
TEST(ExpandInstallDir, RefusesADirectoryThatWouldNotFit) {
    gFakeEnvironment.clear();
    gFakeEnvironment["PROGRAMFILES"] = "C:\\" + std::string(250, 'p');
    EXPECT_EQ("<refused>", Expand("{PROGRAMFILES}/kestro_pmhv"));  // 254 + 12 bytes
    gFakeEnvironment["PROGRAMFILES"] = "C:\\" + std::string(300, 'p');  // longer than the lookup buffer
    EXPECT_EQ("<refused>", Expand("{PROGRAMFILES}/kestro_pmhv"));
    gFakeEnvironment["PROGRAMFILES"] = "C:\\" + std::string(244, 'p');
    EXPECT_EQ(259u, Expand("{PROGRAMFILES}/kestro_pmhv").size());  // exactly fits
    EXPECT_EQ("<refused>", Expand("rel", ("C:\\" + std::string(254, 'c')).c_str()));
}

// Rebuilding gManifest on both sides keeps a test that overwrites InstallDir from affecting the
// next test.
class ProcessDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override { gManifest = BuildManifestValues(); }
    void TearDown() override { gManifest = BuildManifestValues(); }
};

// Restores the saved value afterwards, and removes the variable when it had been empty, by passing
// nullptr.
TEST_F(ProcessDirectoryTest, ExpandInstallDirUsesTheProcessEnvironment) {
    char saved[260] = {};
    GetEnvironmentVariableA("PROGRAMFILES", saved, sizeof saved);
    SetEnvironmentVariableA("PROGRAMFILES", "D:\\Apps\\");
    EXPECT_TRUE(ExpandInstallDir());
    EXPECT_STREQ("D:\\Apps\\kestro_pmhv", gManifest.InstallDir);
    SetEnvironmentVariableA("PROGRAMFILES", saved[0] ? saved : nullptr);
}

// 258 characters of variable plus the 12-byte tail cannot fit, so InstallDir must keep its
// unexpanded form.
TEST_F(ProcessDirectoryTest, ExpandInstallDirLeavesTheDirectoryAloneWhenRefusing) {
    char saved[260] = {};
    GetEnvironmentVariableA("PROGRAMFILES", saved, sizeof saved);
    SetEnvironmentVariableA("PROGRAMFILES", ("C:\\" + std::string(255, 'p')).c_str());
    EXPECT_FALSE(ExpandInstallDir());
    EXPECT_STREQ("{PROGRAMFILES}/kestro_pmhv", gManifest.InstallDir);
    SetEnvironmentVariableA("PROGRAMFILES", saved[0] ? saved : nullptr);
}

// The uninstall key named after the build's display name, which LookUpEarlierInstallDir reads.
const wchar_t kUninstallKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kestro_Vantra\u4f1a\u5458\u4e13\u7528\u7248";

// Deletes the key first so each call starts from nothing; nullptr leaves it absent. The byte size
// excludes the terminator, so the reader must cope with an unterminated REG_SZ value.
void SetInstallLocation(const std::wstring* value, DWORD type = REG_SZ) {
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kUninstallKey);
    if (!value) return;
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyW(HKEY_LOCAL_MACHINE, kUninstallKey, &key));
    RegSetValueExW(key, L"InstallLocation", 0, type, reinterpret_cast<const BYTE*>(value->c_str()),
                   static_cast<DWORD>(value->size() * 2));
    RegCloseKey(key);
}

// A found InstallLocation is narrowed to code page 936 and replaces the directory completely.
TEST_F(ProcessDirectoryTest, EarlierInstallLocationReplacesTheDirectory) {
    std::wstring location = L"D:\\Games\\\u6e38\u620f";  // 游戏
    SetInstallLocation(&location);
    strcpy(gManifest.InstallDir, "C:\\Program Files\\kestro_pmhv");
    EXPECT_TRUE(LookUpEarlierInstallDir());
    EXPECT_STREQ("D:\\Games\\\xd3\xce\xcf\xb7", gManifest.InstallDir);
    SetInstallLocation(nullptr);
}

// An absent key, a value longer than 259 characters, and a value whose 3 + 200 × 2 = 403 code page
// 936 bytes exceed 259 all return false with InstallDir untouched.
TEST_F(ProcessDirectoryTest, MissingOrOversizedEarlierEntryKeepsTheDirectory) {
    strcpy(gManifest.InstallDir, "C:\\Program Files\\kestro_pmhv");
    SetInstallLocation(nullptr);
    EXPECT_FALSE(LookUpEarlierInstallDir());
    std::wstring tooLong = L"D:\\" + std::wstring(300, L'x');
    SetInstallLocation(&tooLong);
    EXPECT_FALSE(LookUpEarlierInstallDir());
    // 200 Chinese characters fit 520 bytes as UTF-16 but not 259 bytes of code page 936.
    std::wstring wideOnly = L"D:\\" + std::wstring(200, L'\u6e38');
    SetInstallLocation(&wideOnly);
    EXPECT_FALSE(LookUpEarlierInstallDir());
    EXPECT_STREQ("C:\\Program Files\\kestro_pmhv", gManifest.InstallDir);
    SetInstallLocation(nullptr);
}

// A folder is created before each separator only, so the last part counts as a file name unless
// the path ends in a separator; both slash kinds separate.
TEST(CreateDirectoryChain, CreatesFoldersBeforeEachSeparatorButNotTheLastPart) {
    std::wstring root = test::FreshFolder(L"chain");
    std::wstring slashes = root;
    for (auto& c : slashes) if (c == L'\\') c = L'/';
    EXPECT_TRUE(CreateDirectoryChain((slashes + L"/a/b/file.txt").c_str()));
    EXPECT_TRUE(test::IsDirectory(root + L"\\a\\b"));
    EXPECT_FALSE(test::Exists(root + L"\\a\\b\\file.txt"));

    EXPECT_TRUE(CreateDirectoryChain((root + L"\\Games\\kestro").c_str()));
    EXPECT_TRUE(test::IsDirectory(root + L"\\Games"));
    EXPECT_FALSE(test::Exists(root + L"\\Games\\kestro"));
    EXPECT_TRUE(CreateDirectoryChain((root + L"\\Games\\kestro\\").c_str()));
    EXPECT_TRUE(test::IsDirectory(root + L"\\Games\\kestro"));
}

// All "/" positions are handled before any "\" position, so root/x\y is attempted while root/x is
// absent. It fails with error 3, the folder and error are logged as folder, three spaces, code,
// CRLF, and the chain stops there.
TEST(CreateDirectoryChain, HandlesSlashPositionsBeforeBackslashPositions) {
    std::wstring root = test::FreshFolder(L"chain-order");
    std::wstring slashes = root;
    for (auto& c : slashes) if (c == L'\\') c = L'/';
    // "/" positions first: root/x\y is tried before root/x exists, fails and is logged.
    DeleteFileW(kInstallLogPath);
    EXPECT_FALSE(CreateDirectoryChain((slashes + L"/x\\y/z").c_str()));
    EXPECT_FALSE(test::Exists(root + L"\\x"));
    std::string log = test::ReadFileBytes(kInstallLogPath);
    EXPECT_EQ(test::Narrow936(slashes + L"/x\\y") + "   3\r\n", log);
}

// A leading separator makes the first folder empty, so the log begins with the three spaces and no
// folder text; both network forms fail at once.
TEST(CreateDirectoryChain, FailsAtOnceForANetworkPathAndLogsTheFolder) {
    DeleteFileW(kInstallLogPath);
    EXPECT_FALSE(CreateDirectoryChain(L"/server/share/file"));
    EXPECT_FALSE(CreateDirectoryChain(L"\\\\server\\share\\file"));
    std::string log = test::ReadFileBytes(kInstallLogPath);
    EXPECT_EQ(0u, log.find("   ")) << log;  // the empty folder before the first "/", then the error
}

// root + "\" + (259 − root length) letters is exactly 260 units, which is refused before anything
// is created.
TEST(CreateDirectoryChain, RefusesAPathOf260UnitsOrMore) {
    std::wstring root = test::FreshFolder(L"chain-long");
    std::wstring path = root + L"\\" + std::wstring(259 - root.size(), L'a');
    ASSERT_EQ(260u, path.size());
    EXPECT_FALSE(CreateDirectoryChain((path + L"\\f").c_str()));
}

// InstallDir must begin with a drive letter, colon and backslash; "relative\dir" and "C:/slash"
// are refused. The folders created come from the argument, not from InstallDir.
TEST_F(ProcessDirectoryTest, CreateDriveDirectoryChainNeedsTheDriveForm) {
    std::wstring root = test::FreshFolder(L"drive-chain");
    strcpy(gManifest.InstallDir, "relative\\dir");
    EXPECT_FALSE(CreateDriveDirectoryChain((root + L"\\a\\").c_str()));
    EXPECT_FALSE(test::Exists(root + L"\\a"));
    strcpy(gManifest.InstallDir, "C:/slash");
    EXPECT_FALSE(CreateDriveDirectoryChain((root + L"\\a\\").c_str()));
    strcpy(gManifest.InstallDir, "C:\\kestro-tests\\drive-chain\\a");
    EXPECT_TRUE(CreateDriveDirectoryChain((root + L"\\a\\").c_str()));
    EXPECT_TRUE(test::IsDirectory(root + L"\\a"));
}

// Scanning starts at index 3, so a '?' or '/' in the drive prefix passes. Bytes are tested one at
// a time, so a double-byte character whose trail byte is '|' counts as illegal.
TEST(HasIllegalPathCharacter, ExaminesBytesFromTheFourth) {
    const struct { const char* text; bool illegal; } cases[] = {
        {"C:\\Games", false}, {"C:\\Ga*mes", true}, {"C:\\a:b", true}, {"C:\\a/b", true},
        {"C:\\a?b", true},    {"C:\\a|b", true},    {"C:\\a<b", true}, {"C:\\a>b", true},
        {"C:\\a\"b", true},   {"C:/", false},       {"?:\\ok", false}, {"", false},
        {"C:\\\x81\x7c", true},  // 亅: its second byte is "|"
        {"C:\\\xd3\xce\xcf\xb7", false},  // 游戏
    };
    for (const auto& c : cases) EXPECT_EQ(c.illegal, HasIllegalPathCharacter(c.text)) << c.text;
}

// The two 32-bit halves form one unsigned 64-bit byte count divided by 1048576. A low half of
// 0x80000000 gives 2048, not a negative number, and (1, 0xFFFFFFFF) gives just under 8192.
TEST(GetFreeMegabytes, CombinesBothHalvesAsUnsigned) {
    EXPECT_FLOAT_EQ(0.0f, MegabytesFromHalves(0, 0));
    EXPECT_FLOAT_EQ(22.0f, MegabytesFromHalves(0, 22u * 1048576u));
    // 22 MiB minus 104858 bytes is about 21.9, which must land below the 22 threshold.
    EXPECT_LT(MegabytesFromHalves(0, 22u * 1048576u - 104858u), 22.0f);  // 21.9 units
    EXPECT_FLOAT_EQ(4096.0f + 4095.0f + 1048575.0f / 1048576.0f, MegabytesFromHalves(1, 0xFFFFFFFFu));
    EXPECT_FLOAT_EQ(2048.0f, MegabytesFromHalves(0, 0x80000000u));
}

// A network path, a relative path and a bare letter have no drive root to query, so they report 0.
TEST(GetFreeMegabytes, ZeroForPathsWithoutAVolume) {
    EXPECT_EQ(0.0f, GetFreeMegabytes(L"\\\\server\\share"));
    EXPECT_EQ(0.0f, GetFreeMegabytes(L"games\\kestro"));
    EXPECT_EQ(0.0f, GetFreeMegabytes(L"Q"));
    EXPECT_GT(GetFreeMegabytes(L"C:\\Program Files"), 22.0f);
}

// Skipped when K: has no root, so the test only runs where the script could mount the small drive.
TEST(GetFreeMegabytes, ASmallDriveHasLessThan22) {
    // The test script maps a 21 MiB drive to K: when it can mount one.
    if (GetDriveTypeW(L"K:\\") == DRIVE_NO_ROOT_DIR) GTEST_SKIP() << "no small drive K: mapped";
    float free = GetFreeMegabytes(L"K:\\kestro");
    EXPECT_GT(free, 0.0f);
    EXPECT_LT(free, 22.0f);
}

}  // namespace
}  // namespace kestro
