/*
 * Chooses between the re-install and first-install report rows by whether the vendor registry key
 * exists, and runs each row from the install directory.
 */
#include "engine/InstallReport.h"

#include <windows.h>

#include "engine/CommandLine.h"
#include "engine/ProgramRunner.h"
#include "manifest/InstallManifest.h"
#include "platform/Cp936.h"
#include "platform/UniqueHandle.h"

namespace kestro {

namespace {

constexpr DWORD kReportWaitMs = 3000;

}  // namespace

bool VendorKeyExists() {
    UniqueHKey key;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\norvi", 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

bool ComposeReportLine(const char* copyFormDir, const char* row, wchar_t* out) {
    CommandParts parts = SplitCommand(row);
    char narrow[kCommandLineCapacity];
    // No separator is added, since the copy form already ends in "/". The line is composed narrow
    // at kCommandLineCapacity, then widened into out's kPathCapacity units.
    return ComposeCommandLine(narrow, sizeof narrow, {copyFormDir, parts.program}, parts.arguments) &&
           WideFrom936(narrow, out, kPathCapacity);
}

void SendInstallReport() {
    const ManifestList& rows = VendorKeyExists() ? gManifest.reinstallReports : gManifest.firstInstallReports;
    for (int i = 0; i < rows.count; ++i) {
        wchar_t line[kPathCapacity];
        if (!ComposeReportLine(gManifest.InstallDir, rows.rows[i], line)) {
            // A failing row is only logged; later rows still run.
            LogCommandLineTooLong(rows.rows[i]);
            continue;
        }
        RunAndWait(line, kReportWaitMs);
    }
}

}  // namespace kestro
