#pragma once
// What the pages hand to the checks below them: the message dialog as the question and
// message function, and the running-product checks with the cancel report and the progress
// post of this layer.
#include <windows.h>

#include "wizard/InstallValidation.h"

namespace kestro {

// The welcome page's form: a refusal reports the cancel event and posts -100. True when the
// user refused (the page then ends the process).
bool WelcomeRunningProductDeclined();

// The custom page's form: yes ends the product's process; a refusal posts -100 only.
bool CustomRunningProductDeclined();

// The real file system with the page's running-product check and the message dialog.
InstallCheckSystem WelcomeInstallChecks();
InstallCheckSystem CustomInstallChecks();

}  // namespace kestro
