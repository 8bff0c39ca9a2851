/*
 * Starts the taskbar icon program after the install, choosing the 64-bit or 32-bit variant by the
 * Windows edition. The edition follows from the process's own pointer size and, for a 32-bit
 * process, IsWow64Process looked up in kernel32; tests replace both through gWidthOverride.
 * ComposeIconLine builds the arguments and the full command line, which is widened to UTF-16
 * before RunAndWait.
 */
#include "engine/IconAnimation.h"

#include <string.h>

#include "engine/CommandLine.h"
#include "engine/ProgramRunner.h"
#include "manifest/InstallManifest.h"
#include "platform/Cp936.h"

namespace kestro {

namespace {

constexpr DWORD kIconWaitMs = 3000;
constexpr char kIconOption[] = "-install_kestro_icon_animation ";

struct ProcessWidth {
    bool overridden = false;
    bool processIs64Bit = false;
    IsWow64ProcessFn isWow64 = nullptr;
};
ProcessWidth gWidthOverride;

// Looked up at run time: the call does not exist on the oldest systems the installer runs on.
IsWow64ProcessFn LookUpIsWow64Process() {
    HMODULE kernel = GetModuleHandleW(L"kernel32");
    if (!kernel) return nullptr;
    return reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")));
}

bool RunningOnWindows64Bit() {
    // While overridden, the test's values stand in for the pointer size and the kernel32 lookup.
    if (gWidthOverride.overridden) return IsWindows64Bit(gWidthOverride.processIs64Bit, gWidthOverride.isWow64);
    return IsWindows64Bit(sizeof(void*) == 8, LookUpIsWow64Process());
}

}  // namespace

void SetProcessWidthForTesting(bool processIs64Bit, IsWow64ProcessFn isWow64) {
    gWidthOverride = {true, processIs64Bit, isWow64};
}

void ResetProcessWidthForTesting() { gWidthOverride = {}; }

bool IsWindows64Bit(bool processIs64Bit, IsWow64ProcessFn isWow64) {
    if (processIs64Bit) return true;
    BOOL wow64 = FALSE;
    // Short-circuit: a null function or a failed call yields false, so such a system counts as
    // 32-bit.
    return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
}

bool ComposeIconLine(const char* finalDir, const char* program, const char* shortcutName, char* out) {
    char arguments[kIconLineCapacity] = "";
    size_t optionLength = sizeof kIconOption - 1, nameLength = strlen(shortcutName);
    // The option is 31 bytes with its trailing blank, so a name of up to 278 bytes fits: 31 + 278
    // + 1 = 310.
    if (optionLength + nameLength + 1 > sizeof arguments) {
        out[0] = '\0';
        return false;
    }
    memcpy(arguments, kIconOption, optionLength);
    memcpy(arguments + optionLength, shortcutName, nameLength + 1);
    return ComposeCommandLine(out, kIconLineCapacity, {finalDir, "\\", program}, arguments);
}

void StartIconAnimation() {
    const char* program = RunningOnWindows64Bit() ? "VEVuziv64.exe" : "VEVuziv.exe";
    char narrow[kIconLineCapacity];
    wchar_t line[kIconLineCapacity];
    // The narrow and wide texts share one capacity; failing either is logged under the program
    // name and nothing runs.
    if (!ComposeIconLine(gManifest.InstallDir, program, gManifest.shortcutName, narrow) ||
        !WideFrom936(narrow, line, kIconLineCapacity)) {
        LogCommandLineTooLong(program);
        return;
    }
    RunAndWait(line, kIconWaitMs);
}

}  // namespace kestro
