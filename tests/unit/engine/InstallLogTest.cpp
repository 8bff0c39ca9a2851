/*
 * Tests the install log at kInstallLogPath. It covers AppendLogLine's line format,
 * InstallLogFile's truncate and append modes with their line-end conversion, its sharing while
 * open, and that long lines are written whole.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "TestSupport.h"
#include "engine/InstallLog.h"

namespace kestro {
namespace {

TEST(InstallLog, AppendWritesTextThreeBlanksAndTheNumberWithCrLf) {
    // Deleted first so the expected text is the whole file.
    DeleteFileW(kInstallLogPath);
    AppendLogLine("C:/a/b", 5);
    AppendLogLine("D:/\xd3\xce\xcf\xb7", -2);  // code page 936 text is written as given
    EXPECT_EQ("C:/a/b   5\r\nD:/\xd3\xce\xcf\xb7   -2\r\n", test::ReadFileBytes(kInstallLogPath));
}

TEST(InstallLog, TruncateEmptiesAndLineFeedsBecomeCrLf) {
    AppendLogLine("earlier", 1);
    {
        // The block closes the log before the file is read back; Truncate drops the "earlier"
        // line.
        InstallLogFile log(InstallLogFile::Mode::Truncate);
        ASSERT_TRUE(log.isOpen());
        log.writeLine("first\nsecond");
        // writeNumberLine adds no blanks: "len :" and 12 become "len :12".
        log.writeNumberLine("len :", 12);
    }
    EXPECT_EQ("first\r\nsecond\r\nlen :12\r\n", test::ReadFileBytes(kInstallLogPath));
}

TEST(InstallLog, OthersMayReadWhileItIsOpen) {
    InstallLogFile log(InstallLogFile::Mode::Append);
    ASSERT_TRUE(log.isOpen());
    // Opening succeeds only if the open log lets other readers and writers in alongside it.
    HANDLE reader = CreateFileW(kInstallLogPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, reader);
    CloseHandle(reader);
}

TEST(InstallLog, LongLinesAreWrittenWhole) {
    DeleteFileW(kInstallLogPath);
    std::string text(3000, 'x');
    AppendLogLine(text.c_str(), 206);
    EXPECT_EQ(text + "   206\r\n", test::ReadFileBytes(kInstallLogPath));
}

}  // namespace
}  // namespace kestro
