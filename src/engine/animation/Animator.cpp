/*
 * Plays one clip at a time on its object: Play selects a state and poses its start, then each
 * Advance moves the time, poses the object and fires the events passed. Posing and events can run
 * code that plays, stops, disables or destroys this animator, so Advance works on its own hold of
 * the clip and compares play ids after such calls. Being enabled is what registers it with the
 * scene's AnimationSystem.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine
{

void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip)
{
    assert(clip && "a state needs a clip");
    for (State& state : m_states)
        if (state.Name == name)
        {
            // Replaced in place, so m_current still points at the right state.
            state.Clip = std::move(clip);
            return;
        }
    m_states.push_back({std::move(name), std::move(clip)});
}

bool Animator::HasState(std::string_view name) const
{
    return std::any_of(m_states.begin(), m_states.end(),
                       [&](const State& state) { return state.Name == name; });
}

bool Animator::Play(std::string_view state)
{
    for (std::size_t i = 0; i < m_states.size(); ++i)
    {
        if (m_states[i].Name != state)
            continue;
        m_current = i;
        m_hasState = true;
        m_clip = m_states[i].Clip;
        m_time = 0.0f;
        m_playing = true;
        // Makes the next Advance include its starting time; without it, events at time 0 would be
        // skipped.
        m_atStart = true;
        m_reportedTarget = false;
        m_reportedOperation = false;
        // Tells an Advance further up the call stack that its play is over, even when the same
        // state is restarted.
        ++m_playId;
        const std::shared_ptr<const AnimationClip> clip = m_clip; // posing may run hooks that play again
        _pose(*clip, 0.0f);
        return true;
    }
    Log::Warning("[Animator] '" + Object().Name() + "' has no state '" + std::string(state) + "'");
    return false;
}

void Animator::Stop()
{
    m_playing = false;
    ++m_playId;
}

const std::string& Animator::CurrentState() const
{
    static const std::string none;
    return m_hasState ? m_states[m_current].Name : none;
}

float Animator::NormalizedTime() const
{
    if (!m_clip || m_clip->Length() <= 0.0f)
        return 1.0f;
    return m_time / m_clip->Length();
}

void Animator::Advance(float dt)
{
    // Written as a negation so that NaN is refused along with negative steps. A dt of 0 goes on
    // and can fire the events at time 0.
    if (!m_playing || !(dt >= 0.0f))
        return;
    // Held here: an event may play another state, whose clip then replaces m_clip.
    const std::shared_ptr<const AnimationClip> clip = m_clip;
    const unsigned playId = m_playId;
    const float length = clip->Length();
    const float from = m_time;
    const bool fromIncluded = m_atStart;
    m_atStart = false;

    if (!clip->Loops())
    {
        float to = from + dt;
        // With length 0.3, time 0.25 and dt 0.1, to is cut from 0.35 to 0.3 and the events after
        // 0.25 up to 0.3 fire. The next Advance returns at once, so they don't repeat.
        if (to >= length)
        {
            to = length;
            m_playing = false; // before the events: one of them may play again
        }
        m_time = to;
        _pose(*clip, to);
        if (!_isInterrupted(playId))
            _fireEvents(*clip, from, to, fromIncluded, playId);
        return;
    }

    // With length 1, time 0.75 and dt 2.5, unwrapped is 3.25, loops is 3 and to is 0.25. Events
    // then fire for 0.75 to 1, for two whole loops, and for 0 to 0.25.
    const double unwrapped = static_cast<double>(from) + dt;
    const double loops = std::floor(unwrapped / length);
    // Rounding to float could give the length itself, so the time is held just below it and a
    // loop's end is not mistaken for its start.
    const float to =
        std::clamp(static_cast<float>(unwrapped - loops * length), 0.0f, std::nextafter(length, 0.0f));
    m_time = to;
    _pose(*clip, to);
    if (_isInterrupted(playId))
        return;
    if (loops < 1.0)
    {
        _fireEvents(*clip, from, to, fromIncluded, playId);
        return;
    }
    // The rest of this loop, the whole loops jumped over, then the start of the new one.
    if (!_fireEvents(*clip, from, length, fromIncluded, playId))
        return;
    // The loop being left is already fired, hence loops - 1. A step across 10 loops has 9 whole
    // ones, of which 4 fire.
    const int whole = static_cast<int>(std::min(loops - 1.0, static_cast<double>(M_MAX_LOOPS_PER_STEP)));
    for (int i = 0; i < whole; ++i)
        if (!_fireEvents(*clip, 0.0f, length, true, playId))
            return;
    _fireEvents(*clip, 0.0f, to, true, playId);
}

bool Animator::_fireEvents(const AnimationClip& clip, float from, float to, bool fromIncluded,
                           unsigned playId)
{
    for (const AnimationEvent& event : clip.Events())
    {
        // Events are in time order, so none after this one can be due.
        if (event.Time > to)
            break;
        // An event exactly at from already fired in the step that ended there, unless this range
        // starts a play or a loop.
        if (event.Time < from || (event.Time == from && !fromIncluded))
            continue;
        if (!Object().Invoke(event.Operation) && !m_reportedOperation)
        {
            m_reportedOperation = true;
            Log::Warning("[Animator] '" + Object().Name() + "' state '" + CurrentState() +
                         "': no operation '" + event.Operation + "' for its event");
        }
        if (_isInterrupted(playId))
            return false;
    }
    return true;
}

bool Animator::_isInterrupted(unsigned playId) const
{
    // An animator that is merely disabled also counts as interrupted, so its remaining events are
    // dropped.
    return playId != m_playId || Object().IsDestroyed() || !IsActiveAndEnabled();
}

void Animator::_pose(const AnimationClip& clip, float time)
{
    std::string_view missing;
    if (!clip.Apply(Object(), time, &missing) && !m_reportedTarget)
    {
        m_reportedTarget = true;
        Log::Warning("[Animator] '" + Object().Name() + "' state '" + CurrentState() + "': no child '" +
                     std::string(missing) + "' to animate");
    }
}

void Animator::OnEnable()
{
    m_system = GetScene().Service<AnimationSystem>();
    if (!m_system)
    {
        Log::Error("[Animator] '" + Object().Name() +
                   "': the scene has no AnimationSystem, so it will not animate");
        return;
    }
    m_system->_add(*this);
}

void Animator::OnDisable() { _unregister(); }

void Animator::OnDestroy() { _unregister(); }

// Both OnDisable and OnDestroy come here; clearing m_system makes a second call do nothing, as
// does never having found a system.
void Animator::_unregister()
{
    if (m_system)
        m_system->_remove(*this);
    m_system = nullptr;
}

} // namespace engine
