#pragma once
// The sales channel id ("subSalesID") carried in the installer's own file name, encoded by the
// product's library and stored in the product's configuration folder.
#include <stddef.h>

namespace kestro {

constexpr size_t kChannelIdCapacity = 300;  // bytes, terminating zero included

// The text between the first "+" of the file name (after the last "\") and the last "." of
// the path, in code page 936. False when there is none: no "+", no ".", nothing between
// them, or more than 299 bytes.
bool ChannelIdFromPath(const wchar_t* installerPath, char* id /*300*/);

// Encodes the channel id of the installer's name with js.dll's kestro_encode, both from
// installPath (the worker's wide path), and writes the result, without line end, to
// config\subSalesID.txt there. True when an id was found and encoded (the file is then written
// if it can be opened); false when nothing was written. Failures are silent.
bool WriteChannelId(const wchar_t* installPath);

// Tests: act as if the installer's own path were path; null restores the real one.
void SetInstallerPathForTesting(const wchar_t* path);

}  // namespace kestro
