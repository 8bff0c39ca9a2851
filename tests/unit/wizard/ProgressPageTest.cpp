// The progress page as a window: what it posts and shows on each tick, its hold until the
// install worker has ended, and its way to the finish notice. The ticks are driven by the
// test from inside the page's modal loop, so no test waits for the 30 ms timer.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "engine/InstallWorker.h"
#include "wizard/ProgressNotification.h"
#include "wizard/ThirdMainDlg.h"

namespace kestro {
namespace {

// Receives the posted values on the test's thread (the page's thread too).
class Recorder {
public:
    Recorder() {
        static const bool registered = [] {
            WNDCLASSW info = {};
            info.lpfnWndProc = &Proc;
            info.hInstance = GetModuleHandleW(nullptr);
            info.lpszClassName = L"KestroProgressRecorder";
            return RegisterClassW(&info) != 0;
        }();
        if (registered) {
            window_ = CreateWindowExW(0, L"KestroProgressRecorder", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        }
        values().clear();
        Subscribe(window_);
    }
    ~Recorder() {
        Unsubscribe(window_);
        DestroyWindow(window_);
    }
    static std::vector<int>& values() {
        static std::vector<int> recorded;
        return recorded;
    }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kProgressMessage) {
            values().push_back(static_cast<int>(static_cast<intptr_t>(wParam)));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    HWND window_ = nullptr;
};

// Delivers the posted values now (they are queued behind the ticks the test sends).
void Deliver() {
    MSG message;
    while (PeekMessageW(&message, nullptr, kProgressMessage, kProgressMessage, PM_REMOVE)) DispatchMessageW(&message);
}

struct Scenario {
    bool doneFromStart;
    int ticksBeforeDone;  // when not done from the start: ticks run before the worker ends
};

// What one run of the page did.
struct Observed {
    int workerStarts = 0;
    int noticeOpenings = 0;
    HWND noticeOwner = nullptr;
    bool noticeOpenedAfterCompletion = false;
    std::vector<int> valuesAtOpening;   // posted while the page initialised
    std::vector<int> valuesWhileHeld;   // posted over 100 ticks at the hold
    std::vector<int> heldPercent;       // the percentage shown at the hold
    int ticksToComplete = 0;            // ticks after the worker ended (or from the start)
    bool endShownAtCompletion = false;
    std::wstring percentAtCompletion;
    int headAtCompletion = 0;
};

ThirdMainDlg* gPage = nullptr;
Observed* gObserved = nullptr;
const Scenario* gScenario = nullptr;
bool gCompleted = false;

void CountWorkerStart() { ++gObserved->workerStarts; }

void RecordNotice(HWND owner) {
    ++gObserved->noticeOpenings;
    gObserved->noticeOwner = owner;
    gObserved->noticeOpenedAfterCompletion = gCompleted;
    EndDialog(gPage->hwnd(), 0);
}

// Runs inside the page's modal loop, once the page is initialised and shown.
void CALLBACK Drive(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND page = gPage->hwnd();
    // The dialog loop shows the page once its queue first runs empty: wait for that.
    if (!page || !IsWindowVisible(page)) return;
    KillTimer(nullptr, timer);
    Observed& o = *gObserved;
    Deliver();
    o.valuesAtOpening = Recorder::values();
    // The test is the clock from here on.
    KillTimer(page, kProgressFadeIn.timerId);
    KillTimer(page, kProgressTickTimer);
    HWND barEnd = FindWindowExW(page, nullptr, nullptr, L"progress");
    auto tick = [&] {
        SendMessageW(page, WM_TIMER, kProgressTickTimer, 0);
        return IsWindowVisible(barEnd) != FALSE;
    };
    if (!gScenario->doneFromStart) {
        for (int i = 0; i < gScenario->ticksBeforeDone; ++i) tick();
        Deliver();
        size_t before = Recorder::values().size();
        for (int i = 0; i < 100; ++i) tick();
        Deliver();
        o.valuesWhileHeld.assign(Recorder::values().begin() + static_cast<ptrdiff_t>(before), Recorder::values().end());
        o.heldPercent.push_back(_wtoi(gPage->percent().text()));
        InstallDone = true;
    }
    for (int i = 1; i <= 400; ++i) {
        if (tick()) {
            o.ticksToComplete = i;
            break;
        }
    }
    gCompleted = true;
    o.endShownAtCompletion = IsWindowVisible(barEnd) != FALSE;
    o.percentAtCompletion = gPage->percent().text();
    o.headAtCompletion = gPage->bar().headX;
    // The fade-out (timer 2013) now runs on its own and opens the notice.
}

Observed RunPage(const Scenario& scenario) {
    Observed observed;
    Recorder recorder;
    InstallDone = scenario.doneFromStart;
    gObserved = &observed;
    gScenario = &scenario;
    gCompleted = false;
    ThirdMainDlg::SetWorkerStarterForTesting(CountWorkerStart);
    ThirdMainDlg::SetFinishNoticeForTesting(RecordNotice);
    {
        ThirdMainDlg page;
        gPage = &page;
        SetTimer(nullptr, 0, 50, Drive);
        page.DoModal(nullptr);
        gPage = nullptr;
    }
    Deliver();
    ThirdMainDlg::SetWorkerStarterForTesting(nullptr);
    ThirdMainDlg::SetFinishNoticeForTesting(nullptr);
    InstallDone = false;
    return observed;
}

void ExpectNeverDecreasing(const std::vector<int>& values) {
    for (size_t i = 1; i < values.size(); ++i) EXPECT_LE(values[i - 1], values[i]) << "at " << i;
}

TEST(ProgressPage, HoldsAt94UntilTheWorkerHasEndedThenCompletesAndOpensTheNotice) {
    Observed o = RunPage({false, 320});
    EXPECT_EQ(1, o.workerStarts);
    EXPECT_EQ(std::vector<int>{0}, o.valuesAtOpening);  // 0 before the worker starts
    EXPECT_TRUE(o.valuesWhileHeld.empty());             // nothing posted while held
    EXPECT_EQ(std::vector<int>{94}, o.heldPercent);
    const std::vector<int>& all = Recorder::values();
    ExpectNeverDecreasing(all);
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(100, all[all.size() - 1]);
    EXPECT_EQ(100, all[all.size() - 2]);  // once on the tick, once more for the completion
    EXPECT_TRUE(o.endShownAtCompletion);
    EXPECT_EQ(L"100", o.percentAtCompletion);
    EXPECT_GT(o.headAtCompletion, 510);
    EXPECT_GT(o.ticksToComplete, 0);
    EXPECT_EQ(1, o.noticeOpenings);
    EXPECT_TRUE(o.noticeOpenedAfterCompletion);
}

TEST(ProgressPage, AWorkerDoneFromTheStartStillRunsTheWholeBar) {
    Observed o = RunPage({true, 0});
    EXPECT_EQ(1, o.workerStarts);
    EXPECT_EQ(304, o.ticksToComplete);
    EXPECT_EQ(517, o.headAtCompletion);
    const std::vector<int>& all = Recorder::values();
    ExpectNeverDecreasing(all);
    // Every value from 0 to 100 is shown on the way, none skipped by more than one.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i] - all[i - 1], 1) << "at " << i;
    EXPECT_EQ(1, o.noticeOpenings);
}

}  // namespace
}  // namespace kestro
