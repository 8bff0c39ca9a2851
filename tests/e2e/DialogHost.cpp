// Shows one of the installer's dialogs in a process of its own, so tests drive it from outside
// as a user would and screenshots show it alone. The exit code is the dialog's result.
//
//   kestro_dialog_host.exe common MODE TEXT | quit | prompt  [--ready FILE] [--stop FILE]
//
//   TEXT          the message; the two characters \n stand for a line break
//   --ready FILE  once the dialog has shown for a moment, write "left top right bottom" of it
//   --stop FILE   as soon as FILE exists, press the dialog's first button
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include <string>

#include "wizard/CommonDlg.h"
#include "wizard/QuitDlg.h"
#include "wizard/SetupDlg.h"

namespace {

const wchar_t* gReadyFile = nullptr;
const wchar_t* gStopFile = nullptr;
int gFirstButton = 1;
int gTicks = 0;
bool gReadyWritten = false;

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    if (wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    // A few ticks after it appeared, so it has painted.
    if (gReadyFile && !gReadyWritten && ++gTicks > 5) {
        RECT r = {};
        GetWindowRect(dialog, &r);
        if (FILE* file = _wfopen(gReadyFile, L"w")) {
            fprintf(file, "%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
            fclose(file);
        }
        gReadyWritten = true;
    }
    if (gStopFile && GetFileAttributesW(gStopFile) != INVALID_FILE_ATTRIBUTES) {
        PostMessageW(dialog, WM_LBUTTONUP, 0, gFirstButton);
    }
}

std::wstring WithLineBreaks(const wchar_t* text) {
    std::wstring out;
    for (const wchar_t* p = text; *p; ++p) {
        if (p[0] == L'\\' && p[1] == L'n') {
            out += L'\n';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    int argc = __argc;
    wchar_t** argv = __wargv;
    if (argc < 2) return 100;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!wcscmp(argv[i], L"--ready")) gReadyFile = argv[i + 1];
        if (!wcscmp(argv[i], L"--stop")) gStopFile = argv[i + 1];
    }
    UINT_PTR timer = SetTimer(nullptr, 0, 100, &Tick);
    INT_PTR result = 100;
    if (!wcscmp(argv[1], L"common") && argc >= 4) {
        kestro::CCommonDlg dialog(WithLineBreaks(argv[3]).c_str(), _wtoi(argv[2]));
        result = dialog.DoModal(nullptr);
    } else if (!wcscmp(argv[1], L"quit")) {
        kestro::CQuitDlg dialog;
        result = dialog.DoModal(nullptr);
    } else if (!wcscmp(argv[1], L"prompt")) {
        gFirstButton = kestro::kPromptStartId;
        kestro::CSetupDlg dialog;
        result = dialog.DoModal(nullptr);
    }
    KillTimer(nullptr, timer);
    return static_cast<int>(result);
}
