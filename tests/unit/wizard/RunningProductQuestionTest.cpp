// The running-product checks with this installer's own question, report and progress post,
// against the sample product's kestro.exe showing its marked windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "Journal.h"
#include "TestSupport.h"
#include "engine/RunRecorder.h"
#include "registration/RunningProduct.h"
#include "wizard/CommonDlg.h"
#include "wizard/ModalDriver.h"
#include "wizard/ProgressNotification.h"
#include "wizard/RunningProductQuestion.h"

namespace kestro {
namespace {

// "安装程序检测到Kestro正在运行\n是否关闭程序继续安装？"
const std::wstring kQuestion = L"\u5B89\u88C5\u7A0B\u5E8F\u68C0\u6D4B\u5230Kestro\u6B63\u5728\u8FD0\u884C\n"
                               L"\u662F\u5426\u5173\u95ED\u7A0B\u5E8F\u7EE7\u7EED\u5B89\u88C5\uFF1F";

// Each case names the dialog variant (close or terminate) and the button id posted to it (1 or 2).
// The other fields are the expected outcomes: whether the ask function returned nonzero, how many
// recorded runs carry "/3 cancelinstall", whether -100 was posted, and whether the product exits.
struct Case {
    const char* what;
    bool closeVariant;
    int click;
    bool refused;
    size_t cancelReports;
    bool minus100;
    bool productEnds;
    bool closeRequested;  // the product saw WM_CLOSE with wParam 1
};

TEST(RunningProductQuestion, TheAnswersInTheMessageDialogDecide) {
    // Quitting under the close variant reports the cancel once. Quitting under the terminate
    // variant reports nothing. Only "close, continue" asks the product to close through WM_CLOSE.
    const Case cases[] = {
        {"close, continue", true, 1, false, 0, false, true, true},
        {"close, quit", true, 2, true, 1, true, false, false},
        {"terminate, continue", false, 1, false, 0, false, true, false},
        {"terminate, quit", false, 2, true, 0, true, false, false},
    };
    // Ends any kestro.exe left from earlier runs, so the marked window found below belongs to the
    // instance started here.
    test::EndProcesses(test::ProcessesNamed(L"kestro.exe"));
    std::wstring folder = test::FreshFolder(L"running product question");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScopedJournal journal(folder + L"\\journal.txt");
        test::RunRecorder recorder;
        // A message-only STATIC window subscribed to progress posts. Any -100 post then waits in
        // its queue for the check after the dialog ends.
        HWND subscriber = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        Subscribe(subscriber);

        std::wstring commandLine = L"\"" + test::SampleProductDir() + L"\\kestro.exe\" --window";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION product = {};
        ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &product));
        CloseHandle(product.hThread);
        // Polls for up to 200 × 50 ms = 10 s until the product's marked main window appears.
        for (int i = 0; i < 200 && !FindWindowByProperty(kProductMainWindowMark); ++i) Sleep(50);
        ASSERT_NE(nullptr, FindWindowByProperty(kProductMainWindowMark));

        std::wstring asked;
        bool twoButtons = false;
        // DriveModal runs the ask function, then calls the step once the message dialog is up. The
        // step reads the question and posts the chosen button's click.
        INT_PTR refused = test::DriveModal(
            [&] {
                return static_cast<INT_PTR>(c.closeVariant ? AskCloseRunningProductWithDialog()
                                                           : AskTerminateRunningProductWithDialog());
            },
            {[&](HWND d) {
                // The message dialog marks itself with a property whose value is its own handle.
                EXPECT_EQ(reinterpret_cast<HANDLE>(d), GetPropW(d, kMessageDialogMark));
                wchar_t text[128] = L"";
                GetDlgItemTextW(d, kMessageTextId, text, 128);
                asked = text;
                twoButtons = GetDlgItem(d, 1) && GetDlgItem(d, 2);
                test::PostClick(d, c.click);
            }});
        EXPECT_EQ(c.refused, refused != 0);
        EXPECT_EQ(kQuestion, asked);
        EXPECT_TRUE(twoButtons);
        size_t reports = 0;
        for (const auto& run : test::RunRecorder::runs()) {
            reports += run.commandLine.find(L"/3 cancelinstall") != std::wstring::npos;
        }
        EXPECT_EQ(c.cancelReports, reports);
        // The total number of runs must equal the number of cancel reports, so no other command
        // was run.
        EXPECT_EQ(c.cancelReports, test::RunRecorder::runs().size());
        MSG message;
        // Only the first progress message in the subscriber's queue is checked. Its wParam, read
        // as a signed 32-bit value, must be -100.
        bool posted = PeekMessageW(&message, subscriber, kProgressMessage, kProgressMessage, PM_REMOVE) &&
                      static_cast<int32_t>(message.wParam) == -100;
        EXPECT_EQ(c.minus100, posted);

        DWORD exitCode = 99;
        // Waits 10 s when the product should exit, but only 500 ms when it should survive. A
        // survivor is then killed with code 9, so the next case starts without it.
        bool ended = WaitForSingleObject(product.hProcess, c.productEnds ? 10000 : 500) == WAIT_OBJECT_0;
        EXPECT_EQ(c.productEnds, ended);
        if (ended) {
            GetExitCodeProcess(product.hProcess, &exitCode);
            EXPECT_EQ(0u, exitCode);
        } else {
            TerminateProcess(product.hProcess, 9);
            WaitForSingleObject(product.hProcess, 5000);
        }
        CloseHandle(product.hProcess);
        std::string lines = test::ReadFileBytes(folder + L"\\journal.txt");
        // The product's journal records a WM_CLOSE line with wParam=1. It appears only when the
        // close variant was answered with continue.
        EXPECT_EQ(c.closeRequested, lines.find("kestro.exe\tWM_CLOSE wParam=1\t") != std::string::npos) << lines;

        Unsubscribe(subscriber);
        DestroyWindow(subscriber);
    }
}

}  // namespace
}  // namespace kestro
