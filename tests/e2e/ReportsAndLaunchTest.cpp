// What a silent install starts, seen through the sample product's journal: StatsTool's start
// report, the product's report program, the icon program and the product itself, each with its
// command line and working directory; the channel id from the installer's name.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <regex>
#include <string>

#include "InstallerDriver.h"
#include "Journal.h"
#include "TestSupport.h"
#include "kestro_codec.h"

namespace kestro::e2e {
namespace {

using test::JournalEntry;

const std::wstring kStart = L"0000_2014/3.8660.21950/2 startinstall";
// "Kestro_Vantra会员专用版"
const std::wstring kShortcut = L"Kestro_Vantra\u4f1a\u5458\u4e13\u7528\u7248";

class InstallReports : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteFileW(L"C:\\Windows\\install.log");
        work_ = test::FreshFolder(L"e2e reports");
        cwd_ = work_ + L"\\cwd";
        temp_ = work_ + L"\\temp with blanks";
        CreateDirectoryW(cwd_.c_str(), nullptr);
        CreateDirectoryW(temp_.c_str(), nullptr);
        journal_ = std::make_unique<test::ScopedJournal>(work_ + L"\\journal.txt");
        tmp_ = std::make_unique<test::ScopedEnvironment>(L"TMP", temp_);
        temp2_ = std::make_unique<test::ScopedEnvironment>(L"TEMP", temp_);
        cd_ = std::make_unique<test::ScopedCurrentDirectory>(cwd_);
        test::SetVendorKey(false);
    }
    void TearDown() override { test::SetVendorKey(false); }

    // A StatsTool start: a new copy in the temporary folder, the arguments, the installer's directory.
    std::wstring ExpectStatsTool(const JournalEntry& entry, const std::wstring& arguments) {
        EXPECT_TRUE(std::regex_match(test::Utf8(entry.program), std::regex("Ver[0-9A-Fa-f]{1,4}\\.tmp",
                                                                            std::regex::icase)))
            << test::Utf8(entry.program);
        std::wstring copy = temp_ + L"\\" + entry.program;
        EXPECT_EQ(L"\"" + copy + L"\" " + arguments, entry.commandLine);
        EXPECT_EQ(cwd_, entry.cwd);
        EXPECT_EQ(test::ReadFileBytes(test::SampleProductDir() + L"\\StatsTool.exe"), test::ReadFileBytes(copy));
        return copy;
    }

    void Expect(const JournalEntry& entry, const std::wstring& program, const std::wstring& commandLine) {
        EXPECT_EQ(program, entry.program);
        EXPECT_EQ(commandLine, entry.commandLine);
        EXPECT_EQ(cwd_, entry.cwd) << test::Utf8(program);
    }

    std::wstring work_, cwd_, temp_;
    std::unique_ptr<test::ScopedJournal> journal_;
    std::unique_ptr<test::ScopedEnvironment> tmp_, temp2_;
    std::unique_ptr<test::ScopedCurrentDirectory> cd_;
};

TEST_F(InstallReports, EveryProgramWithItsCommandLineAndDirectory) {
    std::wstring dir = L"C:\\Games\\report run";
    test::RemoveTree(dir);
    RunResult run = RunInstaller(L"/s x \"" + dir + L"\" 1 1");
    ASSERT_TRUE(run.finished);
    auto entries = journal_->waitFor(4);  // the product is not waited for
    ASSERT_EQ(4u, entries.size());
    std::wstring copy = ExpectStatsTool(entries[0], kStart);
    // The report program runs from the worker's "/" form of the directory.
    Expect(entries[1], L"TallyRelay.exe", L"\"C:/Games/report run/TallyRelay.exe\" 0000_2014/3.8660.21950/0 install");
    Expect(entries[2], L"VEVuziv64.exe",
           L"\"" + dir + L"\\VEVuziv64.exe\" -install_kestro_icon_animation " + kShortcut);
    Expect(entries[3], L"kestro.exe", L"\"" + dir + L"\\kestro.exe\"");
    EXPECT_EQ(std::string::npos, InstallLogText().find("not run")) << InstallLogText();

    // The copy is left for the next restart to delete.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager",
                                           0, KEY_READ, &key));
    std::wstring pending(65536, L'\0');
    DWORD size = static_cast<DWORD>(pending.size() * sizeof(wchar_t));
    RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, reinterpret_cast<BYTE*>(pending.data()),
                     &size);
    RegCloseKey(key);
    EXPECT_NE(std::wstring::npos, pending.find(copy + L'\0' + L'\0'));
}

TEST_F(InstallReports, FirstInstallThenReinstallEachWithANewStatsToolCopy) {
    std::wstring dir = L"C:\\Games\\report twice";
    test::RemoveTree(dir);
    RunResult first = RunInstaller(L"/s x \"" + dir + L"\" 0 0");
    ASSERT_TRUE(first.finished);
    test::SetVendorKey(true);  // what an earlier installation's registration leaves
    RunResult second = RunInstaller(L"/s x \"" + dir + L"\" 0 0");
    ASSERT_TRUE(second.finished);

    // Worker parameter 0 and no launch flag: neither the icon program nor the product.
    auto entries = journal_->entries();
    ASSERT_EQ(4u, entries.size());
    std::wstring firstCopy = ExpectStatsTool(entries[0], kStart);
    Expect(entries[1], L"TallyRelay.exe", L"\"C:/Games/report twice/TallyRelay.exe\" 0000_2014/3.8660.21950/0 install");
    std::wstring secondCopy = ExpectStatsTool(entries[2], kStart);
    // The second install's removal pass made "C:" the installer's current directory.
    EXPECT_EQ(L"TallyRelay.exe", entries[3].program);
    EXPECT_EQ(L"\"C:/Games/report twice/TallyRelay.exe\" 0000_2014/3.8660.21950/1 install", entries[3].commandLine);
    EXPECT_NE(firstCopy, secondCopy);
    EXPECT_TRUE(test::Exists(firstCopy));  // the first copy was still there
}

TEST_F(InstallReports, AReportProgramThatKeepsRunningDoesNotHoldTheInstall) {
    ASSERT_TRUE(test::ProcessesNamed(L"TallyRelay.exe").empty());
    std::wstring dir = L"C:\\Games\\report linger";
    test::RemoveTree(dir);
    test::ScopedEnvironment linger(L"KESTRO_LINGER_MS", L"150000");
    test::ScopedEnvironment only(L"KESTRO_LINGER_PROGRAM", L"TallyRelay.exe");
    RunResult run = RunInstaller(L"/s x \"" + dir + L"\" 0 1", 120000);
    auto lingering = test::ProcessesNamed(L"TallyRelay.exe");
    test::EndProcesses(lingering);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(1u, lingering.size());  // still running when the installer had ended: never stopped
    auto entries = journal_->entries();
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(L"TallyRelay.exe", entries[1].program);
    EXPECT_EQ(L"VEVuziv64.exe", entries[2].program);  // the worker went on
    test::RemoveTree(dir);
}

TEST_F(InstallReports, TheChannelIdOfTheInstallersName) {
    std::wstring dir = L"C:\\Games\\report channel";
    test::RemoveTree(dir);
    std::wstring downloads = work_ + L"\\downloads";
    CreateDirectoryW(downloads.c_str(), nullptr);
    std::wstring renamed = downloads + L"\\kestro_setup+A1234.exe";
    ASSERT_TRUE(CopyFileW(InstallerPath().c_str(), renamed.c_str(), FALSE));
    RunResult run = RunInstaller(L"/s x \"" + dir + L"\" 0 0", 180000, renamed);
    ASSERT_TRUE(run.finished);
    std::string stored = test::ReadFileBytes(dir + L"\\config\\subSalesID.txt");
    EXPECT_EQ(KestroEncode("A1234"), stored);
    EXPECT_EQ("A1234", KestroDecode(stored));
    EXPECT_TRUE(test::Exists(dir + L"\\config\\kestro.ini"));  // the payload's folder, not a new one
}

TEST_F(InstallReports, TheProductStartsWhenTheRunModeSaysSo) {
    const std::wstring games = L"C:\\Games\\report rows";
    const std::wstring defaultDir = L"C:\\Program Files\\kestro_pmhv";
    const std::wstring silentDefault = BuildDir() + L"\\kestro_setup_silent_default.exe";
    const struct {
        const char* row;
        std::wstring installer, arguments, dir;
        bool launched, icon;
    } cases[] = {
        {"A, launch flag 1, worker parameter 0", InstallerPath(), L"/S x \"" + games + L"\" 1 0", games, true, false},
        {"A, launch flag 0", InstallerPath(), L"/s x \"" + games + L"\" 0 1", games, false, true},
        {"B, launch flag 0", InstallerPath(), L"/verysilent x \"" + games + L"\" 0", games, false, true},
        {"B, launch flag 01", InstallerPath(), L"/verysilent x \"" + games + L"\" 01", games, true, true},
        {"C, launchAfterInstall", InstallerPath(), L"/verysilent x \"" + games + L"\"", games, true, true},
        {"D, silentByDefault", silentDefault, L"", defaultDir, true, true},
        {"E, the default directory", InstallerPath(), L"/s", defaultDir, true, true},
    };
    // A started product lingers, so that the moment the installer ends shows whether it was started.
    ASSERT_TRUE(test::ProcessesNamed(L"kestro.exe").empty());
    test::ScopedEnvironment linger(L"KESTRO_LINGER_MS", L"90000");
    test::ScopedEnvironment only(L"KESTRO_LINGER_PROGRAM", L"kestro.exe");
    for (const auto& c : cases) {
        test::RemoveTree(c.dir);
        DeleteFileW((work_ + L"\\journal.txt").c_str());
        RunResult run = RunInstaller(c.arguments, 180000, c.installer);
        auto products = test::ProcessesNamed(L"kestro.exe");
        // A product just started may not have written its line yet.
        auto product = products.empty() ? journal_->of(L"kestro.exe") : journal_->waitForProgram(L"kestro.exe");
        test::EndProcesses(products);
        ASSERT_TRUE(run.finished) << c.row;
        EXPECT_EQ(c.launched ? 1u : 0u, products.size()) << c.row;
        auto entries = journal_->entries();
        ASSERT_EQ(c.launched ? 1u : 0u, product.size()) << c.row;
        if (c.launched) {
            EXPECT_EQ(L"\"" + c.dir + L"\\kestro.exe\"", product[0].commandLine) << c.row;
            EXPECT_EQ(cwd_, product[0].cwd) << c.row;
        }
        EXPECT_EQ(c.icon ? 1u : 0u, journal_->of(L"VEVuziv64.exe").size()) << c.row;
        ASSERT_FALSE(entries.empty()) << c.row;
        ExpectStatsTool(entries[0], kStart);  // every silent row reports its start
    }
    test::RemoveTree(games);
}

}  // namespace
}  // namespace kestro::e2e
