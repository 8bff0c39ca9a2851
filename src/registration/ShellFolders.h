#pragma once
// Shell special folders (CSIDL ids), with a seam so tests can put them somewhere harmless.
#include <stddef.h>

namespace kestro {

// Writes the folder's path without a trailing backslash into out (260 units); an empty
// text when the folder cannot be resolved.
void GetSpecialFolderPath(int folderId, wchar_t* out /*260*/);

// Replaces the shell's answer for every folder id; nullptr restores the shell.
using SpecialFolderResolver = void (*)(int folderId, wchar_t* out /*260*/);
void SetSpecialFolderHookForTesting(SpecialFolderResolver resolver);

}  // namespace kestro
