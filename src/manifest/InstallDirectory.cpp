/*
 * Turns the manifest's install-directory text into a usable path and works with folders built from
 * it. ExpandDirectoryText holds the pure rule: slash normalisation, one leading "{NAME}"
 * placeholder, the fallback and relative completion. ExpandInstallDir feeds it the process
 * environment and current directory and writes the result back to gManifest.InstallDir, which
 * LookUpEarlierInstallDir may instead overwrite from the registry. Every buffer holds 260 units,
 * and text that would not fit is refused rather than cut.
 */
#include "manifest/InstallDirectory.h"

#include <windows.h>
#include <shlwapi.h>
#include <string.h>
#include <wchar.h>

#include "engine/InstallLog.h"
#include "manifest/InstallManifest.h"
#include "platform/Cp936.h"
#include "platform/Text.h"
#include "platform/UniqueHandle.h"

namespace kestro {

bool ExpandDirectoryText(const char* manifestForm, EnvironmentLookup lookup, const char* currentDir,
                         char* out) {
    char text[kPathCapacity] = {};
    // text was zeroed and strncpy copies at most 259 bytes, so the terminator survives a long
    // manifest value.
    strncpy(text, manifestForm, kPathCapacity - 1);
    for (char& c : text) {
        if (c == '/') c = '\\';
    }

    char expanded[kPathCapacity] = {};
    if (text[0] == '{') {
        const char* close = strchr(text, '}');
        // Without a closing brace, the whole remainder is the name and nothing follows it.
        const char* nameEnd = close ? close : text + strlen(text);
        // The rest starts two bytes after "}": the brace and the one separator after it.
        const char* rest = (close && close[1]) ? close + 2 : "";
        char name[kPathCapacity] = {};
        memcpy(name, text + 1, nameEnd - (text + 1));
        char value[kPathCapacity] = {};
        // The lookup returns 0 for an unset name; a result of 260 or more is the size the value
        // would need, so it cannot fit.
        unsigned length = lookup(name, value, kPathCapacity);
        if (length == 0) {
            // The fallback replaces the whole text, rest included: "{NOPE}\x" with NOPE unset
            // gives "C:\program files\kestro".
            strcpy(expanded, kFallbackInstallDir);
        } else {
            if (length >= kPathCapacity) return false;
            strcpy(expanded, value);
            size_t n = strlen(expanded);
            // A separator is added only when the value lacks one: "C:\Apps" plus "Kestro" gives
            // "C:\Apps\Kestro", and "C:\" plus "Kestro" gives "C:\Kestro".
            if (n == 0 || expanded[n - 1] != '\\') {
                if (!AppendText(expanded, kPathCapacity, "\\")) return false;
            }
            if (!AppendText(expanded, kPathCapacity, rest)) return false;
        }
    } else {
        strcpy(expanded, text);
    }

    // Any text whose second byte is not ":" counts as relative: "Kestro" with current directory
    // "D:\dl" becomes "D:\dl\Kestro".
    if (expanded[1] != ':') {
        char completed[kPathCapacity] = {};
        if (!AppendText(completed, kPathCapacity, currentDir) || !AppendText(completed, kPathCapacity, "\\") ||
            !AppendText(completed, kPathCapacity, expanded)) {
            return false;
        }
        strcpy(expanded, completed);
    }
    // out is zero-filled first, so all 260 bytes are defined when it is copied whole into
    // InstallDir.
    memset(out, 0, kPathCapacity);
    strcpy(out, expanded);
    return true;
}

namespace {

unsigned ProcessEnvironment(const char* name, char* value, unsigned capacity) {
    return GetEnvironmentVariableA(name, value, capacity);
}

}  // namespace

bool ExpandInstallDir() {
    char currentDir[kPathCapacity] = {};
    DWORD n = GetCurrentDirectoryA(kPathCapacity, currentDir);
    // When the buffer is too small, GetCurrentDirectoryA returns the size it needs and the
    // contents cannot be used, so they are cleared.
    if (n >= kPathCapacity) currentDir[0] = '\0';
    char expanded[kPathCapacity];
    bool relativeNeedsCwd = n == 0 || n >= kPathCapacity;
    if (!ExpandDirectoryText(gManifest.InstallDir, ProcessEnvironment, currentDir, expanded)) return false;
    // A relative result with no usable current directory would install beside nothing known.
    if (relativeNeedsCwd && expanded[1] != ':' ) return false;
    // InstallDir changes only after the whole expansion succeeded.
    memcpy(gManifest.InstallDir, expanded, kPathCapacity);
    return true;
}

bool LookUpEarlierInstallDir() {
    // The key buffer holds 520 units, so the prefix plus a display name of up to 259 units fits.
    wchar_t keyPath[kPathCapacity * 2] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    wchar_t name[kPathCapacity];
    if (!WideFrom936(gManifest.displayName, name, kPathCapacity)) return false;
    if (!AppendText(keyPath, kPathCapacity * 2, name)) return false;

    UniqueHKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return false;
    wchar_t value[kPathCapacity + 1] = {};  // one spare unit: a stored value need not end in zero
    // The query may fill 260 units, which leaves the spare unit at index 260 as a terminator.
    DWORD bytes = kPathCapacity * sizeof(wchar_t);
    if (RegQueryValueExW(key.get(), L"InstallLocation", nullptr, nullptr, reinterpret_cast<BYTE*>(value),
                         &bytes) != ERROR_SUCCESS) {
        return false;
    }
    char narrow[kPathCapacity] = {};
    if (!NarrowTo936(value, narrow, kPathCapacity)) return false;
    // As in ExpandInstallDir, InstallDir is replaced only after every step succeeded.
    memcpy(gManifest.InstallDir, narrow, kPathCapacity);
    return true;
}

namespace {

// Creates the folder named by the first `length` units of path unless it exists.
bool EnsureFolder(const wchar_t* path, size_t length, bool logFailure) {
    wchar_t part[kPathCapacity];
    // length is below 260, because CreateDirectoryChain refuses longer paths before calling this.
    wmemcpy(part, path, length);
    part[length] = L'\0';
    // An existing folder counts as success; CreateDirectoryW creates only this one level, which is
    // why callers walk from the root outward.
    if (PathIsDirectoryW(part) || CreateDirectoryW(part, nullptr)) return true;
    // The error is read before the conversion and the log call, which can change the thread's last
    // error.
    DWORD error = GetLastError();
    if (logFailure) {
        char narrow[kPathCapacity];
        NarrowTo936(part, narrow, kPathCapacity);
        AppendLogLine(narrow, static_cast<long>(error));
    }
    return false;
}

}  // namespace

bool CreateDirectoryChain(const wchar_t* path) {
    size_t length = wcslen(path);
    // The narrow buffer holds 520 bytes because code page 936 may use two bytes per character.
    if (length >= kPathCapacity) {
        char narrow[kPathCapacity * 2];
        NarrowTo936(path, narrow, sizeof narrow);
        AppendLogLine(narrow, ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (path[i] == L'/' && !EnsureFolder(path, i, true)) return false;
    }
    // Example: "C:\a\b\file" checks or creates "C:", "C:\a" and "C:\a\b", each only after its
    // parent; "file" is not created.
    for (size_t i = 0; i < length; ++i) {
        if (path[i] == L'\\' && !EnsureFolder(path, i, false)) return false;
    }
    return true;
}

bool CreateDriveDirectoryChain(const wchar_t* path) {
    // The drive form is checked on InstallDir, not on path.
    if (gManifest.InstallDir[1] != ':' || gManifest.InstallDir[2] != '\\') return false;
    return CreateDirectoryChain(path);
}

bool HasIllegalPathCharacter(const char* text) {
    size_t length = strlen(text);
    // ":" counts as illegal after the drive part, so "C:\a:b" is rejected while "C:\" itself is
    // not looked at.
    for (size_t i = 3; i < length; ++i) {
        if (strchr("/:*?|<>\"", text[i])) return true;
    }
    return false;
}

float MegabytesFromHalves(unsigned long high, unsigned long low) {
    // The high half counts units of 2^32 bytes, which is 4096 MB. Example: high 1 and low 524288
    // give 4096.5.
    return static_cast<float>(high) * 4096.0f + static_cast<float>(low) / 1048576.0f;
}

float GetFreeMegabytes(const wchar_t* path) {
    // Fewer than two characters, or a failed query, gives 0 free megabytes.
    if (!path[0] || !path[1]) return 0;
    wchar_t volume[3] = {path[0], path[1], L'\0'};
    ULARGE_INTEGER freeBytes;
    if (!GetDiskFreeSpaceExW(volume, nullptr, nullptr, &freeBytes)) return 0;
    return MegabytesFromHalves(freeBytes.HighPart, freeBytes.LowPart);
}

}  // namespace kestro
