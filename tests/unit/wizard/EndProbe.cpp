// A program that ends the way the wizard ends while a second thread still runs, and tells
// whether a process-wide object was destroyed under that thread's feet.
//
//   kestro_end_probe.exe MARKER wizard|crt EXITCODE
//
// wizard: ends with EndWizard(EXITCODE); crt: with the C run time's exit(EXITCODE). The
// static object's destructor creates MARKER when it runs while the other thread is alive.
#include <windows.h>
#include <stdlib.h>

#include "wizard/WizardEnd.h"

namespace {

HANDLE gThread = nullptr;
const wchar_t* gMarker = nullptr;
volatile LONG gTouches = 0;

struct ProcessWideObject {
    ~ProcessWideObject() {
        if (gThread && gMarker && WaitForSingleObject(gThread, 0) == WAIT_TIMEOUT) {
            HANDLE file = CreateFileW(gMarker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        }
    }
};

ProcessWideObject gObject;

DWORD WINAPI Toucher(LPVOID) {
    for (;;) {
        InterlockedIncrement(&gTouches);
        Sleep(1);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 3;
    gMarker = argv[1];
    gThread = CreateThread(nullptr, 0, Toucher, nullptr, 0, nullptr);
    while (gTouches < 3) Sleep(1);
    UINT code = static_cast<UINT>(_wtoi(argv[3]));
    if (lstrcmpW(argv[2], L"crt") == 0) exit(static_cast<int>(code));
    kestro::EndWizard(code);
    return 4;
}
