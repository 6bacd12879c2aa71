#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct Listener
{
    std::string* Log;
    char Tag;
    void OnRaise(int value) { *Log += Tag + std::to_string(value); }
};

TEST(Signal, CallsHandlersInSubscriptionOrder)
{
    std::string log;
    Listener a{&log, 'a'}, b{&log, 'b'};
    engine::Signal<int> signal;
    signal.Add(&a, &Listener::OnRaise);
    signal.Add(&b, &Listener::OnRaise);
    signal.Raise(1);
    EXPECT_EQ(log, "a1b1");
}

TEST(Signal, RemoveThenAddAttachesOnce)
{
    std::string log;
    Listener a{&log, 'a'};
    engine::Signal<int> signal;
    for (int i = 0; i < 3; ++i)
    {
        signal.Remove(&a, &Listener::OnRaise);
        signal.Add(&a, &Listener::OnRaise);
    }
    signal.Raise(7);
    EXPECT_EQ(log, "a7");
}

TEST(Signal, HandlerMayRemoveItselfAndOthersDuringRaise)
{
    engine::Signal<> signal;
    std::string log;
    int keyA = 0, keyB = 0, keyC = 0;
    signal.Add(&keyA, [&] {
        log += 'a';
        signal.Remove(&keyA);
        signal.Remove(&keyB);
    });
    signal.Add(&keyB, [&] { log += 'b'; });
    signal.Add(&keyC, [&] {
        log += 'c';
        signal.Add(&keyA, [&] { log += 'n'; }); // added during a raise: runs next time
    });
    signal.Raise();
    EXPECT_EQ(log, "ac");
    signal.Raise();
    EXPECT_EQ(log, "accn");
}

TEST(Signal, RaiseWithoutListenersDoesNothing)
{
    engine::Signal<int> signal;
    EXPECT_FALSE(signal.HasListeners());
    signal.Raise(3);
}

} // namespace
