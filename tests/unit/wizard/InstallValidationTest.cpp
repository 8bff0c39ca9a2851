/*
 * Tests the install page's checks through a fake InstallCheckSystem whose five functions log every
 * call to gWorld.calls and return answers set in gWorld. Each case resets gWorld, runs
 * CheckQuickInstall or CheckCustomInstall, and then compares the verdict, the stored InstallDir
 * and the exact order of calls. The custom page is tested in its button and Enter forms side by
 * side. The two forms differ in how they trim the path, how they convert characters code page 936
 * cannot hold, which texts they show, and whether they write the offers.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "manifest/InstallManifest.h"
#include "wizard/InstallValidation.h"

namespace kestro {
namespace {

// These are the exact texts the checks must show; the fake compares them character for character.
// T1 and T2 differ in one character, and T4 and T5 in the megabytes they name, so a logged message
// shows which form produced it.
const std::wstring kAgreement = L"您未选择同意许可协议\n请选择同意后才能安装";
const std::wstring kQuickMissing = L"安装路径不存在\n请设置安装路径";
const std::wstring kQuickSpace = L"磁盘空间不够\n请选择其它安装路径\n确保磁盘有20M的空间";
const std::wstring T1 = L"安装路径存在非法字符串\n路径名称中不能包含以下字符\n/ : * ? \" < > |";
const std::wstring T2 = L"安装路径存在非法字符串\n路径名称中不能包含一下字符\n/ : * ? \" < > |";
const std::wstring T3 = L"安装路径不存在\n请重新设置安装路径";
const std::wstring T4 = L"磁盘空间不够\n请选择其它安装路径\n确保磁盘有42M的空间";
const std::wstring T5 = L"磁盘空间不够\n请选择其它安装路径\n确保磁盘有22M的空间";
const std::wstring T6 = L"文件夹已经存在\n是否覆盖原有内容";

// What the page's surroundings answer, and what the checks asked of them, in order.
struct World {
    bool declined = false;
    bool exists = false;
    // This is returned for questions. The cases use 6 for a yes answer and 7 for a no answer.
    int answer = 6;
    bool createSucceeds = true;
    // The default of 100 is well above the 22 that the cases show is enough.
    float freeMegabytes = 100.0f;
    std::vector<std::wstring> calls;
} gWorld;

bool Declined() {
    gWorld.calls.push_back(L"product");
    return gWorld.declined;
}
// Mode 4 is logged as a question and returns gWorld.answer. Any other mode is logged as a
// statement and returns 6.
int Message(HWND, const wchar_t* text, int mode) {
    gWorld.calls.push_back((mode == 4 ? L"ask:" : L"say:") + std::wstring(text));
    return mode == 4 ? gWorld.answer : 6;
}
bool Exists(const wchar_t* path) {
    gWorld.calls.push_back(L"exists:" + std::wstring(path));
    return gWorld.exists;
}
bool Create(const wchar_t* path) {
    gWorld.calls.push_back(L"create:" + std::wstring(path));
    return gWorld.createSucceeds;
}
float Free(const wchar_t* path) {
    gWorld.calls.push_back(L"free:" + std::wstring(path));
    return gWorld.freeMegabytes;
}

// The order of the five functions gives the fields' order: product check, message, exists, create,
// free. The real system's first two fields are null.
const InstallCheckSystem kSystem = {Declined, Message, Exists, Create, Free};

std::wstring Say(const std::wstring& text) { return L"say:" + text; }

class InstallValidationTest : public ::testing::Test {
protected:
    void SetUp() override {
        gWorld = World{};
        manifest = BuildManifestValues();
        // A marker value, so a test can see whether a check wrote InstallDir at all.
        strcpy(manifest.InstallDir, "untouched");
    }
    InstallManifest manifest;
};

// The quick path checks in this order: product, agreement, empty directory, create, free space. It
// never asks whether the folder exists. A refusal stops the chain, so later seams are never
// called.
TEST_F(InstallValidationTest, QuickInstallChecksInOrder) {
    const struct {
        const char* name;
        const char* installDir;
        bool agreement;
        bool declined;
        bool createSucceeds;
        float freeMegabytes;
        InstallVerdict verdict;
        std::vector<std::wstring> calls;
    } cases[] = {
        {"all pass", "D:\\Games\\kestro", true, false, true, 500.0f, InstallVerdict::Proceed,
         {L"product", L"create:D:\\Games\\kestro", L"free:D:\\Games\\kestro"}},
        {"declined product ends before anything else", "", false, true, false, 0.0f, InstallVerdict::EndProcess,
         {L"product"}},
        {"agreement before an invalid directory", "", false, false, false, 0.0f, InstallVerdict::StayOnPage,
         {L"product", Say(kAgreement)}},
        {"empty directory", "", true, false, true, 500.0f, InstallVerdict::StayOnPage,
         {L"product", Say(kQuickMissing)}},
        {"creation fails", "\\\\server\\share\\kestro", true, false, false, 500.0f, InstallVerdict::StayOnPage,
         {L"product", L"create:\\\\server\\share\\kestro", Say(kQuickMissing)}},
        {"20 MiB is too little although the text says 20M", "D:\\k", true, false, true, 20.0f,
         InstallVerdict::StayOnPage, {L"product", L"create:D:\\k", L"free:D:\\k", Say(kQuickSpace)}},
        {"just under 22", "D:\\k", true, false, true, 21.99f, InstallVerdict::StayOnPage,
         {L"product", L"create:D:\\k", L"free:D:\\k", Say(kQuickSpace)}},
        {"22 is enough", "D:\\k", true, false, true, 22.0f, InstallVerdict::Proceed,
         {L"product", L"create:D:\\k", L"free:D:\\k"}},
        {"bare drive", "C:\\", true, false, true, 22.0f, InstallVerdict::Proceed,
         {L"product", L"create:C:\\", L"free:C:\\"}},
        {"code page 936 directory", "D:\\\xD3\xCE\xCF\xB7", true, false, true, 30.0f, InstallVerdict::Proceed,
         {L"product", L"create:D:\\游戏", L"free:D:\\游戏"}},
    };
    // Resetting gWorld per case keeps one case's calls from showing up in the next case's list.
    for (const auto& c : cases) {
        gWorld = World{};
        gWorld.declined = c.declined;
        gWorld.createSucceeds = c.createSucceeds;
        gWorld.freeMegabytes = c.freeMegabytes;
        // The directory goes in as code page 936 bytes. The code page case shows that the seams
        // receive its wide form.
        InstallCheckResult result = CheckQuickInstall(c.installDir, c.agreement, kSystem);
        EXPECT_EQ(c.verdict, result.verdict) << c.name;
        // An exit code only has meaning when the verdict ends the process. The quick form ends
        // with 0.
        if (c.verdict == InstallVerdict::EndProcess) {
            EXPECT_EQ(0, result.exitCode) << c.name;
        }
        EXPECT_EQ(c.calls, gWorld.calls) << c.name;
    }
}

// One row of the custom table. The calls always log the field as typed, while storedDir shows what
// trimming and conversion left in InstallDir.
struct CustomCase {
    const char* name;
    InstallCommandForm form;
    const wchar_t* field;
    bool exists;
    int answer;
    bool createSucceeds;
    float freeMegabytes;
    InstallVerdict verdict;
    const char* storedDir;  // InstallDir afterwards (code page 936 bytes)
    std::vector<std::wstring> calls;
};

// Single-letter aliases keep the rows of the table on a line or two.
constexpr InstallCommandForm B = InstallCommandForm::NextButton;
constexpr InstallCommandForm E = InstallCommandForm::EnterKey;

void RunCustomCases(InstallManifest& manifest, const std::vector<CustomCase>& cases) {
    // Every box is set, so the offers written on a pass never change which case fails.
    CustomPageChoices choices = {true, true, {true, true, true, true, true}};
    for (const auto& c : cases) {
        gWorld = World{};
        gWorld.exists = c.exists;
        gWorld.answer = c.answer;
        gWorld.createSucceeds = c.createSucceeds;
        gWorld.freeMegabytes = c.freeMegabytes;
        // Each case starts from the marker, so storedDir shows only what that case wrote.
        strcpy(manifest.InstallDir, "untouched");
        InstallCheckResult result = CheckCustomInstall(c.form, c.field, choices, manifest, kSystem);
        // The form is added to every failure message because most rows come in pairs with the same
        // name.
        const char* form = c.form == B ? " (button)" : " (Enter)";
        EXPECT_EQ(c.verdict, result.verdict) << c.name << form;
        EXPECT_STREQ(c.storedDir, manifest.InstallDir) << c.name << form;
        EXPECT_EQ(c.calls, gWorld.calls) << c.name << form;
    }
}

TEST_F(InstallValidationTest, CustomInstallBothForms) {
    const std::wstring d = L"D:\\Games\\kestro";
    // In both forms, the custom checks run as follows: product, exists, a question when the folder
    // exists, then create and free space. A no answer stops before create. The forms diverge on
    // bare drives and the bar: the button refuses a bar with T1 before creating, while Enter
    // creates first. A failed create then shows T3, and only a successful create reaches T2. With
    // 20 free, the button shows T4 and Enter shows T5. An empty field or one without a drive still
    // asks whether the path exists, then shows T3.
    RunCustomCases(manifest, {
        {"all pass", B, L"D:\\Games\\kestro", false, 6, true, 100.0f, InstallVerdict::Proceed, "D:\\Games\\kestro",
         {L"product", L"exists:" + d, L"create:" + d, L"free:" + d}},
        {"all pass", E, L"D:\\Games\\kestro", false, 6, true, 100.0f, InstallVerdict::Proceed, "D:\\Games\\kestro",
         {L"product", L"exists:" + d, L"create:" + d, L"free:" + d}},
        // The button drops the root's backslash and then fails the drive form.
        {"bare drive", B, L"C:\\", true, 6, true, 100.0f, InstallVerdict::StayOnPage, "C:",
         {L"product", L"exists:C:\\", L"ask:" + T6, Say(T3)}},
        // Enter keeps it (shorter than 5 bytes) and installs into the root once answered yes.
        {"bare drive", E, L"C:\\", true, 6, true, 100.0f, InstallVerdict::Proceed, "C:\\",
         {L"product", L"exists:C:\\", L"ask:" + T6, L"create:C:\\", L"free:C:\\"}},
        {"trailing separator", B, L"D:\\Games\\", false, 6, true, 100.0f, InstallVerdict::Proceed, "D:\\Games",
         {L"product", L"exists:D:\\Games\\", L"create:D:\\Games\\", L"free:D:\\Games\\"}},
        {"trailing separator", E, L"D:\\a\\", false, 6, true, 100.0f, InstallVerdict::Proceed, "D:\\a",
         {L"product", L"exists:D:\\a\\", L"create:D:\\a\\", L"free:D:\\a\\"}},
        // 乗 is 0x81 0x5C: its second byte is no separator on either form.
        {"double-byte 0x5C", B, L"D:\\乗", false, 6, true, 100.0f, InstallVerdict::Proceed, "D:\\\x81\x5C",
         {L"product", L"exists:D:\\乗", L"create:D:\\乗", L"free:D:\\乗"}},
        {"double-byte 0x5C", E, L"D:\\乗", false, 6, true, 100.0f, InstallVerdict::Proceed, "D:\\\x81\x5C",
         {L"product", L"exists:D:\\乗", L"create:D:\\乗", L"free:D:\\乗"}},
        {"bar after the drive", B, L"C:\\|games", false, 6, true, 100.0f, InstallVerdict::StayOnPage, "C:\\|games",
         {L"product", L"exists:C:\\|games", Say(T1)}},
        {"bar after the drive", E, L"C:\\|games", false, 6, true, 100.0f, InstallVerdict::StayOnPage, "C:\\|games",
         {L"product", L"exists:C:\\|games", L"create:C:\\|games", Say(T2)}},
        {"bar, creation fails", E, L"C:\\a|b\\c", false, 6, false, 100.0f, InstallVerdict::StayOnPage, "C:\\a|b\\c",
         {L"product", L"exists:C:\\a|b\\c", L"create:C:\\a|b\\c", Say(T3)}},
        {"existing folder answered no", B, L"D:\\Games\\kestro", true, 7, true, 100.0f, InstallVerdict::StayOnPage,
         "D:\\Games\\kestro", {L"product", L"exists:" + d, L"ask:" + T6}},
        {"existing folder answered no", E, L"D:\\Games\\kestro", true, 7, true, 100.0f, InstallVerdict::StayOnPage,
         "D:\\Games\\kestro", {L"product", L"exists:" + d, L"ask:" + T6}},
        {"existing folder answered yes", B, L"D:\\Games\\kestro", true, 6, true, 100.0f, InstallVerdict::Proceed,
         "D:\\Games\\kestro", {L"product", L"exists:" + d, L"ask:" + T6, L"create:" + d, L"free:" + d}},
        {"20 free", B, L"D:\\Games\\kestro", false, 6, true, 20.0f, InstallVerdict::StayOnPage, "D:\\Games\\kestro",
         {L"product", L"exists:" + d, L"create:" + d, L"free:" + d, Say(T4)}},
        {"20 free", E, L"D:\\Games\\kestro", false, 6, true, 20.0f, InstallVerdict::StayOnPage, "D:\\Games\\kestro",
         {L"product", L"exists:" + d, L"create:" + d, L"free:" + d, Say(T5)}},
        {"21.99 free", B, L"D:\\Games\\kestro", false, 6, true, 21.99f, InstallVerdict::StayOnPage,
         "D:\\Games\\kestro", {L"product", L"exists:" + d, L"create:" + d, L"free:" + d, Say(T4)}},
        {"22 free", E, L"D:\\Games\\kestro", false, 6, true, 22.0f, InstallVerdict::Proceed, "D:\\Games\\kestro",
         {L"product", L"exists:" + d, L"create:" + d, L"free:" + d}},
        {"empty field", B, L"", false, 6, true, 100.0f, InstallVerdict::StayOnPage, "",
         {L"product", L"exists:", Say(T3)}},
        {"empty field", E, L"", false, 6, true, 100.0f, InstallVerdict::StayOnPage, "",
         {L"product", L"exists:", Say(T3)}},
        {"no drive", B, L"Games\\kestro", false, 6, true, 100.0f, InstallVerdict::StayOnPage, "Games\\kestro",
         {L"product", L"exists:Games\\kestro", Say(T3)}},
        {"creation fails", B, L"D:\\Games\\kestro", false, 6, false, 100.0f, InstallVerdict::StayOnPage,
         "D:\\Games\\kestro", {L"product", L"exists:" + d, L"create:" + d, Say(T3)}},
        // A character code page 936 cannot hold: the button ends the text there, Enter shows
        // "?", which the illegal-character check then refuses.
        {"unrepresentable character", B, L"D:\\ab\u0E01cd", false, 6, true, 100.0f, InstallVerdict::Proceed,
         "D:\\ab", {L"product", L"exists:D:\\ab\u0E01cd", L"create:D:\\ab\u0E01cd", L"free:D:\\ab\u0E01cd"}},
        {"unrepresentable character", E, L"D:\\ab\u0E01cd", false, 6, true, 100.0f, InstallVerdict::StayOnPage,
         "D:\\ab?cd", {L"product", L"exists:D:\\ab\u0E01cd", L"create:D:\\ab\u0E01cd", Say(T2)}},
    });
}

TEST_F(InstallValidationTest, DeclinedProductEndsWithTheFormsExitCode) {
    // The offer boxes are left empty, since a declined product stops before any of them would be
    // read.
    CustomPageChoices choices = {true, true, {}};
    // The button ends with exit code 0 and Enter with exit code 1. In both, only the product check
    // runs and InstallDir keeps the marker.
    for (auto [form, code] : {std::pair{B, 0}, std::pair{E, 1}}) {
        gWorld = World{};
        gWorld.declined = true;
        InstallCheckResult result = CheckCustomInstall(form, L"D:\\x", choices, manifest, kSystem);
        EXPECT_EQ(InstallVerdict::EndProcess, result.verdict);
        EXPECT_EQ(code, result.exitCode);
        EXPECT_STREQ("untouched", manifest.InstallDir);
        EXPECT_EQ(std::vector<std::wstring>{L"product"}, gWorld.calls);
    }
}

// The path is 3 + 200 × 2 = 403 bytes. Instead of storing its first part, the check leaves
// InstallDir empty and refuses with T3 as its last message.
TEST_F(InstallValidationTest, TextTooLongForTheDirectoryIsNotStoredCut) {
    std::wstring field = L"D:\\" + std::wstring(200, L'游');  // 403 bytes in code page 936
    CustomPageChoices choices = {true, true, {}};
    InstallCheckResult result = CheckCustomInstall(B, field.c_str(), choices, manifest, kSystem);
    EXPECT_EQ(InstallVerdict::StayOnPage, result.verdict);
    EXPECT_STREQ("", manifest.InstallDir);
    EXPECT_EQ(Say(T3), gWorld.calls.back());
}

TEST_F(InstallValidationTest, OptionsAreWrittenOnlyWhenTheChecksPass) {
    // The offers start as 1, 1, 0, 1, 0. In the button case, rows 0 and 1 take their boxes (false
    // and true, giving 0 and 1). Row 2 is the first with offer 0, so rows 2 to 4 keep 0, 1, 0.
    const int32_t offers[kOfferCapacity] = {1, 1, 0, 1, 0};
    // The first two choices become createShortcuts 0 and autorun 1 on a pass in either form.
    CustomPageChoices choices = {false, true, {false, true, true, true, true}};
    const struct {
        InstallCommandForm form;
        float freeMegabytes;
        uint8_t shortcuts, autorun;
        int32_t offersAfter[kOfferCapacity];
    } cases[] = {
        // The button reads the boxes of the offers shown, up to the first unselected row.
        {B, 100.0f, 0, 1, {0, 1, 0, 1, 0}},
        // Enter leaves the offers as they were.
        {E, 100.0f, 0, 1, {1, 1, 0, 1, 0}},
        // A refusal writes nothing.
        {B, 1.0f, 7, 7, {1, 1, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        gWorld = World{};
        gWorld.freeMegabytes = c.freeMegabytes;
        // 7 is neither 0 nor 1, so a field the check did not write stays visible as 7.
        manifest.createShortcuts = 7;
        manifest.autorun = 7;
        memcpy(manifest.offers.offerSelected, offers, sizeof offers);
        // The verdict is not checked here. The 1 MB case fails on space, which is enough to show
        // that nothing is written.
        CheckCustomInstall(c.form, L"D:\\Games\\kestro", choices, manifest, kSystem);
        EXPECT_EQ(c.shortcuts, manifest.createShortcuts);
        EXPECT_EQ(c.autorun, manifest.autorun);
        for (int i = 0; i < kOfferCapacity; ++i) EXPECT_EQ(c.offersAfter[i], manifest.offers.offerSelected[i]) << i;
    }
}

TEST_F(InstallValidationTest, RealFileSystemChecks) {
    // The file-system seams are the real ones; the dialogs stay for the page.
    InstallCheckSystem real = FileSystemInstallChecks();
    // The real system leaves both dialogs null, so the page must fill them in before it runs any
    // check.
    EXPECT_EQ(nullptr, real.runningProductDeclined);
    EXPECT_EQ(nullptr, real.showMessage);
    EXPECT_TRUE(real.pathExists(L"C:\\windows"));
    EXPECT_FALSE(real.pathExists(L"C:\\no-such-folder-kestro"));
    // This relies on the test machine having C:\windows and more than 22 MB free on C:.
    EXPECT_GT(real.freeMegabytes(L"C:\\"), 22.0f);
}

}  // namespace
}  // namespace kestro
