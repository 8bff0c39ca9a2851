#pragma once
// The build-time configuration of the installer. One instance lives for the whole process;
// its constant members come from the build's manifest values (build_manifest.json).
#include <stdint.h>

#include "platform/Cp936.h"

namespace kestro {

// A count followed by that many zero-terminated code page 936 rows of at most 259 bytes
// each; the build refuses longer rows.
struct ManifestList {
    int32_t count;
    const char* const* rows;
};

constexpr int kOfferCapacity = 5;

struct OfferTable {
    int32_t offerShownCount;                 // raised by the custom page for each offer box shown
    int32_t offerSelected[kOfferCapacity];   // offer i exists and is selected while non-zero
    const char* offerLabel[kOfferCapacity];
    const char* offerCommand[kOfferCapacity];      // relative to the install directory
    const char* offerDeclineArgs[kOfferCapacity];  // StatsTool arguments for a declined offer
};

struct InstallManifest {
    // Members in their stored order; option bytes are booleans (0 false, anything else true).
    uint8_t createShortcuts;
    char InstallDir[kPathCapacity];  // always zero-terminated within its 260 bytes
    const char* folderName;
    const char* windowTitle;
    const char* agreementAddress;
    const char* displayName;
    const char* shortcutName;
    const char* startReportArgs;
    const char* cancelReportArgs;
    const char* quickReportArgs;
    uint8_t autorun;
    uint8_t launchAfterInstall;
    const char* uninstallerCommand;
    const char* quietUninstallerCommand;
    ManifestList DeleteList;
    ManifestList uninstallCommands;
    ManifestList firstInstallReports;
    ManifestList reinstallReports;
    ManifestList PayloadTable;

    const char* homePageAddress;
    uint8_t hideShortcutOption;
    uint8_t hideAutorunOption;
    uint8_t silentByDefault;
    uint8_t promptAfterSilentInstall;
    OfferTable offers;
};

// Resource types and ids that the build ties to the manifest's rows.
constexpr wchar_t kPayloadResourceType[] = L"IKQ";
constexpr unsigned kPayloadFirstId = 5000;  // PayloadTable row i is resource 5000 + i
constexpr wchar_t kStatsToolResourceType[] = L"EXE";
constexpr unsigned kStatsToolResourceId = 3001;

// The process-wide manifest, initialised before any code runs.
extern InstallManifest gManifest;

// The build's manifest values, for tests that put the manifest back between cases.
InstallManifest BuildManifestValues();

}  // namespace kestro
