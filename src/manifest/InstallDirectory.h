#pragma once
// The rules of the install directory: expanding the manifest's default, taking an earlier
// installation's directory, the page checks and the creation of folder chains.
#include <stddef.h>

namespace kestro {

constexpr char kFallbackInstallDir[] = "C:\\program files\\kestro";

// Looks an environment variable up into value (260 bytes). Returns 0 when it is not set,
// otherwise the length it needs without the zero, as GetEnvironmentVariableA does.
using EnvironmentLookup = unsigned (*)(const char* name, char* value, unsigned capacity);

// The expansion rule without the process: placeholder "{NAME}" plus one separator, the
// fallback when NAME is not set, completion of a relative text with currentDir. False when
// the result would not fit 259 bytes; out then holds nothing usable.
bool ExpandDirectoryText(const char* manifestForm, EnvironmentLookup lookup, const char* currentDir,
                         char* out /*260*/);

// Rewrites InstallDir in place from the process environment and current directory. False,
// with InstallDir left as it was, when the expanded directory would not fit: the caller
// refuses to install rather than cut the path.
bool ExpandInstallDir();

// True when the earlier installation's InstallLocation replaced InstallDir.
bool LookUpEarlierInstallDir();

// Creates every missing folder before each "/" (logging a failure), then before each "\".
// The part after the last separator is never created.
bool CreateDirectoryChain(const wchar_t* path);

// False unless InstallDir has the drive form "X:\"; otherwise CreateDirectoryChain(path).
bool CreateDriveDirectoryChain(const wchar_t* path);

// Looks at bytes from index 3 on, so a leading drive part such as C:\ is not examined.
bool HasIllegalPathCharacter(const char* text);

// Free bytes of the path's volume (its first two characters) in units of 1,048,576.
float GetFreeMegabytes(const wchar_t* path);

// The arithmetic of GetFreeMegabytes: high × 4096 + low ÷ 1,048,576 in single precision.
float MegabytesFromHalves(unsigned long high, unsigned long low);

}  // namespace kestro
