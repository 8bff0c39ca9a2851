#pragma once
// DLLs that are not Known DLLs of Windows are never imported: a copy planted beside the
// installer would be loaded in their place. They are loaded at run time from System32.
#include <windows.h>

#include "platform/UniqueHandle.h"

namespace kestro {

// Loads name (a bare file name) from the system folder only; empty on failure.
UniqueModule LoadSystemLibrary(const wchar_t* name);

using AlphaBlendFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
using TransparentBltFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);

// msimg32's blits, loaded on first use and kept for the life of the process. A null entry
// means the library or the export is missing; callers then draw nothing.
struct ImageBlits {
    AlphaBlendFn alphaBlend;
    TransparentBltFn transparentBlt;
};
const ImageBlits& Msimg32();

// InitCommonControlsEx from comctl32, which then stays loaded for the process.
bool StartCommonControls(DWORD classes);

}  // namespace kestro
