/*
 * Checks ExtractResourceToFile, which writes the bytes of a resource, found by id and type, into a
 * file and replaces whatever the file held. A resource that is absent, or asked for under an
 * unknown type, gives an empty file and still returns true. False comes back when the file cannot
 * be written: read-only, held without write sharing, or in a missing folder. In each of those
 * cases the old contents stay.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "TestSupport.h"
#include "engine/PayloadExtraction.h"

namespace kestro {
namespace {

constexpr unsigned short kShort = 7001;   // "new content"
constexpr unsigned short kEmpty = 7002;   // zero bytes
constexpr unsigned short kAbsent = 7999;

TEST(ExtractResourceToFile, ReplacesALongerFileCompletely) {
    std::wstring dir = test::FreshFolder(L"extract");
    std::wstring file = dir + L"\\a.bin";
    // The old file is longer than the resource, so equal contents afterwards prove it was
    // truncated, not overwritten only at its start.
    ASSERT_TRUE(test::WriteFileBytes(file, std::string(5000, 'o')));
    EXPECT_TRUE(ExtractResourceToFile(kShort, L"IKQ", file.c_str()));
    EXPECT_EQ("new content", test::ReadFileBytes(file));
}

TEST(ExtractResourceToFile, EmptyAndAbsentResourcesGiveEmptyFiles) {
    std::wstring dir = test::FreshFolder(L"extract-empty");
    for (unsigned short id : {kEmpty, kAbsent}) {
        std::wstring file = dir + L"\\" + std::to_wstring(id);
        ASSERT_TRUE(test::WriteFileBytes(file, "old"));
        EXPECT_TRUE(ExtractResourceToFile(id, L"IKQ", file.c_str())) << id;
        bool exists = false;
        EXPECT_EQ("", test::ReadFileBytes(file, &exists)) << id;
        EXPECT_TRUE(exists) << id;
    }
    // An absent resource yields true even where the folder is missing and no file can be made,
    // while a present resource fails there.
    EXPECT_TRUE(ExtractResourceToFile(kAbsent, L"IKQ", (dir + L"\\missing\\x").c_str()));  // true even so
    EXPECT_TRUE(ExtractResourceToFile(kShort, L"NOPE", (dir + L"\\other-type").c_str()));
    EXPECT_EQ("", test::ReadFileBytes(dir + L"\\other-type"));
}

TEST(ExtractResourceToFile, ReadOnlyTargetStaysUnchanged) {
    std::wstring dir = test::FreshFolder(L"extract-readonly");
    std::wstring file = dir + L"\\ro.bin";
    ASSERT_TRUE(test::WriteFileBytes(file, "keep me"));
    test::SetReadOnly(file, true);
    EXPECT_FALSE(ExtractResourceToFile(kShort, L"IKQ", file.c_str()));
    EXPECT_EQ("keep me", test::ReadFileBytes(file));
    test::SetReadOnly(file, false);
}

TEST(ExtractResourceToFile, FailsWhenTheFolderIsMissingOrTheFileInUse) {
    std::wstring dir = test::FreshFolder(L"extract-fail");
    EXPECT_FALSE(ExtractResourceToFile(kShort, L"IKQ", (dir + L"\\no\\such.bin").c_str()));
    std::wstring file = dir + L"\\busy.bin";
    ASSERT_TRUE(test::WriteFileBytes(file, "running"));
    // Only read sharing is granted, so every open for writing fails while this handle lives.
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(ExtractResourceToFile(kShort, L"IKQ", file.c_str()));
    CloseHandle(held);
    EXPECT_EQ("running", test::ReadFileBytes(file));
}

}  // namespace
}  // namespace kestro
