#include "engine/core/Routines.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine
{

Routines::Id Routines::Start(GameObject& owner, float seconds, std::function<void()> callback)
{
    const Id id = m_nextId++;
    m_routines.push_back({id, &owner, owner.InstanceId(), seconds, std::move(callback)});
    return id;
}

void Routines::Stop(Id id)
{
    std::erase_if(m_routines, [id](const Routine& r) { return r.RoutineId == id; });
}

void Routines::StopAll(const GameObject& owner)
{
    std::erase_if(m_routines, [&owner](const Routine& r) { return r.Owner == &owner; });
}

void Routines::Update(float dt)
{
    // Owners are checked before any callback runs: a callback may destroy objects.
    std::erase_if(m_routines, [](const Routine& r) {
        return r.Owner->IsDestroyed() || !r.Owner->ActiveInHierarchy();
    });
    for (Routine& routine : m_routines)
        routine.Remaining -= dt;
    auto firstDue = std::stable_partition(m_routines.begin(), m_routines.end(),
                                          [](const Routine& r) { return r.Remaining > M_DUE_EPSILON; });
    m_due.assign(std::make_move_iterator(firstDue), std::make_move_iterator(m_routines.end()));
    m_routines.erase(firstDue, m_routines.end());
    for (Routine& routine : m_due)
        routine.Callback();
    m_due.clear();
}

} // namespace engine
