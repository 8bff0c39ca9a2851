/*
 * Carries out the silent rows. It takes the install directory either from argument 3 or from the
 * expanded manifest default, sends the start report and clears autorun. It then starts
 * InstallWorkerThread with the plan's parameter and polls the shared InstallDone flag once a
 * second. After that it may launch the product, and every path returns 2.
 */
#include "entry/SilentInstall.h"

#include <windows.h>
#include <string.h>

#include "engine/InstallLog.h"
#include "engine/InstallWorker.h"
#include "engine/ProductLaunch.h"
#include "engine/StatsReport.h"
#include "manifest/InstallDirectory.h"
#include "manifest/InstallManifest.h"
#include "platform/Cp936.h"
#include "platform/Text.h"
#include "platform/UniqueHandle.h"

namespace kestro {

bool DirectoryFromArgument(const wchar_t* argument, char* out) {
    char narrow[kPathCapacity] = {};
    if (!NarrowTo936(argument, narrow, kPathCapacity)) return false;
    // Every "?" is blanked, including one typed in the argument: "D:\a?b" becomes "D:\a b".
    for (char& c : narrow) {
        if (c == '?') c = ' ';
    }
    // narrow was zero-filled, so out receives all 260 bytes, the terminator and padding included.
    memcpy(out, narrow, kPathCapacity);
    return true;
}

namespace {

void LogRefusedDirectory(const wchar_t* directory) {
    AppendLogLine("install refused, directory does not fit 259 bytes: ", directory, ERROR_FILENAME_EXCED_RANGE);
}

}  // namespace

int RunSilentInstall(const RunPlan& plan, const wchar_t* const* argv) {
    // Every silent row reports its start once; they differ only in where the report falls
    // around taking the directory.
    bool directoryTaken = false;
    // The manifest's text is kept in wide form before ExpandInstallDir rewrites InstallDir, so a
    // refusal can log what the manifest held.
    wchar_t manifestForm[kPathCapacity] = L"";
    switch (plan.row) {
        // Row D reports before expanding the directory and row E after; both take the manifest's
        // default and clear autorun.
        case RunRow::D:
            SendStartReport();
            gManifest.autorun = 0;
            WideFrom936(gManifest.InstallDir, manifestForm, kPathCapacity);
            directoryTaken = ExpandInstallDir();
            break;
        case RunRow::E:
            WideFrom936(gManifest.InstallDir, manifestForm, kPathCapacity);
            directoryTaken = ExpandInstallDir();
            SendStartReport();
            gManifest.autorun = 0;
            break;
        // Rows A, B and C: argc is at least 4 there, so argv[3] exists and directoryFromArgument
        // is set.
        default:
            SendStartReport();
            directoryTaken = DirectoryFromArgument(argv[3], gManifest.InstallDir);
            gManifest.autorun = 0;
            break;
    }
    if (!directoryTaken) {
        // Rows D and E log the manifest form; rows A to C log the argument as given.
        LogRefusedDirectory(plan.directoryFromArgument ? argv[3] : manifestForm);
        return 2;
    }

    // The worker parameter travels as the thread's pointer argument, cast through INT_PTR.
    UniqueKernelHandle worker(CreateThread(nullptr, 0, InstallWorkerThread,
                                           reinterpret_cast<LPVOID>(static_cast<INT_PTR>(plan.workerParameter)), 0,
                                           nullptr));
    // If the thread cannot be created, nothing is waited for and no launch happens.
    if (!worker) return 2;
    while (!InstallDone) Sleep(1000);
    // launchNow was settled by SelectRunMode from argument 4 or the manifest's launchAfterInstall.
    if (plan.launchNow) LaunchProduct(L"kestro.exe");
    return 2;
}

}  // namespace kestro
