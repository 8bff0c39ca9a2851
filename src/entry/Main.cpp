// The process entry: the command line alone decides between the wizard and a silent install.
#include <windows.h>
#include <stdlib.h>
#include <wchar.h>

#include "engine/InstallWorker.h"
#include "entry/InteractiveMode.h"
#include "entry/RunModes.h"
#include "entry/SilentInstall.h"
#include "manifest/InstallManifest.h"
#include "wizard/FirstMainDlg.h"
#include "wizard/SetupDlg.h"

namespace {

// An elevated installer is often started from a Downloads folder: a DLL lying beside it
// must never be loaded in place of a system DLL. Looked up at run time, since systems
// without the call still have to start.
void RestrictDllSearchToSystem32() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    auto set = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (set) set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void ReportArguments(int argc, wchar_t** argv) {
    size_t length = 1;
    for (int i = 0; i < argc; ++i) length += wcslen(argv[i]) + 1;
    auto* line = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, length * sizeof(wchar_t)));
    if (!line) return;
    for (int i = 0; i < argc; ++i) {
        wcscat(line, argv[i]);
        wcscat(line, L" ");
    }
    OutputDebugStringW(line);
    HeapFree(GetProcessHeap(), 0, line);
}

}  // namespace

// The installer is built without exceptions, yet the C++ run time's default terminate handler
// and its throw helpers (reached from a container's size checks and from operator new) would
// bring the symbol demangler, formatted output, exception classes and strings, about 150 KB,
// into the executable for an exception that can never be caught. Defined here, in an object
// that is always linked, they replace the library's and end the process at once.
namespace __gnu_cxx {
void __verbose_terminate_handler() { abort(); }
}  // namespace __gnu_cxx
namespace std {
void __throw_bad_alloc() { abort(); }
void __throw_bad_array_new_length() { abort(); }
void __throw_length_error(const char*) { abort(); }
}  // namespace std

// The library's operator new throws bad_alloc, which alone brings in the exception machinery,
// its threads library and the unwinder (about 50 KB). Out of memory ends the installer.
void* operator new(size_t size) {
    void* block = HeapAlloc(GetProcessHeap(), 0, size ? size : 1);
    if (!block) abort();
    return block;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* block) noexcept {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, size_t) noexcept { operator delete(block); }
void operator delete[](void* block, size_t) noexcept { operator delete(block); }

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int showCommand) {
    RestrictDllSearchToSystem32();
    int argc = __argc;
    wchar_t** argv = __wargv;
    ReportArguments(argc, argv);

    kestro::RunPlan plan = kestro::SelectRunMode(argc, argv, kestro::gManifest.silentByDefault,
                                                 kestro::gManifest.launchAfterInstall);
    // The worker shows the post-install prompt of silent builds through this; it knows no window.
    kestro::SetPostInstallPrompt(&kestro::RunPostInstallPrompt);
    if (plan.silent) return kestro::RunSilentInstall(plan, argv);
    return kestro::RunInteractiveMode(commandLine, showCommand, &kestro::CreateWelcomeWindow);
}
