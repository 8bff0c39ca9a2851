#pragma once
// Starting the installed product when the install is over.
namespace kestro {

// Starts InstallDir (final form) + "\" + programName in a new console, shown normally, with the
// installer's current directory and rights; neither waits for it nor checks that it started.
// A path that would not fit 259 characters is not started and is logged.
void LaunchProduct(const wchar_t* programName);

}  // namespace kestro
