/*
 * Checks how RunOffers walks the offer table: each offer runs as its quoted path under the install
 * directory plus its own arguments, is reported as declined, or ends the walk. A RunRecorder
 * captures every RunAndWait call instead of starting programs. Actions turns those captures into
 * "run" and "decline" strings, telling a decline report apart by the "Col" copy it starts. TMP
 * points to a fresh folder so report copies land there, and the install directory holds a blank so
 * the quoting is tested.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "Journal.h"
#include "RunRecorder.h"
#include "TestSupport.h"
#include "engine/CommandLine.h"
#include "engine/Offers.h"

namespace kestro {
namespace {

using test::RunRecorder;

// A build that fills the table: five offers, each with its own command and decline arguments.
OfferTable FilledTable(int shownCount, std::vector<int32_t> selected) {
    OfferTable table = {};
    table.offerShownCount = shownCount;
    static const char* commands[] = {"extra1.exe /a", "sub\\extra2.exe", "extra3.exe --x \"y z\"", "extra4.exe",
                                     "extra5.exe 5"};
    static const char* declines[] = {"0000_2014/o/1", "0000_2014/o/2", "0000_2014/o/3", "0000_2014/o/4",
                                     "0000_2014/o/5"};
    for (int i = 0; i < kOfferCapacity; ++i) {
        table.offerSelected[i] = selected[i];
        table.offerLabel[i] = "offer";
        table.offerCommand[i] = commands[i];
        table.offerDeclineArgs[i] = declines[i];
    }
    return table;
}

// "run <command line>" or "decline <arguments>", in the order RunOffers did them.
std::vector<std::string> Actions() {
    std::vector<std::string> out;
    for (const auto& run : RunRecorder::runs()) {
        // Every offer and every decline report waits 1000 ms, so any other wait fails the test
        // here.
        EXPECT_EQ(1000u, run.waitMs);
        std::wstring program = test::FileNameOf(test::QuotedProgram(run.commandLine));
        // A decline report runs a copy whose name starts with "Col". Its arguments follow the
        // closing quotation mark and a blank, so blank + 2 skips both: "\"...\\Col3F.tmp\"
        // 0000_2014/o/2 canceladdsoftware" gives "decline 0000_2014/o/2 canceladdsoftware".
        if (program.rfind(L"Col", 0) == 0) {
            size_t blank = run.commandLine.find(L"\" ");
            out.push_back("decline " + test::Utf8(run.commandLine.substr(blank + 2)));
        } else {
            out.push_back("run " + test::Utf8(run.commandLine));
        }
    }
    return out;
}

class OffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = test::FreshFolder(L"offers temp");
        tmp_ = std::make_unique<test::ScopedEnvironment>(L"TMP", temp_);
        strcpy(gManifest.InstallDir, "C:\\Games\\k y");  // final form
    }
    std::wstring temp_;
    std::unique_ptr<test::ScopedEnvironment> tmp_;
    RunRecorder recorder_;
};

TEST_F(OffersTest, SelectedOffersRunAndShownUnselectedOnesAreReported) {
    const std::string run1 = "run \"C:\\Games\\k y\\extra1.exe\" /a";
    const std::string run2 = "run \"C:\\Games\\k y\\sub\\extra2.exe\"";
    const std::string run3 = "run \"C:\\Games\\k y\\extra3.exe\" --x \"y z\"";
    const std::string run4 = "run \"C:\\Games\\k y\\extra4.exe\"";
    const std::string run5 = "run \"C:\\Games\\k y\\extra5.exe\" 5";
    auto declined = [](int i) { return "decline 0000_2014/o/" + std::to_string(i) + " canceladdsoftware"; };
    // The cases follow one rule. Below the shown count, a nonzero word runs the offer and a zero
    // word reports it declined; past the count, a nonzero word runs and the first zero ends the
    // walk. With shown 3 and {1,0,1,0,0}: index 0 runs, 1 is declined, 2 runs, and 3 is past the
    // count and zero.
    const struct {
        const char* what;
        int shown;
        std::vector<int32_t> selected;
        std::vector<std::string> actions;
    } cases[] = {
        {"empty table", 0, {0, 0, 0, 0, 0}, {}},
        {"custom page never shown: the first zero ends it", 0, {1, 1, 0, 1, 1}, {run1, run2}},
        {"three shown, two of them chosen", 3, {1, 0, 1, 0, 0}, {run1, declined(2), run3}},
        {"all shown, none chosen", 5, {0, 0, 0, 0, 0}, {declined(1), declined(2), declined(3), declined(4), declined(5)}},
        {"two shown and declined, a third runs by its word", 2, {0, 0, 1, 0, 1}, {declined(1), declined(2), run3}},
        {"all chosen", 5, {1, 1, 1, 1, 1}, {run1, run2, run3, run4, run5}},
        {"a selection word other than 1", 1, {7, -1, 0, 0, 0}, {run1, run2}},
    };
    for (const auto& c : cases) {
        // The recorder's list is static, so each case clears it before its own walk.
        RunRecorder::runs().clear();
        gManifest.offers = FilledTable(c.shown, c.selected);
        RunOffers();
        EXPECT_EQ(c.actions, Actions()) << c.what;
    }
}

TEST_F(OffersTest, ActionForEachIndex) {
    // Index 0 is shown and unselected, index 1 selected, and index 2 lies past the two shown with
    // word 0.
    OfferTable table = FilledTable(2, {0, 1, 0, 0, 0});
    EXPECT_EQ(OfferAction::ReportDeclined, ActionForOffer(table, 0));
    EXPECT_EQ(OfferAction::Run, ActionForOffer(table, 1));
    EXPECT_EQ(OfferAction::EndOfTable, ActionForOffer(table, 2));
}

TEST_F(OffersTest, AnOfferLineOf1199BytesRunsAndALongerOneIsLogged) {
    // 2 quotation marks + 12 bytes of directory + "\" + program + blank + arguments.
    std::string fits = "p.exe " + std::string(1199 - 2 - 12 - 1 - 5 - 1, 'a');
    // The existing sum gives fits 1178 'a' bytes and a 1199-byte line; over has one byte more,
    // which makes a 1200-byte line that ComposeOfferLine refuses.
    std::string over = "q.exe " + std::string(1199 - 2 - 12 - 1 - 5, 'a');
    char out[kCommandLineCapacity];
    EXPECT_TRUE(ComposeOfferLine("C:\\Games\\k y", fits.c_str(), out));
    EXPECT_EQ(1199u, strlen(out));
    EXPECT_FALSE(ComposeOfferLine("C:\\Games\\k y", over.c_str(), out));

    // With shown 0 and words {1,1,0}, offer 0 is too long and only logged, offer 1 runs, and index
    // 2 ends the walk. The log quotes the offer's command text, not the composed line.
    test::ClearInstallLog();
    OfferTable table = FilledTable(0, {1, 1, 0, 0, 0});
    table.offerCommand[0] = over.c_str();
    table.offerCommand[1] = fits.c_str();
    gManifest.offers = table;
    RunOffers();
    ASSERT_EQ(1u, RunRecorder::runs().size());
    // Widening ASCII keeps one character per byte, so the wide line is also 1199 long.
    EXPECT_EQ(1199u, RunRecorder::runs()[0].commandLine.size());
    EXPECT_NE(std::string::npos, test::InstallLog().find("command line too long, not run: q.exe aaa"));
}

}  // namespace
}  // namespace kestro
