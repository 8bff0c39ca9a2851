/*
 * Deletes a directory tree depth first without following junctions or symbolic links, and tells
 * whether a path below a root passes through one. DeleteFolderTree lists a folder with
 * FindFirstFileW, removes files and links directly, recurses into real subfolders and then removes
 * the folder itself; whatever fails stays. CrossesLink tests the attributes of each prefix of the
 * path that ends at a separator past the root.
 */
#include "engine/FolderTree.h"

#include <windows.h>
#include <wchar.h>

#include "platform/Cp936.h"
#include "platform/Text.h"
#include "platform/UniqueHandle.h"

namespace kestro {

namespace {

bool IsLink(DWORD attributes) {
    // INVALID_FILE_ATTRIBUTES has every bit set, the reparse bit too, so it is excluded first: a
    // missing path is not a link.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// On Windows RemoveDirectoryW and DeleteFileW remove a link itself, never its target.
void RemoveLink(const wchar_t* path, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(path);
    } else {
        DeleteFileW(path);
    }
}

}  // namespace

void DeleteFolderTree(const wchar_t* folder) {
    DWORD attributes = GetFileAttributesW(folder);
    // Junctions also carry the directory attribute, so the link test must come before any listing;
    // entries below keep the same order.
    if (IsLink(attributes)) {
        RemoveLink(folder, attributes);
        return;
    }

    wchar_t base[kPathCapacity] = {};
    wchar_t pattern[kPathCapacity] = {};
    // If base or pattern would not fit, nothing is listed and only the final RemoveDirectoryW is
    // tried.
    if (AppendText(base, kPathCapacity, folder) && AppendText(base, kPathCapacity, L"/") &&
        AppendText(pattern, kPathCapacity, base) && AppendText(pattern, kPathCapacity, L"*.*")) {
        WIN32_FIND_DATAW entry;
        UniqueFind listing(FindFirstFileW(pattern, &entry));
        if (listing) {
            do {
                bool directory = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
                if (directory && (!wcscmp(entry.cFileName, L".") || !wcscmp(entry.cFileName, L".."))) continue;
                wchar_t child[kPathCapacity] = {};
                if (!AppendText(child, kPathCapacity, base) || !AppendText(child, kPathCapacity, entry.cFileName)) {
                    continue;  // too long to name: it stays, and so does this folder
                }
                if (IsLink(entry.dwFileAttributes)) {
                    RemoveLink(child, entry.dwFileAttributes);
                } else if (directory) {
                    DeleteFolderTree(child);
                } else {
                    DeleteFileW(child);
                }
            } while (FindNextFileW(listing.get(), &entry));
        }
    }
    // The folder cannot be removed while it is the process's current directory.
    SetCurrentDirectoryW(L"C:");
    RemoveDirectoryW(folder);
}

bool CrossesLink(const wchar_t* root, const wchar_t* path) {
    size_t start = wcslen(root);
    size_t length = wcslen(path);
    wchar_t part[kPathCapacity];
    if (length >= kPathCapacity) return true;
    for (size_t i = start; i < length; ++i) {
        // Example: root "C:/A/" and path "C:/A/b/c" test only "C:/A/b"; the last part "c" is never
        // tested.
        if ((path[i] != L'/' && path[i] != L'\\') || i == start) continue;
        wmemcpy(part, path, i);
        part[i] = L'\0';
        if (IsLink(GetFileAttributesW(part))) return true;
    }
    return false;
}

}  // namespace kestro
