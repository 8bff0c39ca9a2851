#include "wizard/DisplayPath.h"

#include <wchar.h>

namespace kestro {
namespace {

constexpr wchar_t kEllipsis[] = L"\\...\\";
constexpr size_t kEllipsisLength = 5;

}  // namespace

bool ShortenDisplayPath(wchar_t* text, size_t capacity) {
    size_t length = wcslen(text);
    if (length >= capacity) return false;

    // Work on a copy: a step that cannot complete leaves the text as it was.
    wchar_t work[MAX_PATH * 2];
    if (length >= sizeof work / sizeof work[0]) return false;
    wmemcpy(work, text, length + 1);
    if (wchar_t* fold = wcsstr(work, kEllipsis)) {
        // "\...\" becomes "\": keep its first backslash, drop the other four units.
        wmemmove(fold + 1, fold + kEllipsisLength, wcslen(fold + kEllipsisLength) + 1);
    }
    wchar_t* lastSeparator = wcsrchr(work, L'\\');
    if (!lastSeparator) return false;
    *lastSeparator = L'\0';
    wchar_t* droppedSeparator = wcsrchr(work, L'\\');
    if (!droppedSeparator) return false;

    const wchar_t* last = lastSeparator + 1;
    size_t prefixLength = static_cast<size_t>(droppedSeparator - work);
    size_t lastLength = wcslen(last);
    // Dropping a one-letter folder makes the text longer: "\C\" becomes "\...\".
    if (prefixLength + kEllipsisLength + lastLength >= capacity) return false;
    wmemcpy(text, work, prefixLength);
    wmemcpy(text + prefixLength, kEllipsis, kEllipsisLength);
    wmemcpy(text + prefixLength + kEllipsisLength, last, lastLength + 1);
    return true;
}

SIZE FitDisplayPath(wchar_t* text, size_t capacity, MeasureTextFunction measure, void* context) {
    SIZE size = measure(text, context);
    // Each step after the first removes one backslash, so the loop ends on any text.
    while (size.cx > kDisplayPathMaxWidth && ShortenDisplayPath(text, capacity)) {
        size = measure(text, context);
    }
    return size;
}

RECT DisplayPathRect(SIZE size) {
    return RECT{234 - size.cx / 2, 284, size.cx / 2 + 235, 284 + size.cy};
}

RECT ChangePathButtonRect(SIZE size) {
    LONG left = size.cx / 2 + 244;
    return RECT{left, 280, left + 73, 280 + 24};
}

}  // namespace kestro
