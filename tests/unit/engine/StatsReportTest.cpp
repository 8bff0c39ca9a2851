/*
 * Checks the stats reports. Each report writes a fresh copy of a tool into the temporary folder,
 * named by a prefix plus hex digits plus ".tmp", and runs it through RunAndWait with its quoted
 * path, the event's arguments and a 1000 ms wait. The copy is held so that no other program can
 * write, delete or rename it until its process exists. A copy changed between being written and
 * being held is not run, and a copy is marked for deletion at the next restart. The recorder's
 * probe and the written hook let tests act at those two moments.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <regex>
#include <set>

#include "Journal.h"
#include "RunRecorder.h"
#include "TestSupport.h"
#include "engine/StatsReport.h"

namespace kestro {
namespace {

using test::RecordedRun;
using test::RunRecorder;

// What another program of the user could do to the copy while the installer holds it.
struct Attempts {
    // Each field holds the GetLastError value of one attempt, or 0 when the attempt succeeded.
    DWORD write = 0, remove = 0, rename = 0;
};
Attempts gAttempts;

void TryToReplace(const RecordedRun& run) {
    std::wstring path = test::QuotedProgram(run.commandLine);
    // Full sharing is asked for, so only the installer's own hold on the file can make this open
    // fail.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    gAttempts.write = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    gAttempts.remove = DeleteFileW(path.c_str()) ? 0 : GetLastError();
    gAttempts.rename = MoveFileW(path.c_str(), (path + L".moved").c_str()) ? 0 : GetLastError();
}

class StatsReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = test::FreshFolder(L"stats temp with blanks");
        // Both TMP and TEMP point to a folder with blanks, since GetTempPathW reads TMP first and
        // then TEMP.
        tmp_ = std::make_unique<test::ScopedEnvironment>(L"TMP", temp_);
        temp2_ = std::make_unique<test::ScopedEnvironment>(L"TEMP", temp_);
        test::ClearInstallLog();
    }
    void TearDown() override { SetStatsToolWrittenHookForTesting(nullptr); }

    // The copy a run started: in the temporary folder, named prefix + hex digits + ".tmp".
    std::wstring CopyOf(const RecordedRun& run, const wchar_t* prefix) {
        std::wstring path = test::QuotedProgram(run.commandLine);
        std::wstring name = test::FileNameOf(path);
        EXPECT_EQ(temp_ + L"\\" + name, path);
        // The hex part may run from one to four digits, in either case.
        EXPECT_TRUE(std::regex_match(test::Utf8(name), std::regex(test::Utf8(prefix) + "[0-9A-Fa-f]{1,4}\\.tmp",
                                                                     std::regex::icase)))
            << test::Utf8(name);
        return path;
    }

    std::wstring temp_;
    std::unique_ptr<test::ScopedEnvironment> tmp_, temp2_;
    RunRecorder recorder_;
};

TEST_F(StatsReportTest, EveryReportRunsANewCopyWithTheEventsArguments) {
    SendStartReport();
    SendStartReport();
    SendQuickInstallReport();
    SendCancelReport();
    const char* arguments[] = {"0000_2014/3.8660.21950/2 startinstall", "0000_2014/3.8660.21950/2 startinstall",
                               "0000_2014/3.8660.21950/4 quickinstall", "0000_2014/3.8660.21950/3 cancelinstall"};
    auto& runs = RunRecorder::runs();
    ASSERT_EQ(4u, runs.size());
    std::set<std::wstring> copies;
    for (size_t i = 0; i < runs.size(); ++i) {
        std::wstring copy = CopyOf(runs[i], L"Ver");
        // The folder holds blanks: only the quotation marks keep it one program path.
        EXPECT_EQ(L"\"" + copy + L"\" " + test::Widen936(arguments[i]), runs[i].commandLine);
        EXPECT_EQ(1000u, runs[i].waitMs);
        copies.insert(copy);
    }
    // Four distinct paths show that no report reuses another's copy.
    EXPECT_EQ(4u, copies.size());
    for (const auto& copy : copies) EXPECT_EQ("new content", test::ReadFileBytes(copy)) << test::Utf8(copy);
}

TEST_F(StatsReportTest, ADeclinedOfferReportsFromAColCopy) {
    SendOfferDeclineReport("0000_2014/offer/7");
    auto& runs = RunRecorder::runs();
    ASSERT_EQ(1u, runs.size());
    std::wstring copy = CopyOf(runs[0], L"Col");
    EXPECT_EQ(L"\"" + copy + L"\" 0000_2014/offer/7 canceladdsoftware", runs[0].commandLine);
}

TEST_F(StatsReportTest, TheCopyCannotBeReplacedUntilItsProcessExists) {
    // The probe runs at the moment the copy would start, while the installer still holds it.
    RunRecorder::probe() = &TryToReplace;
    gAttempts = {};
    SendStartReport();
    ASSERT_EQ(1u, RunRecorder::runs().size());
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), gAttempts.write);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), gAttempts.remove);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), gAttempts.rename);
    // Released once the process exists: the copy is left as it was, and others may open it again.
    std::wstring copy = test::QuotedProgram(RunRecorder::runs()[0].commandLine);
    EXPECT_EQ("new content", test::ReadFileBytes(copy));
    // Share mode 0 succeeds only when no other handle to the file is open, so this shows the
    // installer let go of its hold.
    HANDLE file = CreateFileW(copy.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, file);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

HANDLE gIntruder = INVALID_HANDLE_VALUE;

TEST_F(StatsReportTest, ACopyChangedBeforeTheInstallerHoldsItIsNotRun) {
    // Each swap runs through the written hook, after the copy is written and before it is held.
    // "new_content" keeps the 11-byte size, and the third case deletes and rebuilds the file with
    // one byte changed.
    const struct { const char* what; void (*swap)(const wchar_t* path); } cases[] = {
        {"other program, other size", [](const wchar_t* path) { test::WriteFileBytes(path, "MZ evil"); }},
        {"other program, same size", [](const wchar_t* path) { test::WriteFileBytes(path, "new_content"); }},
        {"replaced by a new file",
         [](const wchar_t* path) {
             DeleteFileW(path);
             test::WriteFileBytes(path, "new contenT");
         }},
        {"held open for writing",
         [](const wchar_t* path) {
             gIntruder = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
         }},
    };
    for (const auto& c : cases) {
        RunRecorder::runs().clear();
        test::ClearInstallLog();
        SetStatsToolWrittenHookForTesting(c.swap);
        SendStartReport();
        // The intruder handle has to stay open through the report, so it is closed only afterwards
        // and reset before the next case.
        if (gIntruder != INVALID_HANDLE_VALUE) CloseHandle(gIntruder);
        gIntruder = INVALID_HANDLE_VALUE;
        EXPECT_TRUE(RunRecorder::runs().empty()) << c.what;
        EXPECT_NE(std::string::npos, test::InstallLog().find("not run")) << c.what;
    }
}

TEST_F(StatsReportTest, TheCopyIsDeletedAtTheNextRestart) {
    SendStartReport();
    ASSERT_EQ(1u, RunRecorder::runs().size());
    std::wstring name = test::FileNameOf(test::QuotedProgram(RunRecorder::runs()[0].commandLine));
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager",
                                           0, KEY_READ, &key));
    // Room for 65536 characters; a larger value fails the status check with ERROR_MORE_DATA.
    std::wstring pending(65536, L'\0');
    DWORD size = static_cast<DWORD>(pending.size() * sizeof(wchar_t));
    LONG status = RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(pending.data()), &size);
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, status);
    // RegQueryValueExW reports the size in bytes, so it is turned into characters here.
    pending.resize(size / sizeof(wchar_t));
    // Pairs of names: the copy, then an empty target (deletion).
    std::wstring entry = temp_ + L"\\" + name;
    // In the multi-string, the copy's name ends with its own terminator and the empty target adds
    // a second one, so "name\0\0" marks a deletion. find also matches when a prefix stands before
    // the path.
    size_t at = pending.find(entry + L'\0' + L'\0');
    EXPECT_NE(std::wstring::npos, at) << test::Utf8(entry);
}

TEST_F(StatsReportTest, ACommandLineThatWouldNotFitIsNotRunAndLeavesNoCopy) {
    // With 259 bytes of arguments the line cannot fit, so nothing runs and no copy is left in the
    // temporary folder.
    std::string arguments(259, 'a');
    SendStatsReport("Ver", arguments.c_str());
    EXPECT_TRUE(RunRecorder::runs().empty());
    EXPECT_TRUE(test::FilesIn(temp_).empty());
    std::string log = test::InstallLog();
    // The log quotes the arguments, not the program's path.
    EXPECT_NE(std::string::npos, log.find("command line too long, not run: " + arguments + "   206\r\n")) << log;
}

}  // namespace
}  // namespace kestro
