// The analytics service: receives the player's progression through the levels. Calls
// report nothing back; a service that cannot record an event logs it and carries on.
#pragma once

#include <string_view>

namespace platform
{

enum class ProgressionStatus
{
    START,    // a level began
    COMPLETE, // the level was won
    FAIL,     // the level was lost
};

class Analytics
{
public:
    virtual ~Analytics() = default;

    // Connects to the service; events sent before are dropped. Later calls are ignored.
    virtual void Initialise() = 0;
    // Records that the level named by level (the 0-based level index as text) reached status.
    virtual void ProgressionEvent(ProgressionStatus status, std::string_view level) = 0;
};

} // namespace platform
