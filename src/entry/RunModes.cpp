/*
 * Maps the argument vector to a RunPlan. A silent switch in argument 1 with exactly 6, 5 or 4
 * arguments selects rows A, B or C. Otherwise the manifest's silent default selects D, and a bare
 * switch selects E; anything else is the interactive row F. The plan's launch rule is then applied
 * to the arguments.
 */
#include "entry/RunModes.h"

#include <windows.h>
#include <stdlib.h>

namespace kestro {

bool IsSilentSwitch(const wchar_t* argument) {
    return lstrcmpiW(argument, L"/verysilent") == 0 || lstrcmpiW(argument, L"/s") == 0;
}

int ArgumentValue(const wchar_t* argument) { return _wtoi(argument); }

RunPlan SelectRunMode(int argc, const wchar_t* const* argv, bool silentByDefault, bool launchAfterInstall) {
    bool silentSwitch = argc >= 2 && IsSilentSwitch(argv[1]);
    RunPlan plan{RunRow::F, false, false, 1, LaunchRule::Never, false};
    // Example: "setup.exe /s x dir 1 3" has argc 6, so it is row A with worker parameter
    // _wtoi("3") = 3, and argv[4] decides the launch.
    if (silentSwitch && argc == 6) {
        plan = {RunRow::A, true, true, ArgumentValue(argv[5]), LaunchRule::IfLaunchFlagIsOne, false};
    } else if (silentSwitch && argc == 5) {
        plan = {RunRow::B, true, true, 1, LaunchRule::IfLaunchFlagIsOne, false};
    } else if (silentSwitch && argc == 4) {
        plan = {RunRow::C, true, true, 1, LaunchRule::IfLaunchAfterInstall, false};
    } else if (silentByDefault) {
        plan = {RunRow::D, true, false, 1, LaunchRule::IfLaunchAfterInstall, false};
    } else if (silentSwitch) {
        plan = {RunRow::E, true, false, 1, LaunchRule::IfLaunchAfterInstall, false};
    }
    switch (plan.launch) {
        // Only rows A and B carry this rule, and both have at least five arguments, so argv[4]
        // exists.
        case LaunchRule::IfLaunchFlagIsOne: plan.launchNow = ArgumentValue(argv[4]) == 1; break;
        case LaunchRule::IfLaunchAfterInstall: plan.launchNow = launchAfterInstall; break;
        case LaunchRule::Never: break;
    }
    return plan;
}

}  // namespace kestro
