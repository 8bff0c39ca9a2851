#pragma once
// Install events reported through StatsTool, the reporting program the installer carries:
// each event writes it to a new temporary file and runs it once with the event's arguments.
namespace kestro {

// Writes StatsTool to a new temporary file named from the first three characters of prefix
// ("Ver", "Col"), schedules that file's deletion at the next restart and runs it with the
// arguments (code page 936), waiting at most 1000 ms. Every failure is silent; a command line
// that would not fit 259 characters is not run and is logged.
void SendStatsReport(const char* prefix, const char* arguments);

// The events other parts of the installer send, each with the manifest's arguments.
void SendStartReport();
void SendQuickInstallReport();
void SendCancelReport();

// An offer shown on the custom page and not selected: its decline arguments, a blank and
// "canceladdsoftware", from a "Col" file.
void SendOfferDeclineReport(const char* offerDeclineArgs);

// Tests: called with the file's path after StatsTool was written and before the installer
// takes hold of it, so a test can play the program that swaps it; null restores.
void SetStatsToolWrittenHookForTesting(void (*hook)(const wchar_t* path));

}  // namespace kestro
