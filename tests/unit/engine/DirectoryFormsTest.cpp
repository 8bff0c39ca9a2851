/*
 * Tests the forms of an install directory: trailing blanks trimmed, a copy form with forward
 * slashes and one trailing "/", a backslash form kept alongside it, and a final form without a
 * trailing separator. The steps work on code page 936 bytes and must keep a two-byte character
 * whole, since its second byte can equal "\".
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/DirectoryForms.h"

namespace kestro {
namespace {

struct Forms {
    std::string copy, backslash, final;
    bool ok;
};

// Runs the steps in order: trim, then ToCopyForm, then ToFinalForm on the copy-form buffer itself,
// so the final form derives from the copy form and not from the input. The copy form is saved
// before ToFinalForm rewrites dir.
Forms Normalise(const std::string& text) {
    // Zero-filled and 260 bytes, matching the limits tested below; strcpy needs the input to be
    // under 260 bytes.
    char dir[260] = {};
    strcpy(dir, text.c_str());
    char backslash[260];
    TrimTrailingBlanks(dir);
    Forms f;
    f.ok = ToCopyForm(dir, backslash);
    if (!f.ok) return f;
    f.copy = dir;
    f.backslash = backslash;
    ToFinalForm(dir);
    f.final = dir;
    return f;
}

TEST(DirectoryForms, CopyAndFinalForms) {
    // The backslash form keeps a trailing separator only when the input had one, so
    // "D:/Games/kestro/" gives "D:\Games\kestro\". The final form always drops it, down to "D:"
    // for a drive root.
    const struct { const char* in; const char* copy; const char* backslash; const char* final; } cases[] = {
        {"D:\\Games\\kestro", "D:/Games/kestro/", "D:\\Games\\kestro", "D:\\Games\\kestro"},
        {"D:\\Games\\kestro   ", "D:/Games/kestro/", "D:\\Games\\kestro", "D:\\Games\\kestro"},
        {"D:\\Games\\kestro\\", "D:/Games/kestro/", "D:\\Games\\kestro\\", "D:\\Games\\kestro"},
        {"D:/Games/kestro/", "D:/Games/kestro/", "D:\\Games\\kestro\\", "D:\\Games\\kestro"},
        {"D:\\", "D:/", "D:\\", "D:"},
        {"D:\\a b ", "D:/a b/", "D:\\a b", "D:\\a b"},
        {" ", " /", " ", " "},  // the first byte is never trimmed
        // 乗 is 0x81 0x5C: its second byte is no separator and stays in every form.
        {"D:\\\x81\x5c", "D:/\x81\x5c/", "D:\\\x81\x5c", "D:\\\x81\x5c"},
        {"D:\\\x81\x5c\\x", "D:/\x81\x5c/x/", "D:\\\x81\x5c\\x", "D:\\\x81\x5c\\x"},
        // 游戏 ends in 0xB7: the separator after it is a real one.
        {"D:\\\xd3\xce\xcf\xb7\\kestro", "D:/\xd3\xce\xcf\xb7/kestro/", "D:\\\xd3\xce\xcf\xb7\\kestro",
         "D:\\\xd3\xce\xcf\xb7\\kestro"},
        {"D:\\\xd3\xce\xcf\xb7\\", "D:/\xd3\xce\xcf\xb7/", "D:\\\xd3\xce\xcf\xb7\\", "D:\\\xd3\xce\xcf\xb7"},
    };
    for (const auto& c : cases) {
        Forms f = Normalise(c.in);
        ASSERT_TRUE(f.ok) << c.in;
        EXPECT_EQ(c.copy, f.copy) << c.in;
        EXPECT_EQ(c.backslash, f.backslash) << c.in;
        EXPECT_EQ(c.final, f.final) << c.in;
    }
}

TEST(DirectoryForms, CopyFormThatWouldNotFitIsRefusedUntouched) {
    // "C:\" plus 255 bytes is 258; the added "/" makes 259, and the terminator fills the 260th
    // byte.
    std::string longest = "C:\\" + std::string(255, 'a');  // 258 bytes: room for the "/"
    EXPECT_TRUE(Normalise(longest).ok);
    std::string tooLong = longest + "b";  // 259 bytes: no room
    char dir[260] = {};
    strcpy(dir, tooLong.c_str());
    char backslash[260];
    EXPECT_FALSE(ToCopyForm(dir, backslash));
    // On refusal dir is left exactly as it was, not half converted.
    EXPECT_EQ(tooLong, dir);
    EXPECT_TRUE(Normalise(longest + "\\").ok);  // 259 bytes that already end with a separator
}

TEST(DirectoryForms, TrailBytesAreFoundByWalkingFromTheStart) {
    // Walking from the start: 'a' is single, 0x81 at 1 leads and 0x5C at 2 trails. Then 0x81 at 3
    // leads, so the 0x81 at 4 trails and the 0x5C at 5 stands alone. Looking only at the previous
    // byte would call index 5 a trail byte.
    const char* text = "a\x81\x5c\x81\x81\x5c";
    EXPECT_FALSE(IsTrailByteAt(text, 0));
    EXPECT_FALSE(IsTrailByteAt(text, 1));
    EXPECT_TRUE(IsTrailByteAt(text, 2));
    EXPECT_FALSE(IsTrailByteAt(text, 3));
    EXPECT_TRUE(IsTrailByteAt(text, 4));  // 0x81 as a second byte
    EXPECT_FALSE(IsTrailByteAt(text, 5));
}

TEST(DirectoryForms, ComposeRowPathRefusesToCut) {
    wchar_t out[260];
    EXPECT_TRUE(ComposeRowPath("C:/k/", "core/a.bin", out));
    EXPECT_STREQ(L"C:/k/core/a.bin", out);
    // The row bytes are code page 936 and come out as UTF-16.
    EXPECT_TRUE(ComposeRowPath("C:/k/", "docs/\xca\xb9\xd3\xc3.txt", out));
    EXPECT_STREQ(L"C:/k/docs/\u4f7f\u7528.txt", out);
    // 3 + 250 + 1 = 254 characters. With "12345" that is 259 and fits; with "123456" it is 260,
    // which is refused and empties out.
    std::string dir = "C:/" + std::string(250, 'd') + "/";
    EXPECT_TRUE(ComposeRowPath(dir.c_str(), "12345", out));
    EXPECT_FALSE(ComposeRowPath(dir.c_str(), "123456", out));
    EXPECT_STREQ(L"", out);
}

TEST(DirectoryForms, ContainedRows) {
    const struct { const char* row; bool contained; } cases[] = {
        {"kestro.exe", true}, {"core/", true}, {"a/b/c.txt", true}, {"a..b/c", true},
        {"../x", false}, {"a/../../x", false}, {"a/..", false}, {"C:/x", false}, {"a\\b", false}, {"", false},
    };
    // A row counts only when it is relative, non-empty, uses "/" separators and has no ".."
    // component; "a..b" is a plain name that merely contains dots.
    for (const auto& c : cases) EXPECT_EQ(c.contained, IsContainedRow(c.row)) << c.row;
}

}  // namespace
}  // namespace kestro
