/*
 * Helpers shared by the end-to-end tests. ScopedJournal names a journal file through the
 * KESTRO_JOURNAL environment variable, which child processes inherit, and reads it back as
 * tab-separated lines. It must be constructed before the programs it should record are started,
 * because it deletes any earlier file and sets the variable. Its entries method re-reads the whole
 * file on each call, and the waiting methods poll it every 50 ms. The remaining functions are
 * scoped environment and current-directory changes, plus process, registry, file and path
 * utilities.
 */
#include "Journal.h"

#include <tlhelp32.h>

#include "TestSupport.h"

#ifndef KESTRO_SAMPLE_DIR
#error "KESTRO_SAMPLE_DIR names the stand-in programs of the build"
#endif

namespace kestro::test {

std::wstring SampleProductDir() { return KESTRO_SAMPLE_DIR; }

// FALSE lets the copy overwrite an existing file, and a failed copy is not reported to the caller.
void CopySampleProgram(const std::wstring& folder, const wchar_t* name) {
    std::wstring from = SampleProductDir() + L"\\" + name;
    CopyFileW(from.c_str(), (folder + L"\\" + name).c_str(), FALSE);
}

// The first call only measures the length in wide characters and the second fills the string, so
// empty input gives an empty result.
static std::wstring FromUtf8(const std::string& text) {
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

ScopedJournal::ScopedJournal(const std::wstring& path) : path_(path) {
    DeleteFileW(path_.c_str());
    SetEnvironmentVariableW(L"KESTRO_JOURNAL", path_.c_str());
}

ScopedJournal::~ScopedJournal() { SetEnvironmentVariableW(L"KESTRO_JOURNAL", nullptr); }

// Only lines ending in CRLF count, so a line still being written is picked up on a later call. The
// first and last tab split each line into three fields, so "a\tb\tc\td" gives "a", "b\tc" and "d".
// Lines with fewer than two tabs are dropped.
std::vector<JournalEntry> ScopedJournal::entries() const {
    std::wstring text = FromUtf8(ReadFileBytes(path_));
    std::vector<JournalEntry> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) break;
        std::wstring line = text.substr(start, end - start);
        start = end + 2;
        size_t tab1 = line.find(L'\t'), tab2 = line.rfind(L'\t');
        if (tab1 == std::wstring::npos || tab1 == tab2) continue;
        out.push_back({line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
    }
    return out;
}

// The unsigned tick difference stays correct across a GetTickCount wrap. On timeout the last read
// is returned, even if it has fewer than count entries.
std::vector<JournalEntry> ScopedJournal::waitFor(size_t count, DWORD timeoutMs) const {
    DWORD start = GetTickCount();
    std::vector<JournalEntry> out = entries();
    while (out.size() < count && GetTickCount() - start < timeoutMs) {
        Sleep(50);
        out = entries();
    }
    return out;
}

// The program name is compared case-insensitively, so "kestro.exe" matches "KESTRO.EXE".
std::vector<JournalEntry> ScopedJournal::of(const std::wstring& program) const {
    std::vector<JournalEntry> out;
    for (auto& entry : entries()) {
        if (lstrcmpiW(entry.program.c_str(), program.c_str()) == 0) out.push_back(entry);
    }
    return out;
}

std::vector<JournalEntry> ScopedJournal::waitForProgram(const std::wstring& program, DWORD timeoutMs) const {
    DWORD start = GetTickCount();
    std::vector<JournalEntry> out = of(program);
    while (out.empty() && GetTickCount() - start < timeoutMs) {
        Sleep(50);
        out = of(program);
    }
    return out;
}

// 32768 characters is the largest environment value. A zero result means the variable is unset or
// empty, and in that case the destructor removes the variable instead of restoring it.
ScopedEnvironment::ScopedEnvironment(const wchar_t* name, const std::wstring& value) : name_(name) {
    wchar_t buffer[32768];
    DWORD n = GetEnvironmentVariableW(name, buffer, 32768);
    hadOld_ = n > 0 && n < 32768;
    if (hadOld_) old_.assign(buffer, n);
    SetEnvironmentVariableW(name, value.c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
    SetEnvironmentVariableW(name_.c_str(), hadOld_ ? old_.c_str() : nullptr);
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::wstring& path) {
    wchar_t buffer[MAX_PATH];
    // When the path does not fit, n is the size needed rather than a length, so old_ is left
    // empty.
    DWORD n = GetCurrentDirectoryW(MAX_PATH, buffer);
    old_.assign(buffer, n < MAX_PATH ? n : 0);
    SetCurrentDirectoryW(path.c_str());
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() { SetCurrentDirectoryW(old_.c_str()); }

void SetVendorKey(bool present) {
    if (present) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\norvi", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr) == ERROR_SUCCESS) {
            RegCloseKey(key);
        }
    } else {
        // RegDeleteTreeW removes the values and subkeys, and RegDeleteKeyW then removes the key
        // itself.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\norvi");
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\norvi");
    }
}

std::vector<DWORD> ProcessesNamed(const wchar_t* exeName) {
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // Only the executable's file name is compared, case-insensitively, and every matching id
        // is returned.
        if (lstrcmpiW(entry.szExeFile, exeName) == 0) ids.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return ids;
}

void EndProcesses(const std::vector<DWORD>& ids) {
    for (DWORD id : ids) {
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
        if (!process) continue;
        TerminateProcess(process, 1);
        // Waiting up to 10 seconds per process lets a terminated process be gone before the
        // function returns. Ids that cannot be opened are skipped.
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }
}

// The result is the text between the first two quotes, so "\"C:\\k\\kestro.exe\" --window" gives
// C:\k\kestro.exe. Without a closing quote the result is empty.
std::wstring QuotedProgram(const std::wstring& commandLine) {
    size_t open = commandLine.find(L'"');
    size_t close = open == std::wstring::npos ? open : commandLine.find(L'"', open + 1);
    if (close == std::wstring::npos) return L"";
    return commandLine.substr(open + 1, close - open - 1);
}

std::wstring FileNameOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The listing is not recursive. Directories, including "." and "..", are skipped, and a missing
// folder gives an empty list.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(entry.cFileName);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

std::string InstallLog() { return ReadFileBytes(L"C:\\Windows\\install.log"); }
void ClearInstallLog() { DeleteFileW(L"C:\\Windows\\install.log"); }

}  // namespace kestro::test
