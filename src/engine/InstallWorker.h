#pragma once
// The whole installation as one straight sequence on a thread of its own.
#include <windows.h>

#include <atomic>

#include "manifest/InstallManifest.h"

namespace kestro {

// Set once, as the worker's last action; a reader that sees it may rely on every step having
// run. Read by other threads while the worker writes it, hence atomic.
extern std::atomic<bool> InstallDone;

// The sequence. parameter non-zero permits the shortcut steps. Always sets InstallDone.
DWORD InstallWorker(int parameter);

// CreateThread entry: the parameter travels in the pointer-sized argument.
DWORD WINAPI InstallWorkerThread(LPVOID parameter);

// The removal pass over rows, below the copy-form directory (ending in "/").
void RunRemovalPass(const char* copyFormDir, const ManifestList& rows);

// The copy pass: rows[i] is written from resource firstId + i of the given type.
void RunCopyPass(const char* copyFormDir, const ManifestList& rows, unsigned firstId, const wchar_t* type);

// Asks, at the end of an install by a build with silentByDefault and promptAfterSilentInstall,
// whether to make the desktop and taskbar shortcuts: 6 means yes. The entry hands the prompt
// in at start-up, since the engine shows no window of its own; without one the answer is no.
using PostInstallPrompt = int (*)();
void SetPostInstallPrompt(PostInstallPrompt prompt);

// Replaces the pause between the removal and the copy pass, for tests.
void SetWorkerSleepHookForTesting(void (*sleep)(DWORD milliseconds));

}  // namespace kestro
