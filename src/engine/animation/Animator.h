// Plays named states on its object: a state is a clip ("Play" pops a panel in, "Hide"
// takes it out and calls IsHidden at its end). One state plays at a time. While enabled
// and active it is advanced by the scene's AnimationSystem in the animations phase of
// the frame, which also fires the clip's events.
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

class AnimationClip;
class AnimationSystem;

class Animator : public Component
{
public:
    // Adds a state, or replaces the clip of a state of the same name (a state playing it
    // goes on with its old clip until the next Play).
    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip);
    bool HasState(std::string_view name) const;

    // Plays the state from its start, restarting it when it is already playing, and
    // poses the object as at time 0 at once; events at time 0 fire on the next step.
    // False, with a warning, when there is no such state (what was playing goes on).
    // May be called from inside an event of this animator.
    bool Play(std::string_view state);
    // Stops where it is: the pose stays, no more events fire. CurrentState is kept.
    void Stop();

    // The state last played, or "" before any.
    const std::string& CurrentState() const;
    // True from Play until a clip that does not loop reaches its end, or until Stop.
    bool IsPlaying() const { return m_playing; }
    // Seconds into the current state's clip (within the current loop).
    float Time() const { return m_time; }
    // Time as a fraction of the clip's length, 0..1 (1 for a clip of no length).
    float NormalizedTime() const;

    // Advances the current state by dt seconds of game time: poses the object, then fires
    // the events passed in time order; an event at a clip's end fires exactly once even
    // when dt jumps past it, and a looping clip fires its events on every loop. Stops
    // firing as soon as an event destroys or deactivates the object or plays a state.
    // Called by AnimationSystem::Step; tests may call it directly.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct State
    {
        std::string Name;
        std::shared_ptr<const AnimationClip> Clip;
    };

    // Fires the events of clip in [from, to] (from excluded unless fromIncluded). False
    // when an event interrupted this play.
    bool _fireEvents(const AnimationClip& clip, float from, float to, bool fromIncluded, unsigned playId);
    bool _isInterrupted(unsigned playId) const;
    void _pose(const AnimationClip& clip, float time);
    void _unregister();

    // A looping clip fires the events of at most this many whole loops in one step.
    static constexpr int M_MAX_LOOPS_PER_STEP = 4;

    std::vector<State> m_states;
    std::size_t m_current = 0;                   // index into m_states, valid when m_hasState
    std::shared_ptr<const AnimationClip> m_clip; // the clip playing, held while it plays
    float m_time = 0.0f;
    unsigned m_playId = 0; // changes on every Play and Stop: events check it after each call
    bool m_hasState = false;
    bool m_playing = false;
    bool m_atStart = false;              // events at time 0 still due
    bool m_reportedTarget = false;       // a missing target was logged for this play
    bool m_reportedOperation = false;    // a missing operation was logged for this play
    AnimationSystem* m_system = nullptr; // where it is registered while enabled
};

} // namespace engine
