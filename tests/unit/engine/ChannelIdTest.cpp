#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Journal.h"
#include "TestSupport.h"
#include "engine/ChannelId.h"
#include "kestro_codec.h"

#ifndef KESTRO_TESTS_DIR
#error "KESTRO_TESTS_DIR names the folder of the test libraries"
#endif

namespace kestro {
namespace {

// The id is the text after the first "+" of the file name, up to the name's last "."; a "+" in a
// folder does not count, and the result is code page 936 bytes.
TEST(ChannelIdFromPath, TheFileNameRules) {
    // 299 characters is the longest id the table expects to be accepted; one more is refused.
    const std::wstring longId(299, L'x');
    const struct { std::wstring path; bool found; std::string id; } cases[] = {
        {L"C:\\dl\\kestro_setup+A1234.exe", true, "A1234"},
        {L"C:\\dl\\kestro_setup.exe", false, ""},
        {L"C:\\dl\\kestro_setup+.exe", false, ""},                 // nothing between "+" and "."
        {L"C:\\dl\\a+b+c.exe", true, "b+c"},                       // the first "+", the last "."
        {L"C:\\dl\\setup+A1.B2.exe", true, "A1.B2"},
        {L"C:\\x+y\\kestro_setup.exe", false, ""},                 // "+" only in a folder name
        {L"C:\\x+y\\setup+Z9.exe", true, "Z9"},
        {L"C:\\dl.v2\\setup+A1", false, ""},                       // the last "." comes before the "+"
        {L"C:\\dl\\setup+\u6e20\u9053.exe", true, "\xc7\xfe\xb5\xc0"},  // 渠道, stored in code page 936
        {L"C:\\dl\\setup+\u4e57A.exe", true, "\x81\x5c" "A"},      // 乗 ends in byte 0x5C: no separator
        {L"C:\\dl\\setup+" + longId + L".exe", true, std::string(299, 'x')},
        {L"C:\\dl\\setup+" + longId + L"x.exe", false, ""},        // 300 bytes do not fit
    };
    for (const auto& c : cases) {
        // Filled with "old" so that the cases expecting "" also prove a failed lookup clears the
        // buffer.
        char id[kChannelIdCapacity] = "old";
        EXPECT_EQ(c.found, ChannelIdFromPath(c.path.c_str(), id)) << test::Utf8(c.path);
        EXPECT_EQ(c.id, std::string(id)) << test::Utf8(c.path);
    }
}

// Each test builds its own folder, so state left by another test cannot reach the file being
// checked.
class WriteChannelIdTest : public ::testing::Test {
protected:
    // A fresh install directory with the encoder library (or another one in its place).
    std::wstring Install(const wchar_t* name, const wchar_t* library = L"js.dll") {
        std::wstring dir = test::FreshFolder(name);
        if (library) {
            std::wstring from = library == std::wstring(L"js.dll") ? test::SampleProductDir() + L"\\js.dll"
                                                                   : std::wstring(KESTRO_TESTS_DIR) + L"\\" + library;
            CopyFileW(from.c_str(), (dir + L"\\js.dll").c_str(), FALSE);
        }
        return dir;
    }
    // Clears the installer path override so it cannot leak into a later test.
    void TearDown() override { SetInstallerPathForTesting(nullptr); }
};

TEST_F(WriteChannelIdTest, TheChannelFileHoldsExactlyTheEncodersOutput) {
    std::wstring dir = Install(L"channel written");
    SetInstallerPathForTesting(L"C:\\dl\\kestro_setup+A1234.exe");
    EXPECT_TRUE(WriteChannelId(dir.c_str()));
    std::string stored = test::ReadFileBytes(dir + L"\\config\\subSalesID.txt");
    EXPECT_EQ(KestroEncode("A1234"), stored);  // no line end, nothing more
    // The decoder must give back the exact id, so encoding and decoding round-trip.
    EXPECT_EQ("A1234", KestroDecode(stored));
}

TEST_F(WriteChannelIdTest, AnExistingFileIsReplacedAndATrailingSeparatorIsHarmless) {
    std::wstring dir = Install(L"channel replaced");
    CreateDirectoryW((dir + L"\\config").c_str(), nullptr);
    // The equality check below fails if any of this filler survives past the new content.
    test::WriteFileBytes(dir + L"\\config\\subSalesID.txt", std::string(100, 'o'));
    SetInstallerPathForTesting(L"C:\\dl\\a+b+c.exe");
    // The trailing backslash on the folder must lead to the same file, not a doubled separator.
    EXPECT_TRUE(WriteChannelId((dir + L"\\").c_str()));
    EXPECT_EQ(KestroEncode("b+c"), test::ReadFileBytes(dir + L"\\config\\subSalesID.txt"));
}

TEST_F(WriteChannelIdTest, AnInstallerNameWithoutIdWritesNothing) {
    for (const wchar_t* installer : {L"C:\\dl\\kestro_setup.exe", L"C:\\dl\\kestro_setup+.exe",
                                     L"C:\\a+b\\kestro_setup.exe"}) {
        // The same folder name is used each round; FreshFolder wipes it, so one installer's
        // leftovers cannot pass for another's.
        std::wstring dir = Install(L"channel none");
        SetInstallerPathForTesting(installer);
        EXPECT_FALSE(WriteChannelId(dir.c_str())) << test::Utf8(installer);
        // Not even the config folder may be created when there is no id.
        EXPECT_FALSE(test::Exists(dir + L"\\config")) << test::Utf8(installer);
    }
}

TEST_F(WriteChannelIdTest, AMissingLibraryOrExportOrAFailingEncoderWritesNothing) {
    const struct { const wchar_t* folder; const wchar_t* library; std::wstring installer; } cases[] = {
        {L"channel no library", nullptr, L"C:\\dl\\kestro_setup+A1.exe"},
        {L"channel no export", L"plain.dll", L"C:\\dl\\kestro_setup+A1.exe"},
        // The stand-in refuses an id whose encoding would not fit the 500-byte buffer.
        {L"channel encoder fails", L"js.dll", L"C:\\dl\\kestro_setup+" + std::wstring(251, L'x') + L".exe"},
    };
    for (const auto& c : cases) {
        std::wstring dir = Install(c.folder, c.library);
        // c.installer is a std::wstring held in the array, so this pointer stays valid through the
        // call.
        SetInstallerPathForTesting(c.installer.c_str());
        EXPECT_FALSE(WriteChannelId(dir.c_str())) << test::Utf8(c.folder);
        EXPECT_FALSE(test::Exists(dir + L"\\config\\subSalesID.txt")) << test::Utf8(c.folder);
    }
}

}  // namespace
}  // namespace kestro
