/*
 * Rewrites an install directory, held as code page 936 bytes, in place between its copy form and
 * its final form. It also builds row paths from the directory and screens removal rows. Backslash
 * tests go through IsTrailByteAt, because the second byte of a double-byte character may be 0x5C
 * and must then stay unchanged.
 */
#include "engine/DirectoryForms.h"

#include <string.h>

#include "platform/Cp936.h"
#include "platform/Text.h"

namespace kestro {

namespace {

bool IsLeadByte936(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

bool IsTrailByteAt(const char* text, size_t index) {
    // Walk characters from the start: only the lead byte tells where a character ends.
    size_t i = 0;
    // A lead byte directly before the zero counts as a single byte. For the bytes 0xB5 0x5C and
    // index 1, the scan sees the lead at 0 and returns true.
    while (i < index && text[i]) {
        if (IsLeadByte936(static_cast<unsigned char>(text[i])) && text[i + 1]) {
            if (i + 1 == index) return true;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

// Stops at length 1, so an all-blank directory keeps its first byte.
void TrimTrailingBlanks(char* dir) {
    size_t length = strlen(dir);
    while (length > 1 && dir[length - 1] == ' ') dir[--length] = '\0';
}

bool ToCopyForm(char* dir, char* backslashCopy) {
    size_t length = strlen(dir);
    // "C:\abc" needs a "/", while "C:\abc\" ending in a real separator does not. A final 0x5C that
    // is a trail byte still needs one.
    bool needsSlash = length == 0 || ((dir[length - 1] != '\\' || IsTrailByteAt(dir, length - 1)) &&
                                      dir[length - 1] != '/');
    // Up to 259 bytes plus the zero. The check comes before any change, so dir is untouched on
    // failure.
    if (length + (needsSlash ? 1 : 0) > kPathCapacity - 1) return false;

    // The zero fill also terminates backslashCopy, which the loop never does itself.
    memset(backslashCopy, 0, kPathCapacity);
    for (size_t i = 0; i < length; ++i) {
        bool separator = (dir[i] == '\\' || dir[i] == '/') && !IsTrailByteAt(dir, i);
        if (separator) dir[i] = '/';
        backslashCopy[i] = separator ? '\\' : dir[i];
    }
    if (needsSlash) {
        dir[length] = '/';
        dir[length + 1] = '\0';
    }
    return true;
}

void ToFinalForm(char* dir) {
    size_t length = strlen(dir);
    for (size_t i = 0; i < length; ++i) {
        if (dir[i] == '/') dir[i] = '\\';
    }
    // Only one separator is removed: "C:/abc/" becomes "C:\abc".
    if (length > 0 && dir[length - 1] == '\\' && !IsTrailByteAt(dir, length - 1)) dir[length - 1] = '\0';
}

bool ComposeRowPath(const char* copyFormDir, const char* row, wchar_t* out) {
    char narrow[kPathCapacity] = {};
    // The narrow join is limited to 259 bytes; the wide conversion then checks its own limit.
    if (!AppendText(narrow, kPathCapacity, copyFormDir) || !AppendText(narrow, kPathCapacity, row)) {
        out[0] = L'\0';
        return false;
    }
    return WideFrom936(narrow, out, kPathCapacity);
}

bool IsContainedRow(const char* row) {
    // Rejects an empty row, any ":" (a drive) and any "\". Parts are split on "/" only, so
    // "a/../b" fails while "a/..b" passes.
    if (!row[0] || strchr(row, ':') || strchr(row, '\\')) return false;
    const char* part = row;
    while (*part) {
        const char* end = strchr(part, '/');
        size_t n = end ? static_cast<size_t>(end - part) : strlen(part);
        if (n == 2 && part[0] == '.' && part[1] == '.') return false;
        if (!end) break;
        part = end + 1;
    }
    return true;
}

}  // namespace kestro
