/*
 * Runs the installer as a child process under a time limit and compares an install folder with the
 * build's payload tree. RunInstaller returns the result of one run. ReadTree walks a folder
 * recursively into a map from relative path to file bytes. CompareWithPayload reads both trees
 * that way, adjusts them for the two known extra files and lists the differences.
 */
#include "InstallerDriver.h"

#include <sstream>

#include "TestSupport.h"

#ifndef KESTRO_BUILD_DIR
#error "KESTRO_BUILD_DIR names the build tree"
#endif

namespace kestro::e2e {

std::wstring BuildDir() { return KESTRO_BUILD_DIR; }
std::wstring InstallerPath() { return BuildDir() + L"\\kestro_setup.exe"; }
std::wstring PayloadDir() { return BuildDir() + L"\\payload"; }

// A failed start returns finished false with exit code 0. A run past timeoutMs is killed with code
// 99 and also reports finished false, with its exit code left at 0.
RunResult RunInstaller(const std::wstring& arguments, DWORD timeoutMs, const std::wstring& installerPath) {
    std::wstring commandLine = L"\"" + installerPath + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    RunResult result;
    // data() gives the writable buffer that CreateProcessW requires for its command line.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return result;
    }
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        result.finished = true;
        GetExitCodeProcess(process.hProcess, &result.exitCode);
    } else {
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

// Recurses into subfolders, skipping . and .., and joins keys with backslashes, such as
// log\kestro.log. A folder that cannot be listed adds nothing.
static void Collect(const std::wstring& root, const std::wstring& relative, std::map<std::wstring, std::string>& out) {
    WIN32_FIND_DATAW entry;
    std::wstring folder = relative.empty() ? root : root + L"\\" + relative;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring child = relative.empty() ? name : relative + L"\\" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            Collect(root, child, out);
        } else {
            out[child] = test::ReadFileBytes(root + L"\\" + child);
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}

std::map<std::wstring, std::string> ReadTree(const std::wstring& root) {
    std::map<std::wstring, std::string> files;
    Collect(root, L"", files);
    return files;
}

std::string CompareWithPayload(const std::wstring& installDir) {
    auto expected = ReadTree(PayloadDir());
    expected[L"log\\kestro.log"] = "";  // the row without a resource
    auto installed = ReadTree(installDir);
    installed.erase(L"uninstall.dat");  // written by the installer itself, checked on its own
    std::ostringstream differences;
    // One counter caps the listed lines at five across missing, differing and unexpected files.
    int shown = 0;
    for (const auto& [path, bytes] : expected) {
        auto it = installed.find(path);
        if (it == installed.end()) {
            if (shown++ < 5) differences << "missing: " << test::Utf8(path) << "\n";
        } else if (it->second != bytes) {
            if (shown++ < 5) {
                differences << "differs: " << test::Utf8(path) << " (" << it->second.size() << " bytes, expected "
                            << bytes.size() << ")\n";
            }
        }
    }
    for (const auto& [path, bytes] : installed) {
        if (!expected.count(path) && shown++ < 5) differences << "unexpected: " << test::Utf8(path) << "\n";
    }
    // This line is added outside the cap, so a payload tree with fewer than 112 files gives a
    // non-empty result even when both trees match.
    if (expected.size() < 112) differences << "payload tree has only " << expected.size() << " files\n";
    return differences.str();
}

std::string InstallLogText() { return test::ReadFileBytes(L"C:\\Windows\\install.log"); }

}  // namespace kestro::e2e
