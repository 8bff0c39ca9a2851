#include "registration/EarlierInstallation.h"

#include <windows.h>
#include <shlobj.h>
#include <wchar.h>

#include "manifest/InstallManifest.h"
#include "platform/Cp936.h"
#include "platform/Text.h"
#include "registration/EntryName.h"
#include "registration/RegistryEntries.h"
#include "registration/ShellFolders.h"
#include "registration/UninstallData.h"

namespace kestro {

namespace {

// Deletes folder\name<suffix>, but only a name that stays directly inside the folder.
void DeleteInside(const wchar_t* folder, const wchar_t* name, const wchar_t* suffix) {
    if (!IsSafeEntryName(name)) return;
    wchar_t path[kPathCapacity] = {};
    if (!AppendText(path, kPathCapacity, folder) || !AppendText(path, kPathCapacity, L"\\") ||
        !AppendText(path, kPathCapacity, name) || !AppendText(path, kPathCapacity, suffix)) {
        return;
    }
    DeleteFileW(path);
}

}  // namespace

void RemoveEarlierRegistration(const wchar_t* dir) {
    UninstallHeader header;
    if (!ReadEarlierHeader(dir, &header)) return;
    DeleteUninstallEntries(header.fieldB);
}

void RemoveEarlierDesktopShortcuts() {
    wchar_t dir[kPathCapacity];
    if (!WideFrom936(gManifest.InstallDir, dir, kPathCapacity)) return;
    UninstallHeader header;
    // A file without a name in field B is no data file of a product: leave the desktop alone.
    if (!ReadEarlierHeader(dir, &header) || !header.fieldB[0]) return;
    wchar_t desktop[kPathCapacity];
    GetSpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY, desktop);
    if (!desktop[0]) return;
    // Inno's field A is its identification text, never a file name.
    if (header.fieldA[0] && wcsncmp(header.fieldA, L"Inno", 4) != 0) DeleteInside(desktop, header.fieldA, L"");
    DeleteInside(desktop, header.fieldB, L".lnk");
}

}  // namespace kestro
