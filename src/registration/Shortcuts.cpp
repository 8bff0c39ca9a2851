/*
 * Builds the product's shortcuts from the manifest. LoadShortcutTexts converts the manifest's
 * narrow texts to UTF-16 and composes the main target once, and each public function stops when
 * that fails. Every other path goes through JoinPath, so a path that would overflow 260 units is
 * logged and only its shortcut is skipped. Links are written through CreateShellLink. Taskbar
 * pinning and the version check go through two function pointers that the test setters replace,
 * and a null argument restores the default.
 */
#include "registration/Shortcuts.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <initializer_list>

#include "engine/InstallLog.h"
#include "manifest/InstallManifest.h"
#include "platform/ComApartment.h"
#include "platform/Cp936.h"
#include "platform/Text.h"
#include "platform/WindowsVersion.h"
#include "registration/ShellLink.h"
#include "registration/ShellFolders.h"

namespace kestro {

namespace {

constexpr size_t kNameCapacity = 100;  // UTF-16 units of a converted shortcut or display name

void ShellExecuteVerb(const wchar_t* verb, const wchar_t* file) {
    ShellExecuteW(nullptr, verb, file, nullptr, nullptr, SW_HIDE);
}

ShellVerbInvoker gInvokeVerb = ShellExecuteVerb;
MajorVersionQuery gMajorVersion = QueryWorkstationMajorVersion;

// Joins parts into out (260 units). A path that would not fit is logged and left empty,
// so the caller skips its shortcut instead of writing one somewhere nobody chose.
bool JoinPath(wchar_t* out, std::initializer_list<const wchar_t*> parts) {
    if (!JoinText(out, kPathCapacity, parts)) {
        // Only the first part is logged; for every caller here that is the folder the path starts
        // from.
        AppendLogLine("shortcut skipped, path too long: ", *parts.begin(), ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    return true;
}

// The manifest's texts the shortcuts are made of, in UTF-16.
struct ShortcutTexts {
    wchar_t dir[kPathCapacity];
    wchar_t shortcutName[kNameCapacity];
    wchar_t displayName[kNameCapacity];
    wchar_t uninstaller[kPathCapacity];
    wchar_t mainTarget[kPathCapacity];  // dir\kestro.exe
};

// The conversions run in order and && stops at the first that returns false. The main target is
// joined last from the converted dir, so a 250-unit dir plus "\kestro.exe" (11 units) would need
// 262 units with its zero and fails the whole load.
bool LoadShortcutTexts(ShortcutTexts& t) {
    return WideFrom936(gManifest.InstallDir, t.dir, kPathCapacity) &&
           WideFrom936(gManifest.shortcutName, t.shortcutName, kNameCapacity) &&
           WideFrom936(gManifest.displayName, t.displayName, kNameCapacity) &&
           WideFrom936(gManifest.uninstallerCommand, t.uninstaller, kPathCapacity) &&
           JoinPath(t.mainTarget, {t.dir, L"\\kestro.exe"});
}

}  // namespace

void SetShellVerbHookForTesting(ShellVerbInvoker invoker) { gInvokeVerb = invoker ? invoker : ShellExecuteVerb; }

void SetMajorVersionHookForTesting(MajorVersionQuery query) {
    gMajorVersion = query ? query : QueryWorkstationMajorVersion;
}

void CreateStartMenuGroup() {
    ShortcutTexts t;
    if (!LoadShortcutTexts(t)) return;
    wchar_t programs[kPathCapacity];
    GetSpecialFolderPath(CSIDL_COMMON_PROGRAMS, programs);
    // An unresolved folder comes back empty; going on would start the group path with a bare
    // backslash.
    if (!programs[0]) return;
    wchar_t group[kPathCapacity];
    if (!JoinPath(group, {programs, L"\\", t.displayName})) return;
    // A folder that already exists makes this call fail, which is ignored: the links are written
    // into it anyway, replacing links of the same names.
    CreateDirectoryW(group, nullptr);

    wchar_t link[kPathCapacity], target[kPathCapacity];
    // The argument differs per shortcut: 4 here, 5 for the Quick Launch and pinned links, and 1
    // for the desktop link.
    if (JoinPath(link, {group, L"\\", t.shortcutName, L".lnk"})) CreateShellLink(t.mainTarget, link, L"-e=4");
    // "修复LSP.lnk": the network stack repair tool
    if (JoinPath(link, {group, L"\\\u4fee\u590dLSP.lnk"}) && JoinPath(target, {t.dir, L"\\NetStackFix.exe"})) {
        // Each CreateShellLink result is ignored, so one failed link does not stop the others.
        CreateShellLink(target, link, nullptr);
    }
    // "卸载 " + displayName: "Uninstall <name>"
    if (JoinPath(link, {group, L"\\\u5378\u8f7d ", t.displayName, L".lnk"}) &&
        JoinPath(target, {t.dir, L"\\", t.uninstaller})) {
        CreateShellLink(target, link, nullptr);
    }
}

void CreateDesktopAndTaskbarShortcuts() {
    ShortcutTexts t;
    if (!LoadShortcutTexts(t)) return;
    {
        // The braces end this apartment before the desktop part opens a second one, so the two
        // never overlap.
        ComApartment apartment;
        wchar_t appData[kPathCapacity];
        GetSpecialFolderPath(CSIDL_APPDATA, appData);
        wchar_t quickLaunchLink[kPathCapacity], pinnedLink[kPathCapacity];
        // Both paths must compose before anything is touched, so a pinned path too long for 260
        // units leaves the Quick Launch link alone as well.
        if (appData[0] &&
            JoinPath(quickLaunchLink,
                     {appData, L"\\Microsoft\\Internet Explorer\\Quick Launch\\", t.shortcutName, L".lnk"}) &&
            JoinPath(pinnedLink, {appData, L"\\Microsoft\\Internet Explorer\\Quick Launch\\User Pinned\\TaskBar\\",
                                  t.shortcutName, L".lnk"})) {
            // The pinned link is looked at only when the Quick Launch link existed.
            if (PathFileExistsW(quickLaunchLink)) {
                // The unpin verb is given the file while it still exists, and the file is deleted
                // only afterwards.
                gInvokeVerb(L"taskbarunpin", quickLaunchLink);
                DeleteFileW(quickLaunchLink);
                if (PathFileExistsW(pinnedLink)) {
                    gInvokeVerb(L"taskbarunpin", pinnedLink);
                    DeleteFileW(pinnedLink);
                }
            }
            // The Quick Launch link is written whether or not one existed before.
            CreateShellLink(t.mainTarget, quickLaunchLink, L"-e=5");
            // Windows 10 has no pin verb for programs; an unknown version is treated as older.
            unsigned long major = 0;
            // Any failed query pins. A query returning true with 6 pins, and one returning 10 does
            // not.
            if (!gMajorVersion(&major) || major < 10) gInvokeVerb(L"taskbarpin", quickLaunchLink);
            // The pinned-taskbar link is deleted and written anew in every run, also when no Quick
            // Launch link existed before.
            DeleteFileW(pinnedLink);
            CreateShellLink(t.mainTarget, pinnedLink, L"-e=5");
        }
    }
    // This part runs even when the AppData part was skipped; only the desktop folder and its path
    // decide.
    ComApartment apartment;
    wchar_t desktop[kPathCapacity];
    GetSpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY, desktop);
    wchar_t desktopLink[kPathCapacity];
    if (desktop[0] && JoinPath(desktopLink, {desktop, L"\\", t.shortcutName, L".lnk"})) {
        // Deleting first means a link that cannot be written leaves no old one behind.
        DeleteFileW(desktopLink);
        CreateShellLink(t.mainTarget, desktopLink, L"-e=1");
    }
}

}  // namespace kestro
