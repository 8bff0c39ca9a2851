#pragma once
// The product's shortcuts: the start-menu group, Quick Launch, the taskbar pin and the
// all-users desktop. Every target is a program of the installed product.

namespace kestro {

// The all-users programs folder gets a folder named after displayName with the program,
// repair and uninstall shortcuts, overwritten in place. Runs in every installation.
void CreateStartMenuGroup();

// Replaces the Quick Launch link (unpinning an earlier one), pins it on Windows before 10,
// writes the pinned-taskbar link and the all-users desktop link.
void CreateDesktopAndTaskbarShortcuts();

// Seams for tests. A shell verb ("taskbarpin", "taskbarunpin") invoked on a file; Wine's
// shell has neither verb. nullptr restores ShellExecuteW.
using ShellVerbInvoker = void (*)(const wchar_t* verb, const wchar_t* file);
void SetShellVerbHookForTesting(ShellVerbInvoker invoker);

// The Windows major version for the pin gate; false when it cannot be told. nullptr
// restores the workstation service's answer.
using MajorVersionQuery = bool (*)(unsigned long* major);
void SetMajorVersionHookForTesting(MajorVersionQuery query);

}  // namespace kestro
