#pragma once
// Small file-system helpers shared by the unit and end-to-end tests.
#include <windows.h>

#include <string>

namespace kestro::test {

std::wstring Widen936(const std::string& narrow);
std::string Narrow936(const std::wstring& wide);
std::string Utf8(const std::wstring& wide);

// A fresh, empty folder C:\kestro-tests\<name> (removed first if it exists).
std::wstring FreshFolder(const std::wstring& name);
void RemoveTree(const std::wstring& path);

bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
// The file's bytes; empty with *exists = false when it cannot be read.
std::string ReadFileBytes(const std::wstring& path, bool* exists = nullptr);
bool Exists(const std::wstring& path);
bool IsDirectory(const std::wstring& path);
void SetReadOnly(const std::wstring& path, bool readOnly);

// A registry value as stored: its type and its exact bytes.
struct RegistryValue {
    bool exists = false;
    unsigned long type = 0;
    std::string bytes;
};
RegistryValue ReadRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name);
// The REG_SZ text of bytes without the one terminator the system stores with it.
std::wstring RegistryText(const RegistryValue& value);
bool RegistryKeyExists(HKEY root, const std::wstring& key);
void CreateRegistryKey(HKEY root, const std::wstring& key);
void DeleteRegistryTree(HKEY root, const std::wstring& key);
void SetRegistryText(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text);
void DeleteRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name);

// A shortcut file as the shell reads it back.
struct ShortcutProperties {
    bool loaded = false;
    std::wstring target, arguments, workingDirectory, description, iconLocation;
    int showCommand = -1;
    unsigned short hotKey = 0;
};
ShortcutProperties ReadShortcut(const std::wstring& linkPath);

}  // namespace kestro::test
