/*
 * Checks LaunchProduct, which starts a program from the manifest's install directory in the
 * caller's current directory and returns without waiting. Its command line is the quoted path
 * alone. A path too long is logged and not started. TearDown rebuilds the manifest because each
 * test overwrites InstallDir.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "Journal.h"
#include "TestSupport.h"
#include "engine/ProductLaunch.h"
#include "manifest/InstallManifest.h"

namespace kestro {
namespace {

class LaunchProductTest : public ::testing::Test {
protected:
    void SetUp() override { test::ClearInstallLog(); }
    void TearDown() override { gManifest = BuildManifestValues(); }
};

TEST_F(LaunchProductTest, StartsTheProductWithoutWaitingFromADirectoryWithBlanks) {
    ASSERT_TRUE(test::ProcessesNamed(L"kestro.exe").empty());
    std::wstring dir = test::FreshFolder(L"launch dir with blanks");
    test::CopySampleProgram(dir, L"kestro.exe");
    std::wstring cwd = test::FreshFolder(L"launch cwd");
    test::ScopedJournal journal(cwd + L"\\journal.txt");
    test::ScopedCurrentDirectory cd(cwd);
    test::ScopedEnvironment linger(L"KESTRO_LINGER_MS", L"90000");
    test::ScopedEnvironment only(L"KESTRO_LINGER_PROGRAM", L"kestro.exe");
    // InstallDir is a narrow string, so the wide folder is converted to code page 936 first.
    strcpy(gManifest.InstallDir, test::Narrow936(dir).c_str());

    LaunchProduct(L"kestro.exe");
    auto running = test::ProcessesNamed(L"kestro.exe");  // returned while the product runs on
    EXPECT_EQ(1u, running.size());
    auto entries = journal.waitFor(1);
    test::EndProcesses(running);
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(L"kestro.exe", entries[0].program);
    // Its quoted path alone: the blank in the directory gives it no arguments.
    EXPECT_EQ(L"\"" + dir + L"\\kestro.exe\"", entries[0].commandLine);
    EXPECT_EQ(cwd, entries[0].cwd);
}

TEST_F(LaunchProductTest, APathThatWouldNotFitIsNotStartedButLogged) {
    std::string dir = "C:\\" + std::string(247, 'd');  // 250 + "\kestro.exe" = 261
    strcpy(gManifest.InstallDir, dir.c_str());
    LaunchProduct(L"kestro.exe");
    // The log line names the program, not the overlong path.
    EXPECT_NE(std::string::npos, test::InstallLog().find("command line too long, not run: kestro.exe   206"));
}

}  // namespace
}  // namespace kestro
