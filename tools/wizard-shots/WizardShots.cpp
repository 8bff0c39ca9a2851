// Walks the real installer through its pages under the test display and asks the calling
// script (shots.sh) to photograph each state: for every shot it writes FLAGS\NAME.rect with
// the window's screen rectangle "left top width height", then waits for FLAGS\NAME.done.
// Drives the installer only through its own protocol, like the end-to-end tests.
//   kestro_wizard_shots.exe FLAGS_FOLDER
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Journal.h"
#include "TestSupport.h"
#include "WizardDriver.h"

using namespace kestro;
using namespace kestro::e2e;

namespace {

std::wstring gFlags;

// Writes the rectangle to NAME.part and then renames it to NAME.rect, so the script only ever sees
// a complete file. margin widens every side: a 100x50 window at (10,20) with margin 4 gives "6 16
// 108 58". Then it polls for NAME.done 600 times at 50 ms, about 30 seconds. Callers ignore the
// false result, so a missed shot does not stop the walk.
bool Shoot(const wchar_t* name, HWND window, int margin = 0) {
    RECT r = {};
    GetWindowRect(window, &r);
    char text[96];
    std::snprintf(text, sizeof text, "%ld %ld %ld %ld\n", r.left - margin, r.top - margin, r.right - r.left + 2 * margin,
                  r.bottom - r.top + 2 * margin);
    std::wstring base = gFlags + L"\\" + name;
    test::WriteFileBytes(base + L".part", text);
    MoveFileW((base + L".part").c_str(), (base + L".rect").c_str());
    for (int i = 0; i < 600; ++i) {
        if (test::Exists(base + L".done")) return true;
        Sleep(50);
    }
    std::fprintf(stderr, "no screenshot taken of %ls\n", name);
    return false;
}

// Lets a fade-in end and the page paint.
void Settle() { Sleep(800); }

// Returns 1 so wmain can report an error and exit in one statement.
int Fail(const char* what) {
    std::fprintf(stderr, "wizard shots: %s\n", what);
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return Fail("usage: kestro_wizard_shots.exe FLAGS_FOLDER");
    gFlags = argv[1];
    std::wstring work = test::FreshFolder(L"wizard-shots");
    // Clears any earlier install folder so the installer starts from an empty target.
    test::RemoveTree(L"C:\\Program Files\\kestro_pmhv");
    test::ScopedJournal journal(work + L"\\journal.txt");
    test::ScopedEnvironment linger(L"KESTRO_LINGER_MS", L"2500");
    test::ScopedEnvironment lingerer(L"KESTRO_LINGER_PROGRAM", L"TallyRelay.exe");

    WizardRun run;
    HWND welcome = run.waitFor(Page::Welcome);
    if (!welcome) return Fail("no welcome page");
    Settle();
    Shoot(L"wizard-welcome", welcome);

    WizardRun::releaseOver(welcome, 2004);
    WizardRun::click(welcome, 2000);
    HWND message = run.waitFor(Page::Message);
    if (!message) return Fail("no agreement message");
    Sleep(300);
    // The rectangle is taken from the welcome window, so the shot frames the page with the message
    // on top of it.
    Shoot(L"wizard-welcome-agreement", welcome);
    WizardRun::click(message, 1);
    run.waitUntilGone(Page::Message);
    WizardRun::releaseOver(welcome, 2004);

    WizardRun::click(welcome, 2003);
    HWND custom = run.waitFor(Page::Custom);
    if (!custom) return Fail("no custom page");
    Settle();
    Shoot(L"wizard-custom", custom);

    WizardRun::click(custom, 2002);
    HWND quit = run.waitFor(Page::Quit);
    if (!quit) return Fail("no cancel confirmation");
    Sleep(300);
    // As with the agreement, the custom page is framed with the confirmation over it.
    Shoot(L"wizard-custom-cancel", custom);
    WizardRun::click(quit, 1);
    run.waitUntilGone(Page::Quit);

    WizardRun::click(custom, 2011);
    run.waitUntilGone(Page::Custom);
    Settle();

    ProgressSubscriber subscriber;
    SendMessageW(welcome, kSubscribe, reinterpret_cast<WPARAM>(subscriber.window()), 0);
    // Thread ids are taken before the click, so ids that appear afterwards are counted as threads
    // the click started.
    std::vector<DWORD> before = run.threads();
    WizardRun::click(welcome, 2000);
    // Waits up to 30 seconds for the journal to name TallyRelay.exe.
    if (journal.waitForProgram(L"TallyRelay.exe", 30000).empty()) return Fail("the worker did not report");
    std::vector<DWORD> started;
    for (DWORD id : run.threads()) {
        if (std::find(before.begin(), before.end(), id) == before.end()) started.push_back(id);
    }
    {
        // The threads found after the click go to worker for the whole block, which ends only
        // after the 94 shot is written.
        SuspendedThreads worker(started);
        if (!subscriber.waitFor(94, 30000)) return Fail("the bar did not reach 94");
        HWND progress = run.waitFor(Page::Progress, 1000);
        if (!progress) return Fail("no progress page");
        Sleep(300);
        Shoot(L"wizard-progress-94", progress);
    }
    HWND finish = run.waitFor(Page::Finish, 60000);
    if (!finish) return Fail("no finish notice");
    Shoot(L"wizard-finish", finish);
    // Starts at 99, so the run fails unless the wait stores 0.
    DWORD exitCode = 99;
    run.waitForExit(60000, &exitCode);
    std::printf("installer ended with exit code %lu\n", exitCode);
    // Only an installer exit code of 0 makes this tool succeed.
    return exitCode == 0 ? 0 : 1;
}
