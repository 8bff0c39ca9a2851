/*
 * Carries out DriveModal. It keeps the steps in a Drive on its own stack, publishes that through
 * gDrive, and sets a 30 ms thread timer before calling run. Each tick then finds this thread's
 * visible dialog and runs the next step, or ends the dialog with -2 once the timeout has passed.
 * gDrive is valid only while run blocks, so one DriveModal can run at a time.
 */
#include "wizard/ModalDriver.h"

#include <wchar.h>

namespace kestro::test {

namespace {

struct Drive {
    std::vector<DialogStep> steps;
    size_t next = 0;
    DWORD start = 0;
    DWORD timeoutMs = 0;
    bool busy = false;
};

Drive* gDrive = nullptr;

BOOL CALLBACK MatchDialog(HWND window, LPARAM found) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    // The first visible window of the standard dialog class wins. Returning FALSE stops the
    // enumeration there.
    if (wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    Drive* drive = gDrive;
    if (!drive || drive->busy) return;  // a step that pumps messages must not re-enter
    HWND dialog = FindVisibleDialog(GetCurrentThreadId());
    if (!dialog) return;
    // The unsigned subtraction still gives the elapsed time when GetTickCount wraps.
    if (GetTickCount() - drive->start > drive->timeoutMs) {
        EndDialog(dialog, -2);
        return;
    }
    if (drive->next < drive->steps.size()) {
        drive->busy = true;
        // next is advanced before the call, so a step that pumps messages cannot run itself again.
        drive->steps[drive->next++](dialog);
        drive->busy = false;
    }
}

}  // namespace

HWND FindVisibleDialog(DWORD threadId) {
    HWND found = nullptr;
    EnumThreadWindows(threadId, &MatchDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

void PostClick(HWND dialog, int controlId) { PostMessageW(dialog, WM_LBUTTONUP, 0, controlId); }

INT_PTR DriveModal(const std::function<INT_PTR()>& run, std::vector<DialogStep> steps, DWORD timeoutMs) {
    Drive drive;
    drive.steps = std::move(steps);
    drive.start = GetTickCount();
    drive.timeoutMs = timeoutMs;
    gDrive = &drive;
    UINT_PTR timer = SetTimer(nullptr, 0, 30, &Tick);
    INT_PTR result = run();
    KillTimer(nullptr, timer);
    gDrive = nullptr;
    return result;
}

}  // namespace kestro::test
