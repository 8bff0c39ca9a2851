// The custom page's folder browser: the installation directory it makes of a chosen folder.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "TestSupport.h"
#include "platform/Cp936.h"
#include "wizard/SecondMainDlg.h"

namespace kestro {
namespace {

TEST(BrowsedInstallDir, AppendsTheFolderNameOnceWithOneSeparator) {
    const struct {
        const wchar_t* chosen;
        const char* folderName;
        std::wstring expected;
    } cases[] = {
        {L"D:\\Games", "kestro_pmhv", L"D:\\Games\\kestro_pmhv"},
        {L"D:\\", "kestro_pmhv", L"D:\\kestro_pmhv"},                // a drive root: no doubled separator
        {L"D:\\Games", "", L"D:\\Games\\kestro"},                      // no folder name in the manifest
        {L"D:\\Games", nullptr, L"D:\\Games\\kestro"},
        {L"C:\\\u6e38\u620f", "kestro_pmhv", L"C:\\\u6e38\u620f\\kestro_pmhv"},  // 游戏
        // 乗 ends in the byte 0x5C in code page 936; it is no separator, so one is added.
        {L"C:\\\u4e57", "kestro_pmhv", L"C:\\\u4e57\\kestro_pmhv"},
    };
    for (const auto& c : cases) {
        char installDir[kPathCapacity] = "unchanged";
        BrowsedInstallDir(c.chosen, c.folderName, installDir);
        EXPECT_EQ(c.expected, test::Widen936(installDir)) << test::Utf8(c.chosen);
    }
}

TEST(BrowsedInstallDir, EachPartIsAppendedOnlyWhenItFits) {
    char installDir[kPathCapacity];
    // 258 bytes: the separator still fits, the folder name no longer does.
    std::wstring chosen = L"D:\\" + std::wstring(255, L'a');
    BrowsedInstallDir(chosen.c_str(), "kestro_pmhv", installDir);
    EXPECT_EQ(chosen + L"\\", test::Widen936(installDir));
    // 259 bytes: neither fits; the chosen folder stays as it is.
    chosen += L"a";
    BrowsedInstallDir(chosen.c_str(), "kestro_pmhv", installDir);
    EXPECT_EQ(chosen, test::Widen936(installDir));
    // More than 259 bytes cannot be held at all: the directory is left as it was.
    strcpy(installDir, "C:\\before");
    chosen += L"b";
    BrowsedInstallDir(chosen.c_str(), "kestro_pmhv", installDir);
    EXPECT_STREQ("C:\\before", installDir);
}

}  // namespace
}  // namespace kestro
