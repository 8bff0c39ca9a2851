#pragma once
// The forms the install worker gives the directory text: the copy form ("/" separators,
// one trailing "/") for the file passes, the final form ("\" separators, none trailing)
// for everything after them. Pure functions over 260-byte code page 936 buffers.
#include <stddef.h>

namespace kestro {

// True when text[index] is the second byte of a double-byte character: such a byte may be
// 0x5C and is then no separator.
bool IsTrailByteAt(const char* text, size_t index);

// Removes trailing blanks; the first byte is never removed.
void TrimTrailingBlanks(char* dir);

// Turns every separator of dir into "/" and appends one "/" when missing; backslashCopy
// receives the same text with "\" separators and without the appended "/". False, with
// dir unchanged, when the copy form would not fit 259 bytes.
bool ToCopyForm(char* dir /*260*/, char* backslashCopy /*260*/);

// Turns every "/" into "\" and removes one trailing separator.
void ToFinalForm(char* dir /*260*/);

// Joins the copy-form directory and a manifest row into a wide path. False when either the
// narrow (259 bytes) or the wide text (259 units) would not fit: such a row is skipped.
bool ComposeRowPath(const char* copyFormDir, const char* row, wchar_t* out /*260*/);

// A removal row stays inside the install directory: relative, no ".." part, no drive.
bool IsContainedRow(const char* row);

}  // namespace kestro
