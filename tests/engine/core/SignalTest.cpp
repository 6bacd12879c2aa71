#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{

struct Listener
{
    std::string* Log;
    char Tag;
    void OnRaise(int value) { *Log += Tag + std::to_string(value); }
};

// Owns its signals; only it can raise them.
struct Emitter
{
    engine::Signal<Emitter, int> SignalValue;
    engine::Signal<Emitter> SignalPing;
    void Value(int value) { SignalValue.Raise(value); }
    void Ping() { SignalPing.Raise(); }
};

TEST(Signal, CallsHandlersInSubscriptionOrder)
{
    std::string log;
    Listener a{&log, 'a'}, b{&log, 'b'};
    Emitter emitter;
    const engine::Connection first = emitter.SignalValue.Connect(&a, &Listener::OnRaise);
    const engine::Connection second = emitter.SignalValue.Connect([&b](int value) { b.OnRaise(value); });
    emitter.Value(1);
    EXPECT_EQ(log, "a1b1");
}

// A connection detaches its handler when it goes, when it is reassigned and on
// Disconnect; reassigning one member again and again leaves exactly one handler.
TEST(Signal, AConnectionDetachesItsHandlerWhenItGoesOrIsReplaced)
{
    std::string log;
    Listener a{&log, 'a'};
    Emitter emitter;
    engine::Connection held;
    for (int i = 0; i < 3; ++i)
        held = emitter.SignalValue.Connect(&a, &Listener::OnRaise);
    emitter.Value(7);
    EXPECT_EQ(log, "a7");
    {
        const engine::Connection scoped = emitter.SignalValue.Connect([&](int) { log += 's'; });
        emitter.Value(8);
    }
    emitter.Value(9);
    EXPECT_EQ(log, "a7a8sa9");
    held.Disconnect();
    EXPECT_FALSE(held.Connected());
    EXPECT_FALSE(emitter.SignalValue.HasListeners());
    emitter.Value(10);
    EXPECT_EQ(log, "a7a8sa9");
}

TEST(Signal, HandlerMayDisconnectItselfAndOthersDuringRaise)
{
    Emitter emitter;
    std::string log;
    engine::Connection a, b, c, late;
    a = emitter.SignalPing.Connect([&] {
        log += 'a';
        a.Disconnect();
        b.Disconnect();
    });
    b = emitter.SignalPing.Connect([&] { log += 'b'; });
    c = emitter.SignalPing.Connect([&] {
        log += 'c';
        if (!late.Connected()) // connected during a raise: runs next time
            late = emitter.SignalPing.Connect([&] { log += 'n'; });
    });
    emitter.Ping();
    EXPECT_EQ(log, "ac");
    emitter.Ping();
    EXPECT_EQ(log, "accn");
}

// A connection may outlive its signal, and a released one stays for the signal's life.
TEST(Signal, ConnectionsOutliveTheirSignalAndReleasedOnesStay)
{
    int pings = 0;
    engine::Connection survivor;
    {
        Emitter emitter;
        survivor = emitter.SignalPing.Connect([&] { ++pings; });
        emitter.SignalPing.Connect([&] { pings += 10; }).Release();
        emitter.Ping();
        EXPECT_EQ(pings, 11);
    }
    EXPECT_FALSE(survivor.Connected());
    survivor.Disconnect(); // nothing left to detach
}

TEST(Signal, ConnectionsDropTogether)
{
    Emitter emitter;
    int pings = 0;
    engine::Connections group;
    group.Add(emitter.SignalPing.Connect([&] { ++pings; }));
    group.Add(emitter.SignalPing.Connect([&] { ++pings; }));
    emitter.Ping();
    group.DisconnectAll();
    emitter.Ping();
    EXPECT_EQ(pings, 2);
    EXPECT_TRUE(group.Empty());
}

TEST(Signal, RaiseWithoutListenersDoesNothing)
{
    Emitter emitter;
    EXPECT_FALSE(emitter.SignalValue.HasListeners());
    emitter.Value(3);
}

} // namespace
