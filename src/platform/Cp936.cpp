/*
 * Converts between code page 936 and UTF-16. Passing -1 as the length makes the terminator part of
 * the conversion and of the capacity check. A zero result, including text that does not fit,
 * empties out and returns false.
 */
#include "platform/Cp936.h"

#include <windows.h>

namespace kestro {

bool WideFrom936(const char* narrow, wchar_t* out, size_t capacity) {
    if (capacity == 0) return false;
    int n = MultiByteToWideChar(kCodePage936, 0, narrow, -1, out, static_cast<int>(capacity));
    if (n == 0) {
        // A failed call leaves the buffer's contents unusable, so out is reset to an empty string.
        out[0] = L'\0';
        return false;
    }
    return true;
}

bool NarrowTo936(const wchar_t* wide, char* out, size_t capacity) {
    if (capacity == 0) return false;
    int n = WideCharToMultiByte(kCodePage936, 0, wide, -1, out, static_cast<int>(capacity), nullptr, nullptr);
    if (n == 0) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace kestro
