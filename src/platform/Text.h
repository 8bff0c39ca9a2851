#pragma once
// Small text helpers over fixed buffers; the C library's formatted output costs more size
// than the installer's stub can afford.
#include <stddef.h>

namespace kestro {

// Writes the signed decimal form of value and its zero into out (at least 21 bytes).
void FormatDecimal(long long value, char* out);

// Appends src to the zero-terminated text in dst (capacity in units, zero included).
// False, with dst unchanged, when the result would not fit.
bool AppendText(char* dst, size_t capacity, const char* src);
bool AppendText(wchar_t* dst, size_t capacity, const wchar_t* src);

}  // namespace kestro
