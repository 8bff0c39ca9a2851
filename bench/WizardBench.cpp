// Times the wizard: process start to the welcome window's first visible frame (an outside
// observer starts the real installer and watches its main window's alpha), and the CPU time
// of one progress tick of the progress page (the bar and the percentage), driven in this
// process from inside the page's modal loop. Prints medians; asserts nothing.
//   kestro_wizard_bench.exe frame INSTALLER [RUNS]
//   kestro_wizard_bench.exe tick [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "engine/InstallWorker.h"
#include "wizard/ProgressBarModel.h"
#include "wizard/ProgressNotification.h"
#include "wizard/ThirdMainDlg.h"

using namespace kestro;

namespace {

constexpr wchar_t kMainWindowMark[] = L"{C1C34E82-35D5-4AE9-B1E5-5CBA8903B15E}";

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double ThreadCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
}

// ---- First frame ---------------------------------------------------------------------------

struct Watch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindMain(HWND window, LPARAM parameter) {
    auto* watch = reinterpret_cast<Watch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != watch->processId || GetPropW(window, kMainWindowMark) != window) return TRUE;
    watch->found = window;
    return FALSE;
}

bool Visible(HWND window) {
    if (!IsWindowVisible(window)) return false;
    COLORREF key = 0;
    BYTE alpha = 255;
    DWORD flags = 0;
    if (GetLayeredWindowAttributes(window, &key, &alpha, &flags) && (flags & LWA_ALPHA)) return alpha > 0;
    // A layered window without an alpha yet shows nothing.
    return !(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED);
}

// Seconds from CreateProcess to the first poll that sees the main window visible with an
// alpha above 0; negative when it never came.
double FirstFrame(const std::wstring& installer) {
    std::wstring line = L"\"" + installer + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    double start = Now();
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return -1.0;
    }
    double seen = -1.0;
    while (Now() - start < 20.0 && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        Watch watch = {process.dwProcessId, nullptr};
        EnumWindows(FindMain, reinterpret_cast<LPARAM>(&watch));
        if (watch.found && Visible(watch.found)) {
            seen = Now() - start;
            break;
        }
        Sleep(0);
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Sleep(300);  // let the killed installer's mutex and windows go
    return seen;
}

// ---- Progress tick -------------------------------------------------------------------------

struct TickSample {
    int ticks = 0;
    double cpu = 0.0;
    double wall = 0.0;
};

ThirdMainDlg* gPage = nullptr;
TickSample* gSample = nullptr;

void NoWorker() {}
void NoNotice(HWND) {}

void CALLBACK Drive(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND page = gPage->hwnd();
    if (!page || !IsWindowVisible(page)) return;
    KillTimer(nullptr, timer);
    KillTimer(page, kProgressFadeIn.timerId);
    KillTimer(page, kProgressTickTimer);
    SetLayeredWindowAttributes(page, 0, 255, LWA_ALPHA);
    UpdateWindow(page);
    // The moving part of the bar: every tick posts and shows a value and draws the bar.
    double cpu = ThreadCpuSeconds(), wall = Now();
    int ticks = 0;
    while (gPage->bar().value < kBarHeldValue) {
        SendMessageW(page, WM_TIMER, kProgressTickTimer, 0);
        ++ticks;
    }
    gSample->cpu = ThreadCpuSeconds() - cpu;
    gSample->wall = Now() - wall;
    gSample->ticks = ticks;
    EndDialog(page, 0);
}

// A window that takes the posted values, as a subscriber would.
HWND MakeSubscriber() {
    WNDCLASSW info = {};
    info.lpfnWndProc = DefWindowProcW;
    info.hInstance = GetModuleHandleW(nullptr);
    info.lpszClassName = L"KestroBenchSubscriber";
    RegisterClassW(&info);
    return CreateWindowExW(0, L"KestroBenchSubscriber", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TickSample TickRun(HWND subscriber) {
    TickSample sample;
    InstallDone = false;
    ThirdMainDlg::SetWorkerStarterForTesting(NoWorker);
    ThirdMainDlg::SetFinishNoticeForTesting(NoNotice);
    ThirdMainDlg page;
    gPage = &page;
    gSample = &sample;
    SetTimer(nullptr, 0, 20, Drive);
    page.DoModal(nullptr);
    MSG message;
    while (PeekMessageW(&message, subscriber, 0, 0, PM_REMOVE)) {
    }
    return sample;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 3 && !wcscmp(argv[1], L"frame")) {
        int runs = argc >= 4 ? _wtoi(argv[3]) : 7;
        std::vector<double> frames;
        for (int i = 0; i < runs; ++i) {
            double seconds = FirstFrame(argv[2]);
            if (seconds < 0) {
                std::printf("run %d: the welcome window never became visible\n", i + 1);
                continue;
            }
            frames.push_back(seconds * 1000.0);
            std::printf("run %d: first visible frame %.1f ms after start\n", i + 1, seconds * 1000.0);
        }
        std::printf("process start to the welcome window's first visible frame: median %.1f ms over %zu runs "
                    "(target: 200 ms)\n",
                    Median(frames), frames.size());
        return 0;
    }
    if (argc >= 2 && !wcscmp(argv[1], L"tick")) {
        int runs = argc >= 3 ? _wtoi(argv[2]) : 9;
        HWND subscriber = MakeSubscriber();
        Subscribe(subscriber);
        std::vector<double> cpu, wall;
        double cpuTotal = 0.0;
        int tickTotal = 0;
        for (int i = 0; i < runs; ++i) {
            TickSample s = TickRun(subscriber);
            if (s.ticks == 0) continue;
            cpu.push_back(s.cpu / s.ticks * 1e6);
            wall.push_back(s.wall / s.ticks * 1e6);
            cpuTotal += s.cpu;
            tickTotal += s.ticks;
            std::printf("run %d: %d ticks, CPU %.1f us per tick, wall %.1f us per tick\n", i + 1, s.ticks,
                        s.cpu / s.ticks * 1e6, s.wall / s.ticks * 1e6);
        }
        std::printf("one progress tick (bar and percentage): median CPU %.1f us, median wall %.1f us, "
                    "overall CPU %.1f us over %d ticks (target: under 1000 us of CPU)\n",
                    Median(cpu), Median(wall), tickTotal ? cpuTotal / tickTotal * 1e6 : 0.0, tickTotal);
        return 0;
    }
    std::printf("usage: kestro_wizard_bench.exe frame INSTALLER [RUNS] | tick [RUNS]\n");
    return 1;
}
