#pragma once
// The optional extra programs of the OfferTable, handled after the install: the selected ones
// run, the ones shown on the custom page and not selected are reported as declined.
#include <stddef.h>

#include "manifest/InstallManifest.h"

namespace kestro {

// For offer i from 0: a selected offer runs (waited for at most 1000 ms); otherwise the table
// ends at i when i is not below offerShownCount, else the decline is reported. So an empty
// table does nothing, and without the custom page (shown count 0) the selection words alone
// decide and nothing is reported. Reads InstallDir in its final form.
void RunOffers();

// What RunOffers does with offer i, by the rule above.
enum class OfferAction { Run, ReportDeclined, EndOfTable };
OfferAction ActionForOffer(const OfferTable& table, int index);

// An offer's command line: InstallDir (final form), "\" and the command's first word, quoted,
// then the rest of the command. False when it would not fit out (1200 bytes).
bool ComposeOfferLine(const char* finalDir, const char* offerCommand, char* out /*1200*/);

}  // namespace kestro
