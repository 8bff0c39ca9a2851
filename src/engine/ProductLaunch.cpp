#include "engine/ProductLaunch.h"

#include "engine/CommandLine.h"
#include "engine/ProgramRunner.h"
#include "manifest/InstallManifest.h"
#include "platform/Cp936.h"

namespace kestro {

void LaunchProduct(const wchar_t* programName) {
    wchar_t dir[kPathCapacity], path[kPathCapacity], line[kPathCapacity + 2];
    if (!WideFrom936(gManifest.InstallDir, dir, kPathCapacity) || !JoinInstallPath(dir, programName, path)) {
        char narrow[kPathCapacity * 2];
        LogCommandLineTooLong(NarrowTo936(programName, narrow, sizeof narrow) ? narrow : "");
        return;
    }
    // The command line is the quoted path alone: a directory with blanks must not reach the
    // product as arguments.
    ComposeCommandLine(line, kPathCapacity + 2, {path}, L"");
    StartWithoutWaiting(path, line);
}

}  // namespace kestro
