#pragma once
// "uninstall.dat": what this installation put where, for the product's uninstaller and the
// next installation into the same folder. No signature, count or checksum; code page 936
// texts, each zero-terminated inside its field and zero-padded to the field's end:
//   0    64   field A: shortcutName + ".lnk"
//   64   128  field B: displayName
//   192  128  one record per uninstallCommands row: the row, zero-padded (n = file size)
// An Inno Setup uninstall log ("unins000.dat") has the same header shape: an identification
// text beginning "Inno" in field A, the application id in field B.
#include <stddef.h>

#include "manifest/InstallManifest.h"

namespace kestro {

constexpr size_t kFieldASize = 64;
constexpr size_t kFieldBSize = 128;
constexpr size_t kUninstallHeaderSize = kFieldASize + kFieldBSize;
constexpr size_t kUninstallRecordSize = 128;

constexpr size_t UninstallDataSize(int recordCount) {
    return kUninstallHeaderSize + kUninstallRecordSize * static_cast<size_t>(recordCount > 0 ? recordCount : 0);
}

// Fills the 192-byte header. A shortcut name that would not leave room for ".lnk" and the
// zero leaves field A empty, a display name over 127 bytes leaves field B empty (the build
// refuses both, so this only keeps a cut name out of the file). False in those cases.
bool FormatUninstallHeader(const char* shortcutName, const char* displayName,
                           unsigned char header[kUninstallHeaderSize]);

// Fills one record with the row's bytes, at most 128, zero-padded; never reads past the row.
void FormatUninstallRecord(const char* row, unsigned char record[kUninstallRecordSize]);

// The two header fields as UTF-16 texts; a field without a zero byte ends at its width.
struct UninstallHeader {
    wchar_t fieldA[kFieldASize + 1];
    wchar_t fieldB[kFieldBSize + 1];
};

// False when fewer than 192 bytes are given: there is nothing to read.
bool ParseUninstallHeader(const unsigned char* bytes, size_t length, UninstallHeader* out);

enum class DataFileChoice { None, InnoLog, UninstallData };

// "unins000.dat" wins over "uninstall.dat", also over one this installer has just written.
DataFileChoice ChooseDataFile(bool innoLogExists, bool uninstallDataExists);

// Chooses and reads the data file of dir. False when there is none, it cannot be opened
// or it is shorter than 192 bytes.
bool ReadEarlierHeader(const wchar_t* dir, UninstallHeader* out);

// Replaces dir\uninstall.dat. Empties the install log first: its lines start here.
void WriteUninstallData(const wchar_t* dir);

}  // namespace kestro
