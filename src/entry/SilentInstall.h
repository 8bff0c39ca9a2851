#pragma once
#include "entry/RunModes.h"

namespace kestro {

// The silent rows: take the directory, run the worker, wait for it. Returns the exit code (2).
int RunSilentInstall(const RunPlan& plan, const wchar_t* const* argv);

// Argument 3 in code page 936 with every "?" (a character 936 cannot hold) made a blank.
// False when it does not fit 259 bytes: the install is refused rather than cut.
bool DirectoryFromArgument(const wchar_t* argument, char* out /*260*/);

}  // namespace kestro
