/*
 * Appends and joins zero-terminated text within fixed capacities, and formats signed integers in
 * decimal without the C library's formatting.
 */
#include "platform/Text.h"

#include <string.h>
#include <wchar.h>

namespace kestro {

void FormatDecimal(long long value, char* out) {
    char digits[24];
    int n = 0;
    // Negated in unsigned arithmetic so the smallest long long works: its magnitude,
    // 9223372036854775808, has no signed form.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    // Digits come out least significant first, so -305 fills digits with 5, 0, 3 and is written
    // back as -305; the do-while still writes one digit for zero.
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) *out++ = '-';
    while (n) *out++ = digits[--n];
    *out = '\0';
}

bool AppendText(char* dst, size_t capacity, const char* src) {
    size_t used = strlen(dst), extra = strlen(src);
    // The terminator is included in the count: with capacity 8 and 3 units used, at most 4 more
    // fit.
    if (used + extra + 1 > capacity) return false;
    memcpy(dst + used, src, extra + 1);
    return true;
}

bool AppendText(wchar_t* dst, size_t capacity, const wchar_t* src) {
    size_t used = wcslen(dst), extra = wcslen(src);
    if (used + extra + 1 > capacity) return false;
    wmemcpy(dst + used, src, extra + 1);
    return true;
}

namespace {

template <typename Char>
bool Join(Char* out, size_t capacity, std::initializer_list<const Char*> parts) {
    if (capacity == 0) return false;
    out[0] = 0;
    for (const Char* part : parts) {
        if (!AppendText(out, capacity, part)) {
            out[0] = 0;
            return false;
        }
    }
    return true;
}

}  // namespace

bool JoinText(char* out, size_t capacity, std::initializer_list<const char*> parts) {
    return Join(out, capacity, parts);
}

bool JoinText(wchar_t* out, size_t capacity, std::initializer_list<const wchar_t*> parts) {
    return Join(out, capacity, parts);
}

}  // namespace kestro
