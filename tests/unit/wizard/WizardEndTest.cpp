// The wizard ends the process from one thread while others run: it must not destroy what
// they still use, and it must end with the exit code it was given.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "TestSupport.h"

namespace kestro {
namespace {

struct ProbeRun {
    DWORD exitCode = 99;
    bool destroyedUnderThread = false;
};

ProbeRun RunProbe(const wchar_t* mode, int code) {
    std::wstring folder = test::FreshFolder(L"wizard-end");
    std::wstring marker = folder + L"\\destroyed-under-thread";
    std::wstring line = L"\"" KESTRO_TESTS_DIR L"\\kestro_end_probe.exe\" \"" + marker + L"\" " + mode + L" " +
                        std::to_wstring(code);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ProbeRun run;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "the probe did not start: " << GetLastError();
        return run;
    }
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 30000));
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.destroyedUnderThread = test::Exists(marker);
    return run;
}

TEST(WizardEnd, EndsWithTheCodeGivenAndDestroysNothingUnderRunningThreads) {
    for (int code : {0, 1}) {
        ProbeRun run = RunProbe(L"wizard", code);
        EXPECT_EQ(static_cast<DWORD>(code), run.exitCode);
        EXPECT_FALSE(run.destroyedUnderThread) << "exit code " << code;
    }
}

TEST(WizardEnd, TheProbeSeesTheFaultOfTheRunTimesExit) {
    // The same program ended by exit(): static objects go while the other thread runs. This
    // is the fault the wizard's end avoids, and it shows that the probe can see it.
    ProbeRun run = RunProbe(L"crt", 0);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_TRUE(run.destroyedUnderThread);
}

}  // namespace
}  // namespace kestro
