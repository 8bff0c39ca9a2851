#pragma once
// The running-product checks as the pages make them: the question in the message dialog, the
// cancel report and the progress post of this installer handed to the registration's checks.
namespace kestro {

// For the welcome page: asks to close a marked running product; true when the user refused
// (the cancellation has then been reported and -100 posted), and the installer must end.
bool AskCloseRunningProductWithDialog();

// For the custom page: asks to end a marked running product's process; true when the user
// refused (-100 posted, no report), and the installer must end.
bool AskTerminateRunningProductWithDialog();

}  // namespace kestro
