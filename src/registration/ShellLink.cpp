#include "registration/ShellLink.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>
#include <wchar.h>

#include "platform/ComApartment.h"
#include "platform/Cp936.h"
#include "platform/UniqueHandle.h"

namespace kestro {

namespace {

// Our own copy of the class id: the import library that carries it brings every GUID of the
// SDK (about 40 KB) into the executable with it.
constexpr CLSID kShellLinkClass = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

}  // namespace

void WorkingDirectoryOf(const wchar_t* target, wchar_t* out) {
    wcsncpy(out, target, kPathCapacity - 1);
    out[kPathCapacity - 1] = L'\0';
    wchar_t* lastSeparator = wcsrchr(out, L'\\');
    if (lastSeparator) *lastSeparator = L'\0';
}

bool CreateShellLink(const wchar_t* target, const wchar_t* linkPath, const wchar_t* arguments) {
    wchar_t workingDirectory[kPathCapacity];
    WorkingDirectoryOf(target, workingDirectory);

    ComApartment apartment;
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IShellLinkW),
                                reinterpret_cast<void**>(link.put())))) {
        return false;
    }
    ComPtr<IPersistFile> file;
    if (FAILED(link.get()->QueryInterface(__uuidof(IPersistFile), reinterpret_cast<void**>(file.put())))) return false;
    link.get()->SetPath(target);
    if (arguments) link.get()->SetArguments(arguments);
    link.get()->SetWorkingDirectory(workingDirectory);
    link.get()->SetShowCmd(SW_SHOWNORMAL);
    return SUCCEEDED(file.get()->Save(linkPath, TRUE));
}

}  // namespace kestro
