#pragma once
// What the sample product's programs report about their starts, and the process-wide settings
// (environment, current directory, vendor key) the tests steer them with.
#include <windows.h>

#include <string>
#include <vector>

namespace kestro::test {

// The stand-in programs of this build (StatsTool.exe, TallyRelay.exe, kestro.exe, js.dll, ...).
std::wstring SampleProductDir();
// Copies the named stand-ins from SampleProductDir() into folder.
void CopySampleProgram(const std::wstring& folder, const wchar_t* name);

// One line of the journal: the program's own file name, its command line verbatim, its
// current directory.
struct JournalEntry {
    std::wstring program;
    std::wstring commandLine;
    std::wstring cwd;
};

// Points KESTRO_JOURNAL of this process (and so of everything it starts) at a fresh file
// for its lifetime.
class ScopedJournal {
public:
    explicit ScopedJournal(const std::wstring& path);
    ~ScopedJournal();
    ScopedJournal(const ScopedJournal&) = delete;
    ScopedJournal& operator=(const ScopedJournal&) = delete;

    std::vector<JournalEntry> entries() const;
    // Entries once at least count lines are there, or what there is after timeoutMs.
    std::vector<JournalEntry> waitFor(size_t count, DWORD timeoutMs = 15000) const;
    // Entries of one program only; the second waits until there is one, for at most timeoutMs.
    std::vector<JournalEntry> of(const std::wstring& program) const;
    std::vector<JournalEntry> waitForProgram(const std::wstring& program, DWORD timeoutMs = 15000) const;

private:
    std::wstring path_;
};

// Sets an environment variable of this process for its lifetime, then restores it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const std::wstring& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::wstring name_, old_;
    bool hadOld_ = false;
};

class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::wstring& path);
    ~ScopedCurrentDirectory();
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    std::wstring old_;
};

// HKLM "SOFTWARE\norvi", the key that tells a re-install from a first install.
void SetVendorKey(bool present);

// Ids of the running processes whose program file is named exeName.
std::vector<DWORD> ProcessesNamed(const wchar_t* exeName);
// Ends the processes with these ids (only ones a test caused) and waits for them.
void EndProcesses(const std::vector<DWORD>& ids);

// The text between the first two double quotation marks of a command line.
std::wstring QuotedProgram(const std::wstring& commandLine);
// The file name part of a path.
std::wstring FileNameOf(const std::wstring& path);

// The names of the files (not folders) directly in folder.
std::vector<std::wstring> FilesIn(const std::wstring& folder);

// The install log, or "" when there is none; and its removal.
std::string InstallLog();
void ClearInstallLog();

}  // namespace kestro::test
