/*
 * Resolves shell special folders through a replaceable resolver; the default turns the shell's
 * item list into a path. GetSpecialFolderPath clears the buffer, runs the current resolver, then
 * terminates and trims the result.
 */
#include "registration/ShellFolders.h"

#include <windows.h>
#include <shlobj.h>
#include <wchar.h>

#include "platform/Cp936.h"
#include "platform/UniqueHandle.h"

namespace kestro {

namespace {

void ShellFolderPath(int folderId, wchar_t* out) {
    out[0] = L'\0';
    UniqueCoTaskMem<LPITEMIDLIST> items;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, folderId, items.put())) || !items) return;
    if (!SHGetPathFromIDListW(items.get(), out)) out[0] = L'\0';
}

SpecialFolderResolver gResolver = ShellFolderPath;

}  // namespace

void SetSpecialFolderHookForTesting(SpecialFolderResolver resolver) {
    gResolver = resolver ? resolver : ShellFolderPath;
}

void GetSpecialFolderPath(int folderId, wchar_t* out) {
    out[0] = L'\0';
    gResolver(folderId, out);
    // A resolver that fills all 260 units without a zero still leaves a terminated text.
    out[kPathCapacity - 1] = L'\0';
    size_t length = wcslen(out);
    // Only one trailing backslash is dropped, so "D:\Data\" becomes "D:\Data".
    if (length && out[length - 1] == L'\\') out[length - 1] = L'\0';
}

}  // namespace kestro
