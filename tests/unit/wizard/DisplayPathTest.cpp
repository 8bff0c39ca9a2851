/*
 * Checks how an install path is shortened for display and where it is placed. ShortenDisplayPath
 * drops one more folder in favour of "..." on each call. FitDisplayPath repeats that while the
 * measuring callback reports the text as too wide. DisplayPathRect and ChangePathButtonRect place
 * the text and its button side by side from the measured size. The Shortened helper turns a
 * refused step into the marker "<unchanged>" after checking that the text was left as it was.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "wizard/DisplayPath.h"

namespace kestro {
namespace {

// The 600-unit buffer holds the longest test path. The capacity is passed separately, so a refusal
// can be tested below the buffer's size.
std::wstring Shortened(const std::wstring& path, size_t capacity = 260) {
    wchar_t text[600];
    wcscpy(text, path.c_str());
    if (!ShortenDisplayPath(text, capacity)) {
        EXPECT_EQ(path, text) << "a failed step must leave the text as it was";
        return L"<unchanged>";
    }
    return text;
}

// Only backslashes split the path. The first and last components stay, and each step removes one
// folder between them, merging it into an existing "...". The step fails when no folder is left to
// drop or the path has fewer than two backslashes.
TEST(DisplayPath, EachStepDropsOneMoreFolder) {
    const struct {
        const wchar_t* before;
        const wchar_t* after;
    } cases[] = {
        {L"D:\\A\\B\\C\\L", L"D:\\A\\B\\...\\L"},
        {L"D:\\A\\B\\...\\L", L"D:\\A\\...\\L"},
        {L"D:\\A\\...\\L", L"D:\\...\\L"},
        {L"D:\\...\\L", L"<unchanged>"},
        {L"C:\\Program Files\\kestro_pmhv", L"C:\\...\\kestro_pmhv"},
        {L"C:\\kestro", L"<unchanged>"},                                 // one backslash
        {L"{PROGRAMFILES}/kestro_pmhv", L"<unchanged>"},                 // slashes do not count
        {L"D:/A/B\\C/D\\E", L"D:/A/B\\...\\E"},
        {L"\\\\server\\share\\games\\kestro", L"\\\\server\\share\\...\\kestro"},
        {L"D:\\A\\B\\", L"D:\\A\\...\\"},                                // empty last component
        {L"", L"<unchanged>"},
        {L"D:\\\u6E38\u620F\\\u5B89\u88C5\\kestro", L"D:\\\u6E38\u620F\\...\\kestro"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.after, Shortened(c.before)) << c.before;
}

TEST(DisplayPath, RefusesAStepThatWouldNotFit) {
    // Dropping the one-letter folder "C" makes the text two units longer.
    std::wstring path = L"D:\\" + std::wstring(250, L'a') + L"\\C\\L";  // 257 units, then 259
    EXPECT_EQ(L"<unchanged>", Shortened(path, 259));
    // The path is 3 + 250 + 4 = 257 units, and the shortened form is 3 + 250 + 6 = 259. That needs
    // 260 with the terminator, so it is refused at 259 and accepted at 260.
    EXPECT_EQ(L"D:\\" + std::wstring(250, L'a') + L"\\...\\L", Shortened(path, 260));
}

// Ten pixels per character: a text fits 300 pixels with at most 30 characters.
SIZE TenPixelsPerCharacter(const wchar_t* text, void* context) {
    // Counts each measurement through context, so the test can check how often FitDisplayPath
    // measures.
    ++*static_cast<int*>(context);
    return SIZE{static_cast<LONG>(wcslen(text)) * 10, 17};
}

TEST(DisplayPath, FitShortensOnlyWhileTooWide) {
    const struct {
        const wchar_t* path;
        const wchar_t* shown;
        int measurements;
    } cases[] = {
        {L"C:\\Program Files\\kestro_pmhv", L"C:\\Program Files\\kestro_pmhv", 1},  // 28 characters fit
        {L"C:\\Program Files (x86)\\kestro_pmhv", L"C:\\...\\kestro_pmhv", 2},
        {L"D:\\Games\\Network\\Tools\\Kestro\\kestro_pmhv", L"D:\\Games\\...\\kestro_pmhv", 4},
        {L"D:\\AAAAAAAAAA\\BBBBBBBBBB\\CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC", L"D:\\...\\CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC", 3},
        // Fewer than two backslashes: too wide, shown as it is.
        {L"{PROGRAMFILES}/kestro_pmhv/and/a/long/tail/beyond/300", L"{PROGRAMFILES}/kestro_pmhv/and/a/long/tail/beyond/300", 1},
        {L"C:\\a-very-long-single-folder-name-that-cannot-shrink", L"C:\\a-very-long-single-folder-name-that-cannot-shrink", 1},
    };
    for (const auto& c : cases) {
        wchar_t text[260];
        wcscpy(text, c.path);
        int measured = 0;
        // One measurement comes first and one more after each accepted step. The Games path drops
        // Kestro, Tools and Network (37, 32, then 23 characters) for 4 measurements. The C path
        // stops after one step at 45 characters, still too wide, because no folder is left to
        // drop.
        SIZE size = FitDisplayPath(text, 260, TenPixelsPerCharacter, &measured);
        EXPECT_STREQ(c.shown, text) << c.path;
        // The returned size is that of the final measurement, so its width matches the text that
        // is shown.
        EXPECT_EQ(static_cast<LONG>(wcslen(c.shown)) * 10, size.cx) << c.path;
        EXPECT_EQ(17, size.cy);
        EXPECT_EQ(c.measurements, measured) << c.path;
    }
}

TEST(DisplayPath, TextAndButtonStandBesideEachOther) {
    const struct {
        SIZE size;
        RECT text;
        RECT button;
    } cases[] = {
        {{280, 17}, {94, 284, 375, 301}, {384, 280, 457, 304}},
        {{151, 17}, {159, 284, 310, 301}, {319, 280, 392, 304}},  // integer halves
        {{0, 0}, {234, 284, 235, 284}, {244, 280, 317, 304}},
    };
    // In these cases the text's left is 234 minus half its width, rounded down (151 gives 234 - 75
    // = 159), and its right is left + cx + 1. The text spans 284 to 284 + cy, and the 73 x 24
    // button spans 280 to 304.
    for (const auto& c : cases) {
        RECT text = DisplayPathRect(c.size);
        RECT button = ChangePathButtonRect(c.size);
        EXPECT_EQ(c.text.left, text.left);
        EXPECT_EQ(c.text.top, text.top);
        EXPECT_EQ(c.text.right, text.right);
        EXPECT_EQ(c.text.bottom, text.bottom);
        EXPECT_EQ(c.button.left, button.left);
        EXPECT_EQ(c.button.top, button.top);
        EXPECT_EQ(c.button.right, button.right);
        EXPECT_EQ(c.button.bottom, button.bottom);
        EXPECT_EQ(9, button.left - text.right) << "button 9 pixels right of the text";
    }
}

}  // namespace
}  // namespace kestro
