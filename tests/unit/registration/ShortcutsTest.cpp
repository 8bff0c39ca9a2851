/*
 * Tests the code that writes shell links: WorkingDirectoryOf, CreateShellLink, and the product's
 * Start menu group, Quick Launch, pinned and desktop links. Special-folder lookup, shell verb
 * calls and the OS major version are routed through hooks to this file's globals gFolders, gVerbs,
 * gVersionKnown and gMajorVersion, which each fixture SetUp resets before installing the hooks.
 * SetUp also builds a folder tree under a test root and writes the install folder into gManifest;
 * TearDown removes the hooks and restores the manifest. Links are checked by reading them back, by
 * raw header flags, and through hard links that show whether an earlier file was overwritten in
 * place or deleted first. The last test checks that COM initialisation on the calling thread is
 * left balanced.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "manifest/InstallManifest.h"
#include "registration/ShellLink.h"
#include "registration/Shortcuts.h"
#include "registration/ShellFolders.h"

namespace kestro {
namespace {

// Link flags of a shortcut file's header, read from its bytes (offset 0x14).
unsigned LinkFlags(const std::wstring& path) {
    std::string bytes = test::ReadFileBytes(path);
    // A file too short to hold a header gives all-ones, so every masked comparison below fails
    // instead of reading past the end.
    if (bytes.size() < 0x40) return 0xFFFFFFFF;
    // The four bytes are assembled little-endian: bytes 20 00 00 00 give 0x20, which is
    // kHasArguments.
    return static_cast<unsigned char>(bytes[0x14]) | static_cast<unsigned char>(bytes[0x15]) << 8 |
           static_cast<unsigned char>(bytes[0x16]) << 16 | static_cast<unsigned char>(bytes[0x17]) << 24;
}
// Only these three header bits are compared; the tests mask them out so other flags the shell may
// set do not matter.
constexpr unsigned kHasName = 0x04, kHasArguments = 0x20, kHasIconLocation = 0x40;

// Counts the folder's entries other than "." and "..", and gives 0 when the folder cannot be
// listed at all.
size_t CountEntries(const std::wstring& folder) {
    size_t count = 0;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        // wcscmp returns non-zero for a mismatch, so both calls being non-zero means the entry is
        // neither dot entry.
        if (wcscmp(entry.cFileName, L".") && wcscmp(entry.cFileName, L"..")) ++count;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return count;
}

// The working directory is the target cut before its last backslash, so "C:\kestro.exe" gives
// "C:". A target without a backslash is kept whole, forward slashes do not count as separators,
// and an empty target stays empty.
TEST(WorkingDirectoryOf, TheTargetUpToItsLastBackslash) {
    const struct { const wchar_t* target; const wchar_t* expected; } cases[] = {
        {L"C:\\Program Files\\kestro_pmhv\\kestro.exe", L"C:\\Program Files\\kestro_pmhv"},
        {L"C:\\kestro.exe", L"C:"},
        {L"\\\\server\\share\\x.exe", L"\\\\server\\share"},
        {L"kestro.exe", L"kestro.exe"},  // no backslash: the whole target
        {L"D:/games/kestro.exe", L"D:/games/kestro.exe"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        // WorkingDirectoryOf writes into a caller buffer; every target here is far shorter than
        // 260 characters.
        wchar_t out[260];
        WorkingDirectoryOf(c.target, out);
        EXPECT_STREQ(c.expected, out) << test::Utf8(c.target);
    }
}

class ShellLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A two-byte "MZ" file stands in as the link target so that it exists on disk.
        dir_ = test::FreshFolder(L"shell-link");
        test::WriteFileBytes(dir_ + L"\\kestro.exe", "MZ");
    }
    std::wstring dir_;
};

// The link overwrites a plain file of the same name. Only target, arguments, working directory and
// show command may be set: description, icon and hot key stay empty, and the header's name and
// icon bits stay clear.
TEST_F(ShellLinkTest, WritesTargetArgumentsWorkingDirectoryAndShowCommandOnly) {
    std::wstring link = dir_ + L"\\with.lnk";
    test::WriteFileBytes(link, "an earlier file of that name");
    EXPECT_TRUE(CreateShellLink((dir_ + L"\\kestro.exe").c_str(), link.c_str(), L"-e=4"));
    test::ShortcutProperties p = test::ReadShortcut(link);
    ASSERT_TRUE(p.loaded);
    EXPECT_EQ(dir_ + L"\\kestro.exe", p.target);
    EXPECT_EQ(L"-e=4", p.arguments);
    EXPECT_EQ(dir_, p.workingDirectory);
    EXPECT_EQ(SW_SHOWNORMAL, p.showCommand);
    EXPECT_EQ(L"", p.description);
    EXPECT_EQ(L"", p.iconLocation);
    EXPECT_EQ(0, p.hotKey);
    unsigned flags = LinkFlags(link);
    // With arguments given, the arguments bit must be the only one of the three that is set.
    EXPECT_EQ(kHasArguments, flags & (kHasName | kHasArguments | kHasIconLocation)) << std::hex << flags;

    std::wstring without = dir_ + L"\\without.lnk";
    // A null argument string writes no arguments field at all, so none of the three bits is set.
    EXPECT_TRUE(CreateShellLink((dir_ + L"\\kestro.exe").c_str(), without.c_str(), nullptr));
    p = test::ReadShortcut(without);
    EXPECT_EQ(L"", p.arguments);
    EXPECT_EQ(dir_, p.workingDirectory);
    flags = LinkFlags(without);
    EXPECT_EQ(0u, flags & (kHasName | kHasArguments | kHasIconLocation)) << std::hex << flags;
}

TEST_F(ShellLinkTest, AFolderThatDoesNotExistGetsNoFile) {
    std::wstring link = dir_ + L"\\missing\\x.lnk";
    // A missing parent folder makes the call fail, and the folder must not be created as a side
    // effect.
    EXPECT_FALSE(CreateShellLink((dir_ + L"\\kestro.exe").c_str(), link.c_str(), nullptr));
    EXPECT_FALSE(test::Exists(dir_ + L"\\missing"));
}

// --- The product's shortcuts, with the special folders moved into a test folder -----------

std::map<int, std::wstring> gFolders;
// Every shell verb the hook receives, in call order, as (verb, file path).
std::vector<std::pair<std::wstring, std::wstring>> gVerbs;
bool gVersionKnown = true;
unsigned long gMajorVersion = 6;

// Special-folder hook: an id missing from gFolders yields an empty path, which is how a test makes
// a folder unresolvable.
void TestFolders(int folderId, wchar_t* out) {
    auto it = gFolders.find(folderId);
    wcscpy(out, it == gFolders.end() ? L"" : it->second.c_str());
}
void RecordVerb(const wchar_t* verb, const wchar_t* file) { gVerbs.emplace_back(verb, file); }
// Version hook: always reports gMajorVersion and returns gVersionKnown as its success flag.
bool TestVersion(unsigned long* major) {
    *major = gMajorVersion;
    return gVersionKnown;
}

// "Kestro_Vantra会员专用版"
const std::wstring kName = L"Kestro_Vantra\u4f1a\u5458\u4e13\u7528\u7248";

class ProductShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::FreshFolder(L"shortcuts");
        install_ = root_ + L"\\install dir";
        CreateDirectoryW(install_.c_str(), nullptr);
        // The three executables the product's links point at.
        for (const wchar_t* file : {L"\\kestro.exe", L"\\NetStackFix.exe", L"\\Uninstall.exe"}) {
            test::WriteFileBytes(install_ + file, "MZ");
        }
        // Each special folder the product asks for maps to a subfolder of root_.
        gFolders = {{CSIDL_COMMON_PROGRAMS, root_ + L"\\programs"},
                    {CSIDL_APPDATA, root_ + L"\\appdata"},
                    {CSIDL_COMMON_DESKTOPDIRECTORY, root_ + L"\\desktop"}};
        for (const auto& folder : gFolders) CreateDirectoryW(folder.second.c_str(), nullptr);
        // The folders a Windows profile has; Wine's has none of them.
        std::wstring path = root_ + L"\\appdata";
        // CreateDirectoryW makes one level per call, so the path is extended and created one part
        // at a time down to User Pinned\TaskBar.
        for (const wchar_t* part : {L"\\Microsoft", L"\\Internet Explorer", L"\\Quick Launch", L"\\User Pinned",
                                    L"\\TaskBar"}) {
            path += part;
            CreateDirectoryW(path.c_str(), nullptr);
        }
        quickLaunch_ = root_ + L"\\appdata\\Microsoft\\Internet Explorer\\Quick Launch\\" + kName + L".lnk";
        pinned_ = root_ + L"\\appdata\\Microsoft\\Internet Explorer\\Quick Launch\\User Pinned\\TaskBar\\" + kName +
                  L".lnk";
        desktop_ = root_ + L"\\desktop\\" + kName + L".lnk";
        gVerbs.clear();
        gVersionKnown = true;
        gMajorVersion = 6;
        SetSpecialFolderHookForTesting(TestFolders);
        SetShellVerbHookForTesting(RecordVerb);
        SetMajorVersionHookForTesting(TestVersion);
        // InstallDir takes the install path narrowed to code page 936; it is zeroed first because
        // memcpy copies no terminator.
        gManifest = BuildManifestValues();
        std::string narrow = test::Narrow936(install_);
        memset(gManifest.InstallDir, 0, sizeof gManifest.InstallDir);
        memcpy(gManifest.InstallDir, narrow.data(), narrow.size());
    }
    void TearDown() override {
        SetSpecialFolderHookForTesting(nullptr);
        SetShellVerbHookForTesting(nullptr);
        SetMajorVersionHookForTesting(nullptr);
        gManifest = BuildManifestValues();
    }
    // Every product link must start in install_, show normally and carry no description or icon.
    void ExpectLink(const std::wstring& link, const std::wstring& target, const std::wstring& arguments) {
        test::ShortcutProperties p = test::ReadShortcut(link);
        ASSERT_TRUE(p.loaded) << test::Utf8(link);
        EXPECT_EQ(target, p.target) << test::Utf8(link);
        EXPECT_EQ(arguments, p.arguments) << test::Utf8(link);
        EXPECT_EQ(install_, p.workingDirectory) << test::Utf8(link);
        EXPECT_EQ(SW_SHOWNORMAL, p.showCommand) << test::Utf8(link);
        EXPECT_EQ(L"", p.description) << test::Utf8(link);
        EXPECT_EQ(L"", p.iconLocation) << test::Utf8(link);
    }
    // An earlier file at path, with a second name for it elsewhere: if the file is written
    // over in place, the second name shows the new bytes; if it is deleted first, the old.
    std::wstring PlaceEarlierFile(const std::wstring& path, const wchar_t* aliasName) {
        test::WriteFileBytes(path, "earlier");
        std::wstring alias = root_ + L"\\" + aliasName;
        // A hard link needs both names on one volume, which holds because both are under root_.
        EXPECT_TRUE(CreateHardLinkW(alias.c_str(), path.c_str(), nullptr)) << GetLastError();
        return alias;
    }
    std::wstring root_, install_, quickLaunch_, pinned_, desktop_;
};

TEST_F(ProductShortcutsTest, StartMenuGroupNamesAndTargets) {
    gManifest.shortcutName = "KestroShort";  // differs from displayName here, to tell them apart
    std::wstring group = root_ + L"\\programs\\" + kName;
    CreateDirectoryW(group.c_str(), nullptr);
    // An earlier link at the place of the first Start menu entry, with a second name to tell
    // overwrite from delete.
    std::wstring alias = PlaceEarlierFile(group + L"\\KestroShort.lnk", L"alias-program.lnk");

    CreateStartMenuGroup();
    // The first entry is named after shortcutName and passes -e=4; the group folder and the
    // uninstall entry take kName, not shortcutName.
    ExpectLink(group + L"\\KestroShort.lnk", install_ + L"\\kestro.exe", L"-e=4");
    ExpectLink(group + L"\\\u4fee\u590dLSP.lnk", install_ + L"\\NetStackFix.exe", L"");  // 修复LSP
    ExpectLink(group + L"\\\u5378\u8f7d " + kName + L".lnk", install_ + L"\\Uninstall.exe", L"");  // 卸载 <name>
    // Exactly three entries: no leftover or extra files in the group.
    EXPECT_EQ(3u, CountEntries(group));
    // Overwritten in place, not deleted first.
    EXPECT_EQ(test::ReadFileBytes(group + L"\\KestroShort.lnk"), test::ReadFileBytes(alias));
    // Building the Start menu group never calls a shell verb.
    EXPECT_TRUE(gVerbs.empty());
}

TEST_F(ProductShortcutsTest, StartMenuGroupNeedsItsFolder) {
    // With the programs folder unresolvable nothing is written, even though SetUp created that
    // folder.
    gFolders.erase(CSIDL_COMMON_PROGRAMS);
    CreateStartMenuGroup();
    EXPECT_EQ(0u, CountEntries(root_ + L"\\programs"));
}

// Pinning depends on version and earlier links: major 6 or an unknown version pins the Quick
// Launch link, 10 and 11 do not. Unpin verbs appear only when a Quick Launch link existed, for it
// and then for an existing pinned link, always before any pin.
TEST_F(ProductShortcutsTest, QuickLaunchPinnedAndDesktopLinks) {
    const struct {
        const char* what;
        bool quickLaunchExisted, pinnedExisted, versionKnown;
        unsigned long major;
        std::vector<std::pair<std::wstring, int>> verbs;  // verb, file (0 Quick Launch, 1 pinned)
    } cases[] = {
        {"first install, Windows 7", false, false, true, 6, {{L"taskbarpin", 0}}},
        {"first install, Windows 10", false, false, true, 10, {}},
        {"first install, Windows 11", false, false, true, 11, {}},
        {"first install, version unknown", false, false, false, 0, {{L"taskbarpin", 0}}},
        {"reinstall, Windows 7", true, true, true, 6, {{L"taskbarunpin", 0}, {L"taskbarunpin", 1}, {L"taskbarpin", 0}}},
        {"reinstall without pinned link, Windows 10", true, false, true, 10, {{L"taskbarunpin", 0}}},
        {"pinned link alone, Windows 8", false, true, true, 6, {{L"taskbarpin", 0}}},
        {"pinned link alone, Windows 10", false, true, true, 10, {}},
    };
    for (const auto& c : cases) {
        // SetUp runs again so each case starts from the state it builds, with hooks and globals
        // reset.
        SetUp();
        gVersionKnown = c.versionKnown;
        gMajorVersion = c.major;
        std::wstring quickLaunchAlias, pinnedAlias;
        if (c.quickLaunchExisted) quickLaunchAlias = PlaceEarlierFile(quickLaunch_, L"alias-ql.lnk");
        if (c.pinnedExisted) pinnedAlias = PlaceEarlierFile(pinned_, L"alias-pinned.lnk");
        std::wstring desktopAlias = PlaceEarlierFile(desktop_, L"alias-desktop.lnk");

        CreateDesktopAndTaskbarShortcuts();

        std::vector<std::pair<std::wstring, std::wstring>> expected;
        // Index 1 names the pinned link and 0 the Quick Launch link.
        for (const auto& verb : c.verbs) expected.emplace_back(verb.first, verb.second ? pinned_ : quickLaunch_);
        // The vectors compare in order, so the unpin-before-pin order is checked too.
        EXPECT_EQ(expected, gVerbs) << c.what;
        ExpectLink(quickLaunch_, install_ + L"\\kestro.exe", L"-e=5");
        // The pinned link is written in every case, even where no pin verb is issued.
        ExpectLink(pinned_, install_ + L"\\kestro.exe", L"-e=5");
        ExpectLink(desktop_, install_ + L"\\kestro.exe", L"-e=1");
        // Every earlier file was deleted, not written over: its other name keeps the old bytes.
        for (const std::wstring& alias : {quickLaunchAlias, pinnedAlias, desktopAlias}) {
            // Only earlier files that this case placed have an alias to check.
            if (!alias.empty()) {
                EXPECT_EQ("earlier", test::ReadFileBytes(alias)) << c.what;
            }
        }
    }
}

TEST_F(ProductShortcutsTest, UnresolvableFoldersSkipOnlyTheirOwnLinks) {
    // Without the AppData folder no Quick Launch link is made and no verbs run, yet the desktop
    // link is still written.
    gFolders.erase(CSIDL_APPDATA);
    CreateDesktopAndTaskbarShortcuts();
    EXPECT_TRUE(gVerbs.empty());
    EXPECT_FALSE(test::Exists(quickLaunch_));
    ExpectLink(desktop_, install_ + L"\\kestro.exe", L"-e=1");

    // A second SetUp resets the folders so the desktop folder alone can be removed.
    SetUp();
    gFolders.erase(CSIDL_COMMON_DESKTOPDIRECTORY);
    CreateDesktopAndTaskbarShortcuts();
    ExpectLink(quickLaunch_, install_ + L"\\kestro.exe", L"-e=5");
    EXPECT_FALSE(test::Exists(desktop_));
}

TEST_F(ProductShortcutsTest, WithoutTheQuickLaunchFolderTheDesktopLinkIsStillMade) {
    // Removing the Microsoft subtree leaves AppData resolvable but the Quick Launch folder
    // missing, as in a profile without those folders.
    test::RemoveTree(root_ + L"\\appdata\\Microsoft");
    CreateDesktopAndTaskbarShortcuts();
    EXPECT_FALSE(test::Exists(quickLaunch_));
    EXPECT_FALSE(test::Exists(pinned_));
    ExpectLink(desktop_, install_ + L"\\kestro.exe", L"-e=1");
}

// Runs on a new thread, so COM starts uninitialised there. If the shortcut code left the thread in
// a single-threaded apartment, joining the multithreaded one would fail; if it left it
// initialised, S_FALSE would come back instead of S_OK.
DWORD WINAPI MakeAllShortcuts(LPVOID result) {
    CreateStartMenuGroup();
    CreateDesktopAndTaskbarShortcuts();
    // Balanced: the thread is free again to join the multithreaded apartment.
    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    *static_cast<HRESULT*>(result) = hr;
    if (SUCCEEDED(hr)) CoUninitialize();
    return 0;
}

// The thread joins the multithreaded apartment before the link is written; a second join
// afterwards returning S_FALSE shows CreateShellLink kept that state.
DWORD WINAPI LinkFromTheMultithreadedApartment(LPVOID arguments) {
    auto* io = static_cast<std::pair<std::wstring, HRESULT>*>(arguments);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CreateShellLink(L"C:\\kestro-tests\\x.exe", io->first.c_str(), nullptr);
    // Still in the apartment it joined: our guard did not uninitialise it.
    io->second = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Each successful CoInitializeEx needs its own CoUninitialize: the probe's one here, the
    // thread's own on the next line.
    if (SUCCEEDED(io->second)) CoUninitialize();
    CoUninitialize();
    return 0;
}

TEST_F(ProductShortcutsTest, ComInitialisationIsBalancedOnTheCallingThread) {
    HRESULT afterwards = E_FAIL;
    HANDLE thread = CreateThread(nullptr, 0, MakeAllShortcuts, &afterwards, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    // S_OK means both creators left COM fully uninitialised on this thread.
    EXPECT_EQ(S_OK, afterwards);
    ExpectLink(desktop_, install_ + L"\\kestro.exe", L"-e=1");

    std::pair<std::wstring, HRESULT> io{root_ + L"\\mta.lnk", E_FAIL};
    thread = CreateThread(nullptr, 0, LinkFromTheMultithreadedApartment, &io, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(S_FALSE, io.second);
    // Writing the link also succeeds from inside the multithreaded apartment.
    EXPECT_TRUE(test::ReadShortcut(io.first).loaded);
}

}  // namespace
}  // namespace kestro
