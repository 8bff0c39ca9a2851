// The installer's dialogs driven from outside, as a user's input reaches them: the
// single-instance refusal of the real installer, the message dialog and the cancel
// confirmation in a process of their own, and the post-install prompt of the prompt build.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <memory>
#include <regex>
#include <string>

#include "InstallerDriver.h"
#include "Journal.h"
#include "TestSupport.h"
#include "WindowDriver.h"

namespace kestro::e2e {
namespace {

// WaitForMarkedWindow looks for this text to find the message dialog of one process; the same mark
// finds it in the installer and in the dialog host.
const wchar_t kMessageMark[] = L"{9EFEECC8-5439-45FA-8698-C0943B25E6E0}";
// The test creates a mutex of this name itself. The interactive installer then refuses to run,
// while a silent install goes ahead anyway.
const wchar_t kSingleInstanceMutex[] = L"ZoveDedIVI";
// The prompt build holds this mutex only while its prompt is open. Run checks that it exists
// before the answer and is gone once the prompt has closed.
const wchar_t kPromptMutex[] = L"qafkqw_shkqj_tacasmcxd_uvhnzbgbn_kyl_75ln!#5tca";
// "Kestro安装程序已经在运行\n只能运行一个"
const std::wstring kAlreadyRunning =
    L"Kestro\u5B89\u88C5\u7A0B\u5E8F\u5DF2\u7ECF\u5728\u8FD0\u884C\n\u53EA\u80FD\u8FD0\u884C\u4E00\u4E2A";
// "Kestro_Vantra会员专用版", the build's shortcut name
const std::wstring kName = L"Kestro_Vantra\u4f1a\u5458\u4e13\u7528\u7248";
const std::wstring kDefaultDir = L"C:\\Program Files\\kestro_pmhv";
const std::wstring kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kName;

std::wstring DialogHost() { return BuildDir() + L"\\tests\\kestro_dialog_host.exe"; }
std::wstring PromptInstaller() { return BuildDir() + L"\\kestro_setup_prompt.exe"; }

// Opens with SYNCHRONIZE only to learn whether the name exists, and closes the handle at once. A
// kept handle would keep the named mutex alive and make the later absence check fail.
bool MutexExists(const wchar_t* name) {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name);
    if (mutex) CloseHandle(mutex);
    return mutex != nullptr;
}

// The buffer starts zeroed, so a failed lookup yields an empty string; PromptBuild asserts that
// the application data path is not empty.
std::wstring ShellFolder(int id) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// Escape, Alt+F4 and a close request reach the dialog; it must still be there afterwards.
void ExpectStaysOpen(HWND dialog) {
    PostEscape(dialog);
    PostAltF4(dialog);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    // Gives the dialog time to handle all three posted messages before its presence is checked.
    Sleep(700);
    EXPECT_TRUE(IsWindow(dialog) && IsWindowVisible(dialog));
}

class Dialogs : public ::testing::Test {
protected:
    // Each test gets a fresh work folder with a temp subfolder that TMP and TEMP point to, and a
    // journal of the programs the code under test starts; the cancel test reads that journal back.
    void SetUp() override {
        work_ = test::FreshFolder(L"e2e dialogs");
        temp_ = work_ + L"\\temp";
        CreateDirectoryW(temp_.c_str(), nullptr);
        journal_ = std::make_unique<test::ScopedJournal>(work_ + L"\\journal.txt");
        tmp_ = std::make_unique<test::ScopedEnvironment>(L"TMP", temp_);
        temp2_ = std::make_unique<test::ScopedEnvironment>(L"TEMP", temp_);
    }

    std::wstring work_, temp_;
    std::unique_ptr<test::ScopedJournal> journal_;
    std::unique_ptr<test::ScopedEnvironment> tmp_, temp2_;
};

TEST_F(Dialogs, ASecondInteractiveInstallerShowsTheMessageAndEndsWithTwoTouchingNothing) {
    test::RemoveTree(kDefaultDir);
    test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey);
    // The test holds the single-instance mutex for the whole run, so the installer it starts finds
    // it taken. The handle is closed only after the installer has ended.
    HANDLE first = CreateMutexW(nullptr, FALSE, kSingleInstanceMutex);
    ASSERT_NE(nullptr, first);

    StartedProgram installer;
    ASSERT_TRUE(installer.start(InstallerPath(), L""));
    HWND dialog = WaitForMarkedWindow(installer.processId(), kMessageMark);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(kAlreadyRunning, ControlText(dialog, 1001));
    RECT r = {};
    GetWindowRect(dialog, &r);
    EXPECT_EQ(300, r.right - r.left);
    EXPECT_EQ(150, r.bottom - r.top);
    ExpectStaysOpen(dialog);
    // Escape, Alt+F4 and close had no effect, so only the button ends the refused installer. It
    // must exit with 2, having made neither the default folder nor the uninstall key.
    PostClick(dialog, 1);
    RunResult run = installer.wait(20000);
    CloseHandle(first);

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_FALSE(test::Exists(kDefaultDir));
    EXPECT_FALSE(test::RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_TRUE(journal_->entries().empty());  // not even the start report
}

TEST_F(Dialogs, ASilentInstallIsNotBlockedByTheInteractiveInstallersMutex) {
    const std::wstring dir = L"C:\\Games\\kestro beside the wizard";
    test::RemoveTree(dir);
    HANDLE first = CreateMutexW(nullptr, FALSE, kSingleInstanceMutex);
    ASSERT_NE(nullptr, first);
    // CompareWithPayload returning an empty string proves that the full payload was installed into
    // the named folder despite the held mutex.
    RunResult run = RunInstaller(L"/s x \"" + dir + L"\" 0 0");
    CloseHandle(first);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(2u, run.exitCode);
    EXPECT_EQ("", CompareWithPayload(dir));
    test::RemoveTree(dir);
}

TEST_F(Dialogs, TheMessageDialogAnswersItsButtonsAndNothingElse) {
    // "安装程序检测到Kestro正在运行\n是否关闭程序继续安装？"
    const std::wstring question = L"\u5B89\u88C5\u7A0B\u5E8F\u68C0\u6D4B\u5230Kestro\u6B63\u5728\u8FD0\u884C\n"
                                  L"\u662F\u5426\u5173\u95ED\u7A0B\u5E8F\u7EE7\u7EED\u5B89\u88C5\uFF1F";
    // The same question with a backslash and n in place of each line break, as DialogHost's
    // command line expects. The host turns them back, so the control must show question.
    const std::wstring questionArgument = L"\u5B89\u88C5\u7A0B\u5E8F\u68C0\u6D4B\u5230Kestro\u6B63\u5728\u8FD0\u884C\\n"
                                          L"\u662F\u5426\u5173\u95ED\u7A0B\u5E8F\u7EE7\u7EED\u5B89\u88C5\uFF1F";
    const struct {
        int mode;
        int click;
        DWORD exitCode;
    } cases[] = {{4, 1, 6}, {4, 2, 7}, {0, 1, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", click " << c.click);
        StartedProgram host;
        ASSERT_TRUE(host.start(DialogHost(), L"common " + std::to_wstring(c.mode) + L" \"" + questionArgument + L"\""));
        HWND dialog = WaitForMarkedWindow(host.processId(), kMessageMark);
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(question, ControlText(dialog, 1001));
        EXPECT_EQ(c.mode == 4, GetDlgItem(dialog, 2) != nullptr);
        ExpectStaysOpen(dialog);
        PostMessageW(dialog, WM_LBUTTONUP, MK_CONTROL, c.click);  // a real release: keys in wParam
        Sleep(300);
        // A release that carries key flags in wParam must leave the dialog open; only the plain
        // PostClick after it ends the dialog.
        EXPECT_TRUE(IsWindowVisible(dialog));
        PostClick(dialog, c.click);
        RunResult run = host.wait(20000);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(c.exitCode, run.exitCode);
    }
    EXPECT_TRUE(journal_->entries().empty());
}

TEST_F(Dialogs, QuittingTheCancelConfirmationReportsTheCancellationOnce) {
    StartedProgram host;
    ASSERT_TRUE(host.start(DialogHost(), L"quit"));
    HWND dialog = WaitForDialog(host.processId(), 300, 150);
    ASSERT_NE(nullptr, dialog);
    ExpectStaysOpen(dialog);
    // Escape, Alt+F4 and close neither end the confirmation nor report anything; only button 2
    // does both, exiting with 2.
    EXPECT_TRUE(journal_->entries().empty());
    PostClick(dialog, 2);
    RunResult run = host.wait(20000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(2u, run.exitCode);

    auto entries = journal_->entries();
    ASSERT_EQ(1u, entries.size());
    // The reported program is a temp file named Ver plus one to four hex digits and .tmp, such as
    // VER1F.tmp, with case ignored. Its command line is that file's quoted path inside the
    // redirected temp folder, followed by fixed text that ends in cancelinstall.
    EXPECT_TRUE(std::regex_match(test::Utf8(entries[0].program), std::regex("Ver[0-9A-Fa-f]{1,4}\\.tmp",
                                                                             std::regex::icase)))
        << test::Utf8(entries[0].program);
    EXPECT_EQ(L"\"" + temp_ + L"\\" + entries[0].program + L"\" 0000_2014/3.8660.21950/3 cancelinstall",
              entries[0].commandLine);
}

TEST_F(Dialogs, ContinuingTheCancelConfirmationReportsNothing) {
    StartedProgram host;
    ASSERT_TRUE(host.start(DialogHost(), L"quit"));
    HWND dialog = WaitForDialog(host.processId(), 300, 150);
    ASSERT_NE(nullptr, dialog);
    PostClick(dialog, 1);
    RunResult run = host.wait(20000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(1u, run.exitCode);
    // Leaves time for any report started by the click to reach the journal before the journal is
    // checked for emptiness.
    Sleep(500);
    EXPECT_TRUE(journal_->entries().empty());
}

// The build with silentByDefault and promptAfterSilentInstall, started without arguments: it
// installs silently and then asks, holding its mutex, whether to make the icons.
class PromptBuild : public ::testing::Test {
protected:
    // Removes the install log, the three icons, the start-menu shortcut and the default folder, so
    // every file checked afterwards was made by this run.
    void SetUp() override {
        DeleteFileW(L"C:\\Windows\\install.log");
        std::wstring appData = ShellFolder(CSIDL_APPDATA);
        ASSERT_FALSE(appData.empty());
        // The folders a Windows profile has (Wine's has none of them).
        std::wstring path = appData;
        // Each pass adds one level and creates it, because CreateDirectoryW makes only the last
        // folder of a path. A folder that already exists just makes the call fail, which is
        // ignored.
        for (const wchar_t* part : {L"\\Microsoft", L"\\Internet Explorer", L"\\Quick Launch", L"\\User Pinned",
                                    L"\\TaskBar"}) {
            path += part;
            CreateDirectoryW(path.c_str(), nullptr);
        }
        std::wstring quickLaunch = appData + L"\\Microsoft\\Internet Explorer\\Quick Launch";
        // These are the three icons the prompt's box decides: desktop, quick launch and pinned
        // taskbar. The start-menu shortcut is kept apart because the install makes it before the
        // prompt appears.
        links_ = {ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + kName + L".lnk",
                  quickLaunch + L"\\" + kName + L".lnk", quickLaunch + L"\\User Pinned\\TaskBar\\" + kName + L".lnk"};
        for (const std::wstring& link : links_) DeleteFileW(link.c_str());
        startMenuLink_ = ShellFolder(CSIDL_COMMON_PROGRAMS) + L"\\" + kName + L"\\" + kName + L".lnk";
        DeleteFileW(startMenuLink_.c_str());
        test::RemoveTree(kDefaultDir);
    }

    // Runs the prompt build until its prompt shows, lets act answer it, and waits for the end.
    // The icons box's state as the prompt closed decides.
    template <typename Act>
    void Run(Act act) {
        StartedProgram installer;
        ASSERT_TRUE(installer.start(PromptInstaller(), L""));
        // Waits up to 180 seconds for the 400 by 300 prompt, since the whole silent install runs
        // before it appears.
        HWND prompt = WaitForDialog(installer.processId(), 400, 300, 180000);
        ASSERT_NE(nullptr, prompt);
        // The install itself is done by the time the prompt shows.
        EXPECT_EQ("", CompareWithPayload(kDefaultDir));
        EXPECT_TRUE(test::Exists(startMenuLink_));
        EXPECT_TRUE(GetWindowLongW(prompt, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_TRUE(MutexExists(kPromptMutex));
        act(prompt);
        ASSERT_TRUE(WaitUntilGone(prompt));
        // The prompt's mutex must already be gone here, before the wait for the process to end
        // with 2.
        EXPECT_FALSE(MutexExists(kPromptMutex));
        RunResult run = installer.wait(60000);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(2u, run.exitCode);
    }

    void ExpectIcons(bool made) {
        for (const std::wstring& link : links_) EXPECT_EQ(made, test::Exists(link)) << test::Utf8(link);
    }

    std::vector<std::wstring> links_;
    std::wstring startMenuLink_;
};

TEST_F(PromptBuild, UncheckingTheBoxAndPressingStartMakesNoIcons) {
    Run([](HWND prompt) {
        PostMessageW(GetDlgItem(prompt, 2009), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));  // a click on the box
        Sleep(300);
        // The click on the box must leave the prompt open; button 6 then closes it with the box
        // unchecked.
        EXPECT_TRUE(IsWindowVisible(prompt));
        PostClick(prompt, 6);
    });
    ExpectIcons(false);
}

TEST_F(PromptBuild, LeavingTheBoxCheckedAndPressingCloseMakesTheIcons) {
    Run([](HWND prompt) {
        PostEscape(prompt);
        Sleep(300);
        // Escape must not close the prompt; button 7 then closes it with the box still checked as
        // it started.
        EXPECT_TRUE(IsWindowVisible(prompt));
        PostClick(prompt, 7);
    });
    ExpectIcons(true);
}

TEST_F(PromptBuild, AltF4EndsThePromptLikeAButton) {
    // Alt+F4 closes the prompt at once, and because the box was left untouched the icons are made
    // as they would be after a button.
    Run([](HWND prompt) { PostAltF4(prompt); });
    ExpectIcons(true);
}

}  // namespace
}  // namespace kestro::e2e
