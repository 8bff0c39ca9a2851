/*
 * Hands the registration's running-product checks this installer's message dialog and progress
 * post; only the close check also receives the cancel report.
 */
#include "wizard/RunningProductQuestion.h"

#include "engine/StatsReport.h"
#include "registration/RunningProduct.h"
#include "wizard/CommonDlg.h"
#include "wizard/ProgressNotification.h"

namespace kestro {

bool AskCloseRunningProductWithDialog() {
    return AskCloseRunningProduct(&AskWithMessageDialog, &SendCancelReport, &PostProgress);
}

bool AskTerminateRunningProductWithDialog() { return AskTerminateRunningProduct(&AskWithMessageDialog, &PostProgress); }

}  // namespace kestro
