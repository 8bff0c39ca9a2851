/*
 * Checks RunAndWait, which starts a command line exactly as given, in the caller's current
 * directory, and waits up to the stated milliseconds. A program still running at the deadline is
 * left running. One that cannot start is passed over without a log line. A line longer than the
 * buffer is logged and not run. An optional held file handle is closed once the process exists.
 * Each test copies the sample program into a fresh folder and reads the journal it writes.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Journal.h"
#include "TestSupport.h"
#include "engine/ProgramRunner.h"

namespace kestro {
namespace {

class RunAndWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::FreshFolder(L"runner dir");
        test::CopySampleProgram(dir_, L"TallyRelay.exe");
        cwd_ = test::FreshFolder(L"runner cwd");
        test::ClearInstallLog();
    }
    std::wstring dir_, cwd_;
};

TEST_F(RunAndWaitTest, RunsTheCommandLineVerbatimInTheCallersDirectory) {
    test::ScopedJournal journal(cwd_ + L"\\journal.txt");
    test::ScopedCurrentDirectory cd(cwd_);
    std::wstring line = L"\"" + dir_ + L"\\TallyRelay.exe\" a \"b c\"";
    RunAndWait(line.c_str(), 30000);
    auto entries = journal.entries();  // the program has ended: its line is there
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(L"TallyRelay.exe", entries[0].program);
    EXPECT_EQ(line, entries[0].commandLine);
    EXPECT_EQ(cwd_, entries[0].cwd);
}

TEST_F(RunAndWaitTest, AProgramThatOutlivesTheWaitIsLeftRunning) {
    ASSERT_TRUE(test::ProcessesNamed(L"TallyRelay.exe").empty());
    test::ScopedJournal journal(cwd_ + L"\\journal.txt");
    test::ScopedEnvironment linger(L"KESTRO_LINGER_MS", L"90000");
    test::ScopedEnvironment only(L"KESTRO_LINGER_PROGRAM", L"TallyRelay.exe");
    std::wstring line = L"\"" + dir_ + L"\\TallyRelay.exe\" x";
    // Only 300 ms against a program that outlives them, so RunAndWait returns while it still runs
    // and the test ends it itself.
    RunAndWait(line.c_str(), 300);
    auto running = test::ProcessesNamed(L"TallyRelay.exe");
    EXPECT_EQ(1u, running.size());
    test::EndProcesses(running);
    EXPECT_EQ(1u, journal.entries().size());
}

TEST_F(RunAndWaitTest, AProgramThatDoesNotStartIsSkippedSilently) {
    RunAndWait(L"\"C:\\kestro-tests\\no such\\program.exe\" x", 30000);
    EXPECT_EQ("", test::InstallLog());
}

TEST_F(RunAndWaitTest, ACommandLineLongerThanTheBufferIsNotRunButLogged) {
    test::ScopedJournal journal(cwd_ + L"\\journal.txt");
    // The 1200 bytes of arguments alone exceed the buffer; the log repeats the start of the line,
    // folder included.
    std::wstring line = L"\"" + dir_ + L"\\TallyRelay.exe\" " + std::wstring(1200, L'a');
    RunAndWait(line.c_str(), 30000);
    EXPECT_TRUE(journal.entries().empty());
    std::string log = test::InstallLog();
    EXPECT_NE(std::string::npos, log.find("command line too long, not run: \"C:\\kestro-tests\\runner dir\\TallyRelay.exe"))
        << log;
}

TEST_F(RunAndWaitTest, HeldImageIsReleasedOnceTheProcessExists) {
    std::wstring program = dir_ + L"\\TallyRelay.exe";
    std::wstring line = L"\"" + program + L"\"";
    // The test opens the image with read sharing only, as the installer would hold it. Passing the
    // handle lets RunAndWait close it, which leaves held empty.
    UniqueFile held(CreateFileW(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    test::ScopedJournal journal(cwd_ + L"\\journal.txt");
    RunAndWait(line.c_str(), 30000, &held);
    EXPECT_FALSE(held);
    EXPECT_EQ(1u, journal.entries().size());  // started although the installer held its file
}

}  // namespace
}  // namespace kestro
