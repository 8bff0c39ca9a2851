// Silent installs of the real installer, checked in the registry, the shortcut folders, the
// uninstall data and the install log.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "InstallerDriver.h"
#include "TestSupport.h"

namespace kestro::e2e {
namespace {

// "Kestro_Vantra会员专用版", the build's display and shortcut name
const std::wstring kName = L"Kestro_Vantra\u4f1a\u5458\u4e13\u7528\u7248";
// The narrow bytes expected wherever the installer writes kName into uninstall.dat and the install
// log: 23 bytes for kName's 18 characters.
const std::string kName936 = "Kestro_Vantra\xbb\xe1\xd4\xb1\xd7\xa8\xd3\xc3\xb0\xe6";
const std::wstring kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kName;
// Read and written under HKEY_LOCAL_MACHINE. SetUp plants a value here and TearDown removes it.
const std::wstring kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring kDefaultDir = L"C:\\Program Files\\kestro_pmhv";

std::wstring ShellFolder(int id) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// Cuts text to width and pads it with NUL bytes, giving one fixed-width field. For example,
// Field("ab", 4) gives a, b and two zero bytes.
std::string Field(const std::string& text, size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    return field;
}

class SilentRegistration : public ::testing::Test {
protected:
    // Removes the install log and both registry keys, so every value read afterwards was written
    // by the run under test.
    void SetUp() override {
        DeleteFileW(L"C:\\Windows\\install.log");
        test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey);
        test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\norvi\\kestro");
        // An autostart value of an earlier installation: silent installs clear autorun, so it stays.
        test::SetRegistryText(HKEY_LOCAL_MACHINE, kRunKey, L"kestro", L"\"D:\\earlier\\kestro.exe\"");

        group_ = ShellFolder(CSIDL_COMMON_PROGRAMS) + L"\\" + kName;
        std::wstring appData = ShellFolder(CSIDL_APPDATA);
        ASSERT_FALSE(appData.empty());
        quickLaunchFolder_ = appData + L"\\Microsoft\\Internet Explorer\\Quick Launch";
        // The folders a Windows profile has (Wine's has none of them).
        std::wstring path = appData;
        // Builds the quick launch chain one level at a time, since CreateDirectoryW makes only the
        // last folder of a path.
        for (const wchar_t* part : {L"\\Microsoft", L"\\Internet Explorer", L"\\Quick Launch", L"\\User Pinned",
                                    L"\\TaskBar"}) {
            path += part;
            CreateDirectoryW(path.c_str(), nullptr);
        }
        quickLaunch_ = quickLaunchFolder_ + L"\\" + kName + L".lnk";
        pinned_ = quickLaunchFolder_ + L"\\User Pinned\\TaskBar\\" + kName + L".lnk";
        desktop_ = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + kName + L".lnk";
        // Removes the start-menu group and the three icons, so their existence afterwards comes
        // from this run.
        test::RemoveTree(group_);
        for (const std::wstring& link : {quickLaunch_, pinned_, desktop_}) DeleteFileW(link.c_str());
    }
    void TearDown() override { test::DeleteRegistryValue(HKEY_LOCAL_MACHINE, kRunKey, L"kestro"); }

    // Records failures without stopping the test and returns the text even when the value is
    // missing or has the wrong type or size.
    static std::wstring Text(const std::wstring& key, const wchar_t* name) {
        test::RegistryValue value = test::ReadRegistryValue(HKEY_LOCAL_MACHINE, key, name);
        EXPECT_TRUE(value.exists) << test::Utf8(name);
        EXPECT_EQ(static_cast<unsigned long>(REG_SZ), value.type) << test::Utf8(name);
        // The characters and the one terminator the system adds to the count passed.
        EXPECT_EQ(test::RegistryText(value).size() * 2 + 2, value.bytes.size()) << test::Utf8(name);
        return test::RegistryText(value);
    }
    // An ASSERT in a void helper returns only from the helper, so an unreadable shortcut skips its
    // field checks while the test goes on.
    static void ExpectLink(const std::wstring& link, const std::wstring& target, const std::wstring& arguments,
                           const std::wstring& workingDirectory) {
        test::ShortcutProperties p = test::ReadShortcut(link);
        ASSERT_TRUE(p.loaded) << test::Utf8(link);
        EXPECT_EQ(target, p.target) << test::Utf8(link);
        EXPECT_EQ(arguments, p.arguments) << test::Utf8(link);
        EXPECT_EQ(workingDirectory, p.workingDirectory) << test::Utf8(link);
        EXPECT_EQ(SW_SHOWNORMAL, p.showCommand) << test::Utf8(link);
        EXPECT_EQ(L"", p.description) << test::Utf8(link);
        EXPECT_EQ(L"", p.iconLocation) << test::Utf8(link);
    }
    // The log prints the narrow text but counts characters. kName gives len 18 though its narrow
    // form is 23 bytes, and the default folder gives 28.
    static std::string ValueLines(const std::string& text, size_t characters) {
        return "value data: " + text + "\r\nlen :" + std::to_string(characters) + "\r\n";
    }
    std::wstring group_, quickLaunchFolder_, quickLaunch_, pinned_, desktop_;
};

TEST_F(SilentRegistration, FirstInstallRegistersTheProductEverywhere) {
    test::RemoveTree(kDefaultDir);
    // With /s alone the installer uses the default folder.
    RunResult run = RunInstaller(L"/s");
    ASSERT_TRUE(run.finished);
    const std::wstring& dir = kDefaultDir;

    EXPECT_EQ(kName, Text(kUninstallKey, L"DisplayName"));
    EXPECT_EQ(dir, Text(kUninstallKey, L"InstallLocation"));
    EXPECT_EQ(dir + L"\\Uninstall.exe", Text(kUninstallKey, L"UninstallString"));
    EXPECT_EQ(dir + L"\\Uninstall.exe -s", Text(kUninstallKey, L"QuietUninstallString"));
    EXPECT_EQ(dir + L"\\kestro.exe", Text(kUninstallKey, L"DisplayIcon"));
    EXPECT_EQ(L"Kestro Network Technology Co., Ltd.", Text(kUninstallKey, L"Publisher"));
    const std::wstring home = Text(kUninstallKey, L"URLInfoAbout");
    EXPECT_EQ(0u, home.rfind(L"https://", 0));
    EXPECT_EQ(home, Text(kUninstallKey, L"URLUpdateInfo"));
    EXPECT_EQ(home, Text(kUninstallKey, L"HelpLink"));
    EXPECT_EQ(dir + L"\\kestro.exe", Text(L"SOFTWARE\\norvi\\kestro", L"path"));
    EXPECT_EQ(L"\"D:\\earlier\\kestro.exe\"", Text(kRunKey, L"kestro"));

    // The program shortcut's argument depends on where the shortcut sits: -e=4 in the start-menu
    // group, -e=5 in quick launch and on the pinned taskbar, -e=1 on the desktop.
    ExpectLink(group_ + L"\\" + kName + L".lnk", dir + L"\\kestro.exe", L"-e=4", dir);
    ExpectLink(group_ + L"\\\u4fee\u590dLSP.lnk", dir + L"\\NetStackFix.exe", L"", dir);           // 修复LSP
    ExpectLink(group_ + L"\\\u5378\u8f7d " + kName + L".lnk", dir + L"\\Uninstall.exe", L"", dir);  // 卸载 <name>
    ExpectLink(quickLaunch_, dir + L"\\kestro.exe", L"-e=5", dir);
    ExpectLink(pinned_, dir + L"\\kestro.exe", L"-e=5", dir);
    ExpectLink(desktop_, dir + L"\\kestro.exe", L"-e=1", dir);

    std::string data = test::ReadFileBytes(dir + L"\\uninstall.dat");
    // The file is 832 bytes: a 64-byte field at 0 and 128-byte fields at 64, 192 and 704. Bytes
    // 320 to 703 are not checked.
    ASSERT_EQ(832u, data.size());
    EXPECT_EQ(Field(kName936 + ".lnk", 64), data.substr(0, 64));
    EXPECT_EQ(Field(kName936, 128), data.substr(64, 128));
    EXPECT_EQ(Field("0000_2014/3.8660.21950", 128), data.substr(192, 128));
    EXPECT_EQ(Field("VEVuziv64.exe uninstall_icon", 128), data.substr(704, 128));

    const std::string narrowDir = "C:\\Program Files\\kestro_pmhv";
    const std::string narrowHome = test::Narrow936(home);
    // The whole log must match. It holds the uninstall.dat path and its creation line, then one
    // value pair per value written in this order, ending with the home link three times; for
    // example, Uninstall.exe -s gives len 45.
    EXPECT_EQ(narrowDir + "\\uninstall.dat\r\ncreate file succeed\r\n" + ValueLines(kName936, 18) +
                  ValueLines(narrowDir, 28) + ValueLines(narrowDir + "\\Uninstall.exe", 42) +
                  ValueLines(narrowDir + "\\Uninstall.exe -s", 45) + ValueLines(narrowDir + "\\kestro.exe", 39) +
                  ValueLines(narrowDir + "\\kestro.exe", 39) + ValueLines("Kestro Network Technology Co., Ltd.", 35) +
                  ValueLines(narrowHome, home.size()) + ValueLines(narrowHome, home.size()) +
                  ValueLines(narrowHome, home.size()),
              InstallLogText());
}

TEST_F(SilentRegistration, SecondInstallRemovesTheEarlierRegistrationFirst) {
    const std::wstring dir = L"C:\\Games\\kestro-again";
    test::RemoveTree(dir);
    // The first run uses the same arguments as the second, which must replace what this run
    // registered.
    RunResult first = RunInstaller(L"/s x " + dir + L" 0 1");
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(dir, Text(kUninstallKey, L"InstallLocation"));
    // A value no installation writes: only a deleted and rewritten entry loses it.
    test::SetRegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, L"Stray", L"from before");
    // A plain-text file sits where the desktop shortcut goes; the second run must leave a real
    // shortcut there instead.
    test::WriteFileBytes(desktop_, "an earlier desktop shortcut");

    // Deleted so that the second run's log begins with its own lines, with path file exit before
    // the uninstall.dat lines.
    DeleteFileW(L"C:\\Windows\\install.log");
    RunResult second = RunInstaller(L"/s x " + dir + L" 0 1");
    ASSERT_TRUE(second.finished);
    EXPECT_FALSE(test::ReadRegistryValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"Stray").exists);
    EXPECT_EQ(dir, Text(kUninstallKey, L"InstallLocation"));
    ExpectLink(desktop_, dir + L"\\kestro.exe", L"-e=1", dir);
    std::string log = InstallLogText();
    EXPECT_EQ(0u, log.rfind("path file exit\r\n" + test::Narrow936(dir) + "\\uninstall.dat\r\ncreate file succeed\r\n", 0))
        << log;
    EXPECT_EQ(832u, test::ReadFileBytes(dir + L"\\uninstall.dat").size());
    test::RemoveTree(dir);
}

TEST_F(SilentRegistration, AnInnoSetupInstallationInTheFolderIsUnregistered) {
    const std::wstring dir = L"C:\\Games\\kestro-inno";
    const std::wstring base = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    test::RemoveTree(dir);
    CreateDirectoryW(L"C:\\Games", nullptr);
    CreateDirectoryW(dir.c_str(), nullptr);
    // A fake uninstall log: a 64-byte header field and a 128-byte field naming KestroE2EInno, then
    // 500 filler bytes.
    test::WriteFileBytes(dir + L"\\unins000.dat",
                         Field("Inno Setup Uninstall Log (b)", 64) + Field("KestroE2EInno", 128) + std::string(500, 'x'));
    test::CreateRegistryKey(HKEY_LOCAL_MACHINE, base + L"KestroE2EInno");
    // Both forms of the uninstall key, plain and with _is1, plus a desktop shortcut with that
    // name; the install must remove all three.
    test::CreateRegistryKey(HKEY_LOCAL_MACHINE, base + L"KestroE2EInno_is1");
    std::wstring desktopFolder = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    test::WriteFileBytes(desktopFolder + L"\\KestroE2EInno.lnk", "inno");

    RunResult run = RunInstaller(L"/s x " + dir + L" 0 1");
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(test::RegistryKeyExists(HKEY_LOCAL_MACHINE, base + L"KestroE2EInno"));
    EXPECT_FALSE(test::RegistryKeyExists(HKEY_LOCAL_MACHINE, base + L"KestroE2EInno_is1"));
    EXPECT_FALSE(test::Exists(desktopFolder + L"\\KestroE2EInno.lnk"));
    // No desktop file named after the header field may be left either.
    EXPECT_FALSE(test::Exists(desktopFolder + L"\\Inno Setup Uninstall Log (b)"));
    EXPECT_EQ(dir, Text(kUninstallKey, L"InstallLocation"));
    ExpectLink(desktop_, dir + L"\\kestro.exe", L"-e=1", dir);
    test::RemoveTree(dir);
}

TEST_F(SilentRegistration, WorkerParameterZeroMakesTheStartMenuGroupOnly) {
    const std::wstring dir = L"C:\\Games\\kestro-quiet";
    test::RemoveTree(dir);
    // The final argument is 0 where the other tests pass 1. Only the start-menu shortcut is made,
    // while the norvi path is still written.
    RunResult run = RunInstaller(L"/s x " + dir + L" 0 0");
    ASSERT_TRUE(run.finished);
    ExpectLink(group_ + L"\\" + kName + L".lnk", dir + L"\\kestro.exe", L"-e=4", dir);
    EXPECT_FALSE(test::Exists(quickLaunch_));
    EXPECT_FALSE(test::Exists(pinned_));
    EXPECT_FALSE(test::Exists(desktop_));
    EXPECT_EQ(dir + L"\\kestro.exe", Text(L"SOFTWARE\\norvi\\kestro", L"path"));
    test::RemoveTree(dir);
}

}  // namespace
}  // namespace kestro::e2e
