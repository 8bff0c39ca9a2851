/*
 * Tests the uninstall data file: a 192-byte header, a 64-byte field naming the shortcut file and a
 * 128-byte field with the display name, followed by one 128-byte record per uninstall command row,
 * zero-padded. Pure functions format the header and records, parse a header back, choose which
 * data file to read and compute the file size, which is 192 + 128 per row. WriteUninstallData then
 * writes the file into a folder from gManifest and reports each step as CRLF lines in the install
 * log. The fixture restores the manifest before and after every test.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/InstallLog.h"
#include "manifest/InstallManifest.h"
#include "registration/UninstallData.h"

namespace kestro {
namespace {

// A field as the file holds it: the text, then zero bytes up to the width.
std::string Field(const std::string& text, size_t width) {
    // Text longer than the width keeps its first width bytes and gets no terminator; shorter text
    // is padded with zeros.
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    return field;
}

std::string Header(const char* shortcutName, const char* displayName, bool* fits = nullptr) {
    unsigned char header[kUninstallHeaderSize];
    // The 0xCC fill makes any byte the formatter leaves unwritten show up instead of passing as a
    // zero.
    memset(header, 0xCC, sizeof header);
    bool ok = FormatUninstallHeader(shortcutName, displayName, header);
    if (fits) *fits = ok;
    return std::string(reinterpret_cast<char*>(header), sizeof header);
}

TEST(UninstallDataLayout, SizesFollowTheRecordCount) {
    // Header only for zero rows, and a negative count is treated as zero; 1 row gives 192 + 128 =
    // 320, 5 rows 192 + 640 = 832.
    EXPECT_EQ(192u, UninstallDataSize(0));
    EXPECT_EQ(192u, UninstallDataSize(-3));
    EXPECT_EQ(320u, UninstallDataSize(1));
    EXPECT_EQ(832u, UninstallDataSize(5));
}

// The shortcut name fits up to 59 bytes, since 59 + 4 for ".lnk" + 1 zero is 64; the display name
// fits up to 127 plus its zero. A field that does not fit is left all zeros and the call returns
// false, but the other field is still written.
TEST(UninstallDataLayout, HeaderFieldsAndTheirLimits) {
    const std::string name59(59, 's'), name60(60, 's'), display127(127, 'd'), display128(128, 'd');
    const struct {
        std::string shortcutName, displayName;
        bool fits;
        std::string fieldA, fieldB;
    } cases[] = {
        // "Kestro_Vantra会员专用版" in code page 936
        {"Kestro_Vantra\xbb\xe1\xd4\xb1\xd7\xa8\xd3\xc3\xb0\xe6", "Kestro_Vantra\xbb\xe1\xd4\xb1\xd7\xa8\xd3\xc3\xb0\xe6",
         true, "Kestro_Vantra\xbb\xe1\xd4\xb1\xd7\xa8\xd3\xc3\xb0\xe6.lnk",
         "Kestro_Vantra\xbb\xe1\xd4\xb1\xd7\xa8\xd3\xc3\xb0\xe6"},
        {name59, display127, true, name59 + ".lnk", display127},  // both exactly at their limit
        {name60, "d", false, "", "d"},                           // ".lnk" and the zero would not fit
        {"s", display128, false, "s.lnk", ""},
        {"", "", true, ".lnk", ""},
    };
    for (const auto& c : cases) {
        // Starts opposite to the expected value, so a formatter that never sets the flag fails the
        // check.
        bool fits = !c.fits;
        std::string header = Header(c.shortcutName.c_str(), c.displayName.c_str(), &fits);
        EXPECT_EQ(c.fits, fits) << c.shortcutName.size() << "/" << c.displayName.size();
        EXPECT_EQ(Field(c.fieldA, 64), header.substr(0, 64)) << c.shortcutName.size();
        EXPECT_EQ(Field(c.fieldB, 128), header.substr(64, 128)) << c.displayName.size();
    }
}

// A row shorter than 128 bytes is zero-padded; at 128 bytes or more the record holds exactly its
// first 128 bytes with no terminator.
TEST(UninstallDataLayout, RecordsHoldTheFirst128BytesOfTheirRow) {
    const std::string row127(127, 'r'), row128(128, 'r'), row200(200, 'r');
    const struct { std::string row, record; } cases[] = {
        {"0000_2014/3.8660.21950", Field("0000_2014/3.8660.21950", 128)},
        {"", std::string(128, '\0')},
        {row127, row127 + '\0'},
        {row128, row128},  // no room for the zero: the record ends at its width
        {row200, row128},
    };
    for (const auto& c : cases) {
        unsigned char record[kUninstallRecordSize];
        memset(record, 0xCC, sizeof record);
        FormatUninstallRecord(c.row.c_str(), record);
        EXPECT_EQ(c.record, std::string(reinterpret_cast<char*>(record), sizeof record)) << c.row.size();
    }
}

// Parsing needs at least 192 bytes (191 fails) and ignores anything beyond. Each field ends at its
// first zero or at its width, and its bytes are decoded as multibyte text: the four bytes in the
// first case become two wide characters. A failed parse leaves both fields empty.
TEST(UninstallDataLayout, ParsingTheHeaderFields) {
    const std::string a64(64, 'A'), b128(128, 'B');
    const struct {
        std::string bytes;
        bool readable;
        std::wstring fieldA, fieldB;
    } cases[] = {
        {Field("x.lnk", 64) + Field("\xd3\xce\xcf\xb7", 128), true, L"x.lnk", L"\u6e38\u620f"},  // 游戏
        {Field("Inno Setup Uninstall Log (b)", 64) + Field("{APP-ID}", 128) + "the rest is not read", true,
         L"Inno Setup Uninstall Log (b)", L"{APP-ID}"},
        {a64 + b128, true, std::wstring(64, L'A'), std::wstring(128, L'B')},  // no zero: ends at the width
        {Field("a", 64) + Field("", 128), true, L"a", L""},
        {Field(std::string("a\0hidden", 8), 64) + Field("b", 128), true, L"a", L"b"},
        {std::string(191, 'x'), false, L"", L""},
        {"", false, L"", L""},
    };
    for (const auto& c : cases) {
        UninstallHeader header;
        EXPECT_EQ(c.readable, ParseUninstallHeader(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                                    c.bytes.size(), &header))
            << c.bytes.size();
        EXPECT_EQ(c.fieldA, header.fieldA);
        EXPECT_EQ(c.fieldB, header.fieldB);
    }
}

TEST(UninstallDataLayout, TheInnoLogWinsOverOurOwnFile) {
    // The first flag decides alone: when it is set, the result is InnoLog whatever the second; the
    // second picks UninstallData only when the first is clear, and neither gives None.
    EXPECT_EQ(DataFileChoice::InnoLog, ChooseDataFile(true, true));
    EXPECT_EQ(DataFileChoice::InnoLog, ChooseDataFile(true, false));
    EXPECT_EQ(DataFileChoice::UninstallData, ChooseDataFile(false, true));
    EXPECT_EQ(DataFileChoice::None, ChooseDataFile(false, false));
}

// --- Writing the file ---------------------------------------------------------------------

class WriteUninstallDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        gManifest = BuildManifestValues();
        dir_ = test::FreshFolder(L"uninstall-data");
        path_ = dir_ + L"\\uninstall.dat";
    }
    void TearDown() override { gManifest = BuildManifestValues(); }
    // The log line the writer emits first: the file path in code page 936, ending in CRLF.
    std::string PathLine() const { return test::Narrow936(path_) + "\r\n"; }
    std::wstring dir_, path_;
};

TEST_F(WriteUninstallDataTest, TheBytesOfThisBuildFieldByField) {
    // A line logged beforehand must not survive, since the writer empties the log before its own
    // lines.
    AppendLogLine("a line from before", 1);
    WriteUninstallData(dir_.c_str());
    std::string bytes = test::ReadFileBytes(path_);
    // The default manifest has five rows, so 192 + 5 * 128 = 832 bytes.
    ASSERT_EQ(832u, bytes.size());
    const std::string name = "Kestro_Vantra\xbb\xe1\xd4\xb1\xd7\xa8\xd3\xc3\xb0\xe6";  // Kestro_Vantra会员专用版
    EXPECT_EQ(Field(name + ".lnk", 64), bytes.substr(0, 64));
    EXPECT_EQ(Field(name, 128), bytes.substr(64, 128));
    const char* rows[] = {"0000_2014/3.8660.21950", "TallyRelay.exe 0000_2014/3.8660.21950 uninstall",
                          "netStackFix.exe", "VEVuziv.exe uninstall_icon", "VEVuziv64.exe uninstall_icon"};
    // Row i sits at offset 192 + 128 * i, padded to its full record width.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Field(rows[i], 128), bytes.substr(192 + 128 * i, 128)) << i;
    // The log was emptied: its lines start here.
    EXPECT_EQ(PathLine() + "create file succeed\r\n", test::ReadFileBytes(kInstallLogPath));
}

TEST_F(WriteUninstallDataTest, AnEarlierFileIsReplacedAndNoted) {
    // A 2000-byte earlier file must be truncated, not partly overwritten: the result is 320 bytes.
    test::WriteFileBytes(path_, std::string(2000, 'o'));
    const char* rows[] = {"only"};
    gManifest.uninstallCommands = {1, rows};
    WriteUninstallData(dir_.c_str());
    std::string bytes = test::ReadFileBytes(path_);
    ASSERT_EQ(320u, bytes.size());
    EXPECT_EQ(Field("only", 128), bytes.substr(192));
    // An existing file adds a "path file exit" line before the usual path and success lines.
    EXPECT_EQ("path file exit\r\n" + PathLine() + "create file succeed\r\n", test::ReadFileBytes(kInstallLogPath));

    // Zero rows leave just the 192-byte header.
    gManifest.uninstallCommands = {0, rows};
    WriteUninstallData(dir_.c_str());
    EXPECT_EQ(192u, test::ReadFileBytes(path_).size());
}

TEST_F(WriteUninstallDataTest, AFileThatCannotBeCreatedIsLoggedWithTheError) {
    // The folder is missing, so creation fails; the log gets the path, "open failed" and the
    // Windows error number after three spaces.
    std::wstring missing = dir_ + L"\\missing";
    path_ = missing + L"\\uninstall.dat";
    WriteUninstallData(missing.c_str());
    EXPECT_FALSE(test::Exists(path_));
    EXPECT_EQ(PathLine() + "open failed\r\nerror code   " + std::to_string(ERROR_PATH_NOT_FOUND) + "\r\n",
              test::ReadFileBytes(kInstallLogPath));
}

TEST_F(WriteUninstallDataTest, ADirectoryTooLongForThePathIsRefused) {
    // The folder name alone is 253 characters, so the full path is refused before any file is
    // opened: no path line is logged, only the failure and its error code.
    std::wstring longDir = L"C:\\" + std::wstring(250, L'l');
    WriteUninstallData(longDir.c_str());
    EXPECT_EQ("open failed\r\nerror code   206\r\n", test::ReadFileBytes(kInstallLogPath));
}

}  // namespace
}  // namespace kestro
