/*
 * Tests the window layer: Window binds a C++ object to its HWND from WM_NCCREATE until
 * WM_NCDESTROY and routes messages to handleMessage, Dialog runs templates modally or modelessly,
 * and MessageLoop offers each message to filters before dispatch and calls idle handlers when the
 * queue empties. Current() tracks the innermost live loop. The dialog tests rely on an empty
 * template in the test program's resources.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/Dialog.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

namespace kestro {
namespace {

constexpr WORD kEmptyTemplate = 7100;  // an empty popup dialog template of the test program

// Registers its class once through a function-local static whose window procedure is Window's; it
// records every message it receives.
class RecordingWindow : public Window {
public:
    bool open() {
        static const bool registered = [] {
            WNDCLASSEXW info = {};
            info.cbSize = sizeof(info);
            info.lpfnWndProc = &WindowProc;
            info.hInstance = GetModuleHandleW(nullptr);
            info.lpszClassName = L"KestroRecordingWindow";
            return RegisterClassExW(&info) != 0;
        }();
        RECT rect = {0, 0, 50, 50};
        return registered && createWindow(L"KestroRecordingWindow", nullptr, rect, L"r", WS_POPUP, 0, nullptr);
    }

    std::vector<UINT> seen;
    HWND boundAtNcCreate = nullptr;
    bool finalMessage = false;

protected:
    // Answers WM_APP with 77 to show that the result set here becomes the return value of
    // SendMessage.
    bool handleMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
        seen.push_back(message);
        if (message == WM_NCCREATE) boundAtNcCreate = hwnd();
        if (message == WM_APP) {
            result = 77;
            return true;
        }
        return false;
    }
    void onFinalMessage() override { finalMessage = true; }
};

// The handle is bound during WM_NCCREATE, the first message, so FromHandle works from then on; a
// window not made by this class maps to nullptr. After destruction the handle is cleared,
// onFinalMessage has run and WM_NCDESTROY was the last message.
TEST(Window, IsBoundAtNcCreateAndLetGoAfterNcDestroy) {
    RecordingWindow window;
    ASSERT_TRUE(window.open());
    HWND handle = window.hwnd();
    EXPECT_EQ(handle, window.boundAtNcCreate);
    ASSERT_GE(window.seen.size(), 2u);
    EXPECT_EQ(static_cast<UINT>(WM_NCCREATE), window.seen[0]);
    EXPECT_EQ(&window, Window::FromHandle(handle));
    EXPECT_EQ(77, SendMessageW(handle, WM_APP, 0, 0));
    EXPECT_EQ(nullptr, Window::FromHandle(GetDesktopWindow()));

    DestroyWindow(handle);
    EXPECT_EQ(nullptr, window.hwnd());
    EXPECT_TRUE(window.finalMessage);
    EXPECT_EQ(static_cast<UINT>(WM_NCDESTROY), window.seen.back());
}

// A second open on an object that already has a window fails, and the destructor destroys the
// window.
TEST(Window, DestroysItsWindowWhenTheObjectGoes) {
    HWND handle = nullptr;
    {
        RecordingWindow window;
        ASSERT_TRUE(window.open());
        handle = window.hwnd();
        EXPECT_FALSE(window.open());  // one object, one window
    }
    EXPECT_FALSE(IsWindow(handle));
}

// On WM_INITDIALOG it sends WM_APP + 1 synchronously and posts WM_APP, so the modal case ends only
// once the dialog's own loop is running.
class TestDialog : public Dialog {
public:
    int initialised = 0;
    LRESULT sentResult = 0;
    int laterMessages = 0;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        switch (message) {
        case WM_INITDIALOG:
            ++initialised;
            sentResult = SendMessageW(hwnd(), WM_APP + 1, 0, 0);
            PostMessageW(hwnd(), WM_APP, 0, 0);
            // Passes WM_INITDIALOG on to the base class after its own work.
            return Dialog::handleMessage(message, wParam, lParam, result);
        case WM_APP + 1:
            result = 1234;  // through the dialog's message result, not the procedure's return
            return true;
        case WM_APP:
            // Only a modal dialog ends here; modeless it just answers, so the dialog stays open
            // for the loop test.
            if (isModal()) endDialog(42);
            result = 0;
            return true;
        case WM_APP + 2:
            ++laterMessages;
            result = 0;
            return true;
        default:
            return false;
        }
    }
};

// runModal returns the value given to endDialog, the handle is cleared afterwards, and a template
// that does not exist gives −1.
TEST(Dialog, RunsModallyOverATemplateAndReturnsTheEndResult) {
    TestDialog dialog;
    EXPECT_EQ(42, dialog.runModal(kEmptyTemplate, nullptr));
    EXPECT_EQ(1, dialog.initialised);
    EXPECT_EQ(1234, dialog.sentResult);
    EXPECT_EQ(nullptr, dialog.hwnd());
    EXPECT_EQ(-1, TestDialog().runModal(9999, nullptr));  // no such template
}

// Consumes only its one message id and can remove itself from the loop while a message is being
// offered.
class CountingFilter : public MessageFilter {
public:
    UINT consume;
    int consumed = 0;
    MessageLoop* loop = nullptr;
    bool removeSelf = false;
    explicit CountingFilter(UINT message) : consume(message) {}
    bool preTranslateMessage(MSG* message) override {
        if (removeSelf && loop) loop->removeMessageFilter(this);
        if (message->message != consume) return false;
        ++consumed;
        return true;
    }
};

// Ends the loop the first time the queue runs empty.
class QuittingIdle : public IdleHandler {
public:
    int calls = 0;
    // Posts the quit message on its first call only and returns false every time.
    bool onIdle() override {
        if (++calls == 1) PostQuitMessage(7);
        return false;
    }
};

// Adding the same filter twice is refused. WM_APP + 2 is eaten by the filter before the dialog
// sees it, WM_APP + 3 is handled by no one, and the idle handler's quit code 7 becomes run's
// result.
TEST(MessageLoop, FiltersSeeMessagesFirstAndIdleHandlersRunWhenTheQueueEmpties) {
    MessageLoop loop;
    EXPECT_EQ(&loop, MessageLoop::Current());
    TestDialog dialog;
    HWND window = dialog.createModeless(kEmptyTemplate, nullptr);
    ASSERT_NE(nullptr, window);
    EXPECT_FALSE(dialog.isModal());

    CountingFilter filter(WM_APP + 2);
    QuittingIdle idle;
    EXPECT_TRUE(loop.addMessageFilter(&filter));
    EXPECT_FALSE(loop.addMessageFilter(&filter));
    EXPECT_TRUE(loop.addIdleHandler(&idle));
    PostMessageW(window, WM_APP + 2, 0, 0);  // eaten by the filter
    PostMessageW(window, WM_APP + 3, 0, 0);
    EXPECT_EQ(7, loop.run());
    EXPECT_EQ(1, filter.consumed);
    EXPECT_EQ(0, dialog.laterMessages);
    EXPECT_EQ(1, idle.calls);  // once more messages stopped coming, it said it was done

    // Without the filter the dialog gets the message.
    EXPECT_TRUE(loop.removeMessageFilter(&filter));
    EXPECT_FALSE(loop.removeMessageFilter(&filter));
    EXPECT_TRUE(loop.removeIdleHandler(&idle));
    // WM_QUIT is delivered after posted messages already in the queue, so the dialog gets WM_APP +
    // 2 before this loop ends.
    PostMessageW(window, WM_APP + 2, 0, 0);
    PostQuitMessage(0);
    loop.run();
    EXPECT_EQ(1, dialog.laterMessages);

    EXPECT_TRUE(dialog.endDialog(0));  // a modeless dialog is destroyed
    EXPECT_FALSE(IsWindow(window));
}

// Removing a filter while messages are being offered must not skip the other filter: the first
// still consumes WM_APP + 5. Afterwards WM_APP + 6 finds no filter and is not consumed.
TEST(MessageLoop, AFilterMayRemoveItselfWhileMessagesAreOffered) {
    MessageLoop loop;
    CountingFilter first(WM_APP + 5), second(WM_APP + 6);
    second.loop = &loop;
    second.removeSelf = true;
    loop.addMessageFilter(&first);
    loop.addMessageFilter(&second);
    MSG message = {};
    message.message = WM_APP + 5;
    EXPECT_TRUE(loop.preTranslateMessage(&message));  // the second went, the first still ran
    EXPECT_EQ(1, first.consumed);
    message.message = WM_APP + 6;
    EXPECT_FALSE(loop.preTranslateMessage(&message));
}

// Current() is nullptr outside any loop, and destroying an inner loop makes the outer one current
// again.
TEST(MessageLoop, NestedLoopsRestoreTheOuterOne) {
    EXPECT_EQ(nullptr, MessageLoop::Current());
    MessageLoop outer;
    {
        MessageLoop inner;
        EXPECT_EQ(&inner, MessageLoop::Current());
    }
    EXPECT_EQ(&outer, MessageLoop::Current());
}

// IsIdleMessage returns false for these frequent messages, so they do not restart idle processing;
// a key press does.
TEST(MessageLoop, MouseMovesAndPaintsDoNotWakeIdleHandlers) {
    for (UINT m : {UINT{WM_MOUSEMOVE}, UINT{WM_NCMOUSEMOVE}, UINT{WM_PAINT}, UINT{0x0118}}) {
        MSG message = {};
        message.message = m;
        EXPECT_FALSE(MessageLoop::IsIdleMessage(message)) << m;
    }
    MSG key = {};
    key.message = WM_KEYDOWN;
    EXPECT_TRUE(MessageLoop::IsIdleMessage(key));
}

}  // namespace
}  // namespace kestro
