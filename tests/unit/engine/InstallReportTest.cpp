/*
 * Tests SendInstallReport. The vendor key picks the report's /0 or /1 form, and each report row
 * becomes a quoted program in the install directory plus its arguments. A row whose line would
 * exceed 259 characters is logged and skipped, and a code page 936 directory reaches the run as
 * UTF-16.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "Journal.h"
#include "RunRecorder.h"
#include "TestSupport.h"
#include "engine/InstallReport.h"

namespace kestro {
namespace {

using test::RunRecorder;

class InstallReportTest : public ::testing::Test {
protected:
    // gManifest is process-wide, so each test starts from an empty install log and the copy-form
    // directory.
    void SetUp() override {
        test::ClearInstallLog();
        strcpy(gManifest.InstallDir, "C:/Program Files/kestro_pmhv/");  // the worker's copy form
    }
    // Removes the vendor key so the machine is left looking like a first install for later tests.
    void TearDown() override { test::SetVendorKey(false); }
    RunRecorder recorder_;
};

TEST_F(InstallReportTest, TheVendorKeyChoosesBetweenFirstInstallAndReinstall) {
    const struct { bool vendorKey; const wchar_t* line; } cases[] = {
        {false, L"\"C:/Program Files/kestro_pmhv/TallyRelay.exe\" 0000_2014/3.8660.21950/0 install"},
        {true, L"\"C:/Program Files/kestro_pmhv/TallyRelay.exe\" 0000_2014/3.8660.21950/1 install"},
    };
    for (const auto& c : cases) {
        RunRecorder::runs().clear();
        test::SetVendorKey(c.vendorKey);
        // Confirms that the key the helper sets is the one VendorKeyExists reads.
        EXPECT_EQ(c.vendorKey, VendorKeyExists());
        SendInstallReport();
        ASSERT_EQ(1u, RunRecorder::runs().size()) << c.vendorKey;
        EXPECT_EQ(c.line, RunRecorder::runs()[0].commandLine);
        EXPECT_EQ(3000u, RunRecorder::runs()[0].waitMs);
    }
}

TEST_F(InstallReportTest, EveryRowRunsAndOneThatWouldNotFitIsSkippedAndLogged) {
    // The directory leaves room for 259 characters with the short program and not with the long one.
    // 247 bytes of directory, two quotation marks, "a.exe" and " 1234": 259 characters.
    std::string dir = "C:/" + std::string(243, 'd') + "/";
    strcpy(gManifest.InstallDir, dir.c_str());
    const char* rows[] = {"a.exe 1234", "toolong.exe 1", "b.exe 5678"};
    // The middle row is the overlong one, and the third shows that skipping a row does not stop
    // the rest.
    gManifest.firstInstallReports = {3, rows};
    test::SetVendorKey(false);
    SendInstallReport();
    auto& runs = RunRecorder::runs();
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(259u, runs[0].commandLine.size());
    EXPECT_EQ(L"\"" + test::Widen936(dir) + L"a.exe\" 1234", runs[0].commandLine);
    EXPECT_EQ(L"\"" + test::Widen936(dir) + L"b.exe\" 5678", runs[1].commandLine);
    std::string log = test::InstallLog();
    // The skipped row's own text is logged, followed by three blanks and the number.
    EXPECT_NE(std::string::npos, log.find("command line too long, not run: toolong.exe 1   206\r\n")) << log;
}

TEST_F(InstallReportTest, ADirectoryInCodePage936BecomesWide) {
    // The whole directory must convert as one; treating the trail byte as a separator would
    // corrupt the second folder name.
    strcpy(gManifest.InstallDir, "D:/\xd3\xce\xcf\xb7/\x81\x5c/");  // D:/游戏/乗/, 乗 ends in byte 0x5C
    test::SetVendorKey(false);
    SendInstallReport();
    ASSERT_EQ(1u, RunRecorder::runs().size());
    EXPECT_EQ(L"\"D:/\u6e38\u620f/\u4e57/TallyRelay.exe\" 0000_2014/3.8660.21950/0 install",
              RunRecorder::runs()[0].commandLine);
}

}  // namespace
}  // namespace kestro
