// Faults that tests inject into the embedded backends: any kind of request can be made
// to fail or to be cancelled, and the store's worker can be slowed down, so that the
// game's failure paths run against the real backends instead of mocks.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace platform
{

// Every kind of request a backend serves.
enum class RequestKind
{
    READ,               // cloud database: read a path
    WRITE,              // cloud database: write a path
    ANONYMOUS_SIGN_IN,  // cloud sign-in: anonymous
    CREDENTIAL_SIGN_IN, // cloud sign-in: with a game-service server auth code
    AUTHENTICATE,       // game service: authenticate the local player
    REPORT_SCORE,       // game service: report a leaderboard score
    AD_SHOW,            // rewarded video: show a placement
    COUNT
};

enum class Fault
{
    NONE,   // served normally
    FAIL,   // ends as a failure with a text naming the injected fault
    CANCEL, // ends as cancelled
};

struct FaultPlan
{
    // The fault injected into every request of this kind.
    Fault For(RequestKind kind) const { return Faults[static_cast<std::size_t>(kind)]; }
    // Sets the fault of one kind; returns the plan so that cases read as one line.
    FaultPlan& Inject(RequestKind kind, Fault fault)
    {
        Faults[static_cast<std::size_t>(kind)] = fault;
        return *this;
    }

    std::array<Fault, static_cast<std::size_t>(RequestKind::COUNT)> Faults{}; // all NONE
    std::chrono::milliseconds WorkerDelay{0}; // the store's worker waits this long before each job
};

// The text a request fails with when its failure was injected.
inline constexpr const char* INJECTED_FAILURE = "injected failure";

} // namespace platform
