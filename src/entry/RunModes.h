#pragma once
// Which run mode a command line selects, decided from the argument vector alone.
namespace kestro {

enum class RunRow { A, B, C, D, E, F };

enum class LaunchRule {
    Never,
    IfLaunchFlagIsOne,       // argument 4, read as _wtoi reads it, equals 1
    IfLaunchAfterInstall,    // the manifest's launchAfterInstall
};

struct RunPlan {
    RunRow row;
    bool silent;
    bool directoryFromArgument;  // argument 3; otherwise the expanded default
    int workerParameter;
    LaunchRule launch;
    bool launchNow;              // the launch rule applied to these arguments and manifest
};

// argv[0] is the program path; argc counts it.
RunPlan SelectRunMode(int argc, const wchar_t* const* argv, bool silentByDefault, bool launchAfterInstall);

// "/verysilent" or "/s", without regard to case.
bool IsSilentSwitch(const wchar_t* argument);

// The number a numeric argument holds, read the way _wtoi reads it.
int ArgumentValue(const wchar_t* argument);

}  // namespace kestro
