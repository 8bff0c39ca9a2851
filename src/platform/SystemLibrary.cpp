#include "platform/SystemLibrary.h"

#include "platform/Once.h"

#include <commctrl.h>

#include "platform/Text.h"

namespace kestro {

namespace {

FARPROC Export(HMODULE module, const char* name) {
    return module ? GetProcAddress(module, name) : nullptr;
}

template <typename Fn>
Fn ExportAs(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(Export(module, name)));
}

}  // namespace

UniqueModule LoadSystemLibrary(const wchar_t* name) {
    UniqueModule module(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // Systems without the search flags (Windows 7 before KB2533623) reject it: name the
    // file by its full System32 path instead, which no search can redirect.
    wchar_t path[MAX_PATH];
    UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return module;
    if (!AppendText(path, MAX_PATH, L"\\") || !AppendText(path, MAX_PATH, name)) return module;
    module.reset(LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    return module;
}

namespace {

using InitCommonControlsFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
ProcessOnce<ImageBlits> gBlits;
ProcessOnce<InitCommonControlsFn> gInitCommonControls;

}  // namespace

const ImageBlits& Msimg32() {
    // Loaded once; the module stays for the process, since every skinned window blits.
    return gBlits.get([] {
        HMODULE module = LoadSystemLibrary(L"msimg32.dll").release();
        return ImageBlits{ExportAs<AlphaBlendFn>(module, "AlphaBlend"),
                          ExportAs<TransparentBltFn>(module, "TransparentBlt")};
    });
}

bool StartCommonControls(DWORD classes) {
    InitCommonControlsFn init = gInitCommonControls.get([] {
        return ExportAs<InitCommonControlsFn>(LoadSystemLibrary(L"comctl32.dll").release(), "InitCommonControlsEx");
    });
    if (!init) return false;
    INITCOMMONCONTROLSEX request = {sizeof(request), classes};
    return init(&request) != FALSE;
}

}  // namespace kestro
