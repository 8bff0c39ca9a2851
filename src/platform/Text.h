#pragma once
// Small text helpers over fixed buffers; the C library's formatted output costs more size
// than the installer's stub can afford.
#include <stddef.h>

#include <initializer_list>

namespace kestro {

// Writes the signed decimal form of value and its zero into out (at least 21 bytes).
void FormatDecimal(long long value, char* out);

// Appends src to the zero-terminated text in dst (capacity in units, zero included).
// False, with dst unchanged, when the result would not fit.
bool AppendText(char* dst, size_t capacity, const char* src);
bool AppendText(wchar_t* dst, size_t capacity, const wchar_t* src);

// Joins parts into out (capacity in units, zero included). False, with out emptied, when the
// whole would not fit: a cut path names a place nobody chose.
bool JoinText(char* out, size_t capacity, std::initializer_list<const char*> parts);
bool JoinText(wchar_t* out, size_t capacity, std::initializer_list<const wchar_t*> parts);

}  // namespace kestro
