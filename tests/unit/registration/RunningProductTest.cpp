/*
 * Tests how the installer finds a running product and asks before closing or ending it, using
 * small windows of its own and real processes started from the built sample program. The product
 * counts as running only when a window carries kProductMainWindowMark holding that window's own
 * handle; FindProcessByName compares exact names in snapshot order. The ask functions take hooks
 * (Ask, ReportCancel, Post) that record each call in gHooks, so tests check which hooks ran and in
 * what order. WM_CLOSE requests to the test's windows are only recorded by RecordingProc and read
 * back after PumpCloseRequests.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "registration/RunningProduct.h"
#include "wizard/ProgressNotification.h"

namespace kestro {
namespace {

const std::wstring kQuestion = L"安装程序检测到Kestro正在运行\n是否关闭程序继续安装？";

// What the hooks of the wizard were asked, in order.
struct Hooks {
    // 6 lets the ask functions go on; tests set 7, 2 or 0 to make them quit.
    int answer = 6;
    std::vector<std::wstring> calls;
} gHooks;

int Ask(HWND, const wchar_t* text, int mode) {
    // Records the mode and the text, so one string checks both.
    gHooks.calls.push_back(L"ask " + std::to_wstring(mode) + L":" + text);
    return gHooks.answer;
}
void ReportCancel() { gHooks.calls.push_back(L"cancel report"); }
void Post(int32_t value) { gHooks.calls.push_back(L"post " + std::to_wstring(value)); }

// Every call seen in these tests asks with mode 4 and kQuestion.
const std::wstring kAsked = L"ask 4:" + kQuestion;

std::wstring StandInPath() { return std::wstring(KESTRO_BUILD_DIR) + L"\\sample-product\\kestro.exe"; }

// A started program, ended when the test is over.
class Program {
public:
    // The variables are set just before CreateProcessW so the child inherits them.
    Program(const std::wstring& path, const std::wstring& arguments, const std::wstring& journal = L"",
            const wchar_t* lingerMs = nullptr) {
        SetEnvironmentVariableW(L"KESTRO_JOURNAL", journal.empty() ? nullptr : journal.c_str());
        SetEnvironmentVariableW(L"KESTRO_LINGER_MS", lingerMs);
        std::wstring commandLine = L"\"" + path + L"\" " + arguments;
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        // A null environment makes the child copy the current one; commandLine.data() gives
        // CreateProcessW the writable buffer it needs.
        started_ = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &info_) != FALSE;
        // Clearing them again keeps them from reaching later programs or this process's own code.
        SetEnvironmentVariableW(L"KESTRO_JOURNAL", nullptr);
        SetEnvironmentVariableW(L"KESTRO_LINGER_MS", nullptr);
    }
    ~Program() {
        if (!started_) return;
        if (Running()) {
            // Ends a program still running with exit code 9, which tests never expect, and waits
            // up to 5 s.
            TerminateProcess(info_.hProcess, 9);
            WaitForSingleObject(info_.hProcess, 5000);
        }
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    // Copies are deleted because the destructor closes the handles.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return started_; }
    DWORD id() const { return info_.dwProcessId; }
    bool Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
    bool Ends(DWORD timeoutMs, DWORD* exitCode = nullptr) const {
        if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
        if (exitCode) GetExitCodeProcess(info_.hProcess, exitCode);
        return true;
    }
    // Waits until this program's marked main window exists.
    HWND WaitForMarkedWindow() const {
        // Polls 300 times every 50 ms, about 15 s in all.
        for (int i = 0; i < 300; ++i) {
            std::vector<HWND> marked;
            EnumWindows(
                [](HWND window, LPARAM list) -> BOOL {
                    // A window counts only when its mark holds its own handle.
                    if (GetPropW(window, kProductMainWindowMark) == window) {
                        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&marked));
            for (HWND window : marked) {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                // Windows marked by other processes are passed over.
                if (owner == id()) return window;
            }
            Sleep(50);
        }
        return nullptr;
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION info_ = {};
};

// Keeps snapshot order, which TerminateEndsOnlyTheFirstProcessOfThatName compares against
// FindProcessByName.
std::vector<PROCESSENTRY32W> Processes() {
    std::vector<PROCESSENTRY32W> all;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        all.push_back(entry);
    }
    CloseHandle(snapshot);
    return all;
}

// Windows of this test program. WM_CLOSE is only recorded, so the order of the requests
// can be read back.
std::vector<std::pair<HWND, WPARAM>> gCloseRequests;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        gCloseRequests.emplace_back(window, wParam);
        // Returning without DefWindowProcW keeps the window alive, so a later close to it is also
        // recorded.
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct TestWindow {
    explicit TestWindow(HWND parent = nullptr) {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = L"KestroRunningProductTest";
        // After the first window, RegisterClassW fails because the class exists, and
        // CreateWindowExW uses the class already registered.
        RegisterClassW(&windowClass);
        // WS_CHILD under a parent makes it reachable by the child-window searches.
        hwnd = CreateWindowExW(0, windowClass.lpszClassName, L"", parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent,
                               nullptr, nullptr, nullptr);
    }
    ~TestWindow() { DestroyWindow(hwnd); }
    void Mark(const wchar_t* name, HWND value) const { SetPropW(hwnd, name, value); }
    HWND hwnd;
};

// Close requests are posted to this thread's queue, so they reach RecordingProc only when
// dispatched here.
void PumpCloseRequests() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

class RunningProductTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the hooks and the close list that earlier tests left behind.
        gHooks = Hooks{};
        gCloseRequests.clear();
        // A stand-in left over by another test would be found first.
        for (const PROCESSENTRY32W& entry : Processes()) {
            // Matched without regard to case, so a renamed "Kestro.exe" copy from an earlier test
            // is ended too.
            if (lstrcmpiW(entry.szExeFile, L"kestro.exe") != 0) continue;
            HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
            if (!process) continue;
            TerminateProcess(process, 9);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
        // No marked window may remain from an earlier test.
        ASSERT_EQ(nullptr, FindWindowByProperty(kProductMainWindowMark));
    }
};

TEST_F(RunningProductTest, NoMarkedWindowMeansNoQuestionEvenWhileTheProcessRuns) {
    // Without "--window" the program opens no window and lingers for 30000 ms.
    Program product(StandInPath(), L"", L"", L"30000");
    ASSERT_TRUE(product.started());
    EXPECT_EQ(product.id(), FindProcessByName(L"kestro.exe"));
    EXPECT_FALSE(AskCloseRunningProduct(Ask, ReportCancel, Post));
    EXPECT_FALSE(AskTerminateRunningProduct(Ask, Post));
    EXPECT_TRUE(gHooks.calls.empty());
    EXPECT_TRUE(product.Running());
}

TEST_F(RunningProductTest, AMarkHoldingAnotherWindowsHandleIsNotRecognised) {
    TestWindow mainWindow, other;
    // The mark holds another window's handle, so it does not count.
    mainWindow.Mark(kProductMainWindowMark, other.hwnd);
    EXPECT_EQ(nullptr, FindWindowByProperty(kProductMainWindowMark));
    EXPECT_FALSE(AskCloseRunningProduct(Ask, ReportCancel, Post));
    EXPECT_TRUE(gHooks.calls.empty());

    mainWindow.Mark(kProductMainWindowMark, mainWindow.hwnd);
    EXPECT_EQ(mainWindow.hwnd, FindWindowByProperty(kProductMainWindowMark));

    // Children are searched at every depth, with the same rule.
    TestWindow child(mainWindow.hwnd), grandchild(child.hwnd);
    // A child whose mark holds its parent's handle is likewise ignored.
    child.Mark(kProductChildWindowMark, mainWindow.hwnd);
    EXPECT_EQ(nullptr, FindChildWindowByProperty(kProductChildWindowMark, mainWindow.hwnd));
    grandchild.Mark(kProductChildWindowMark, grandchild.hwnd);
    EXPECT_EQ(grandchild.hwnd, FindChildWindowByProperty(kProductChildWindowMark, mainWindow.hwnd));
    // First finds the main window by its mark, then searches its children at any depth.
    EXPECT_EQ(grandchild.hwnd, FindChildWindowByProperties(kProductMainWindowMark, kProductChildWindowMark));
    EXPECT_EQ(nullptr, FindChildWindowByProperties(L"{no-such-mark}", kProductChildWindowMark));
}

TEST_F(RunningProductTest, ContinuePostsCloseToTheMainWindowThenToTheChild) {
    TestWindow mainWindow;
    TestWindow child(mainWindow.hwnd);
    mainWindow.Mark(kProductMainWindowMark, mainWindow.hwnd);
    child.Mark(kProductChildWindowMark, child.hwnd);
    // False means the install goes on; WM_CLOSE with wParam 1 goes to the main window, then to the
    // child.
    EXPECT_FALSE(AskCloseRunningProduct(Ask, ReportCancel, Post));
    EXPECT_EQ(std::vector<std::wstring>{kAsked}, gHooks.calls);
    PumpCloseRequests();
    std::vector<std::pair<HWND, WPARAM>> expected = {{mainWindow.hwnd, 1}, {child.hwnd, 1}};
    EXPECT_EQ(expected, gCloseRequests);
}

TEST_F(RunningProductTest, ContinueWithoutAMarkedChildClosesTheMainWindowOnly) {
    TestWindow mainWindow;
    TestWindow child(mainWindow.hwnd);
    mainWindow.Mark(kProductMainWindowMark, mainWindow.hwnd);
    // With no marked child, only the main window is asked to close.
    EXPECT_FALSE(AskCloseRunningProduct(Ask, ReportCancel, Post));
    PumpCloseRequests();
    std::vector<std::pair<HWND, WPARAM>> expected = {{mainWindow.hwnd, 1}};
    EXPECT_EQ(expected, gCloseRequests);
}

TEST_F(RunningProductTest, ContinueClosesTheRunningProduct) {
    std::wstring folder = test::FreshFolder(L"running-product-close");
    std::wstring journal = folder + L"\\journal.txt";
    // The program's journal records the messages it receives.
    Program product(StandInPath(), L"--window", journal);
    ASSERT_TRUE(product.started());
    HWND window = product.WaitForMarkedWindow();
    ASSERT_TRUE(window);
    HWND child = FindChildWindowByProperties(kProductMainWindowMark, kProductChildWindowMark);
    ASSERT_TRUE(child);
    EXPECT_EQ(window, GetParent(child));

    EXPECT_FALSE(AskCloseRunningProduct(Ask, ReportCancel, Post));
    EXPECT_EQ(std::vector<std::wstring>{kAsked}, gHooks.calls);
    DWORD exitCode = 99;
    // Closing through WM_CLOSE lets it end with exit code 0.
    ASSERT_TRUE(product.Ends(10000, &exitCode));
    EXPECT_EQ(0u, exitCode);
    std::string text = test::ReadFileBytes(journal);
    EXPECT_NE(std::string::npos, text.find("kestro.exe\tWM_CLOSE wParam=1\t")) << text;
}

TEST_F(RunningProductTest, QuitReportsOnlyInTheCloseVariantAndPostsMinus100InBoth) {
    TestWindow mainWindow;
    mainWindow.Mark(kProductMainWindowMark, mainWindow.hwnd);
    // Each of 7, 2 and 0 refuses; both functions return true.
    for (int answer : {7, 2, 0}) {
        gHooks = Hooks{};
        gHooks.answer = answer;
        EXPECT_TRUE(AskCloseRunningProduct(Ask, ReportCancel, Post));
        // The close variant reports the cancel before posting -100.
        EXPECT_EQ((std::vector<std::wstring>{kAsked, L"cancel report", L"post -100"}), gHooks.calls) << answer;
        gHooks.calls.clear();
        EXPECT_TRUE(AskTerminateRunningProduct(Ask, Post));
        EXPECT_EQ((std::vector<std::wstring>{kAsked, L"post -100"}), gHooks.calls) << answer;
    }
    PumpCloseRequests();
    EXPECT_TRUE(gCloseRequests.empty()) << "a refusal closes nothing";
}

TEST_F(RunningProductTest, RefusalReachesProgressSubscribers) {
    TestWindow mainWindow;
    mainWindow.Mark(kProductMainWindowMark, mainWindow.hwnd);
    // A message-only window, enough to receive posted progress messages.
    HWND subscriber = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    Subscribe(subscriber);
    gHooks.answer = 7;
    // PostProgress itself serves as the Post hook, so the -100 reaches every subscriber.
    EXPECT_TRUE(AskTerminateRunningProduct(Ask, PostProgress));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, subscriber, kProgressMessage, kProgressMessage, PM_REMOVE));
    // wParam is unsigned, so the cast recovers -100.
    EXPECT_EQ(-100, static_cast<int32_t>(msg.wParam));
    Unsubscribe(subscriber);
    DestroyWindow(subscriber);
}

TEST_F(RunningProductTest, TerminateEndsOnlyTheFirstProcessOfThatName) {
    Program first(StandInPath(), L"--window");
    Program second(StandInPath(), L"--window");
    ASSERT_TRUE(first.started() && second.started());
    ASSERT_TRUE(first.WaitForMarkedWindow());
    ASSERT_TRUE(second.WaitForMarkedWindow());

    DWORD expected = 0;
    // The first exact-case match in snapshot order is the process expected to end.
    for (const PROCESSENTRY32W& entry : Processes()) {
        if (lstrcmpW(entry.szExeFile, L"kestro.exe") == 0) {
            expected = entry.th32ProcessID;
            break;
        }
    }
    ASSERT_TRUE(expected == first.id() || expected == second.id());
    EXPECT_EQ(expected, FindProcessByName(L"kestro.exe"));
    const Program& ended = expected == first.id() ? first : second;
    const Program& kept = expected == first.id() ? second : first;

    // Returns false after ending the process, and the process exits with code 0.
    EXPECT_FALSE(AskTerminateRunningProduct(Ask, Post));
    EXPECT_EQ(std::vector<std::wstring>{kAsked}, gHooks.calls);
    DWORD exitCode = 99;
    ASSERT_TRUE(ended.Ends(10000, &exitCode));
    EXPECT_EQ(0u, exitCode);
    // The other process is still running after 500 ms.
    EXPECT_FALSE(kept.Ends(500));
}

TEST_F(RunningProductTest, ProcessNamesCompareWithLetterCase) {
    std::wstring folder = test::FreshFolder(L"running-product-case");
    std::wstring renamed = folder + L"\\Kestro.exe";
    // The copy differs from the searched name only in letter case.
    ASSERT_TRUE(CopyFileW(StandInPath().c_str(), renamed.c_str(), FALSE));
    Program product(renamed, L"--window");
    ASSERT_TRUE(product.started());
    ASSERT_TRUE(product.WaitForMarkedWindow());  // the stand-in marks its window under any case

    EXPECT_EQ(0u, FindProcessByName(L"kestro.exe"));
    EXPECT_EQ(product.id(), FindProcessByName(L"Kestro.exe"));
    // The marked window still brings the question, but no process has the exact name, so none is
    // ended and the call returns false.
    EXPECT_FALSE(AskTerminateRunningProduct(Ask, Post));
    EXPECT_EQ(std::vector<std::wstring>{kAsked}, gHooks.calls);
    EXPECT_FALSE(product.Ends(500)) << "nothing of the exact name runs, so nothing is ended";
}

TEST_F(RunningProductTest, NoProcessOfThatName) {
    EXPECT_EQ(0u, FindProcessByName(L"no-such-program.exe"));
    // An empty name matches no process and gives 0.
    EXPECT_EQ(0u, FindProcessByName(L""));
}

}  // namespace
}  // namespace kestro
