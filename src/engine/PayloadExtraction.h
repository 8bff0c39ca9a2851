#pragma once
// Writes one embedded resource of the installer's own module to a file, byte for byte.
namespace kestro {

// True when the file was written whole, or, for an id the executable does not hold,
// created empty (also when that open failed). False when the target could not be created
// or written; the file is then missing or partial.
bool ExtractResourceToFile(unsigned short resourceId, const wchar_t* resourceType, const wchar_t* targetPath);

}  // namespace kestro
