// Timed routines: a callback that runs once a number of seconds of game time has passed.
// A routine belongs to an object and is dropped, never run, when that object is
// destroyed or deactivated before its time (as a coroutine stops with its object).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine
{

class GameObject;

class Routines
{
public:
    using Id = std::uint64_t;

    // Runs callback after `seconds` of game time (0: on the next routine phase).
    Id Start(GameObject& owner, float seconds, std::function<void()> callback);
    void Stop(Id id);
    void StopAll(const GameObject& owner);
    std::size_t Count() const { return m_routines.size(); }

    // Advances by dt seconds and runs every routine that is due, in the order started.
    void Update(float dt);

private:
    // Frame times are floats: 25 frames of 0.02 s must count as half a second.
    static constexpr double M_DUE_EPSILON = 1e-6;

    struct Routine
    {
        Id RoutineId;
        const GameObject* Owner;
        int OwnerInstanceId;
        double Remaining;
        std::function<void()> Callback;
    };
    std::vector<Routine> m_routines;
    std::vector<Routine> m_due;
    Id m_nextId = 1;
};

} // namespace engine
