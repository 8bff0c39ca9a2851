#pragma once
// Drives the interactive installer from outside, through its own protocol only: the window
// mark of its main window, the skin controls' click message posted to a page, and the
// progress messages posted to a subscribed window of ours.
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

namespace kestro::e2e {

constexpr wchar_t kMainWindowMark[] = L"{C1C34E82-35D5-4AE9-B1E5-5CBA8903B15E}";
constexpr wchar_t kMessageDialogMark[] = L"{9EFEECC8-5439-45FA-8698-C0943B25E6E0}";
constexpr UINT kSubscribe = 11224;
constexpr UINT kUnsubscribe = 11225;
constexpr UINT kProgress = 11226;

// A window of ours, on a thread of its own, that records every progress value it is posted.
class ProgressSubscriber {
public:
    ProgressSubscriber();
    ~ProgressSubscriber();
    ProgressSubscriber(const ProgressSubscriber&) = delete;
    ProgressSubscriber& operator=(const ProgressSubscriber&) = delete;

    HWND window() const { return window_; }

    struct Arrival {
        int value;
        ULONGLONG at;  // GetTickCount64 when it arrived
    };
    std::vector<Arrival> arrivals() const;
    std::vector<int> values() const;
    // Waits until value has arrived; false after timeoutMs.
    bool waitFor(int value, DWORD timeoutMs) const;

private:
    static DWORD WINAPI Thread(LPVOID self);
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HANDLE thread_ = nullptr;
    HANDLE ready_ = nullptr;
    DWORD threadId_ = 0;
    HWND window_ = nullptr;
    mutable std::mutex lock_;
    std::vector<Arrival> arrivals_;
};

// What a top-level window of the installer is, told from its marks and its children.
enum class Page { Welcome, Custom, Progress, Finish, Quit, Message, Other };

// One interactive installer process, started with arguments (none: the wizard).
class WizardRun {
public:
    explicit WizardRun(const std::wstring& arguments = L"");
    // Ends the installer when it is still running (a failed test must not leave it behind).
    ~WizardRun();
    WizardRun(const WizardRun&) = delete;
    WizardRun& operator=(const WizardRun&) = delete;

    bool started() const { return process_ != nullptr; }
    DWORD processId() const { return processId_; }

    // The installer's visible top-level window of that kind, waiting up to timeoutMs; null
    // when none came. The welcome page is found by its mark whether shown or not.
    HWND waitFor(Page page, DWORD timeoutMs = 20000) const;
    // Waits until no visible window of that kind is left.
    bool waitUntilGone(Page page, DWORD timeoutMs = 20000) const;
    Page kindOf(HWND window) const;

    // The click protocol of the skin controls: WM_LBUTTONUP, wParam 0, lParam = the id.
    static void click(HWND page, int controlId);
    // A release over the control itself, as the mouse gives it: a check box toggles and
    // then reports the click to its page.
    static void releaseOver(HWND page, int controlId);
    // The text of a message dialog.
    static std::wstring messageText(HWND dialog);
    // The custom page's directory field.
    static std::wstring fieldText(HWND customPage);
    static void setFieldText(HWND customPage, const std::wstring& text);

    // Answers the message dialog that must come up with expectedText: button 1 (yes or
    // acknowledge) or 2 (no). False when no such dialog came.
    bool answerMessage(const std::wstring& expectedText, int button, DWORD timeoutMs = 20000) const;

    // Waits for the process to end; false on timeout (the process is then still running).
    bool waitForExit(DWORD timeoutMs, DWORD* exitCode) const;
    bool running() const;

    // The threads of the installer process, by id.
    std::vector<DWORD> threads() const;

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

// Suspends threads of another process for as long as the object lives.
class SuspendedThreads {
public:
    explicit SuspendedThreads(const std::vector<DWORD>& ids);
    ~SuspendedThreads() { resume(); }
    SuspendedThreads(const SuspendedThreads&) = delete;
    SuspendedThreads& operator=(const SuspendedThreads&) = delete;
    void resume();
    size_t count() const { return handles_.size(); }

private:
    std::vector<HANDLE> handles_;
};

// The width of text in the welcome page's path font (12 pixels, the skin's face), measured
// here as the page measures it.
int PathTextWidth(const std::wstring& text);

// The alpha of a layered window (255 when it has none set).
int WindowAlpha(HWND window);

}  // namespace kestro::e2e
