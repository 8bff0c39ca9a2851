#pragma once
// A thread's message loop with message filters (pre-translation, e.g. IsDialogMessageW for
// a modeless dialog) and idle handlers.
#include <windows.h>

namespace kestro {

class MessageFilter {
public:
    // True when the message was consumed and must not be translated and dispatched.
    virtual bool preTranslateMessage(MSG* message) = 0;

protected:
    ~MessageFilter() = default;
};

class IdleHandler {
public:
    // Called when the queue has run empty after a message that counts as activity. False
    // when it has nothing more to do until the next such message.
    virtual bool onIdle() = 0;

protected:
    ~IdleHandler() = default;
};

class MessageLoop {
public:
    // Becomes the loop of the calling thread (MessageLoop::Current) until destroyed.
    MessageLoop();
    ~MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // The innermost loop object of the calling thread, or null.
    static MessageLoop* Current();

    // False when the filter or handler is already registered or the table is full.
    bool addMessageFilter(MessageFilter* filter);
    bool removeMessageFilter(MessageFilter* filter);
    bool addIdleHandler(IdleHandler* handler);
    bool removeIdleHandler(IdleHandler* handler);

    // Runs until WM_QUIT; returns its wParam.
    int run();

    // Offers message to the filters, the most recently added first.
    bool preTranslateMessage(MSG* message);

    // Messages that do not wake the idle handlers: mouse moves, paints and the caret's timer.
    static bool IsIdleMessage(const MSG& message);

private:
    static constexpr int kCapacity = 16;

    bool onIdle();

    MessageFilter* filters_[kCapacity] = {};
    int filterCount_ = 0;
    IdleHandler* idleHandlers_[kCapacity] = {};
    int idleCount_ = 0;
    MessageLoop* outer_ = nullptr;
};

}  // namespace kestro
