#pragma once
// What the pages hand to their install checks: the real file system, the page's form of the
// running-product question and the message dialog.
#include "wizard/InstallValidation.h"

namespace kestro {

// The welcome page's quick install: a running product is asked to close; a refusal reports
// the cancellation and posts -100.
InstallCheckSystem WelcomeInstallChecks();

// The custom page's install command: a running product's process is ended; a refusal posts
// -100 only.
InstallCheckSystem CustomInstallChecks();

}  // namespace kestro
