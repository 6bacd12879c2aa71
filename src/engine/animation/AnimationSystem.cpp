/*
 * Keeps the list of enabled animators and advances them, while events they fire may add or remove
 * entries. Additions go at the end and removals during a step only leave a null, so the step's
 * indices stay valid.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

#include <algorithm>

namespace engine
{

void AnimationSystem::Step(float dt)
{
    m_stepping = true;
    // Fixed before the loop, so animators added meanwhile wait for the next step. Indexing also
    // survives the vector growing, which iterators would not.
    const std::size_t count = m_animators.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* animator = m_animators[i])
            animator->Advance(dt);
    m_stepping = false;
    if (m_hasHoles)
    {
        std::erase(m_animators, nullptr);
        m_hasHoles = false;
    }
}

// Skips the holes, so the count is right during a step too.
std::size_t AnimationSystem::Count() const
{
    return static_cast<std::size_t>(std::count_if(m_animators.begin(), m_animators.end(),
                                                  [](const Animator* animator)
                                                  { return animator != nullptr; }));
}

void AnimationSystem::_add(Animator& animator) { m_animators.push_back(&animator); }

void AnimationSystem::_remove(Animator& animator)
{
    const auto it = std::find(m_animators.begin(), m_animators.end(), &animator);
    if (it == m_animators.end())
        return;
    if (m_stepping)
    {
        // Keep the indices of the running step: leave a hole, swept when it ends.
        *it = nullptr;
        m_hasHoles = true;
    }
    else
    {
        m_animators.erase(it);
    }
}

} // namespace engine
