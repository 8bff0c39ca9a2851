#include "platform/MessageLoop.h"

#include "platform/Once.h"

namespace kestro {

namespace {

// Each thread runs its own windows, so each has its own loop: the innermost one lives in a
// thread-local slot of the system's (thread_local would bring the run time's threads library).
ProcessOnce<DWORD> gLoopSlot;

DWORD LoopSlot() {
    return gLoopSlot.get([] { return TlsAlloc(); });
}

MessageLoop* CurrentLoop() { return static_cast<MessageLoop*>(TlsGetValue(LoopSlot())); }
void SetCurrentLoop(MessageLoop* loop) { TlsSetValue(LoopSlot(), loop); }

template <typename T>
bool AddTo(T** table, int& count, int capacity, T* item) {
    if (!item || count >= capacity) return false;
    for (int i = 0; i < count; ++i) {
        if (table[i] == item) return false;
    }
    table[count++] = item;
    return true;
}

template <typename T>
bool RemoveFrom(T** table, int& count, T* item) {
    for (int i = 0; i < count; ++i) {
        if (table[i] == item) {
            for (int j = i + 1; j < count; ++j) table[j - 1] = table[j];
            table[--count] = nullptr;
            return true;
        }
    }
    return false;
}

}  // namespace

MessageLoop::MessageLoop() : outer_(CurrentLoop()) { SetCurrentLoop(this); }

MessageLoop::~MessageLoop() {
    if (CurrentLoop() == this) SetCurrentLoop(outer_);
}

MessageLoop* MessageLoop::Current() { return CurrentLoop(); }

bool MessageLoop::addMessageFilter(MessageFilter* filter) { return AddTo(filters_, filterCount_, kCapacity, filter); }
bool MessageLoop::removeMessageFilter(MessageFilter* filter) { return RemoveFrom(filters_, filterCount_, filter); }
bool MessageLoop::addIdleHandler(IdleHandler* handler) { return AddTo(idleHandlers_, idleCount_, kCapacity, handler); }
bool MessageLoop::removeIdleHandler(IdleHandler* handler) { return RemoveFrom(idleHandlers_, idleCount_, handler); }

bool MessageLoop::preTranslateMessage(MSG* message) {
    // A filter may remove itself while it runs (its window being destroyed): walk by index
    // from the end, re-checking the bound each time.
    for (int i = filterCount_ - 1; i >= 0; --i) {
        if (i >= filterCount_) continue;
        if (filters_[i]->preTranslateMessage(message)) return true;
    }
    return false;
}

bool MessageLoop::onIdle() {
    bool more = false;
    for (int i = 0; i < idleCount_; ++i) {
        if (idleHandlers_[i]->onIdle()) more = true;
    }
    return more;
}

bool MessageLoop::IsIdleMessage(const MSG& message) {
    switch (message.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case 0x0118:  // WM_SYSTIMER, the caret's blink
        return false;
    default:
        return true;
    }
}

int MessageLoop::run() {
    MSG message = {};
    bool idle = true;
    for (;;) {
        while (idle && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!onIdle()) idle = false;
        }
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) continue;  // only an invalid window filter fails; ours has none
        if (!got) break;
        if (!preTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (IsIdleMessage(message)) idle = true;
    }
    return static_cast<int>(message.wParam);
}

}  // namespace kestro
