#pragma once
// The product's taskbar icon program, run once after the shortcuts are made, in the variant
// that matches the Windows edition.
#include <windows.h>
#include <stddef.h>

namespace kestro {

constexpr size_t kIconLineCapacity = 310;  // bytes, terminating zero included

// Runs InstallDir (final form) + "\VEVuziv64.exe" on 64-bit Windows, "\VEVuziv.exe" otherwise,
// with "-install_kestro_icon_animation" and shortcutName, waiting at most 3000 ms. A command
// line that would not fit 309 bytes is not run and is logged.
void StartIconAnimation();

using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE process, PBOOL isWow64);

// A 64-bit process runs on 64-bit Windows by definition; a 32-bit one does when isWow64
// reports it so. A null isWow64 (a system that predates the call) or a failing call means
// 32-bit Windows.
bool IsWindows64Bit(bool processIs64Bit, IsWow64ProcessFn isWow64);

// The icon program's command line for program ("VEVuziv.exe" or "VEVuziv64.exe"). False
// when it would not fit out.
bool ComposeIconLine(const char* finalDir, const char* program, const char* shortcutName,
                     char* out /*kIconLineCapacity*/);

// Tests: act as a process of the given width that finds isWow64 (null: missing) in kernel32.
void SetProcessWidthForTesting(bool processIs64Bit, IsWow64ProcessFn isWow64);
void ResetProcessWidthForTesting();

}  // namespace kestro
