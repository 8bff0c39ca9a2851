#pragma once
// Runs the real installer executable as a separate process and inspects what it left.
#include <windows.h>

#include <map>
#include <string>

namespace kestro::e2e {

std::wstring BuildDir();      // the build tree, as Wine shows it
std::wstring InstallerPath();  // kestro_setup.exe of this build
std::wstring PayloadDir();     // the payload tree as it should be installed

struct RunResult {
    bool finished = false;
    DWORD exitCode = 0;
};

// Starts the installer with the given arguments (after its quoted path) and waits for it.
RunResult RunInstaller(const std::wstring& arguments, DWORD timeoutMs = 180000,
                       const std::wstring& installerPath = InstallerPath());

// Every file below root, keyed by its path relative to root ("\" separators), with its bytes.
std::map<std::wstring, std::string> ReadTree(const std::wstring& root);

// The installed tree must equal the payload tree byte for byte, plus the empty row that has
// no resource and the installer's own uninstall.dat. Returns a description of the first differences, or "" when equal.
std::string CompareWithPayload(const std::wstring& installDir);

// The install log, or "" when there is none.
std::string InstallLogText();

}  // namespace kestro::e2e
