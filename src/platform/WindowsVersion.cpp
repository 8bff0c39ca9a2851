/*
 * Reads the Windows major version from the workstation service. It builds netapi32's full path
 * from the system directory, loads it, and resolves NetWkstaGetInfo and NetApiBufferFree by name
 * before making the call.
 */
#include "platform/WindowsVersion.h"

#include <windows.h>
#include <lm.h>

#include "platform/Cp936.h"
#include "platform/Text.h"
#include "platform/UniqueHandle.h"

namespace kestro {

bool QueryWorkstationMajorVersion(unsigned long* major) {
    wchar_t path[kPathCapacity] = {};
    UINT length = GetSystemDirectoryW(path, kPathCapacity);
    // A zero length means the call failed, and a length at or above the capacity means the
    // directory did not fit, so no path is built from a cut text.
    if (length == 0 || length >= kPathCapacity || !AppendText(path, kPathCapacity, L"\\netapi32.dll")) return false;
    UniqueModule library(LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!library) return false;

    using GetInfoFn = NET_API_STATUS(NET_API_FUNCTION*)(LMSTR, DWORD, LPBYTE*);
    using FreeFn = NET_API_STATUS(NET_API_FUNCTION*)(LPVOID);
    auto getInfo = reinterpret_cast<GetInfoFn>(
        reinterpret_cast<void*>(GetProcAddress(library.get(), "NetWkstaGetInfo")));
    auto freeBuffer = reinterpret_cast<FreeFn>(
        reinterpret_cast<void*>(GetProcAddress(library.get(), "NetApiBufferFree")));
    if (!getInfo || !freeBuffer) return false;

    LPBYTE record = nullptr;
    // Level 100 yields a WKSTA_INFO_100 record. The buffer the service hands out goes back through
    // NetApiBufferFree on the failure path as well as the success path.
    if (getInfo(nullptr, 100, &record) != NERR_Success || !record) {
        if (record) freeBuffer(record);
        return false;
    }
    *major = reinterpret_cast<WKSTA_INFO_100*>(record)->wki100_ver_major;
    freeBuffer(record);
    return true;
}

}  // namespace kestro
