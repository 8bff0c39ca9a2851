/*
 * Tests the registry helpers that install and remove the product's entries, working only with real
 * registry keys under HKCU and HKLM and with the install log file. WriteRegistryString is checked
 * for how it picks a root, what bytes it stores, and which lines it appends to the log on success
 * and on each failure. RegisterProduct is checked against the global gManifest, whose InstallDir
 * and autorun each test sets before the call, for the rows it writes and the order it logs them
 * in. DeleteUninstallEntries is checked for which keys it removes and which names it refuses. Each
 * fixture deletes its keys and the log before and after every test.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <algorithm>
#include <string>

#include "TestSupport.h"
#include "engine/InstallLog.h"
#include "manifest/InstallManifest.h"
#include "registration/RegistryEntries.h"

namespace kestro {
namespace {

// Used under both HKCU and HKLM; the fixture wipes it in both so each test starts with no key at
// all.
const std::wstring kTestKey = L"Software\\kestro-tests\\registry";

// Reads the log as raw bytes, so the CR LF endings and the narrow encoding of the text are
// compared exactly.
std::string LogText() { return test::ReadFileBytes(kInstallLogPath); }

// "value data: <text>" and "len :<n>" as WriteRegistryString logs them.
std::string ValueLines(const std::string& narrowText, size_t characters) {
    // For example, ValueLines("abc", 3) gives "value data: abc\r\nlen :3\r\n".
    return "value data: " + narrowText + "\r\nlen :" + std::to_string(characters) + "\r\n";
}

class WriteRegistryStringTest : public ::testing::Test {
protected:
    // TearDown reuses this so nothing outlives a test, and the root-name loop calls it between
    // cases.
    void SetUp() override {
        DeleteFileW(kInstallLogPath);
        test::DeleteRegistryTree(HKEY_CURRENT_USER, kTestKey);
        test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kTestKey);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(WriteRegistryStringTest, StoresTheCharactersAndLogsTwoLines) {
    // "游戏 加速" (games, acceleration): four Chinese characters and a blank
    const wchar_t* text = L"\u6e38\u620f \u52a0\u901f";
    // Neither nested subkey exists yet, so the call must create the whole path.
    EXPECT_TRUE(WriteRegistryString("HKCU", (kTestKey + L"\\deep\\er").c_str(), L"Name", text));
    test::RegistryValue value = test::ReadRegistryValue(HKEY_CURRENT_USER, kTestKey + L"\\deep\\er", L"Name");
    ASSERT_TRUE(value.exists);
    EXPECT_EQ(static_cast<unsigned long>(REG_SZ), value.type);
    // Ten bytes are passed for five characters; the system stores the terminator the count
    // leaves out (Windows and Wine both), and no more.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), 10) + std::string(2, '\0'), value.bytes);
    // The log holds the narrow form of the text, while "len :5" counts the five wide characters,
    // not its bytes.
    EXPECT_EQ(ValueLines("\xd3\xce\xcf\xb7 \xbc\xd3\xcb\xd9", 5), LogText());

    // Replaces the earlier value; an empty text stores zero bytes.
    WriteRegistryString("HKCU", (kTestKey + L"\\deep\\er").c_str(), L"Name", L"");
    // The key already exists now, so only the value is replaced.
    value = test::ReadRegistryValue(HKEY_CURRENT_USER, kTestKey + L"\\deep\\er", L"Name");
    EXPECT_TRUE(value.exists);
    EXPECT_EQ(L"", test::RegistryText(value));
    // The log is appended to, not rewritten: the second call's lines follow the first, and an
    // empty text logs "len :0".
    EXPECT_EQ(ValueLines("\xd3\xce\xcf\xb7 \xbc\xd3\xcb\xd9", 5) + ValueLines("", 0), LogText());
}

TEST_F(WriteRegistryStringTest, RootNamesAreExactAndCaseSensitive) {
    EXPECT_EQ(HKEY_CLASSES_ROOT, RootKeyFromName("HKCR"));
    EXPECT_EQ(HKEY_CURRENT_USER, RootKeyFromName("HKCU"));
    EXPECT_EQ(HKEY_LOCAL_MACHINE, RootKeyFromName("HKLM"));
    EXPECT_EQ(HKEY_USERS, RootKeyFromName("HKU"));
    EXPECT_EQ(HKEY_CURRENT_CONFIG, RootKeyFromName("HKCC"));

    // Only the five exact names map to their roots; lower case, a trailing blank, the full name
    // and the empty name all land under HKLM.
    const struct { const char* rootName; HKEY expected; } cases[] = {
        {"HKCU", HKEY_CURRENT_USER},
        {"hklm", HKEY_LOCAL_MACHINE},
        {"hkcu", HKEY_LOCAL_MACHINE},
        {"HKCU ", HKEY_LOCAL_MACHINE},
        {"HKEY_CURRENT_USER", HKEY_LOCAL_MACHINE},
        {"", HKEY_LOCAL_MACHINE},
    };
    for (const auto& c : cases) {
        // Clears both roots before each case, so a value from an earlier case cannot satisfy the
        // checks.
        SetUp();
        WriteRegistryString(c.rootName, kTestKey.c_str(), L"v", L"x");
        // The key must be absent from the other root, not just the value.
        HKEY other = c.expected == HKEY_CURRENT_USER ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        EXPECT_TRUE(test::ReadRegistryValue(c.expected, kTestKey, L"v").exists) << "[" << c.rootName << "]";
        EXPECT_FALSE(test::RegistryKeyExists(other, kTestKey)) << "[" << c.rootName << "]";
    }
}

TEST_F(WriteRegistryStringTest, AKeyThatCannotBeCreatedIsLoggedWithItsNumber) {
    // A lasting key cannot live below a volatile one.
    HKEY volatileKey = nullptr;
    // Made volatile so that creating a normal child below it fails with
    // ERROR_CHILD_MUST_BE_VOLATILE.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, (kTestKey + L"\\volatile").c_str(), 0, nullptr,
                                             REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &volatileKey, nullptr));
    RegCloseKey(volatileKey);
    // The call still returns true after the create fails, and the log gets the create error with
    // its number, then the value lines.
    EXPECT_TRUE(WriteRegistryString("HKCU", (kTestKey + L"\\volatile\\child").c_str(), L"v", L"abc"));
    EXPECT_FALSE(test::RegistryKeyExists(HKEY_CURRENT_USER, kTestKey + L"\\volatile\\child"));
    EXPECT_EQ("create key error " + std::to_string(ERROR_CHILD_MUST_BE_VOLATILE) + "\r\n" + ValueLines("abc", 3),
              LogText());
}

TEST_F(WriteRegistryStringTest, AValueThatCannotBeSetIsLoggedWithItsNumber) {
    std::wstring tooLongName(20000, L'n');  // value names end at 16,383 characters
    WriteRegistryString("HKCU", kTestKey.c_str(), tooLongName.c_str(), L"abc");
    std::string log = LogText();
    // "set key error " is 14 characters long, so the character at 14 is the first digit of the
    // logged number, which must not be zero.
    ASSERT_EQ(0u, log.rfind("set key error ", 0)) << log;
    EXPECT_NE("0", log.substr(14, 1));
    // The value lines still follow the error, and the key itself was created without error.
    EXPECT_NE(std::string::npos, log.find("\r\n" + ValueLines("abc", 3))) << log;
    EXPECT_EQ(std::string::npos, log.find("create key error")) << log;
}

TEST_F(WriteRegistryStringTest, AMissingLogFolderLosesOnlyTheLines) {
    // The log cannot be opened while a folder stands where the file should be.
    DeleteFileW(kInstallLogPath);
    // With a folder at the log path, the log cannot be opened.
    ASSERT_TRUE(CreateDirectoryW(kInstallLogPath, nullptr));
    WriteRegistryString("HKCU", kTestKey.c_str(), L"v", L"still written");
    // The folder is removed before the check, so the fixture's DeleteFileW is left with a plain
    // path again.
    RemoveDirectoryW(kInstallLogPath);
    // The value is written even though its log lines are lost.
    EXPECT_EQ(L"still written", test::RegistryText(test::ReadRegistryValue(HKEY_CURRENT_USER, kTestKey, L"v")));
}

// --- RegisterProduct ----------------------------------------------------------------------

const std::wstring kRunKeyPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// "Kestro_Vantra会员专用版"
const std::wstring kProductName = L"Kestro_Vantra\u4f1a\u5458\u4e13\u7528\u7248";
// Full uninstall subkey: the prefix followed by the product name.
const std::wstring kUninstallKey = std::wstring(kUninstallKeyPrefix) + kProductName;

class RegisterProductTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts each test from freshly built manifest values, since tests change InstallDir and
        // autorun in the global.
        gManifest = BuildManifestValues();
        // Recorded so TearDown removes SOFTWARE\norvi only when a test created it.
        vendorParentExisted_ = test::RegistryKeyExists(HKEY_LOCAL_MACHINE, L"SOFTWARE\\norvi");
        Clean();
        DeleteFileW(kInstallLogPath);
    }
    void TearDown() override {
        Clean();
        if (!vendorParentExisted_) test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\norvi");
        gManifest = BuildManifestValues();
    }
    void Clean() {
        test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey);
        test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kVendorKey);
        test::DeleteRegistryValue(HKEY_LOCAL_MACHINE, kRunKeyPath, L"kestro");
    }
    void SetInstallDir(const char* narrow) {
        // Zero-fills first so a shorter directory leaves no bytes of a longer one from an earlier
        // test.
        memset(gManifest.InstallDir, 0, sizeof gManifest.InstallDir);
        strcpy(gManifest.InstallDir, narrow);
    }
    // A missing or non-REG_SZ value is reported as a failure, but its text is still returned so
    // the caller's comparison runs too.
    static std::wstring Text(const std::wstring& key, const wchar_t* name) {
        test::RegistryValue value = test::ReadRegistryValue(HKEY_LOCAL_MACHINE, key, name);
        EXPECT_TRUE(value.exists) << test::Utf8(name);
        EXPECT_EQ(static_cast<unsigned long>(REG_SZ), value.type) << test::Utf8(name);
        return test::RegistryText(value);
    }
    bool vendorParentExisted_ = false;
};

TEST_F(RegisterProductTest, WritesTheElevenRowsInOrderWithAutorun) {
    SetInstallDir("C:\\Program Files\\kestro_pmhv");
    // A nonzero autorun adds the eleventh row, the Run value.
    gManifest.autorun = 1;
    RegisterProduct();

    const std::wstring dir = L"C:\\Program Files\\kestro_pmhv";
    EXPECT_EQ(kProductName, Text(kUninstallKey, L"DisplayName"));
    EXPECT_EQ(dir, Text(kUninstallKey, L"InstallLocation"));
    EXPECT_EQ(dir + L"\\Uninstall.exe", Text(kUninstallKey, L"UninstallString"));  // unquoted despite the blank
    EXPECT_EQ(dir + L"\\Uninstall.exe -s", Text(kUninstallKey, L"QuietUninstallString"));
    EXPECT_EQ(dir + L"\\kestro.exe", Text(kUninstallKey, L"DisplayIcon"));
    EXPECT_EQ(dir + L"\\kestro.exe", Text(kVendorKey, L"path"));  // the file, not the folder
    EXPECT_EQ(L"Kestro Network Technology Co., Ltd.", Text(kUninstallKey, L"Publisher"));
    std::wstring home = test::Widen936(gManifest.homePageAddress);
    EXPECT_EQ(home, Text(kUninstallKey, L"URLInfoAbout"));
    EXPECT_EQ(home, Text(kUninstallKey, L"URLUpdateInfo"));
    EXPECT_EQ(home, Text(kUninstallKey, L"HelpLink"));
    EXPECT_EQ(L"\"" + dir + L"\\kestro.exe\"", Text(kRunKeyPath, L"kestro"));  // quoted

    const std::string narrowDir = "C:\\Program Files\\kestro_pmhv";
    const std::string narrowHome = gManifest.homePageAddress;
    // len counts wide characters: the product name is 13 Latin plus 5 Chinese = 18; the directory
    // is 28; with "\Uninstall.exe" (14) it is 42; with " -s" it is 45; with "\kestro.exe" (11) it
    // is 39; quoted, it is 41.
    std::string expected = ValueLines(gManifest.displayName, 18) + ValueLines(narrowDir, 28) +
                           ValueLines(narrowDir + "\\Uninstall.exe", 42) +
                           ValueLines(narrowDir + "\\Uninstall.exe -s", 45) +
                           ValueLines(narrowDir + "\\kestro.exe", 39) + ValueLines(narrowDir + "\\kestro.exe", 39) +
                           ValueLines("Kestro Network Technology Co., Ltd.", 35) +
                           ValueLines(narrowHome, narrowHome.size()) + ValueLines(narrowHome, narrowHome.size()) +
                           ValueLines(narrowHome, narrowHome.size()) +
                           ValueLines("\"" + narrowDir + "\\kestro.exe\"", 41);
    // The log lines must appear in exactly the order the rows are written.
    EXPECT_EQ(expected, LogText());
}

TEST_F(RegisterProductTest, WithoutAutorunTheRunKeyIsLeftAsItWas) {
    // An earlier Run value shows that autorun 0 neither overwrites nor deletes it.
    test::SetRegistryText(HKEY_LOCAL_MACHINE, kRunKeyPath, L"kestro", L"\"D:\\old\\kestro.exe\"");
    SetInstallDir("D:\\\xd3\xce\xcf\xb7\\kestro");  // D:\游戏\kestro
    gManifest.autorun = 0;
    RegisterProduct();
    EXPECT_EQ(L"D:\\\u6e38\u620f\\kestro\\kestro.exe", Text(kVendorKey, L"path"));
    test::RegistryValue run = test::ReadRegistryValue(HKEY_LOCAL_MACHINE, kRunKeyPath, L"kestro");
    EXPECT_EQ(L"\"D:\\old\\kestro.exe\"", test::RegistryText(run));
    std::string log = LogText();
    // Ten rows of two lines each; no Run row is written.
    EXPECT_EQ(20, std::count(log.begin(), log.end(), '\n'));
    // "len :23" counts wide characters: "D:\" is 3, plus 2 characters, plus "\kestro" is 7, plus
    // "\kestro.exe" is 11, giving 23.
    EXPECT_NE(std::string::npos, log.find("value data: D:\\\xd3\xce\xcf\xb7\\kestro\\kestro.exe\r\nlen :23\r\n"));

    test::DeleteRegistryValue(HKEY_LOCAL_MACHINE, kRunKeyPath, L"kestro");
    // With the Run value gone, a second call with autorun 0 does not create it.
    RegisterProduct();
    EXPECT_FALSE(test::ReadRegistryValue(HKEY_LOCAL_MACHINE, kRunKeyPath, L"kestro").exists);
}

TEST_F(RegisterProductTest, ATextThatWouldNotFitIsSkippedNotCut) {
    // 244 bytes of directory: "\Uninstall.exe" still fits 259 bytes, "\Uninstall.exe -s" does not.
    std::string dir = "C:\\" + std::string(241, 'k');
    SetInstallDir(dir.c_str());
    gManifest.autorun = 1;
    RegisterProduct();
    std::wstring wideDir = test::Widen936(dir);
    EXPECT_EQ(wideDir + L"\\Uninstall.exe", Text(kUninstallKey, L"UninstallString"));
    // The long row is left out whole rather than cut short, and the rows after it are still
    // written.
    EXPECT_FALSE(test::ReadRegistryValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"QuietUninstallString").exists);
    EXPECT_EQ(wideDir + L"\\kestro.exe", Text(kVendorKey, L"path"));
    // 244 + 11 + 2 quotes = 257 bytes, which still fits.
    EXPECT_EQ(L"\"" + wideDir + L"\\kestro.exe\"", Text(kRunKeyPath, L"kestro"));  // 257 bytes
    EXPECT_EQ(L"Kestro Network Technology Co., Ltd.", Text(kUninstallKey, L"Publisher"));
    std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find("skipped, text too long: QuietUninstallString   206\r\n")) << log;
    // Ten values with two lines each, and the one line of the skipped value.
    EXPECT_EQ(21, std::count(log.begin(), log.end(), '\n')) << log;
}

// --- DeleteUninstallEntries ---------------------------------------------------------------

TEST(DeleteUninstallEntries, DeletesBothFormsOfTheNameButNoKeyWithSubkeys) {
    const std::wstring base = kUninstallKeyPrefix;
    test::CreateRegistryKey(HKEY_LOCAL_MACHINE, base + L"KestroTestA");
    test::SetRegistryText(HKEY_LOCAL_MACHINE, base + L"KestroTestA_is1", L"DisplayName", L"x");
    test::CreateRegistryKey(HKEY_LOCAL_MACHINE, base + L"KestroTestB\\sub");
    test::CreateRegistryKey(HKEY_LOCAL_MACHINE, base + L"KestroTestB_is1\\sub");
    test::CreateRegistryKey(HKEY_LOCAL_MACHINE, base + L"KestroTestC_is1");

    DeleteUninstallEntries(L"KestroTestA");
    DeleteUninstallEntries(L"KestroTestB");
    DeleteUninstallEntries(L"KestroTestC");        // only the "_is1" form exists
    DeleteUninstallEntries(L"KestroTestMissing");  // neither exists: nothing happens
    DeleteUninstallEntries(L"");                   // would name the Uninstall key itself

    // A key that holds values but no subkeys is deleted, in both the plain and the "_is1" form.
    EXPECT_FALSE(test::RegistryKeyExists(HKEY_LOCAL_MACHINE, base + L"KestroTestA"));
    EXPECT_FALSE(test::RegistryKeyExists(HKEY_LOCAL_MACHINE, base + L"KestroTestA_is1"));
    // Keys with subkeys survive in both forms, and the empty name leaves the Uninstall key itself
    // standing.
    EXPECT_TRUE(test::RegistryKeyExists(HKEY_LOCAL_MACHINE, base + L"KestroTestB\\sub"));
    EXPECT_TRUE(test::RegistryKeyExists(HKEY_LOCAL_MACHINE, base + L"KestroTestB_is1\\sub"));
    EXPECT_FALSE(test::RegistryKeyExists(HKEY_LOCAL_MACHINE, base + L"KestroTestC_is1"));
    EXPECT_TRUE(test::RegistryKeyExists(HKEY_LOCAL_MACHINE, base));
    // The test removes the surviving B keys itself, since DeleteUninstallEntries left them.
    test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, base + L"KestroTestB");
    test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, base + L"KestroTestB_is1");
}

TEST(DeleteUninstallEntries, ANameThatLeavesTheUninstallKeyDeletesNothing) {
    const std::wstring base = kUninstallKeyPrefix;
    // Each name, used as it stands, would delete a leaf key that is no Uninstall entry of its own.
    const struct { const wchar_t* name; std::wstring victim; } cases[] = {
        {L"KestroVictim\\inner", base + L"KestroVictim\\inner"},
        {L"KestroVictim\\inner", base + L"KestroVictim\\inner_is1"},
        {L"KestroVictim/inner", base + L"KestroVictim/inner"},  // one key name in the registry
        {L"..", base + L".."},
        {L"C:KestroVictim", base + L"C:KestroVictim"},
        {L"Kestro*Victim", base + L"Kestro*Victim"},
        {L"Kestro\tVictim", base + L"Kestro\tVictim"},
    };
    // Every victim exists before the first call, so a call that reached any case's key would show
    // up.
    for (const auto& c : cases) test::CreateRegistryKey(HKEY_LOCAL_MACHINE, c.victim);
    for (const auto& c : cases) {
        DeleteUninstallEntries(c.name);
        EXPECT_TRUE(test::RegistryKeyExists(HKEY_LOCAL_MACHINE, c.victim)) << test::Utf8(c.name);
    }
    for (const auto& c : cases) test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, c.victim);
    // Removes the parent left after its "inner" victims are deleted.
    test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, base + L"KestroVictim");
}

}  // namespace
}  // namespace kestro
