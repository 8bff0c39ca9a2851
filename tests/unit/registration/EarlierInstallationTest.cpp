/*
 * Tests clean-up of an earlier installation. RemoveEarlierRegistration and
 * RemoveEarlierDesktopShortcuts read a data file in the install folder, either uninstall.dat or an
 * Inno log unins000.dat, laid out as a 64-byte field A and a 128-byte field B. B names the
 * uninstall keys B and B_is1 and the shortcut B.lnk; A names a shortcut too, except in an Inno
 * log, where it is the identification text. The desktop comes from a hook set in SetUp, and
 * gManifest.InstallDir points at a fresh folder. Hostile and unreadable files must delete nothing,
 * and IsSafeEntryName decides which names count as plain.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "manifest/InstallManifest.h"
#include "registration/EarlierInstallation.h"
#include "registration/EntryName.h"
#include "registration/RegistryEntries.h"
#include "registration/ShellFolders.h"
#include "registration/UninstallData.h"

namespace kestro {
namespace {

// The folder the hook reports as the common desktop; emptying it makes the desktop unresolvable.
std::wstring gDesktop;

// Answers only the common desktop id; every other folder id resolves to an empty path.
void TestDesktop(int folderId, wchar_t* out) {
    wcscpy(out, folderId == CSIDL_COMMON_DESKTOPDIRECTORY ? gDesktop.c_str() : L"");
}

// Cuts the text to the width or pads it with zero bytes, so a text exactly as long as the field
// has no terminator.
std::string Field(const std::string& text, size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    return field;
}

const std::wstring kUninstall = kUninstallKeyPrefix;

class EarlierInstallationTest : public ::testing::Test {
protected:
    // Also called again inside a test to reset between cases; keys created meanwhile collect in
    // keys_, and TearDown deletes them all.
    void SetUp() override {
        root_ = test::FreshFolder(L"earlier");
        install_ = root_ + L"\\install";
        gDesktop = root_ + L"\\desktop";
        CreateDirectoryW(install_.c_str(), nullptr);
        CreateDirectoryW(gDesktop.c_str(), nullptr);
        SetSpecialFolderHookForTesting(TestDesktop);
        gManifest = BuildManifestValues();
        std::string narrow = test::Narrow936(install_);
        memset(gManifest.InstallDir, 0, sizeof gManifest.InstallDir);
        memcpy(gManifest.InstallDir, narrow.data(), narrow.size());
    }
    void TearDown() override {
        SetSpecialFolderHookForTesting(nullptr);
        gManifest = BuildManifestValues();
        for (const std::wstring& key : keys_) test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, key);
    }
    // Writes 64 + 128 bytes of fields followed by a tail, 128 zero bytes by default, giving a
    // 320-byte file.
    void WriteDataFile(const wchar_t* name, const std::string& fieldA, const std::string& fieldB,
                       const std::string& rest = std::string(128, '\0')) {
        test::WriteFileBytes(install_ + L"\\" + name, Field(fieldA, 64) + Field(fieldB, 128) + rest);
    }
    // Uninstall entries under both names of an application, remembered for clean-up.
    void MakeEntries(const std::wstring& name) {
        for (const std::wstring& key : {kUninstall + name, kUninstall + name + L"_is1"}) {
            test::CreateRegistryKey(HKEY_LOCAL_MACHINE, key);
            keys_.push_back(key);
        }
    }
    bool HasEntry(const std::wstring& name) { return test::RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstall + name); }
    std::wstring DesktopFile(const std::wstring& name) {
        std::wstring path = gDesktop + L"\\" + name;
        test::WriteFileBytes(path, "link");
        return path;
    }
    void RunBothReaders() {
        RemoveEarlierRegistration(install_.c_str());
        RemoveEarlierDesktopShortcuts();
    }
    std::wstring root_, install_;
    std::vector<std::wstring> keys_;
};

// Field A is used as a shortcut name as it stands, and field B both as the entry name and as
// B.lnk; an unrelated entry and shortcut survive.
TEST_F(EarlierInstallationTest, OurOwnDataFileNamesTheShortcutAndTheEntry) {
    WriteDataFile(L"uninstall.dat", "Old Kestro.lnk", "KestroOld");
    MakeEntries(L"KestroOld");
    MakeEntries(L"KestroOther");
    std::wstring byShortcutName = DesktopFile(L"Old Kestro.lnk");
    std::wstring byDisplayName = DesktopFile(L"KestroOld.lnk");
    std::wstring other = DesktopFile(L"KestroOther.lnk");

    RunBothReaders();
    EXPECT_FALSE(HasEntry(L"KestroOld"));
    EXPECT_FALSE(HasEntry(L"KestroOld_is1"));
    EXPECT_TRUE(HasEntry(L"KestroOther"));
    EXPECT_FALSE(test::Exists(byShortcutName));
    EXPECT_FALSE(test::Exists(byDisplayName));
    EXPECT_TRUE(test::Exists(other));
}

// In an Inno log, field A is identification text and is never deleted as a shortcut, while field B
// still names the keys and B.lnk; the 3000-byte tail does not matter.
TEST_F(EarlierInstallationTest, AnInnoLogNamesItsApplicationIdButNeverItsIdentificationText) {
    WriteDataFile(L"unins000.dat", "Inno Setup Uninstall Log (b)", "KestroInnoApp", std::string(3000, 'i'));
    MakeEntries(L"KestroInnoApp");
    std::wstring identification = DesktopFile(L"Inno Setup Uninstall Log (b)");
    std::wstring byApplicationId = DesktopFile(L"KestroInnoApp.lnk");

    RunBothReaders();
    EXPECT_FALSE(HasEntry(L"KestroInnoApp"));
    EXPECT_FALSE(HasEntry(L"KestroInnoApp_is1"));
    EXPECT_FALSE(test::Exists(byApplicationId));
    EXPECT_TRUE(test::Exists(identification));
}

// A lower-case "inno.lnk" in uninstall.dat does not match the Inno text, so it is treated as a
// normal shortcut name and deleted.
TEST_F(EarlierInstallationTest, TheInnoRuleIsCaseSensitive) {
    WriteDataFile(L"uninstall.dat", "inno.lnk", "KestroLower");
    std::wstring lowerCase = DesktopFile(L"inno.lnk");
    RemoveEarlierDesktopShortcuts();
    EXPECT_FALSE(test::Exists(lowerCase));
}

// With both files, only the Inno log's names are used, both before and after WriteUninstallData
// writes this build's uninstall.dat, so the build's own shortcut survives.
TEST_F(EarlierInstallationTest, WithBothFilesTheInnoLogWinsAlsoAfterANewDataFile) {
    WriteDataFile(L"unins000.dat", "Inno Setup Uninstall Log (b)", "KestroInnoApp");
    WriteDataFile(L"uninstall.dat", "KestroOld.lnk", "KestroOld");
    MakeEntries(L"KestroInnoApp");
    MakeEntries(L"KestroOld");
    RemoveEarlierRegistration(install_.c_str());
    EXPECT_FALSE(HasEntry(L"KestroInnoApp"));
    EXPECT_TRUE(HasEntry(L"KestroOld"));

    WriteUninstallData(install_.c_str());  // this installer's own file, with the build's names
    std::wstring newName = DesktopFile(L"Kestro_Vantra\u4f1a\u5458\u4e13\u7528\u7248.lnk");
    std::wstring innoName = DesktopFile(L"KestroInnoApp.lnk");
    RemoveEarlierDesktopShortcuts();
    EXPECT_TRUE(test::Exists(newName));
    EXPECT_FALSE(test::Exists(innoName));
}

// Without a data file, no key is deleted; once WriteUninstallData has run, the build's display
// name decides which shortcut is removed.
TEST_F(EarlierInstallationTest, OnAFirstInstallTheNewFileNamesTheDesktopShortcuts) {
    MakeEntries(L"Kestro_Vantra\u4f1a\u5458\u4e13\u7528\u7248");
    RemoveEarlierRegistration(install_.c_str());  // no data file yet: no key is deleted
    EXPECT_TRUE(HasEntry(L"Kestro_Vantra\u4f1a\u5458\u4e13\u7528\u7248"));

    WriteUninstallData(install_.c_str());
    std::wstring link = DesktopFile(L"Kestro_Vantra\u4f1a\u5458\u4e13\u7528\u7248.lnk");
    RemoveEarlierDesktopShortcuts();
    EXPECT_FALSE(test::Exists(link));
}

// Files of 191 bytes, or with an empty field B, must delete nothing, including the bare ".lnk" an
// empty B would produce.
TEST_F(EarlierInstallationTest, UnreadableFilesDeleteNothing) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"shorter than 192 bytes", (Field("Old.lnk", 64) + Field("KestroOld", 128)).substr(0, 191)},
        {"an empty field B", Field("Old.lnk", 64) + Field("", 128)},
    };
    for (const auto& c : cases) {
        SetUp();
        test::WriteFileBytes(install_ + L"\\uninstall.dat", c.bytes);
        MakeEntries(L"KestroOld");
        std::wstring byA = DesktopFile(L"Old.lnk");
        std::wstring byB = DesktopFile(L"KestroOld.lnk");
        std::wstring bare = DesktopFile(L".lnk");
        RunBothReaders();
        EXPECT_TRUE(HasEntry(L"KestroOld")) << c.what;
        EXPECT_TRUE(HasEntry(L"KestroOld_is1")) << c.what;
        EXPECT_TRUE(test::Exists(byA)) << c.what;
        EXPECT_TRUE(test::Exists(byB)) << c.what;
        EXPECT_TRUE(test::Exists(bare)) << c.what;
    }
}

// Fields that fill their width with no zero byte end at the width, so A is 64 'P's and B is 128
// 'Q's, and the extra byte 'R' is ignored.
TEST_F(EarlierInstallationTest, AFieldWithoutAZeroByteEndsAtItsWidth) {
    const std::string a(64, 'P'), b(128, 'Q');
    test::WriteFileBytes(install_ + L"\\uninstall.dat", a + b + "R");
    MakeEntries(std::wstring(128, L'Q'));
    std::wstring byA = DesktopFile(std::wstring(64, L'P'));
    std::wstring byB = DesktopFile(std::wstring(128, L'Q') + L".lnk");
    RunBothReaders();
    EXPECT_FALSE(HasEntry(std::wstring(128, L'Q')));
    EXPECT_FALSE(HasEntry(std::wstring(128, L'Q') + L"_is1"));
    EXPECT_FALSE(test::Exists(byA));
    EXPECT_FALSE(test::Exists(byB));
}

// Without a data file nothing is removed; with one but no resolvable desktop, shortcuts are left
// alone.
TEST_F(EarlierInstallationTest, WithoutDataFileOrDesktopNothingIsDeleted) {
    MakeEntries(L"KestroOld");
    std::wstring link = DesktopFile(L"KestroOld.lnk");
    RunBothReaders();
    EXPECT_TRUE(HasEntry(L"KestroOld"));
    EXPECT_TRUE(test::Exists(link));

    WriteDataFile(L"uninstall.dat", "KestroOld.lnk", "KestroOld");
    gDesktop.clear();  // the desktop folder cannot be resolved
    RemoveEarlierDesktopShortcuts();
    EXPECT_TRUE(test::Exists(link));
}

// Each name goes into both fields. Only keys the registry really created and files that could
// really be made count as victims, and all of them must still exist after both readers run.
TEST_F(EarlierInstallationTest, HostileNamesDeleteNothingAnywhere) {
    // Names an earlier data file could carry; each would reach a file or key that is not
    // directly inside the desktop folder or the Uninstall key, or one Windows would rename.
    const std::string outside = test::Narrow936(root_);
    const std::vector<std::string> names = {
        "..\\outside.txt", "sub\\inner.lnk", "sub/inner.lnk", outside + "\\outside.txt", "C:outside.txt",
        "..", ".", "...", " ", "Kestro*.lnk", "Kestro?.lnk", "a\tb", "a|b", "a<b>", "a\"b",
    };
    CreateDirectoryW((gDesktop + L"\\sub").c_str(), nullptr);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        test::WriteFileBytes(install_ + L"\\uninstall.dat", Field(name, 64) + Field(name, 128));
        std::wstring wide = test::Widen936(name);
        MakeEntries(wide);
        std::vector<std::wstring> keyVictims;  // the registry refuses some of these names itself
        for (const std::wstring& entry : {wide, wide + L"_is1"}) {
            if (HasEntry(entry)) keyVictims.push_back(entry);
        }
        // Where each name would lead, as file and as ".lnk" file; those that can exist are made.
        std::vector<std::wstring> victims;
        for (const std::wstring& path : {gDesktop + L"\\" + wide, gDesktop + L"\\" + wide + L".lnk"}) {
            if (test::WriteFileBytes(path, "victim")) victims.push_back(path);
        }
        test::WriteFileBytes(root_ + L"\\outside.txt", "victim");
        victims.push_back(root_ + L"\\outside.txt");

        RunBothReaders();
        for (const std::wstring& entry : keyVictims) EXPECT_TRUE(HasEntry(entry)) << test::Utf8(entry);
        for (const std::wstring& victim : victims) EXPECT_TRUE(test::Exists(victim)) << test::Utf8(victim);
    }
    // Path-like names create nested or oddly named keys that the fixture's keys_ list may not
    // cover, so these top-level keys are removed here.
    test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstall + L"..");
    test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstall + L"sub");
    test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstall + L"C:");
    test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstall + L"C:outside.txt");
}

// A name is safe when it is not empty, does not consist only of dots and spaces, and contains no
// separators, colon, wildcards, quotes, angle brackets, pipe or control characters below 0x20. So
// ".lnk", "a..b" and 0x7F pass.
TEST(IsSafeEntryName, OnlyAPlainNameIsSafe) {
    const struct { const wchar_t* name; bool safe; } cases[] = {
        {L"Kestro_Vantra\u4f1a\u5458\u4e13\u7528\u7248.lnk", true},
        {L"{A1B2C3D4-0000-1111-2222-333344445555}", true},
        {L"Kestro (old) v1.0", true},
        {L".lnk", true},
        {L"a..b", true},
        {L"", false},
        {L".", false},
        {L"..", false},
        {L". .", false},
        {L"a\\b", false},
        {L"a/b", false},
        {L"C:a", false},
        {L"a*", false},
        {L"a?", false},
        {L"a\"", false},
        {L"<a", false},
        {L"a>", false},
        {L"a|b", false},
        {L"a\x1f", false},
        {L"\x7f", true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.safe, IsSafeEntryName(c.name)) << test::Utf8(c.name);
}

}  // namespace
}  // namespace kestro
