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
    std::erase_if(m_routines,
                  [](const Routine& r) { return r.Owner->IsDestroyed() || !r.Owner->ActiveInHierarchy(); });
    // The due ones move out in start order, the others close up in theirs; both lists keep
    // their storage, so a frame allocates nothing here.
    std::size_t waiting = 0;
    for (std::size_t i = 0; i < m_routines.size(); ++i)
    {
        Routine& routine = m_routines[i];
        routine.Remaining -= dt;
        if (routine.Remaining <= M_DUE_EPSILON)
            m_due.push_back(std::move(routine));
        else if (waiting++ != i)
            m_routines[waiting - 1] = std::move(routine);
    }
    m_routines.erase(m_routines.begin() + static_cast<std::ptrdiff_t>(waiting), m_routines.end());
    for (Routine& routine : m_due)
        routine.Callback();
    m_due.clear();
}

} // namespace engine
