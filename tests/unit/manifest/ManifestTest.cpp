/*
 * Pins the manifest that BuildManifestValues produces for this build: list counts, that every
 * payload, delete and uninstall row fits a 260-byte path buffer, the fixed texts and flags, and
 * the shapes of the delete and payload lists. Each test builds its own copy, so no test depends on
 * shared manifest state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "manifest/InstallManifest.h"

namespace kestro {
namespace {

// Each row must be at most 259 bytes so it fits a 260-byte path buffer with its terminator.
TEST(Manifest, ListsHoldTheirCountsAndRowsFitTheirFields) {
    const InstallManifest m = BuildManifestValues();
    EXPECT_EQ(112, m.PayloadTable.count);
    EXPECT_EQ(33, m.DeleteList.count);
    EXPECT_EQ(5, m.uninstallCommands.count);
    EXPECT_EQ(1, m.firstInstallReports.count);
    EXPECT_EQ(1, m.reinstallReports.count);
    for (const ManifestList* list : {&m.PayloadTable, &m.DeleteList, &m.uninstallCommands}) {
        for (int i = 0; i < list->count; ++i) EXPECT_LE(strlen(list->rows[i]), 259u) << list->rows[i];
    }
}

// The agreement address is checked only by its page suffix and the home page only for being set,
// so those texts can change without breaking this test.
TEST(Manifest, ValuesOfThisBuild) {
    const InstallManifest m = BuildManifestValues();
    EXPECT_EQ(1, m.createShortcuts);
    EXPECT_STREQ("{PROGRAMFILES}/kestro_pmhv", m.InstallDir);
    EXPECT_STREQ("kestro_pmhv", m.folderName);
    EXPECT_STREQ("kestro_pmhv", m.windowTitle);
    // "Kestro_Vantra会员专用版" in code page 936
    EXPECT_STREQ("Kestro_Vantra\xbb\xe1\xd4\xb1\xd7\xa8\xd3\xc3\xb0\xe6", m.displayName);
    EXPECT_STREQ(m.displayName, m.shortcutName);
    EXPECT_STREQ("0000_2014/3.8660.21950/2 startinstall", m.startReportArgs);
    EXPECT_STREQ("0000_2014/3.8660.21950/3 cancelinstall", m.cancelReportArgs);
    EXPECT_STREQ("0000_2014/3.8660.21950/4 quickinstall", m.quickReportArgs);
    EXPECT_EQ(1, m.autorun);
    EXPECT_EQ(1, m.launchAfterInstall);
    EXPECT_STREQ("Uninstall.exe", m.uninstallerCommand);
    EXPECT_STREQ("Uninstall.exe -s", m.quietUninstallerCommand);
    EXPECT_NE(nullptr, strstr(m.agreementAddress, "/html/userduty.htm"));
    EXPECT_NE(nullptr, m.homePageAddress);
    const char* uninstall[] = {"0000_2014/3.8660.21950", "TallyRelay.exe 0000_2014/3.8660.21950 uninstall",
                               "netStackFix.exe", "VEVuziv.exe uninstall_icon", "VEVuziv64.exe uninstall_icon"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(uninstall[i], m.uninstallCommands.rows[i]);
    EXPECT_STREQ("TallyRelay.exe 0000_2014/3.8660.21950/0 install", m.firstInstallReports.rows[0]);
    EXPECT_STREQ("TallyRelay.exe 0000_2014/3.8660.21950/1 install", m.reinstallReports.rows[0]);
    EXPECT_EQ(0, m.hideShortcutOption);
    EXPECT_EQ(0, m.hideAutorunOption);
    EXPECT_EQ(0, m.silentByDefault);
    EXPECT_EQ(0, m.promptAfterSilentInstall);
    EXPECT_EQ(0, m.offers.offerShownCount);
    EXPECT_EQ(0, m.offers.offerSelected[0]);
}

// The delete list must contain at least one of each row kind the delete code handles: a folder
// ending in '/', a row with a leading '/', a duplicate, and a row under a folder listed earlier.
TEST(Manifest, DeleteListHasEveryKindOfRow) {
    const InstallManifest m = BuildManifestValues();
    std::set<std::string> seen;
    bool folder = false, leadingSlash = false, repeated = false, insideRemovedFolder = false;
    for (int i = 0; i < m.DeleteList.count; ++i) {
        std::string row = m.DeleteList.rows[i];
        folder |= row.back() == '/';
        leadingSlash |= row.front() == '/';
        repeated |= !seen.insert(row).second;
        // seen already holds the current row, so the row != earlier test keeps a folder row from
        // matching itself.
        for (const std::string& earlier : seen) {
            insideRemovedFolder |= earlier.back() == '/' && row != earlier && row.rfind(earlier, 0) == 0;
        }
    }
    EXPECT_TRUE(folder);
    EXPECT_TRUE(leadingSlash);
    EXPECT_TRUE(repeated);
    EXPECT_TRUE(insideRemovedFolder);
}

// Payload rows are unique relative file paths with forward slashes only, and the first row is the
// main program.
TEST(Manifest, PayloadRowsAreRelativeFilePaths) {
    const InstallManifest m = BuildManifestValues();
    std::set<std::string> rows;
    for (int i = 0; i < m.PayloadTable.count; ++i) {
        std::string row = m.PayloadTable.rows[i];
        EXPECT_NE('/', row.front()) << row;
        EXPECT_NE('/', row.back()) << row;
        EXPECT_EQ(std::string::npos, row.find('\\')) << row;
        EXPECT_TRUE(rows.insert(row).second) << "repeated row " << row;
    }
    EXPECT_STREQ("kestro.exe", m.PayloadTable.rows[0]);
}

}  // namespace
}  // namespace kestro
