#pragma once
// The Windows major version as the workstation service reports it.

namespace kestro {

// NetWkstaGetInfo at level 100. netapi32 is loaded by its full System32 path at run time:
// it is no Known DLL, so an import-table entry could be satisfied by a planted copy beside
// the installer. False when the library, the call or its record is unavailable.
bool QueryWorkstationMajorVersion(unsigned long* major);

}  // namespace kestro
