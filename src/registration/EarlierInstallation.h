#pragma once
// The clean-up of an earlier installation in the folder being installed to, driven by the
// data file it left there (this installer's "uninstall.dat" or an Inno Setup "unins000.dat").

namespace kestro {

// Deletes the Uninstall entries named by field B of the earlier data file in dir (as
// given, and with "_is1"). Nothing happens without a readable file or with an unsafe name.
void RemoveEarlierRegistration(const wchar_t* dir);

// Deletes the all-users desktop shortcuts the data file in InstallDir names: field A as a
// file name unless it is an Inno identification text, and field B + ".lnk". A name that
// could reach outside the desktop folder deletes nothing; an empty field B, nothing at all.
void RemoveEarlierDesktopShortcuts();

}  // namespace kestro
