/*
 * Implements the shared test helpers over plain Win32 calls: text conversion between UTF-16 and
 * code page 936 or UTF-8, building and tearing down scratch folders under C:\kestro-tests,
 * whole-file reads and writes, registry access that keeps a value's stored type and bytes, and
 * reading a shortcut back through the shell's link object. The helpers share no state. Each opens
 * and closes its own handles, and most report failure by returning an empty or false result rather
 * than raising.
 */
#include "TestSupport.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

namespace kestro::test {

// Uses the usual two-call pattern. The first call, with no buffer, returns the number of UTF-16
// units needed, and the second fills a string of exactly that size. An empty or unconvertible
// input gives n of 0 and so an empty result.
std::wstring Widen936(const std::string& narrow) {
    int n = MultiByteToWideChar(936, 0, narrow.data(), static_cast<int>(narrow.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(936, 0, narrow.data(), static_cast<int>(narrow.size()), out.data(), n);
    return out;
}

// Same two-call sizing as Widen936, in the other direction; the 936 and UTF-8 narrowings below
// both go through it.
static std::string Convert(unsigned codePage, const std::wstring& wide) {
    int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string Narrow936(const std::wstring& wide) { return Convert(936, wide); }
// The tests use this to print wide paths in failure messages.
std::string Utf8(const std::wstring& wide) { return Convert(CP_UTF8, wide); }

// Deletes a file or a whole folder tree, depth first; a path that does not exist is ignored.
void RemoveTree(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // The read-only bit is cleared first, because deleting a read-only file or folder fails
    // otherwise.
    SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(path.c_str());
        return;
    }
    // A reparse point such as a junction is removed as a link without being entered, so the folder
    // it points to keeps its contents.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW entry;
        HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = entry.cFileName;
                // The "." and ".." entries are skipped, or the walk would recurse into the folder
                // itself and its parent.
                if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
            } while (FindNextFileW(find, &entry));
            FindClose(find);
        }
    }
    // Also runs for a reparse point and for a folder whose listing failed; a failure here is not
    // reported.
    RemoveDirectoryW(path.c_str());
}

// Creating the base folder fails harmlessly when it already exists. For example, name "channel
// written" gives C:\kestro-tests\channel written, wiped and recreated empty.
std::wstring FreshFolder(const std::wstring& name) {
    CreateDirectoryW(L"C:\\kestro-tests", nullptr);
    std::wstring path = L"C:\\kestro-tests\\" + name;
    RemoveTree(path);
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS truncates an existing file, and share mode 0 keeps others out while writing.
    // An empty string still leaves an empty file and returns true.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

std::string ReadFileBytes(const std::wstring& path, bool* exists) {
    // The broad share flags let this read a file that another handle, such as the open install
    // log, still holds for writing or deletion.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (exists) *exists = file != INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void SetReadOnly(const std::wstring& path, bool readOnly) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // Only the read-only bit changes; the other attributes are written back as they were.
    attributes = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(path.c_str(), attributes);
}

RegistryValue ReadRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    RegistryValue value;
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return value;
    DWORD type = 0, size = 0;
    // The first query only learns the size. The second reads into a buffer of that size and
    // reports the size actually stored, which the final resize keeps. Only a successful second
    // read sets exists, so a missing key or value leaves exists false and bytes empty.
    if (RegQueryValueExW(handle, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        value.bytes.resize(size);
        if (RegQueryValueExW(handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.bytes.data()),
                             &size) == ERROR_SUCCESS) {
            value.exists = true;
            value.type = type;
            value.bytes.resize(size);
        }
    }
    RegCloseKey(handle);
    return value;
}

std::wstring RegistryText(const RegistryValue& value) {
    // Only whole wchar_t units are taken, so an odd trailing byte is dropped. For example, L"ab"
    // stored as 6 bytes gives 3 units, and popping the single terminator leaves "ab". Only one NUL
    // is ever removed.
    std::wstring text(reinterpret_cast<const wchar_t*>(value.bytes.data()), value.bytes.size() / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

bool RegistryKeyExists(HKEY root, const std::wstring& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

void CreateRegistryKey(HKEY root, const std::wstring& key) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) == ERROR_SUCCESS) {
        RegCloseKey(handle);
    }
}

void DeleteRegistryTree(HKEY root, const std::wstring& key) {
    // Both results are ignored, so a key that is already gone is no error.
    RegDeleteTreeW(root, key.c_str());
    RegDeleteKeyW(root, key.c_str());
}

void SetRegistryText(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) != ERROR_SUCCESS) {
        return;
    }
    RegSetValueExW(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

void DeleteRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    HKEY handle = nullptr;
    // Only KEY_SET_VALUE is requested; a missing key returns quietly.
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS) return;
    RegDeleteValueW(handle, name.c_str());
    RegCloseKey(handle);
}

ShortcutProperties ReadShortcut(const std::wstring& linkPath) {
    ShortcutProperties properties;
    // CoInitialize returns S_OK, or S_FALSE when COM was already set up on this thread. Both count
    // as SUCCEEDED and need the matching CoUninitialize at the end, while a failure such as a
    // different threading mode skips it.
    HRESULT init = CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    // The && chain stops at the first failure, leaving loaded false; whichever interfaces were
    // obtained are released below.
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(linkPath.c_str(), STGM_READ))) {
        wchar_t text[1024];
        properties.loaded = true;
        // The buffer is cleared before each getter, so one that writes nothing yields an empty
        // field rather than the previous field's text.
        text[0] = L'\0';
        // SLGP_RAWPATH returns the target as stored, without expanding environment variables.
        link->GetPath(text, 1024, nullptr, SLGP_RAWPATH);
        properties.target = text;
        text[0] = L'\0';
        link->GetArguments(text, 1024);
        properties.arguments = text;
        text[0] = L'\0';
        link->GetWorkingDirectory(text, 1024);
        properties.workingDirectory = text;
        text[0] = L'\0';
        link->GetDescription(text, 1024);
        properties.description = text;
        text[0] = L'\0';
        int icon = 0;
        link->GetIconLocation(text, 1024, &icon);
        properties.iconLocation = text;
        link->GetShowCmd(&properties.showCommand);
        WORD hotKey = 0;
        link->GetHotkey(&hotKey);
        properties.hotKey = hotKey;
    }
    if (file) file->Release();
    if (link) link->Release();
    if (SUCCEEDED(init)) CoUninitialize();
    return properties;
}

}  // namespace kestro::test
