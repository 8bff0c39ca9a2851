#pragma once
// Finding a running product by the marks it puts on its windows, and shutting it down after
// asking the user. The question dialog, the cancel report and the progress post belong to
// higher layers; the wizard hands them in.
#include <windows.h>

#include <stdint.h>

namespace kestro {

// The product marks its main window and one child window with these properties, each
// holding the marked window's own handle.
constexpr wchar_t kProductMainWindowMark[] = L"{625922BE-A44B-40a8-B944-805C674807A5}";
constexpr wchar_t kProductChildWindowMark[] = L"{FEB89833-9EB9-4240-9647-A0FA64524977}";
// Compared exactly, letter case included, with the file name of each process.
constexpr wchar_t kProductProcessName[] = L"kestro.exe";

// The question, two lines: "The installer found Kestro running / close it and go on?".
extern const wchar_t kRunningProductQuestion[];

// Shows the message dialog modally, owned by owner (may be none). mode 4 is the yes/no form;
// returns 6 for the left button ("continue") and 7 for the right one ("quit").
using QuestionFunction = int (*)(HWND owner, const wchar_t* text, int mode);
// Reports the cancel-install event and returns once the report has run (or timed out).
using CancelReportFunction = void (*)();
// Posts one progress value to the subscribed outside windows.
using ProgressPostFunction = void (*)(int32_t value);

// The first top-level window, in enumeration order, whose property of that name holds the
// window's own handle; nullptr when none does.
HWND FindWindowByProperty(const wchar_t* propertyName);

// The same over every descendant of parent, at any depth.
HWND FindChildWindowByProperty(const wchar_t* propertyName, HWND parent);

// The marked top-level window by mainName, then its descendant marked by childName.
HWND FindChildWindowByProperties(const wchar_t* mainName, const wchar_t* childName);

// The id of the first process in snapshot order whose executable file name equals exeName
// exactly (letter case included); 0 when there is none or the snapshot fails.
DWORD FindProcessByName(const wchar_t* exeName);

// For the welcome page. When the product's main window is marked, asks whether to close it.
// Yes: posts WM_CLOSE (wParam 1) to the main window, then searches again and posts the same
// to the marked child if there is one; returns false without waiting for the product to end.
// Any other answer: runs reportCancel, posts -100 and returns true (the caller ends the
// installer). No marked window: returns false and asks nothing.
bool AskCloseRunningProduct(QuestionFunction ask, CancelReportFunction reportCancel, ProgressPostFunction post);

// For the custom page. Like AskCloseRunningProduct, but yes ends the first process named
// kestro.exe outright (exit code 0), and a refusal reports no event: it posts -100 and
// returns true.
bool AskTerminateRunningProduct(QuestionFunction ask, ProgressPostFunction post);

}  // namespace kestro
