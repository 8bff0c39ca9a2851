#pragma once
// Drives a modal dialog of the calling thread from inside its own modal loop: a thread timer
// finds the dialog and runs one step per tick, the way a user's input would arrive between
// the messages the dialog handles.
#include <windows.h>

#include <functional>
#include <vector>

namespace kestro::test {

using DialogStep = std::function<void(HWND dialog)>;

// Calls run (which opens a modal dialog on this thread and returns its result) and, while it
// blocks, runs the steps in order against the visible dialog of this thread, one every 30 ms.
// A dialog still open timeoutMs after the start is ended with -2, so a test cannot hang.
INT_PTR DriveModal(const std::function<INT_PTR()>& run, std::vector<DialogStep> steps, DWORD timeoutMs = 15000);

// A click of a skin control as the control reports it to its parent.
void PostClick(HWND dialog, int controlId);

// The top-level dialog (class "#32770") that is visible on thread, or null.
HWND FindVisibleDialog(DWORD threadId);

}  // namespace kestro::test
