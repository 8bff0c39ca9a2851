#include "registration/RegistryEntries.h"

#include <string.h>
#include <wchar.h>

#include <initializer_list>

#include "engine/InstallLog.h"
#include "manifest/InstallManifest.h"
#include "platform/Cp936.h"
#include "platform/Text.h"
#include "platform/UniqueHandle.h"
#include "registration/EntryName.h"

namespace kestro {

namespace {

constexpr size_t kValueCapacity = 300;  // UTF-16 units of a converted value, zero included
constexpr size_t kNameCapacity = 100;   // UTF-16 units of the converted display name
constexpr size_t kKeyCapacity = 2 * kPathCapacity;

void LogSkippedValue(const wchar_t* valueName) {
    AppendLogLine("registry value skipped, text too long: ", valueName, ERROR_FILENAME_EXCED_RANGE);
}

}  // namespace

HKEY RootKeyFromName(const char* rootName) {
    static const struct {
        const char* name;
        HKEY key;
    } kRoots[] = {
        {"HKCR", HKEY_CLASSES_ROOT}, {"HKCU", HKEY_CURRENT_USER},   {"HKLM", HKEY_LOCAL_MACHINE},
        {"HKU", HKEY_USERS},         {"HKCC", HKEY_CURRENT_CONFIG},
    };
    for (const auto& root : kRoots) {
        if (strcmp(rootName, root.name) == 0) return root.key;
    }
    return HKEY_LOCAL_MACHINE;
}

bool WriteRegistryString(const char* rootName, const wchar_t* subKey, const wchar_t* valueName,
                         const wchar_t* data) {
    InstallLogFile log(InstallLogFile::Mode::Append);
    UniqueHKey key;
    // The registry calls return their error instead of setting the thread's last error, so
    // the returned number is the one logged.
    LONG status = RegCreateKeyW(RootKeyFromName(rootName), subKey, key.put());
    if (status != ERROR_SUCCESS) {
        log.writeNumberLine("create key error ", status);
    } else {
        size_t characters = wcslen(data);
        status = RegSetValueExW(key.get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                                static_cast<DWORD>(characters * sizeof(wchar_t)));
        if (status != ERROR_SUCCESS) log.writeNumberLine("set key error ", status);
    }
    char narrow[4 * kValueCapacity];
    if (!NarrowTo936(data, narrow, sizeof narrow)) strcpy(narrow, "(too long for the log)");
    log.writeLine({"value data: ", narrow});
    log.writeNumberLine("len :", static_cast<long long>(wcslen(data)));
    return true;
}

void RegisterProduct() {
    const InstallManifest& m = gManifest;
    const char* dir = m.InstallDir;

    wchar_t uninstallKey[kKeyCapacity] = {};
    wchar_t name[kNameCapacity];
    if (!WideFrom936(m.displayName, name, kNameCapacity)) return;  // the build refuses such a name
    AppendText(uninstallKey, kKeyCapacity, kUninstallKeyPrefix);
    AppendText(uninstallKey, kKeyCapacity, name);

    char uninstallString[kPathCapacity], quietUninstallString[kPathCapacity], programPath[kPathCapacity],
        quotedProgramPath[kPathCapacity];
    JoinText(uninstallString, kPathCapacity, {dir, "\\", m.uninstallerCommand});
    JoinText(quietUninstallString, kPathCapacity, {dir, "\\", m.quietUninstallerCommand});
    JoinText(programPath, kPathCapacity, {dir, "\\kestro.exe"});
    JoinText(quotedProgramPath, kPathCapacity, {"\"", dir, "\\kestro.exe", "\""});

    const struct {
        const wchar_t* key;
        const wchar_t* valueName;
        const char* data;  // an empty text is a composition that did not fit
    } rows[] = {
        {uninstallKey, L"DisplayName", m.displayName},
        {uninstallKey, L"InstallLocation", dir},
        {uninstallKey, L"UninstallString", uninstallString},
        {uninstallKey, L"QuietUninstallString", quietUninstallString},
        {uninstallKey, L"DisplayIcon", programPath},
        {kVendorKey, L"path", programPath},
        {uninstallKey, L"Publisher", kPublisher},
        {uninstallKey, L"URLInfoAbout", m.homePageAddress},
        {uninstallKey, L"URLUpdateInfo", m.homePageAddress},
        {uninstallKey, L"HelpLink", m.homePageAddress},
        {kRunKey, L"kestro", m.autorun ? quotedProgramPath : nullptr},
    };
    for (const auto& row : rows) {
        if (!row.data) continue;  // autorun off: the Run key is neither written nor cleaned
        wchar_t value[kValueCapacity] = {};
        if (!row.data[0] || !WideFrom936(row.data, value, kValueCapacity)) {
            LogSkippedValue(row.valueName);
            continue;
        }
        WriteRegistryString("HKLM", row.key, row.valueName, value);
    }
}

void DeleteUninstallEntries(const wchar_t* name) {
    // The name comes from a file in a folder the user chose: a separator or ".." in it
    // would reach keys outside the Uninstall key.
    if (!IsSafeEntryName(name)) return;
    wchar_t key[kKeyCapacity] = {};
    if (!AppendText(key, kKeyCapacity, kUninstallKeyPrefix) || !AppendText(key, kKeyCapacity, name)) return;
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, key);
    if (!AppendText(key, kKeyCapacity, L"_is1")) return;
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, key);
}

}  // namespace kestro
