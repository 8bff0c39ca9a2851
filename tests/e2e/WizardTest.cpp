// The interactive installer, driven from outside through its own protocol: the window mark of
// its main window, the click message of the skin controls and the progress messages. Needs
// the test display (tools/test.sh).
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "InstallerDriver.h"
#include "Journal.h"
#include "TestSupport.h"
#include "WizardDriver.h"

namespace kestro::e2e {
namespace {

// "Kestro_Vantra会员专用版", the build's display and shortcut name
const std::wstring kName = L"Kestro_Vantra\u4f1a\u5458\u4e13\u7528\u7248";
const std::wstring kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kName;
const std::wstring kVendorKey = L"SOFTWARE\\norvi\\kestro";
const std::wstring kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring kEarlierAutostart = L"\"D:\\earlier\\kestro.exe\"";
const std::wstring kDefaultDir = L"C:\\Program Files\\kestro_pmhv";
const std::wstring kCancelReport = L"0000_2014/3.8660.21950/3 cancelinstall";
const std::wstring kQuickReport = L"0000_2014/3.8660.21950/4 quickinstall";

// The texts the installer shows, as the message dialog holds them.
// "安装程序检测到Kestro正在运行\n是否关闭程序继续安装？" (Kestro is running; close it and go on?)
const std::wstring kRunningQuestion =
    L"\u5B89\u88C5\u7A0B\u5E8F\u68C0\u6D4B\u5230Kestro\u6B63\u5728\u8FD0\u884C\n"
    L"\u662F\u5426\u5173\u95ED\u7A0B\u5E8F\u7EE7\u7EED\u5B89\u88C5\uFF1F";
// "您未选择同意许可协议\n请选择同意后才能安装" (you have not agreed to the licence)
const std::wstring kAgreementMissing =
    L"\u60A8\u672A\u9009\u62E9\u540C\u610F\u8BB8\u53EF\u534F\u8BAE\n"
    L"\u8BF7\u9009\u62E9\u540C\u610F\u540E\u624D\u80FD\u5B89\u88C5";
// "磁盘空间不够\n请选择其它安装路径\n确保磁盘有20M的空间" (not enough disk space; 20M)
const std::wstring kQuickSpaceMissing =
    L"\u78C1\u76D8\u7A7A\u95F4\u4E0D\u591F\n\u8BF7\u9009\u62E9\u5176\u5B83\u5B89\u88C5\u8DEF\u5F84\n"
    L"\u786E\u4FDD\u78C1\u76D8\u6709" L"20M\u7684\u7A7A\u95F4";
// T3 "安装路径不存在\n请重新设置安装路径" (the path does not exist)
const std::wstring kDirectoryMissing =
    L"\u5B89\u88C5\u8DEF\u5F84\u4E0D\u5B58\u5728\n\u8BF7\u91CD\u65B0\u8BBE\u7F6E\u5B89\u88C5\u8DEF\u5F84";
// T4 and T5: not enough disk space, 42M on the next button, 22M on Enter
const std::wstring kSpaceMissingButton =
    L"\u78C1\u76D8\u7A7A\u95F4\u4E0D\u591F\n\u8BF7\u9009\u62E9\u5176\u5B83\u5B89\u88C5\u8DEF\u5F84\n"
    L"\u786E\u4FDD\u78C1\u76D8\u6709" L"42M\u7684\u7A7A\u95F4";
const std::wstring kSpaceMissingEnter =
    L"\u78C1\u76D8\u7A7A\u95F4\u4E0D\u591F\n\u8BF7\u9009\u62E9\u5176\u5B83\u5B89\u88C5\u8DEF\u5F84\n"
    L"\u786E\u4FDD\u78C1\u76D8\u6709" L"22M\u7684\u7A7A\u95F4";
// T6 "文件夹已经存在\n是否覆盖原有内容" (the folder exists; overwrite?)
const std::wstring kFolderExists =
    L"\u6587\u4EF6\u5939\u5DF2\u7ECF\u5B58\u5728\n\u662F\u5426\u8986\u76D6\u539F\u6709\u5185\u5BB9";

constexpr int kQuickInstall = 2000, kClose = 2002, kChangePath = 2003, kAgreementBox = 2004;
constexpr int kNext = 2008, kAutostartBox = 2009, kBack = 2011;
constexpr int kYes = 1, kNo = 2;                 // message dialog buttons
constexpr int kContinue = 1, kQuit = 2;          // cancel confirmation buttons
constexpr DWORD kInstallTimeoutMs = 90000;

std::wstring ShellFolder(int id) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// Everything an installation leaves, for comparing two installations.
struct InstallState {
    std::map<std::wstring, std::string> files;
    std::map<std::wstring, std::string> registry;   // "key|name" -> type and bytes
    std::map<std::wstring, std::wstring> shortcuts;  // path -> what the shell reads back
};

void CaptureKey(const std::wstring& key, std::map<std::wstring, std::string>& out) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return;
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD nameLength = 512, type = 0, size = 0;
        if (RegEnumValueW(handle, i, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        test::RegistryValue value = test::ReadRegistryValue(HKEY_LOCAL_MACHINE, key, name);
        out[key + L"|" + name] = std::to_string(value.type) + ":" + value.bytes;
    }
    RegCloseKey(handle);
}

class Wizard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, GetDesktopWindow());
        folder_ = test::FreshFolder(L"wizard");
        group_ = ShellFolder(CSIDL_COMMON_PROGRAMS) + L"\\" + kName;
        std::wstring appData = ShellFolder(CSIDL_APPDATA);
        // The folders a Windows profile has (Wine's has none of them).
        std::wstring path = appData;
        for (const wchar_t* part : {L"\\Microsoft", L"\\Internet Explorer", L"\\Quick Launch", L"\\User Pinned",
                                    L"\\TaskBar"}) {
            path += part;
            CreateDirectoryW(path.c_str(), nullptr);
        }
        std::wstring quickLaunch = appData + L"\\Microsoft\\Internet Explorer\\Quick Launch";
        links_ = {quickLaunch + L"\\" + kName + L".lnk", quickLaunch + L"\\User Pinned\\TaskBar\\" + kName + L".lnk",
                  ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + kName + L".lnk"};
        CleanUp();
    }

    void TearDown() override {
        CleanUp();
        test::DeleteRegistryValue(HKEY_LOCAL_MACHINE, kRunKey, L"kestro");
    }

    // No installation anywhere; an earlier autostart value that only a chosen autostart replaces.
    void CleanUp() {
        DeleteFileW(L"C:\\Windows\\install.log");
        for (const std::wstring& dir : {kDefaultDir, std::wstring(L"C:\\Games\\kestro-custom")}) test::RemoveTree(dir);
        test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey);
        test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kVendorKey);
        test::SetRegistryText(HKEY_LOCAL_MACHINE, kRunKey, L"kestro", kEarlierAutostart);
        test::RemoveTree(group_);
        for (const std::wstring& link : links_) DeleteFileW(link.c_str());
    }

    InstallState Capture(const std::wstring& dir) const {
        InstallState state;
        state.files = ReadTree(dir);
        CaptureKey(kUninstallKey, state.registry);
        CaptureKey(kVendorKey, state.registry);
        test::RegistryValue run = test::ReadRegistryValue(HKEY_LOCAL_MACHINE, kRunKey, L"kestro");
        state.registry[L"Run|kestro"] = run.exists ? test::Utf8(test::RegistryText(run)) : "(none)";
        std::vector<std::wstring> links = links_;
        for (const std::wstring& name : test::FilesIn(group_)) links.push_back(group_ + L"\\" + name);
        for (const std::wstring& link : links) {
            test::ShortcutProperties p = test::ReadShortcut(link);
            state.shortcuts[link] = p.loaded ? p.target + L"|" + p.arguments + L"|" + p.workingDirectory + L"|" +
                                                   std::to_wstring(p.showCommand)
                                             : L"(none)";
        }
        return state;
    }

    static bool NothingInstalled(const std::wstring& dir) {
        return !test::Exists(dir) && !test::RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey);
    }

    // StatsTool runs as a temporary copy under a name of its own: look at every start.
    static bool Reported(const test::ScopedJournal& journal, const std::wstring& arguments) {
        for (const test::JournalEntry& e : journal.entries()) {
            if (e.commandLine.find(arguments) != std::wstring::npos) return true;
        }
        return false;
    }

    static POINT ClientOrigin(HWND window) {
        POINT origin = {0, 0};
        ClientToScreen(window, &origin);
        return origin;
    }

    // Where the welcome page's change-path button stands, in the page's client coordinates.
    static int ChangePathButtonX(HWND welcome) {
        RECT r = {};
        GetWindowRect(GetDlgItem(welcome, kChangePath), &r);
        return r.left - ClientOrigin(welcome).x;
    }

    std::wstring folder_, group_;
    std::vector<std::wstring> links_;
};

TEST_F(Wizard, QuickInstallPostsEveryValueHoldsAt94ForTheWorkerAndInstallsAsSilently) {
    // The reference: a silent install of the same build into the same default directory.
    RunResult silent = RunInstaller(L"/s");
    ASSERT_TRUE(silent.finished);
    InstallState reference = Capture(kDefaultDir);
    ASSERT_FALSE(reference.files.empty());
    CleanUp();

    test::ScopedJournal journal(folder_ + L"\\journal.txt");
    // The report program keeps running, so the worker waits in its report step.
    test::ScopedEnvironment linger(L"KESTRO_LINGER_MS", L"2500");
    test::ScopedEnvironment lingerer(L"KESTRO_LINGER_PROGRAM", L"TallyRelay.exe");
    ProgressSubscriber subscriber;
    WizardRun run;
    HWND welcome = run.waitFor(Page::Welcome);
    ASSERT_NE(nullptr, welcome);
    SendMessageW(welcome, kSubscribe, reinterpret_cast<WPARAM>(subscriber.window()), 0);
    std::vector<DWORD> before = run.threads();
    WizardRun::click(welcome, kQuickInstall);
    ASSERT_TRUE(subscriber.waitFor(0, 20000));

    // Keep the worker in its report step until the bar has reached 94 and waited there.
    ASSERT_FALSE(journal.waitForProgram(L"TallyRelay.exe", 30000).empty());
    std::vector<DWORD> started;
    for (DWORD id : run.threads()) {
        if (std::find(before.begin(), before.end(), id) == before.end()) started.push_back(id);
    }
    SuspendedThreads worker(started);
    ASSERT_GT(worker.count(), 0u);
    ASSERT_TRUE(subscriber.waitFor(94, 30000));
    HWND progress = run.waitFor(Page::Progress, 1000);
    ASSERT_NE(nullptr, progress);
    // A close request and Escape end nothing on this page.
    PostMessageW(progress, WM_CLOSE, 0, 0);
    PostMessageW(progress, WM_COMMAND, IDCANCEL, 0);
    Sleep(200);
    ULONGLONG holdStart = GetTickCount64();
    Sleep(1500);
    ULONGLONG resumedAt = GetTickCount64();
    worker.resume();

    DWORD exitCode = 99;
    ASSERT_TRUE(run.waitForExit(kInstallTimeoutMs, &exitCode));
    EXPECT_EQ(0u, exitCode);
    std::vector<ProgressSubscriber::Arrival> arrivals = subscriber.arrivals();
    ASSERT_GE(arrivals.size(), 3u);
    EXPECT_EQ(0, arrivals.front().value);
    EXPECT_EQ(100, arrivals.back().value);
    for (size_t i = 1; i < arrivals.size(); ++i) EXPECT_LE(arrivals[i - 1].value, arrivals[i].value) << "at " << i;
    for (const auto& a : arrivals) {
        EXPECT_FALSE(a.at >= holdStart && a.at < resumedAt) << "posted while held: " << a.value;
        if (a.at < resumedAt) {
            EXPECT_LE(a.value, 94);
        }
    }
    EXPECT_NE(arrivals.end(), std::find_if(arrivals.begin(), arrivals.end(), [](const auto& a) { return a.value == 95; }));

    // The product was started from the installed directory, and the quick install reported.
    std::vector<test::JournalEntry> product = journal.waitForProgram(L"kestro.exe", 15000);
    ASSERT_EQ(1u, product.size());
    EXPECT_EQ(kDefaultDir + L"\\kestro.exe", test::QuotedProgram(product[0].commandLine));
    EXPECT_TRUE(Reported(journal, kQuickReport));
    EXPECT_FALSE(Reported(journal, kCancelReport));

    InstallState installed = Capture(kDefaultDir);
    EXPECT_TRUE(installed.files == reference.files) << CompareWithPayload(kDefaultDir);
    EXPECT_EQ(reference.registry, installed.registry);
    EXPECT_EQ(reference.shortcuts, installed.shortcuts);
    // autorun cleared: the earlier autostart value is neither replaced nor removed.
    EXPECT_EQ(kEarlierAutostart, test::RegistryText(test::ReadRegistryValue(HKEY_LOCAL_MACHINE, kRunKey, L"kestro")));
}

TEST_F(Wizard, CustomPathBackAndForthThenInstallWithoutAndWithAutostart) {
    const std::wstring dir = L"C:\\Games\\kestro-custom";
    CreateDirectoryW(L"C:\\Games", nullptr);
    CreateDirectoryW(dir.c_str(), nullptr);  // so that the page asks before it installs there
    {
        WizardRun run;
        HWND welcome = run.waitFor(Page::Welcome);
        ASSERT_NE(nullptr, welcome);
        EXPECT_EQ(PathTextWidth(kDefaultDir) / 2 + 244, ChangePathButtonX(welcome));

        WizardRun::click(welcome, kChangePath);
        HWND custom = run.waitFor(Page::Custom);
        ASSERT_NE(nullptr, custom);
        EXPECT_EQ(kDefaultDir, WizardRun::fieldText(custom));
        // A refused install keeps the field's text as the directory: answer no to the question.
        WizardRun::setFieldText(custom, dir);
        WizardRun::click(custom, kNext);
        ASSERT_TRUE(run.answerMessage(kFolderExists, kNo));
        // Dragged above the top of the screen before going back.
        SetWindowPos(custom, nullptr, 37, -45, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        WizardRun::click(custom, kBack);
        ASSERT_TRUE(run.waitUntilGone(Page::Custom));
        ASSERT_EQ(welcome, run.waitFor(Page::Welcome));
        for (int i = 0; i < 100 && !IsWindowVisible(welcome); ++i) Sleep(20);
        EXPECT_TRUE(IsWindowVisible(welcome));
        RECT place = {};
        GetWindowRect(welcome, &place);
        EXPECT_EQ(37, place.left);
        EXPECT_EQ(-45, place.top);
        // The welcome page shows the new directory: the button stands right of it.
        EXPECT_EQ(PathTextWidth(dir) / 2 + 244, ChangePathButtonX(welcome));

        // Forth again: the new page shows the directory; install without autostart.
        WizardRun::click(welcome, kChangePath);
        custom = run.waitFor(Page::Custom);
        ASSERT_NE(nullptr, custom);
        EXPECT_EQ(dir, WizardRun::fieldText(custom));
        WizardRun::releaseOver(custom, kAutostartBox);
        WizardRun::click(custom, kNext);
        ASSERT_TRUE(run.answerMessage(kFolderExists, kYes));
        DWORD exitCode = 99;
        ASSERT_TRUE(run.waitForExit(kInstallTimeoutMs, &exitCode));
        EXPECT_EQ(0u, exitCode);
        EXPECT_EQ("", CompareWithPayload(dir));
        EXPECT_EQ(dir, test::RegistryText(test::ReadRegistryValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation")));
        EXPECT_EQ(kEarlierAutostart,
                  test::RegistryText(test::ReadRegistryValue(HKEY_LOCAL_MACHINE, kRunKey, L"kestro")));
    }
    {
        // Again, now into the earlier installation's directory, with the autostart box left checked.
        WizardRun run;
        HWND welcome = run.waitFor(Page::Welcome);
        ASSERT_NE(nullptr, welcome);
        EXPECT_EQ(PathTextWidth(dir) / 2 + 244, ChangePathButtonX(welcome));
        WizardRun::click(welcome, kChangePath);
        HWND custom = run.waitFor(Page::Custom);
        ASSERT_NE(nullptr, custom);
        EXPECT_EQ(dir, WizardRun::fieldText(custom));
        WizardRun::click(custom, kNext);
        ASSERT_TRUE(run.answerMessage(kFolderExists, kYes));
        DWORD exitCode = 99;
        ASSERT_TRUE(run.waitForExit(kInstallTimeoutMs, &exitCode));
        EXPECT_EQ(0u, exitCode);
        EXPECT_EQ("", CompareWithPayload(dir));
        EXPECT_EQ(L"\"" + dir + L"\\kestro.exe\"",
                  test::RegistryText(test::ReadRegistryValue(HKEY_LOCAL_MACHINE, kRunKey, L"kestro")));
    }
}

TEST_F(Wizard, CancelOnTheWelcomePage) {
    test::ScopedJournal journal(folder_ + L"\\journal.txt");
    ProgressSubscriber subscriber;
    WizardRun run;
    HWND welcome = run.waitFor(Page::Welcome);
    ASSERT_NE(nullptr, welcome);
    SendMessageW(welcome, kSubscribe, reinterpret_cast<WPARAM>(subscriber.window()), 0);
    // Continue keeps the page; the close request asks again; quit ends the installer.
    WizardRun::click(welcome, kClose);
    HWND quit = run.waitFor(Page::Quit);
    ASSERT_NE(nullptr, quit);
    WizardRun::click(quit, kContinue);
    ASSERT_TRUE(run.waitUntilGone(Page::Quit));
    EXPECT_TRUE(run.running());
    PostMessageW(welcome, WM_CLOSE, 0, 0);
    quit = run.waitFor(Page::Quit);
    ASSERT_NE(nullptr, quit);
    WizardRun::click(quit, kQuit);
    DWORD exitCode = 99;
    ASSERT_TRUE(run.waitForExit(30000, &exitCode));
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ(std::vector<int>{-100}, subscriber.values());
    EXPECT_TRUE(Reported(journal, kCancelReport));
    EXPECT_TRUE(NothingInstalled(kDefaultDir));
}

TEST_F(Wizard, CancelOnTheCustomPage) {
    test::ScopedJournal journal(folder_ + L"\\journal.txt");
    ProgressSubscriber subscriber;
    WizardRun run;
    HWND welcome = run.waitFor(Page::Welcome);
    ASSERT_NE(nullptr, welcome);
    SendMessageW(welcome, kSubscribe, reinterpret_cast<WPARAM>(subscriber.window()), 0);
    WizardRun::click(welcome, kChangePath);
    HWND custom = run.waitFor(Page::Custom);
    ASSERT_NE(nullptr, custom);
    WizardRun::click(custom, kClose);
    HWND quit = run.waitFor(Page::Quit);
    ASSERT_NE(nullptr, quit);
    WizardRun::click(quit, kQuit);
    DWORD exitCode = 99;
    ASSERT_TRUE(run.waitForExit(30000, &exitCode));
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ(std::vector<int>{-100}, subscriber.values());
    EXPECT_TRUE(Reported(journal, kCancelReport));
    EXPECT_TRUE(NothingInstalled(kDefaultDir));
}

class RunningProduct : public Wizard {
protected:
    void SetUp() override {
        Wizard::SetUp();
        journal_ = std::make_unique<test::ScopedJournal>(folder_ + L"\\journal.txt");
        std::wstring line = L"\"" + test::SampleProductDir() + L"\\kestro.exe\" --window";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
        CloseHandle(info.hThread);
        product_ = info.hProcess;
        productId_ = info.dwProcessId;
        for (int i = 0; i < 500 && !MarkedProductWindow(); ++i) Sleep(20);
        ASSERT_TRUE(MarkedProductWindow());
    }
    void TearDown() override {
        if (product_) {
            test::EndProcesses({productId_});
            CloseHandle(product_);
        }
        journal_.reset();
        Wizard::TearDown();
    }
    static bool MarkedProductWindow() {
        struct Find {
            static BOOL CALLBACK Visit(HWND w, LPARAM found) {
                if (GetPropW(w, L"{625922BE-A44B-40a8-B944-805C674807A5}") != w) return TRUE;
                *reinterpret_cast<bool*>(found) = true;
                return FALSE;
            }
        };
        bool found = false;
        EnumWindows(Find::Visit, reinterpret_cast<LPARAM>(&found));
        return found;
    }
    std::unique_ptr<test::ScopedJournal> journal_;
    HANDLE product_ = nullptr;
    DWORD productId_ = 0;
};

TEST_F(RunningProduct, DeclinedAtStartEndsTheInstallerBeforeTheWelcomePage) {
    WizardRun run;
    ASSERT_TRUE(run.answerMessage(kRunningQuestion, kNo));
    DWORD exitCode = 99;
    ASSERT_TRUE(run.waitForExit(30000, &exitCode));
    EXPECT_EQ(0u, exitCode);
    EXPECT_TRUE(Reported(*journal_, kCancelReport));
    EXPECT_TRUE(NothingInstalled(kDefaultDir));
    EXPECT_TRUE(MarkedProductWindow());  // nobody asked the product to close
}

TEST_F(RunningProduct, AcceptedAtStartClosesTheProductAndShowsTheWelcomePage) {
    WizardRun run;
    ASSERT_TRUE(run.answerMessage(kRunningQuestion, kYes));
    EXPECT_NE(nullptr, run.waitFor(Page::Welcome));
    bool closed = false;
    for (int i = 0; i < 250 && !closed; ++i) {
        for (const test::JournalEntry& e : journal_->of(L"kestro.exe")) closed |= e.commandLine == L"WM_CLOSE wParam=1";
        if (!closed) Sleep(20);
    }
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Reported(*journal_, kCancelReport));
}

TEST_F(Wizard, AgreementUncheckedRefusesTheQuickInstallAndTheCustomPage) {
    WizardRun run;
    HWND welcome = run.waitFor(Page::Welcome);
    ASSERT_NE(nullptr, welcome);
    WizardRun::releaseOver(welcome, kAgreementBox);
    WizardRun::click(welcome, kQuickInstall);
    ASSERT_TRUE(run.answerMessage(kAgreementMissing, kYes));
    WizardRun::click(welcome, kChangePath);
    ASSERT_TRUE(run.answerMessage(kAgreementMissing, kYes));
    EXPECT_EQ(nullptr, run.waitFor(Page::Custom, 500));
    EXPECT_EQ(nullptr, run.waitFor(Page::Progress, 10));
    EXPECT_TRUE(run.running());
    EXPECT_FALSE(test::Exists(kDefaultDir));  // refused before any folder was made
    // Checked again, the way to the custom page is open.
    WizardRun::releaseOver(welcome, kAgreementBox);
    WizardRun::click(welcome, kChangePath);
    EXPECT_NE(nullptr, run.waitFor(Page::Custom));
}

TEST_F(Wizard, TooLittleFreeSpaceOnTheSmallDrive) {
    if (GetDriveTypeW(L"K:\\") == DRIVE_NO_ROOT_DIR) GTEST_SKIP() << "no small drive K: (tools/test.sh maps one as root)";
    // An earlier installation on K: makes it the welcome page's directory.
    test::SetRegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", L"K:\\kestro");
    WizardRun run;
    HWND welcome = run.waitFor(Page::Welcome);
    ASSERT_NE(nullptr, welcome);
    WizardRun::click(welcome, kQuickInstall);
    ASSERT_TRUE(run.answerMessage(kQuickSpaceMissing, kYes));
    WizardRun::click(welcome, kChangePath);
    HWND custom = run.waitFor(Page::Custom);
    ASSERT_NE(nullptr, custom);
    EXPECT_EQ(L"K:\\kestro", WizardRun::fieldText(custom));
    WizardRun::click(custom, kNext);
    ASSERT_TRUE(run.answerMessage(kSpaceMissingButton, kYes));
    PostMessageW(custom, WM_COMMAND, IDOK, 0);  // Enter in the field
    ASSERT_TRUE(run.answerMessage(kSpaceMissingEnter, kYes));
    EXPECT_EQ(nullptr, run.waitFor(Page::Progress, 500));
    EXPECT_TRUE(run.running());
}

TEST_F(Wizard, ADriveWithoutAFolderIsRefused) {
    WizardRun run;
    HWND welcome = run.waitFor(Page::Welcome);
    ASSERT_NE(nullptr, welcome);
    WizardRun::click(welcome, kChangePath);
    HWND custom = run.waitFor(Page::Custom);
    ASSERT_NE(nullptr, custom);
    // The next button drops the backslash of a bare drive, which then is no location.
    WizardRun::setFieldText(custom, L"C:\\");
    WizardRun::click(custom, kNext);
    ASSERT_TRUE(run.answerMessage(kFolderExists, kYes));
    ASSERT_TRUE(run.answerMessage(kDirectoryMissing, kYes));
    // Enter keeps it and asks about the existing folder first: no keeps the page.
    PostMessageW(custom, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(run.answerMessage(kFolderExists, kNo));
    // A drive that does not exist.
    wchar_t letter = L'Q';
    while (letter > L'L' && GetDriveTypeW((std::wstring(1, letter) + L":\\").c_str()) != DRIVE_NO_ROOT_DIR) --letter;
    WizardRun::setFieldText(custom, std::wstring(1, letter) + L":\\kestro");
    WizardRun::click(custom, kNext);
    ASSERT_TRUE(run.answerMessage(kDirectoryMissing, kYes));
    EXPECT_EQ(nullptr, run.waitFor(Page::Progress, 500));
    EXPECT_TRUE(run.running());
}

}  // namespace
}  // namespace kestro::e2e
