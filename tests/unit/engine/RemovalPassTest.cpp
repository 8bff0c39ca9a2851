/*
 * Checks RunRemovalPass, which takes a root in code page 936 with forward slashes and a trailing
 * "/", plus a list of rows, and deletes each row beneath that root. A row ending in "/" removes a
 * folder with its contents; any other row removes a single file. Missing targets and repeats are
 * passed over, and rows that reach outside the root are logged and skipped. A read-only file keeps
 * its folders in place, and no link to another folder is followed. LinkTest needs links made
 * beforehand and skips when they are absent.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "TestSupport.h"
#include "engine/FolderTree.h"
#include "engine/InstallLog.h"
#include "engine/InstallWorker.h"

namespace kestro {
namespace {

// Builds the root in the form the pass expects, e.g. "C:\x\removal" becomes "C:/x/removal/".
std::string CopyForm(const std::wstring& dir) {
    std::string narrow = test::Narrow936(dir);
    for (char& c : narrow) if (c == '\\') c = '/';
    return narrow + "/";
}

void Remove(const std::wstring& dir, std::initializer_list<const char*> rows) {
    // The vector keeps the row pointers alive through the call, since ManifestList carries only a
    // count and a pointer.
    std::vector<const char*> list(rows);
    RunRemovalPass(CopyForm(dir).c_str(), ManifestList{static_cast<int32_t>(list.size()), list.data()});
}

class RemovalPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::FreshFolder(L"removal");
        for (const wchar_t* folder : {L"\\core", L"\\core\\deep", L"\\skin", L"\\docs", L"\\keep"}) {
            CreateDirectoryW((dir_ + folder).c_str(), nullptr);
        }
        for (const wchar_t* file : {L"\\kestro.exe", L"\\js.dll", L"\\core\\a.bin", L"\\core\\deep\\b.bin",
                                    L"\\skin\\main.skn", L"\\docs\\\u4f7f\u7528\u8bf4\u660e.txt", L"\\keep\\k.txt",
                                    L"\\readme.txt"}) {
            test::WriteFileBytes(dir_ + file, "x");
        }
    }
    std::wstring dir_;
};

TEST_F(RemovalPassTest, EveryKindOfRow) {
    Remove(dir_, {
        "kestro.exe",            // a file
        "/js.dll",               // a leading "/" is ignored
        "core/",                 // a folder with everything in it
        "core/deep/b.bin",       // inside a folder an earlier row removed: simply absent
        "kestro.exe",            // repeated
        "missing/",              // a folder that does not exist
        "missing.txt",           // a file that does not exist
        "skin",                  // a folder named without "/" is tried as a file: it stays
        "docs/\xca\xb9\xd3\xc3\xcb\xb5\xc3\xf7.txt",  // a code page 936 name
    });
    EXPECT_FALSE(test::Exists(dir_ + L"\\kestro.exe"));
    EXPECT_FALSE(test::Exists(dir_ + L"\\js.dll"));
    EXPECT_FALSE(test::Exists(dir_ + L"\\core"));
    // "skin" was tried as a file and matched nothing, so the folder and its file remain.
    EXPECT_TRUE(test::Exists(dir_ + L"\\skin\\main.skn"));
    EXPECT_FALSE(test::Exists(dir_ + L"\\docs\\\u4f7f\u7528\u8bf4\u660e.txt"));
    // A file row removes only the file; its folder, now empty, stays.
    EXPECT_TRUE(test::IsDirectory(dir_ + L"\\docs"));
    EXPECT_TRUE(test::Exists(dir_ + L"\\keep\\k.txt"));
    EXPECT_TRUE(test::Exists(dir_ + L"\\readme.txt"));
}

TEST_F(RemovalPassTest, AReadOnlyFileStaysWithItsFolder) {
    test::SetReadOnly(dir_ + L"\\core\\deep\\b.bin", true);
    Remove(dir_, {"core/"});
    // The read-only file cannot go, so its folder and each folder above it up to core stay, while
    // the writable a.bin is removed.
    EXPECT_TRUE(test::Exists(dir_ + L"\\core\\deep\\b.bin"));
    EXPECT_TRUE(test::IsDirectory(dir_ + L"\\core"));
    EXPECT_FALSE(test::Exists(dir_ + L"\\core\\a.bin"));
    test::SetReadOnly(dir_ + L"\\core\\deep\\b.bin", false);
}

TEST_F(RemovalPassTest, RowsLeavingTheDirectoryAreSkippedAndLogged) {
    std::wstring outside = test::FreshFolder(L"removal-outside");
    test::WriteFileBytes(outside + L"\\victim.txt", "x");
    // The log is deleted first so that what is read back comes from this pass alone.
    DeleteFileW(kInstallLogPath);
    // A relative "../" row and an absolute row both point outside the root; the outside file must
    // survive all three.
    Remove(dir_, {"../removal-outside/victim.txt", "../removal-outside/", "C:/kestro-tests/removal-outside/"});
    EXPECT_TRUE(test::Exists(outside + L"\\victim.txt"));
    std::string log = test::ReadFileBytes(kInstallLogPath);
    // The row is logged as written, followed by a code and CRLF.
    EXPECT_NE(std::string::npos, log.find("../removal-outside/victim.txt   206\r\n")) << log;
}

// The links are made from the Unix side before the tests (Wine cannot make them itself):
// C:\kestro-links\install\core\escape -> C:\kestro-links\outside (a non-empty folder),
// C:\kestro-links\install\skin -> C:\kestro-links\outside, and
// C:\kestro-links\install\res -> C:\kestro-links\outside.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::Exists(L"C:\\kestro-links\\install\\core\\escape")) GTEST_SKIP() << "link fixture not made";
    }
    std::wstring outside_ = L"C:\\kestro-links\\outside";
};

TEST_F(LinkTest, RemovalNeverFollowsALink) {
    std::wstring install = L"C:\\kestro-links\\install";
    DWORD attributes = GetFileAttributesW((install + L"\\core\\escape").c_str());
    // Without a reparse point here, the checks below would not exercise links at all.
    ASSERT_TRUE(attributes & FILE_ATTRIBUTE_REPARSE_POINT) << "Wine shows a Unix link to a folder as a reparse point";
    // core holds real.txt and the link escape. skin and res are links themselves: skin is named
    // whole, and res is reached through by a file row and a folder row.
    Remove(install, {"core/", "skin/", "res/keep.txt", "res/sub/"});
    EXPECT_TRUE(test::Exists(outside_ + L"\\keep.txt"));
    EXPECT_TRUE(test::Exists(outside_ + L"\\sub\\inner.txt"));
    // core's own file is gone, so the pass did act on core while sparing what lies behind the
    // link.
    EXPECT_FALSE(test::Exists(install + L"\\core\\real.txt"));
}

TEST_F(LinkTest, CrossesLinkLooksAtTheFoldersBelowTheRoot) {
    // res is a link below the root, so a path through it crosses one. The final name res is not
    // examined on its own, and core is a real folder.
    EXPECT_TRUE(CrossesLink(L"C:/kestro-links/install/", L"C:/kestro-links/install/res/keep.txt"));
    EXPECT_FALSE(CrossesLink(L"C:/kestro-links/install/", L"C:/kestro-links/install/res"));
    EXPECT_FALSE(CrossesLink(L"C:/kestro-links/install/", L"C:/kestro-links/install/core/real.txt"));
}

}  // namespace
}  // namespace kestro
