#pragma once
// The install worker's report: the product's report program, run from the install
// directory with the first-install or the re-install arguments.
#include <stddef.h>

namespace kestro {

// True when HKLM "SOFTWARE\norvi" can be opened for reading: an earlier installation
// registered itself, so this install is a re-install.
bool VendorKeyExists();

// Runs every row of reinstallReports when the vendor key exists, otherwise of
// firstInstallReports, from InstallDir in its copy form (ending in "/"), waiting at most
// 3000 ms for each. A row whose command line would not fit 259 characters is not run and is logged.
void SendInstallReport();

// A report row's command line: the copy-form directory and the row's first word, quoted,
// then the rest of the row. False when the wide text would not fit out (260 units).
bool ComposeReportLine(const char* copyFormDir, const char* row, wchar_t* out /*260*/);

}  // namespace kestro
