// Advances every enabled Animator of a scene once per frame, in the animations phase.
// A Scene service: the app adds it before building objects and wires the loop with
//     scene.AddService(std::make_unique<engine::AnimationSystem>());
//     loop.StepAnimations = [&](float dt) { animations.Step(dt); };
// Animators register themselves when enabled and leave when disabled.
#pragma once

#include <cstddef>
#include <vector>

namespace engine
{

class Animator;

class AnimationSystem
{
public:
    // Advances every animator enabled when the step began by dt seconds of game time, in
    // the order they were enabled. Animators enabled during the step (by an event) first
    // advance on the next one; one disabled or destroyed during the step is skipped.
    void Step(float dt);

    // Animators currently registered.
    std::size_t Count() const;

private:
    friend class Animator;
    void _add(Animator& animator);
    void _remove(Animator& animator);

    std::vector<Animator*> m_animators; // null where one left during a step
    bool m_stepping = false;
    bool m_hasHoles = false;
};

} // namespace engine
