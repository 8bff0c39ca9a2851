/*
 * Tests the progress broadcast. Subscribe and Unsubscribe keep one process-wide set of window
 * handles, and PostProgress posts kProgressMessage to each handle with the value in wParam and 0
 * in lParam. HandleProgressSubscription lets another program change the set through two messages.
 * The receivers are message-only windows of the test thread, so the values can be drained from its
 * queue with PeekMessage. The set is shared by every test, so each test removes whatever it added.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <stdint.h>

#include <atomic>
#include <thread>
#include <vector>

#include "wizard/ProgressNotification.h"

namespace kestro {
namespace {

// A message-only window of the calling thread: the posts land in this thread's queue.
struct MessageWindow {
    // The HWND_MESSAGE parent makes this a message-only window, which never shows and only
    // receives messages.
    HWND hwnd = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ~MessageWindow() {
        // Unsubscribing before destroying keeps a dead handle from staying in the shared set for
        // later tests.
        Unsubscribe(hwnd);
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
};

// Removes only progress messages for this window and keeps their order. Any nonzero lParam fails
// the test.
std::vector<int32_t> DrainValues(HWND window) {
    std::vector<int32_t> values;
    MSG msg;
    while (PeekMessageW(&msg, window, kProgressMessage, kProgressMessage, PM_REMOVE)) {
        EXPECT_EQ(0, msg.lParam);
        values.push_back(static_cast<int32_t>(msg.wParam));
    }
    return values;
}

// These handles are never real windows. They serve to test ordering and to make the set's storage
// grow, and posts to them fail.
HWND FakeHandle(int32_t value) { return reinterpret_cast<HWND>(static_cast<intptr_t>(value)); }

TEST(ProgressNotification, ValuesArriveInOrderAtEverySubscriber) {
    MessageWindow a, b;
    ASSERT_TRUE(a.hwnd && b.hwnd);
    // The 7 is posted to an empty set, so neither window's drained list starts with it.
    PostProgress(7);  // nobody registered yet: nothing arrives later
    Subscribe(a.hwnd);
    Subscribe(b.hwnd);
    // Repeated values and a negative one arrive unchanged, because PostProgress does not filter
    // them.
    const std::vector<int32_t> sent = {0, 1, 33, 94, 94, 100, 100, -100};
    for (int32_t v : sent) PostProgress(v);
    EXPECT_EQ(sent, DrainValues(a.hwnd));
    EXPECT_EQ(sent, DrainValues(b.hwnd));
}

TEST(ProgressNotification, SubscribingTwiceRegistersOnceAndUnknownRemovalDoesNothing) {
    MessageWindow a, b;
    Subscribe(a.hwnd);
    Subscribe(a.hwnd);
    // A second Subscribe with the same handle leaves one entry, and posting later yields one
    // message.
    EXPECT_EQ(std::vector<HWND>{a.hwnd}, ProgressSubscribers());
    Unsubscribe(b.hwnd);
    EXPECT_EQ(std::vector<HWND>{a.hwnd}, ProgressSubscribers());
    PostProgress(42);
    EXPECT_EQ(std::vector<int32_t>{42}, DrainValues(a.hwnd));  // one registration, one message
    Unsubscribe(a.hwnd);
    EXPECT_TRUE(ProgressSubscribers().empty());
}

TEST(ProgressNotification, OrderIsBySigned32BitHandleValue) {
    // Sorted as signed 32-bit values: INT32_MIN, then -16, then 0x10, 0x20 and 0x7FFFFFFF.
    const int32_t values[] = {0x20, INT32_MIN, 0x7FFFFFFF, -16, 0x10};
    for (int32_t v : values) Subscribe(FakeHandle(v));
    std::vector<HWND> expected = {FakeHandle(INT32_MIN), FakeHandle(-16), FakeHandle(0x10), FakeHandle(0x20),
                                  FakeHandle(0x7FFFFFFF)};
    EXPECT_EQ(expected, ProgressSubscribers());
    for (int32_t v : values) Unsubscribe(FakeHandle(v));
    EXPECT_TRUE(ProgressSubscribers().empty());
}

TEST(ProgressNotification, ASubscriberThatWentAwayCostsOnlyAFailedPost) {
    MessageWindow gone, stays;
    Subscribe(gone.hwnd);
    Subscribe(stays.hwnd);
    HWND goneHandle = gone.hwnd;
    // The handle stays in the set, and a post to it simply fails while the others still receive
    // theirs.
    DestroyWindow(gone.hwnd);
    ASSERT_FALSE(IsWindow(goneHandle));
    PostProgress(12);
    PostProgress(13);
    EXPECT_EQ((std::vector<int32_t>{12, 13}), DrainValues(stays.hwnd));
    std::vector<HWND> left = ProgressSubscribers();
    EXPECT_EQ(2u, left.size()) << "a failed post does not remove the handle";
    // A failed post does not remove the handle, so the test has to remove it itself.
    Unsubscribe(goneHandle);
}

// The welcome window hands both protocol messages to HandleProgressSubscription.
LRESULT CALLBACK InstallerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The two protocol messages are consumed here and answered with 0. Every other message goes to
    // the default procedure.
    if (HandleProgressSubscription(message, wParam)) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(ProgressNotification, OutsideProgramSubscribesThroughTheMessages) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = InstallerWindowProc;
    windowClass.lpszClassName = L"KestroProgressTestInstaller";
    RegisterClassW(&windowClass);
    HWND installer = CreateWindowExW(0, windowClass.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     nullptr, nullptr);
    ASSERT_TRUE(installer);
    MessageWindow subscriber, stranger;

    // Sent from another thread, as another program's would arrive; each send returns once
    // this thread has handled it, which it does while it peeks at its queue.
    std::atomic<bool> sent{false};
    // A cross-thread SendMessage blocks until the receiving thread handles it. The lParam of 99 is
    // ignored, the second subscribe is a duplicate, and removing the stranger changes nothing.
    std::thread outside([&] {
        SendMessageW(installer, kSubscribeProgressMessage, reinterpret_cast<WPARAM>(subscriber.hwnd), 99);
        SendMessageW(installer, kSubscribeProgressMessage, reinterpret_cast<WPARAM>(subscriber.hwnd), 0);
        SendMessageW(installer, kUnsubscribeProgressMessage, reinterpret_cast<WPARAM>(stranger.hwnd), 0);
        sent = true;
    });
    MSG msg;
    while (!sent) {
        // Calling PeekMessage delivers the messages sent from the other thread, so this loop keeps
        // those sends from blocking forever.
        PeekMessageW(&msg, installer, 0, 0, PM_REMOVE);
        Sleep(1);
    }
    outside.join();
    EXPECT_EQ(std::vector<HWND>{subscriber.hwnd}, ProgressSubscribers());

    PostProgress(50);
    EXPECT_EQ(std::vector<int32_t>{50}, DrainValues(subscriber.hwnd));
    // Calling the handler directly works the same as the message: it returns true and removes the
    // subscriber.
    EXPECT_TRUE(HandleProgressSubscription(kUnsubscribeProgressMessage, reinterpret_cast<WPARAM>(subscriber.hwnd)));
    EXPECT_TRUE(ProgressSubscribers().empty());
    // Any message other than the two protocol messages gets false, leaving it to the window
    // procedure.
    EXPECT_FALSE(HandleProgressSubscription(kProgressMessage, 0));
    DestroyWindow(installer);
}

// The set changes on one thread while another posts: every value reaches the steady
// subscriber in order, and one that comes and goes sees only an increasing part of them.
TEST(ProgressNotification, PostsFromASecondThreadWhileTheSetChanges) {
    MessageWindow steady, churn;
    Subscribe(steady.hwnd);
    constexpr int32_t kValues = 2000;
    std::atomic<bool> posting{true};
    std::thread poster([&] {
        for (int32_t v = 0; v < kValues; ++v) PostProgress(v);
        posting = false;
    });
    int rounds = 0;
    // At least 100 rounds run even when the poster finishes first, so that the set's changes
    // overlap some posts.
    while (posting || rounds < 100) {
        // Many fake handles make the set grow and shrink its storage under the poster.
        for (int32_t i = 1; i <= 64; ++i) Subscribe(FakeHandle(i * 4096));
        Subscribe(churn.hwnd);
        for (int32_t i = 1; i <= 64; ++i) Unsubscribe(FakeHandle(i * 4096));
        Unsubscribe(churn.hwnd);
        ++rounds;
    }
    poster.join();

    std::vector<int32_t> all = DrainValues(steady.hwnd);
    ASSERT_EQ(static_cast<size_t>(kValues), all.size());
    // The steady subscriber must get every value from 0 to 1999 in order, with none lost while the
    // set changes.
    for (int32_t v = 0; v < kValues; ++v) ASSERT_EQ(v, all[v]);
    std::vector<int32_t> some = DrainValues(churn.hwnd);
    // churn sees only the values posted while it was subscribed, but these still arrive strictly
    // increasing.
    for (size_t i = 1; i < some.size(); ++i) ASSERT_LT(some[i - 1], some[i]);
    EXPECT_EQ(std::vector<HWND>{steady.hwnd}, ProgressSubscribers());
}

}  // namespace
}  // namespace kestro
