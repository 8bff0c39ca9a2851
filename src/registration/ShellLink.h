#pragma once
// Shortcut files written through the shell's link object.
#include <stddef.h>

namespace kestro {

// The working directory a shortcut gets: the target up to its last backslash, or the whole
// target when it has none. out holds 260 units.
void WorkingDirectoryOf(const wchar_t* target, wchar_t* out /*260*/);

// Writes the shortcut file at linkPath, replacing one of that name: target, arguments (left
// unset when null), the target's folder as working directory and the normal show command;
// nothing else. Initialises COM for itself. False when nothing was written.
bool CreateShellLink(const wchar_t* target, const wchar_t* linkPath, const wchar_t* arguments);

}  // namespace kestro
