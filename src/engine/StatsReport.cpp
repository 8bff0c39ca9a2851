#include "engine/StatsReport.h"

#include <windows.h>
#include <string.h>

#include "engine/CommandLine.h"
#include "engine/InstallLog.h"
#include "engine/PayloadExtraction.h"
#include "engine/ProgramRunner.h"
#include "manifest/InstallManifest.h"
#include "platform/Cp936.h"
#include "platform/Text.h"
#include "platform/UniqueHandle.h"

namespace kestro {

namespace {

constexpr DWORD kStatsToolWaitMs = 1000;
constexpr char kDeclineWord[] = " canceladdsoftware";

void (*gWrittenHook)(const wchar_t* path) = nullptr;

struct Bytes {
    const char* data = nullptr;
    DWORD size = 0;
};

// StatsTool as the executable carries it; empty when the build holds none.
Bytes StatsToolBytes() {
    Bytes bytes;
    HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(kStatsToolResourceId), kStatsToolResourceType);
    HGLOBAL loaded = info ? LoadResource(nullptr, info) : nullptr;
    if (!loaded) return bytes;
    bytes.data = static_cast<const char*>(LockResource(loaded));
    bytes.size = bytes.data ? SizeofResource(nullptr, info) : 0;
    return bytes;
}

bool SameBytes(HANDLE file, const Bytes& expected) {
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size) || size.QuadPart != expected.size) return false;
    char buffer[16384];
    DWORD offset = 0;
    while (offset < expected.size) {
        DWORD read = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr) || read == 0) return false;
        if (read > expected.size - offset || memcmp(buffer, expected.data + offset, read) != 0) return false;
        offset += read;
    }
    return true;
}

// The installer runs elevated, and the temporary folder is writable by the user's other,
// unelevated programs: between the write and the start one of them could swap the file and
// have it run with administrator rights. So the copy is opened for reading only, denying
// writing and deleting to everyone, and must still hold exactly StatsTool; the handle stays
// open until the process exists. An empty handle means: do not run it.
UniqueFile HoldIfUnchanged(const wchar_t* path) {
    UniqueFile file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
    if (file && !SameBytes(file.get(), StatsToolBytes())) file.reset();
    return file;
}

void LogNotHeld(const wchar_t* path) {
    AppendLogLine("StatsTool copy changed or locked before its start, not run: ", path, ERROR_FILE_INVALID);
}

}  // namespace

void SetStatsToolWrittenHookForTesting(void (*hook)(const wchar_t* path)) { gWrittenHook = hook; }

void SendStatsReport(const char* prefix, const char* arguments) {
    wchar_t folder[kPathCapacity];
    DWORD length = GetTempPathW(kPathCapacity, folder);
    if (length == 0 || length >= kPathCapacity) return;
    wchar_t widePrefix[kPathCapacity];
    if (!WideFrom936(prefix, widePrefix, kPathCapacity)) return;
    wchar_t path[MAX_PATH];
    if (!GetTempFileNameW(folder, widePrefix, 0, path)) return;

    wchar_t wideArguments[kPathCapacity];
    wchar_t line[kPathCapacity];
    if (!WideFrom936(arguments, wideArguments, kPathCapacity) ||
        !ComposeCommandLine(line, kPathCapacity, {path}, wideArguments)) {
        DeleteFileW(path);  // still empty, and ours: nothing will ever run it
        LogCommandLineTooLong(arguments);
        return;
    }

    bool written = ExtractResourceToFile(static_cast<unsigned short>(kStatsToolResourceId), kStatsToolResourceType,
                                         path);
    // Each report leaves its copy until the next restart (needs administrator rights; without
    // them the file simply stays).
    MoveFileExW(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    if (!written) return;

    if (gWrittenHook) gWrittenHook(path);
    UniqueFile held = HoldIfUnchanged(path);
    if (!held) {
        LogNotHeld(path);
        return;
    }
    RunAndWait(line, kStatsToolWaitMs, &held);
}

void SendStartReport() { SendStatsReport("Ver", gManifest.startReportArgs); }
void SendQuickInstallReport() { SendStatsReport("Ver", gManifest.quickReportArgs); }
void SendCancelReport() { SendStatsReport("Ver", gManifest.cancelReportArgs); }

void SendOfferDeclineReport(const char* offerDeclineArgs) {
    char arguments[kCommandLineCapacity] = "";
    if (!AppendText(arguments, sizeof arguments, offerDeclineArgs) ||
        !AppendText(arguments, sizeof arguments, kDeclineWord)) {
        LogCommandLineTooLong(offerDeclineArgs);
        return;
    }
    SendStatsReport("Col", arguments);
}

}  // namespace kestro
