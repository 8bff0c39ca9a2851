/*
 * Writes and reads the uninstall data file. The file holds a fixed header of two zero-padded
 * narrow fields, then one fixed-size record per uninstall command. Field A is the shortcut name
 * plus ".lnk" and field B is the display name. Reading prefers unins000.dat over uninstall.dat in
 * the given folder, reads one header at most and converts both fields with the kCodePage936 code
 * page. Writing replaces uninstall.dat in the given folder and logs each step to an install log
 * opened in truncate mode.
 */
#include "registration/UninstallData.h"

#include <windows.h>
#include <shlwapi.h>
#include <string.h>

#include "engine/InstallLog.h"
#include "platform/Cp936.h"
#include "platform/Text.h"
#include "platform/UniqueHandle.h"

namespace kestro {

namespace {

constexpr wchar_t kInnoLogName[] = L"\\unins000.dat";
constexpr wchar_t kUninstallDataName[] = L"\\uninstall.dat";

// Copies text into a zeroed field when it fits with its zero; otherwise leaves it zeroed.
bool CopyField(unsigned char* field, size_t width, const char* text, const char* suffix = "") {
    memset(field, 0, width);
    size_t textLength = strlen(text), suffixLength = strlen(suffix);
    // The zero must fit too. With width 8, a 3-character text plus ".lnk" needs 8 and fits, while
    // a 4-character text needs 9 and leaves the field all zero.
    if (textLength + suffixLength + 1 > width) return false;
    memcpy(field, text, textLength);
    memcpy(field + textLength, suffix, suffixLength);
    return true;
}

// Reads at most width bytes and stops at the first zero, so a field filled to its width without a
// terminator is still converted whole. An empty field or a failed conversion (n is 0) yields an
// empty text.
void ConvertField(const unsigned char* field, size_t width, wchar_t* out) {
    size_t length = 0;
    while (length < width && field[length]) ++length;
    int n = length ? MultiByteToWideChar(kCodePage936, 0, reinterpret_cast<const char*>(field),
                                         static_cast<int>(length), out, static_cast<int>(width))
                   : 0;
    out[n] = L'\0';
}


// A short write counts as a failure, just like a failed call.
bool WriteAll(HANDLE file, const void* bytes, size_t length) {
    DWORD written = 0;
    return WriteFile(file, bytes, static_cast<DWORD>(length), &written, nullptr) && written == length;
}

}  // namespace

bool FormatUninstallHeader(const char* shortcutName, const char* displayName,
                           unsigned char header[kUninstallHeaderSize]) {
    // Both fields are always attempted; the result is false when either text was left out.
    bool fieldA = CopyField(header, kFieldASize, shortcutName, ".lnk");
    bool fieldB = CopyField(header + kFieldASize, kFieldBSize, displayName);
    return fieldA && fieldB;
}

void FormatUninstallRecord(const char* row, unsigned char record[kUninstallRecordSize]) {
    memset(record, 0, kUninstallRecordSize);
    // strnlen caps the copy at the record width, so a row as long as the record or longer is cut
    // and stored without a terminator.
    size_t length = strnlen(row, kUninstallRecordSize);
    memcpy(record, row, length);
}

bool ParseUninstallHeader(const unsigned char* bytes, size_t length, UninstallHeader* out) {
    // The fields are emptied first, so a caller sees empty texts on every failure.
    out->fieldA[0] = out->fieldB[0] = L'\0';
    // A file shorter than a header, an empty one for example, is rejected; bytes beyond the header
    // are never looked at.
    if (length < kUninstallHeaderSize) return false;
    ConvertField(bytes, kFieldASize, out->fieldA);
    ConvertField(bytes + kFieldASize, kFieldBSize, out->fieldB);
    return true;
}

DataFileChoice ChooseDataFile(bool innoLogExists, bool uninstallDataExists) {
    // The Inno log wins when both files exist.
    if (innoLogExists) return DataFileChoice::InnoLog;
    if (uninstallDataExists) return DataFileChoice::UninstallData;
    return DataFileChoice::None;
}

bool ReadEarlierHeader(const wchar_t* dir, UninstallHeader* out) {
    out->fieldA[0] = out->fieldB[0] = L'\0';
    wchar_t innoLog[kPathCapacity], uninstallData[kPathCapacity];
    // A folder path too long to take either file name fails before any file is checked.
    if (!JoinText(innoLog, kPathCapacity, {dir, kInnoLogName}) || !JoinText(uninstallData, kPathCapacity, {dir, kUninstallDataName})) return false;
    const wchar_t* path = nullptr;
    switch (ChooseDataFile(PathFileExistsW(innoLog), PathFileExistsW(uninstallData))) {
        case DataFileChoice::InnoLog: path = innoLog; break;
        case DataFileChoice::UninstallData: path = uninstallData; break;
        case DataFileChoice::None: return false;
    }
    // Sharing both read and write lets the file be opened even while another process holds it open
    // for writing.
    UniqueFile file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    unsigned char header[kUninstallHeaderSize];
    size_t total = 0;
    DWORD read = 0;
    // ReadFile may return fewer bytes than asked, so the loop keeps reading. It stops when the
    // header is full, when the call fails or when zero bytes come back at end of file, and the
    // parse then judges the total.
    while (total < sizeof header &&
           ReadFile(file.get(), header + total, static_cast<DWORD>(sizeof header - total), &read, nullptr) && read) {
        total += read;
    }
    return ParseUninstallHeader(header, total, out);
}

void WriteUninstallData(const wchar_t* dir) {
    InstallLogFile log(InstallLogFile::Mode::Truncate);
    wchar_t path[kPathCapacity];
    if (!JoinText(path, kPathCapacity, {dir, kUninstallDataName})) {
        log.writeLine("open failed");
        log.writeNumberLine("error code   ", ERROR_FILENAME_EXCED_RANGE);
        return;
    }
    // CREATE_ALWAYS would truncate an existing file anyway; the result of the delete is not looked
    // at.
    if (PathFileExistsW(path)) {
        log.writeLine("path file exit");
        DeleteFileW(path);
    }
    UniqueFile file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The error is taken right after CreateFileW, before the narrowing and logging calls run.
    DWORD error = GetLastError();
    char narrowPath[2 * kPathCapacity];
    // A path that cannot be narrowed is logged as an empty line.
    if (!NarrowTo936(path, narrowPath, sizeof narrowPath)) narrowPath[0] = '\0';
    log.writeLine(narrowPath);
    if (!file) {
        log.writeLine("open failed");
        log.writeNumberLine("error code   ", static_cast<LONG>(error));
        return;
    }
    log.writeLine("create file succeed");

    unsigned char header[kUninstallHeaderSize];
    // The header is written even when a name did not fit, and that field is then all zero. A zero
    // field B makes RemoveEarlierDesktopShortcuts leave the desktop alone.
    FormatUninstallHeader(gManifest.shortcutName, gManifest.displayName, header);
    // If this write comes up short, the file can end up shorter than a header, and
    // ParseUninstallHeader later rejects it.
    WriteAll(file.get(), header, sizeof header);
    const ManifestList& rows = gManifest.uninstallCommands;
    // Records follow the header in manifest order, each zero-padded to kUninstallRecordSize.
    for (int i = 0; i < rows.count; ++i) {
        unsigned char record[kUninstallRecordSize];
        FormatUninstallRecord(rows.rows[i], record);
        WriteAll(file.get(), record, sizeof record);
    }
    file.reset();
    Sleep(200);
}

}  // namespace kestro
