#pragma once
// Small file-system helpers shared by the unit and end-to-end tests.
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

}  // namespace kestro::test
