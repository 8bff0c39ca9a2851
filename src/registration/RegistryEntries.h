#pragma once
// The product's registration with Windows: the Uninstall entry, the vendor key and the
// optional autostart value. Keys are opened without a view flag, so the entries land in the
// registry view of the running build (the 32-bit view for the shipped installer).
#include <windows.h>

namespace kestro {

constexpr wchar_t kUninstallKeyPrefix[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr wchar_t kVendorKey[] = L"SOFTWARE\\norvi\\kestro";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run\\";
constexpr wchar_t kProgramFileName[] = L"kestro.exe";
constexpr char kPublisher[] = "Kestro Network Technology Co., Ltd.";

// "HKCR", "HKCU", "HKLM", "HKU" and "HKCC", compared exactly and case-sensitively;
// every other text names HKEY_LOCAL_MACHINE.
HKEY RootKeyFromName(const char* rootName);

// Creates or opens the key and sets one REG_SZ value of exactly twice the character count
// in bytes (no stored terminator). Logs a failed create or set with its error number, then
// "value data: <data>" and "len :<characters>". Returns true in every case.
bool WriteRegistryString(const char* rootName, const wchar_t* subKey, const wchar_t* valueName,
                         const wchar_t* data);

// Writes the whole registration from the manifest and InstallDir (final "\" form). A value
// whose composed text would not fit its 259-byte buffer is skipped and logged, never cut.
void RegisterProduct();

// Deletes HKLM Uninstall\<name> and Uninstall\<name>_is1 when they have no subkeys.
// An empty name deletes nothing.
void DeleteUninstallEntries(const wchar_t* name);

}  // namespace kestro
