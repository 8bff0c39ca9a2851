/*
 * Walks the manifest's offer table once after the install, running the selected offers from the
 * install directory and reporting declined ones through a stats report.
 */
#include "engine/Offers.h"

#include <windows.h>

#include "engine/CommandLine.h"
#include "engine/ProgramRunner.h"
#include "engine/StatsReport.h"
#include "platform/Cp936.h"

namespace kestro {

namespace {

constexpr DWORD kOfferWaitMs = 1000;

}  // namespace

OfferAction ActionForOffer(const OfferTable& table, int index) {
    // Selection is tested first, so a selected offer runs even past offerShownCount. Example:
    // shown count 2, selections 1,0,0,1: offer 0 runs, 1 is reported, 2 ends the walk and 3 is
    // never reached.
    if (table.offerSelected[index] != 0) return OfferAction::Run;
    if (index >= table.offerShownCount) return OfferAction::EndOfTable;
    return OfferAction::ReportDeclined;
}

bool ComposeOfferLine(const char* finalDir, const char* offerCommand, char* out) {
    CommandParts parts = SplitCommand(offerCommand);
    // The final form has no trailing separator, hence the "\".
    return ComposeCommandLine(out, kCommandLineCapacity, {finalDir, "\\", parts.program}, parts.arguments);
}

void RunOffers() {
    const OfferTable& table = gManifest.offers;
    for (int i = 0; i < kOfferCapacity; ++i) {
        switch (ActionForOffer(table, i)) {
            case OfferAction::EndOfTable:
                return;
            case OfferAction::ReportDeclined:
                SendOfferDeclineReport(table.offerDeclineArgs[i]);
                break;
            case OfferAction::Run: {
                char narrow[kCommandLineCapacity];
                wchar_t line[kCommandLineCapacity];
                if (!ComposeOfferLine(gManifest.InstallDir, table.offerCommand[i], narrow) ||
                    !WideFrom936(narrow, line, kCommandLineCapacity)) {
                    LogCommandLineTooLong(table.offerCommand[i]);
                    break;
                }
                RunAndWait(line, kOfferWaitMs);
                break;
            }
        }
    }
}

}  // namespace kestro
