#pragma once
// Takes the place of the system while it lives: every RunAndWait call is recorded instead of
// started, and the manifest is put back afterwards.
#include <windows.h>

#include <string>
#include <vector>

#include "engine/ProgramRunner.h"
#include "manifest/InstallManifest.h"

namespace kestro::test {

struct RecordedRun {
    std::wstring commandLine;
    DWORD waitMs;
};

class RunRecorder {
public:
    RunRecorder() {
        runs().clear();
        probe() = nullptr;
        SetRunAndWaitHookForTesting(&Record);
    }
    ~RunRecorder() {
        SetRunAndWaitHookForTesting(nullptr);
        probe() = nullptr;
        gManifest = BuildManifestValues();
    }
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    static std::vector<RecordedRun>& runs() {
        static std::vector<RecordedRun> list;
        return list;
    }
    // Called inside each recorded run, at the moment the program would start.
    static void (*&probe())(const RecordedRun&) {
        static void (*function)(const RecordedRun&) = nullptr;
        return function;
    }

private:
    static void Record(const wchar_t* commandLine, DWORD waitMs) {
        runs().push_back({commandLine, waitMs});
        if (probe()) probe()(runs().back());
    }
};

}  // namespace kestro::test
