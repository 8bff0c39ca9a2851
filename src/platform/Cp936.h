#pragma once
// Every narrow text of the installer is code page 936; conversions name it explicitly,
// never the system's default code page.
#include <stddef.h>

namespace kestro {

constexpr unsigned kCodePage936 = 936;
constexpr size_t kPathCapacity = 260;  // bytes or UTF-16 units, terminating zero included

// Converts into out (capacity in wide characters, zero included). False, with out emptied,
// when the text does not fit: a cut path would name a place nobody chose.
bool WideFrom936(const char* narrow, wchar_t* out, size_t capacity);

// Characters code page 936 cannot hold become "?". False, with out emptied, when it does not fit.
bool NarrowTo936(const wchar_t* wide, char* out, size_t capacity);

// True for a byte that cannot be the lead byte of a double-byte character (0x01..0x7F):
// the byte after it is a character of its own.
inline bool IsSingleByte(unsigned char c) { return c >= 0x01 && c <= 0x7F; }

}  // namespace kestro
