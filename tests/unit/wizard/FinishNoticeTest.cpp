// The finish notice: its two ramps up to 153 of 255, its end, and the product's launch.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Journal.h"
#include "TestSupport.h"
#include "manifest/InstallManifest.h"
#include "wizard/FinishDlg.h"
#include "wizard/WizardEnd.h"

namespace kestro {
namespace {

// Each test starts with the default manifest, a fresh folder holding a copy of the sample program
// as kestro.exe, and a journal that records programs started from there. The install directory is
// that folder as code page 936 bytes, without a trailing backslash.
class FinishNotice : public ::testing::Test {
protected:
    void SetUp() override {
        gManifest = BuildManifestValues();
        folder_ = test::FreshFolder(L"finish-notice");
        journal_ = std::make_unique<test::ScopedJournal>(folder_ + L"\\journal.txt");
        test::CopySampleProgram(folder_, L"kestro.exe");
        std::string dir = test::Narrow936(folder_);
        // The size + 1 bytes include the terminating zero, so InstallDir holds a complete C
        // string.
        memcpy(gManifest.InstallDir, dir.c_str(), dir.size() + 1);
        // The recorded codes live in a function-local static, so they must be cleared before each
        // test.
        endCodes().clear();
        // RecordEnd replaces the real ending, so the notice's end code can be checked without the
        // test process exiting.
        SetWizardEndHookForTesting(RecordEnd);
    }
    void TearDown() override {
        // The hook is removed first so that a later test never records into this fixture's list.
        SetWizardEndHookForTesting(nullptr);
        journal_.reset();
        // Restoring the defaults keeps this test's directory from leaking into later tests through
        // the global manifest.
        gManifest = BuildManifestValues();
    }
    static std::vector<UINT>& endCodes() {
        static std::vector<UINT> codes;
        return codes;
    }
    // The hook takes a plain function, which cannot capture the fixture, so the list it fills is
    // static.
    static void RecordEnd(UINT code) { endCodes().push_back(code); }

    std::wstring folder_;
    std::unique_ptr<test::ScopedJournal> journal_;
};

// Samples the notice's alpha while it runs.
struct Sampler {
    static std::vector<int>& alphas() {
        static std::vector<int> seen;
        return seen;
    }
    // A thread timer callback that runs inside the dialog's modal loop. It records the active
    // window's alpha only when that window has LWA_ALPHA set.
    static void CALLBACK Sample(HWND, UINT, UINT_PTR, DWORD) {
        HWND active = GetActiveWindow();
        BYTE alpha = 0;
        DWORD flags = 0;
        if (active && GetLayeredWindowAttributes(active, nullptr, &alpha, &flags) && (flags & LWA_ALPHA)) {
            alphas().push_back(alpha);
        }
    }
};

TEST_F(FinishNotice, FadesToAtMost153ThenStartsTheProductAndEndsWithCodeZero) {
    Sampler::alphas().clear();
    // A null window makes this a thread timer, so it fires while DoModal pumps messages on this
    // thread.
    UINT_PTR sampler = SetTimer(nullptr, 0, 10, Sampler::Sample);
    DWORD start = GetTickCount();
    CFinishDlg notice;
    notice.DoModal(nullptr);
    DWORD took = GetTickCount() - start;
    KillTimer(nullptr, sampler);

    EXPECT_EQ(std::vector<UINT>{0}, endCodes());
    // Fade in, half a second at the top, fade out: about two seconds in all.
    EXPECT_GE(took, 500u + 17 * 66u);
    ASSERT_FALSE(Sampler::alphas().empty());
    EXPECT_EQ(153, *std::max_element(Sampler::alphas().begin(), Sampler::alphas().end()));
    // With the peak at 153 and every sample a multiple of 9, each ramp runs 17 steps of 9.
    for (int alpha : Sampler::alphas()) EXPECT_EQ(0, alpha % 9) << alpha;

    // The launch is asynchronous, so the test waits up to 10 seconds for the journal to record it.
    std::vector<test::JournalEntry> started = journal_->waitForProgram(L"kestro.exe", 10000);
    ASSERT_EQ(1u, started.size());
    EXPECT_EQ(folder_ + L"\\kestro.exe", test::QuotedProgram(started[0].commandLine));
    // The directory keeps the backslash the launch appended.
    EXPECT_EQ(folder_ + L"\\", test::Widen936(gManifest.InstallDir));
}

TEST_F(FinishNotice, WithoutTheLaunchFlagNothingIsStarted) {
    gManifest.launchAfterInstall = 0;
    CFinishDlg notice;
    notice.DoModal(nullptr);
    EXPECT_EQ(std::vector<UINT>{0}, endCodes());
    // Waits half a second so that a launch started by mistake would have time to reach the journal
    // before the check.
    Sleep(500);
    EXPECT_TRUE(journal_->of(L"kestro.exe").empty());
    // Without the launch, no backslash is appended, unlike the first test.
    EXPECT_EQ(folder_, test::Widen936(gManifest.InstallDir));
}

TEST(LaunchInstalledProduct, ADirectoryWithNoRoomLeftKeepsItsLength) {
    gManifest = BuildManifestValues();
    std::string full = "C:\\" + std::string(256, 'd');  // 259 bytes
    memcpy(gManifest.InstallDir, full.c_str(), full.size() + 1);
    LaunchInstalledProduct();  // nothing there to start
    // Compared with the first test, where a backslash was appended, here the directory is left
    // byte for byte as it was.
    EXPECT_EQ(full, std::string(gManifest.InstallDir));
    gManifest = BuildManifestValues();
}

}  // namespace
}  // namespace kestro
