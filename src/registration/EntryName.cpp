/*
 * Scans the name once. A control or reserved character rejects it at once, and it passes only when
 * some character is neither dot nor blank, so ". ." fails.
 */
#include "registration/EntryName.h"

#include <wchar.h>

namespace kestro {

bool IsSafeEntryName(const wchar_t* name) {
    if (!name || !*name) return false;
    bool onlyDotsAndBlanks = true;
    for (const wchar_t* p = name; *p; ++p) {
        if (*p < 0x20 || wcschr(L"\\/:*?\"<>|", *p)) return false;
        if (*p != L'.' && *p != L' ') onlyDotsAndBlanks = false;
    }
    return !onlyDotsAndBlanks;
}

}  // namespace kestro
