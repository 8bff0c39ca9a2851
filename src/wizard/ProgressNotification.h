#pragma once
// Outside programs follow an interactive install by registering a window of theirs at the
// installer's main window; every shown percentage, and -100 on cancellation, is posted to it.
#include <windows.h>

#include <stdint.h>

#include <vector>

namespace kestro {

// Sent to the installer's main window: wParam is the window to add.
constexpr UINT kSubscribeProgressMessage = 11224;
// Sent to the installer's main window: wParam is the window to remove.
constexpr UINT kUnsubscribeProgressMessage = 11225;
// Posted to every subscriber: wParam is the value as a signed 32-bit integer, lParam 0.
constexpr UINT kProgressMessage = 11226;
// The value posted when the user cancels the installation.
constexpr int32_t kProgressCancelled = -100;

// Adds the window unless it is already registered. Safe from any thread.
void Subscribe(HWND window);

// Removes the window if it is registered. Safe from any thread.
void Unsubscribe(HWND window);

// Posts value to every registered window in ascending order of the handle taken as a signed
// 32-bit integer. Nothing is awaited; a window that has gone away makes only its post fail
// and stays registered. Safe from any thread, also while another thread subscribes.
void PostProgress(int32_t value);

// For the main window's message handler: applies 11224 / 11225 and returns true (the window
// then answers 0); false for every other message.
bool HandleProgressSubscription(UINT message, WPARAM wParam);

// The registered windows in posting order, copied under the lock.
std::vector<HWND> ProgressSubscribers();

}  // namespace kestro
