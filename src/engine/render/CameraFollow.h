// The follow stage of the camera rig: each late frame it sizes the camera on the same
// object so that the view is ShotWidth world units wide, and moves the camera onto the
// target (optionally easing in). The game zooms by changing ShotWidth (the play shot is
// about 40 wide, the close-up about 5).
#pragma once

#include "engine/core/Component.h"

namespace engine
{

class Transform;

class CameraFollow : public Component
{
public:
    // Puts the camera on the target and applies the shot width at once, without easing
    // (after a jump of the target, or at the start of a level).
    void Snap();

    Transform* Target = nullptr; // followed in x/y; the camera keeps its own z. Null: stays put
    float ShotWidth = 40.0f;     // world units across the view; <= 0 leaves the size alone
    float Damping = 0.0f;        // seconds to close most (63 %) of the gap; 0 follows exactly

    void LateUpdate() override;

private:
    void _follow(float easing);
};

} // namespace engine
