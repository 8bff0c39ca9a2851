/*
 * Checks RunWizard and RunInteractiveMode. The entry takes the single-instance mutex and sends the
 * start report before asking the factory for the main window. It then marks and shows the window
 * and runs the thread's message loop until a quit code comes back, and it expands the install
 * directory. When another installer holds the mutex, only a one-button refusal appears and 0 is
 * returned; without a main window the entry returns 0 after the report. The mutex stays held after
 * the loop, so TearDown releases it for the next test.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "TestSupport.h"
#include "engine/RunRecorder.h"
#include "entry/InteractiveMode.h"
#include "platform/Dialog.h"
#include "platform/MessageLoop.h"
#include "platform/UniqueHandle.h"
#include "wizard/CommonDlg.h"
#include "wizard/ModalDriver.h"

namespace kestro {
namespace {

constexpr WORD kEmptyTemplate = 7100;
// The leading blank is the one that follows the quoted program path.
constexpr wchar_t kStartReport[] = L" 0000_2014/3.8660.21950/2 startinstall";

bool MutexExists() {
    // OpenMutexW fails when no object has that name, and also when the name belongs to another
    // kind of object.
    UniqueKernelHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, kSingleInstanceMutex));
    return mutex.valid();
}

// Stands in for the welcome page: a modeless dialog that, once the loop runs, notes how it was
// left by the entry and quits with 7 when the loop next runs idle. It also takes part in the loop as the page will.
class StandInMainWindow : public Dialog, public MessageFilter, public IdleHandler {
public:
    HWND create() {
        // The loop, the report count and the mutex are noted at creation, showing what the entry
        // had done before asking for the window.
        MessageLoop* loop = MessageLoop::Current();
        loopExisted = loop != nullptr;
        startReportsBefore = test::RunRecorder::runs().size();
        mutexHeld = MutexExists();
        if (loop) {
            loop->addMessageFilter(this);
            loop->addIdleHandler(this);
        }
        HWND window = createModeless(kEmptyTemplate, nullptr);
        // Posted, not sent, so it arrives only once the loop runs, and its handler sees the window
        // as the entry left it.
        PostMessageW(window, WM_APP, 0, 0);
        return window;
    }
    bool preTranslateMessage(MSG* message) override {
        if (message->message == WM_APP) ++filtered;
        // Returning false lets the message go on to the dialog after being counted.
        return false;
    }
    bool onIdle() override {
        ++idles;
        // Quits only after WM_APP was handled, so the loop has dispatched at least once before
        // ending with 7.
        if (seenByLoop) PostQuitMessage(7);
        return false;
    }

    bool loopExisted = false;
    size_t startReportsBefore = 0;
    bool mutexHeld = false;
    int filtered = 0;
    int idles = 0;
    HANDLE mark = nullptr;
    bool visible = false;
    bool seenByLoop = false;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_APP) {
            mark = GetPropW(hwnd(), kMainWindowMark);
            visible = IsWindowVisible(hwnd()) != FALSE;
            seenByLoop = true;
            return true;
        }
        return Dialog::handleMessage(message, wParam, lParam, result);
    }
};

StandInMainWindow* gStandIn = nullptr;
int gFactoryCalls = 0;

HWND CreateStandIn(int) {
    ++gFactoryCalls;
    return gStandIn ? gStandIn->create() : nullptr;
}

class InteractiveMode : public ::testing::Test {
protected:
    void SetUp() override {
        gFactoryCalls = 0;
        gStandIn = nullptr;
    }
    void TearDown() override {
        ReleaseSingleInstanceForTesting();
        gStandIn = nullptr;
    }
    test::RunRecorder recorder_;
};

TEST_F(InteractiveMode, TheMainWindowIsMarkedShownAndRunByTheThreadsLoop) {
    StandInMainWindow window;
    gStandIn = &window;
    EXPECT_EQ(7, RunWizard(L"", SW_SHOWNOACTIVATE, &CreateStandIn));
    EXPECT_TRUE(window.loopExisted);
    EXPECT_TRUE(window.mutexHeld);
    EXPECT_EQ(1u, window.startReportsBefore);  // the start report comes before the window
    ASSERT_NE(nullptr, window.hwnd());
    EXPECT_EQ(window.hwnd(), window.mark);
    EXPECT_TRUE(window.visible);
    // WM_APP passed the loop's filter exactly once before reaching the dialog.
    EXPECT_EQ(1, window.filtered);
    EXPECT_GE(window.idles, 1);
    ASSERT_EQ(1u, test::RunRecorder::runs().size());
    const std::wstring& line = test::RunRecorder::runs()[0].commandLine;
    // The start report's arguments must end the recorded line.
    EXPECT_EQ(line.size() - wcslen(kStartReport), line.rfind(kStartReport)) << test::Utf8(line);
    // The directory was expanded from the manifest's form.
    EXPECT_EQ(nullptr, strchr(gManifest.InstallDir, '{')) << gManifest.InstallDir;
    // Held for the rest of the process, not just the loop.
    EXPECT_TRUE(MutexExists());
}

TEST_F(InteractiveMode, ASecondInstallerShowsTheRefusalAndTouchesNothing) {
    UniqueKernelHandle first(CreateMutexW(nullptr, FALSE, kSingleInstanceMutex));
    ASSERT_TRUE(first.valid());
    std::wstring text;
    HANDLE mark = nullptr;
    // DriveModal runs the entry and handles the refusal dialog it opens: it reads the mark and
    // text, checks that button 2 is absent, and clicks button 1.
    INT_PTR result = test::DriveModal([] { return RunWizard(L"", SW_SHOW, &CreateStandIn); }, {
        [&](HWND d) {
            mark = GetPropW(d, kMessageDialogMark);
            wchar_t shown[128] = L"";
            GetDlgItemTextW(d, kMessageTextId, shown, 128);
            text = shown;
            EXPECT_EQ(nullptr, GetDlgItem(d, 2));  // one button only
            test::PostClick(d, 1);
        },
    });
    EXPECT_EQ(0, result);
    EXPECT_NE(nullptr, mark);
    EXPECT_EQ(kAlreadyRunningMessage, text);
    EXPECT_EQ(0, gFactoryCalls);
    EXPECT_TRUE(test::RunRecorder::runs().empty());
    first.reset();
    EXPECT_FALSE(MutexExists());  // the refused installer let go of its handle
}

TEST_F(InteractiveMode, WithoutAMainWindowItEndsQuietlyAfterTheStartReport) {
    EXPECT_EQ(0, RunWizard(L"", SW_SHOW, &CreateStandIn));
    EXPECT_EQ(1, gFactoryCalls);
    EXPECT_EQ(1u, test::RunRecorder::runs().size());
    EXPECT_TRUE(MutexExists());
}

TEST_F(InteractiveMode, ANameTakenByAnotherKindOfObjectDoesNotStopTheInstaller) {
    // An event takes the mutex's name, so no mutex can exist under it, yet the installer still
    // goes on.
    UniqueKernelHandle event(CreateEventW(nullptr, TRUE, FALSE, kSingleInstanceMutex));
    ASSERT_TRUE(event.valid());
    EXPECT_EQ(0, RunWizard(L"", SW_SHOW, &CreateStandIn));
    EXPECT_EQ(1, gFactoryCalls);
    EXPECT_EQ(1u, test::RunRecorder::runs().size());
}

TEST_F(InteractiveMode, TheWholeModeReturnsTwo) {
    // The full mode returns 2 even though the wizard alone returns 0 without a window.
    EXPECT_EQ(2, RunInteractiveMode(L"", SW_SHOW, &CreateStandIn));
    EXPECT_EQ(1, gFactoryCalls);
}

}  // namespace
}  // namespace kestro
