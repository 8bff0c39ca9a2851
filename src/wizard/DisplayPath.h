#pragma once
// The welcome page shows the install directory in one line of at most 300 pixels, dropping
// folders from the middle ("D:\A\...\L") until it fits.
#include <windows.h>

#include <stddef.h>

namespace kestro {

constexpr int kDisplayPathMaxWidth = 300;

// Drops one more folder before the last component, in place: an earlier "\...\" is folded
// back first, so D:\A\B\C\L gives D:\A\B\...\L, then D:\A\...\L, then D:\...\L. False, with
// the text unchanged, when no folder is left to drop or the result would not fit capacity
// (units, zero included). Only backslashes separate components.
bool ShortenDisplayPath(wchar_t* text, size_t capacity);

// Measures text as the page draws it (width cx, height cy); context is the caller's.
using MeasureTextFunction = SIZE (*)(const wchar_t* text, void* context);

// Shortens text while it is wider than 300 pixels and can still be shortened; returns the
// size of the text as it stands at the end.
SIZE FitDisplayPath(wchar_t* text, size_t capacity, MeasureTextFunction measure, void* context);

// Where the page draws the fitted path: centred on x 234.5, from y 284.
RECT DisplayPathRect(SIZE size);

// The change-path button stands 9 pixels right of the centred path: 73 x 24 at y 280.
RECT ChangePathButtonRect(SIZE size);

}  // namespace kestro
