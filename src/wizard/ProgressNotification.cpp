#include "wizard/ProgressNotification.h"

#include <algorithm>

#include "platform/Once.h"

namespace kestro {
namespace {

// Handles are ordered by their value as a signed 32-bit integer, which is all a window
// handle carries on either width; the full value only separates handles that are not windows.
bool Precedes(HWND a, HWND b) {
    int32_t ka = static_cast<int32_t>(reinterpret_cast<intptr_t>(a));
    int32_t kb = static_cast<int32_t>(reinterpret_cast<intptr_t>(b));
    if (ka != kb) return ka < kb;
    return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
}

// The set is changed on the main thread while the custom page's thread may post. It is made
// once and never destroyed: the process ends with exit() from one thread while another may
// still be posting, and a destroyed set would be read after its end.
struct SubscriberSet {
    SRWLOCK lock = SRWLOCK_INIT;
    std::vector<HWND> windows;  // sorted by Precedes, each handle once
};

ProcessOnce<SubscriberSet> gSet;

SubscriberSet& Set() {
    return gSet.get([] { return SubscriberSet(); });
}

}  // namespace

void Subscribe(HWND window) {
    SubscriberSet& set = Set();
    AcquireSRWLockExclusive(&set.lock);
    auto at = std::lower_bound(set.windows.begin(), set.windows.end(), window, Precedes);
    if (at == set.windows.end() || *at != window) set.windows.insert(at, window);
    ReleaseSRWLockExclusive(&set.lock);
}

void Unsubscribe(HWND window) {
    SubscriberSet& set = Set();
    AcquireSRWLockExclusive(&set.lock);
    auto at = std::lower_bound(set.windows.begin(), set.windows.end(), window, Precedes);
    if (at != set.windows.end() && *at == window) set.windows.erase(at);
    ReleaseSRWLockExclusive(&set.lock);
}

std::vector<HWND> ProgressSubscribers() {
    SubscriberSet& set = Set();
    AcquireSRWLockShared(&set.lock);
    std::vector<HWND> copy = set.windows;
    ReleaseSRWLockShared(&set.lock);
    return copy;
}

void PostProgress(int32_t value) {
    // Post from a copy: the lock is then held only for the copy, never across the posts.
    std::vector<HWND> windows = ProgressSubscribers();
    // Sign-extend, so that a receiver of either width reads -100 from (int)wParam.
    WPARAM wParam = static_cast<WPARAM>(static_cast<intptr_t>(value));
    for (HWND window : windows) PostMessageW(window, kProgressMessage, wParam, 0);
}

bool HandleProgressSubscription(UINT message, WPARAM wParam) {
    HWND window = reinterpret_cast<HWND>(wParam);
    if (message == kSubscribeProgressMessage) {
        Subscribe(window);
        return true;
    }
    if (message == kUnsubscribeProgressMessage) {
        Unsubscribe(window);
        return true;
    }
    return false;
}

}  // namespace kestro
