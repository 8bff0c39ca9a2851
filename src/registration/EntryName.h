#pragma once
// Names read back from an earlier installation's data file. That file lies in a folder the
// user chose and the installer runs elevated, so such a name is only ever used as one file
// or key name directly below a fixed parent, and only when it cannot reach outside it.

namespace kestro {

// True for a non-empty name without "\", "/", ":", control characters or any other
// character Windows refuses in file names, and not made of dots and blanks alone (which
// Windows would shorten to the parent folder itself).
bool IsSafeEntryName(const wchar_t* name);

}  // namespace kestro
