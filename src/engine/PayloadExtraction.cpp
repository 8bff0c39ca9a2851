#include "engine/PayloadExtraction.h"

#include <windows.h>

#include "platform/UniqueHandle.h"

namespace kestro {

namespace {

UniqueFile CreateTarget(const wchar_t* path) {
    return UniqueFile(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

}  // namespace

bool ExtractResourceToFile(unsigned short resourceId, const wchar_t* resourceType, const wchar_t* targetPath) {
    HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), resourceType);
    if (!info) {
        CreateTarget(targetPath);  // a row without a resource is installed as an empty file
        return true;
    }
    HGLOBAL loaded = LoadResource(nullptr, info);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    DWORD length = SizeofResource(nullptr, info);
    if (!bytes && length) return false;

    UniqueFile file = CreateTarget(targetPath);
    if (!file) return false;
    // One write straight from the mapped image: no buffer copy of the resource.
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes, length, &written, nullptr) || written != length) return false;
    return true;
}

}  // namespace kestro
