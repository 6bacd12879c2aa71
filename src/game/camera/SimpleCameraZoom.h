// Closes the camera in on the ship while ActiveZoom is set (a black hole's or planet's
// pull zone, the menus) and widens it again when it is cleared, by ramping the shot width
// of the camera rig's follow stage. Sits on the camera rig; runs every frame in every state.
#pragma once

#include "game/session/SessionComponent.h"

namespace engine
{
class CameraFollow;
}

namespace game
{

class SimpleCameraZoom : public SessionComponent
{
public:
    // The shot wanted (the session's): true = close in on the ship. A change starts the
    // matching ramp with its full duration, even in the middle of the other one.
    // The design's name of the session's ActiveZoom, for tests: the newest session's.
    static bool ActiveZoom();

    // Scene settings.
    float ZoomInDuration = 0.2f;  // seconds from the widest to the narrowest shot (reached at Min/Max of it)
    float ZoomOutDuration = 0.2f; // seconds from the narrowest back to the widest shot
    float ZoomMaxAmplitude = 40.0f;                    // widest shot width, world units
    float ZoomMinAmplitude = 5.0f;                     // narrowest shot width, world units
    engine::CameraFollow* VirtualCameraZoom = nullptr; // the follow stage whose ShotWidth is driven
    // Development starts only: holding Space replays the zoom-in. Off in a player's game,
    // where Space presses the screen's button.
    bool DevelopmentKeys = false;

    // Seconds left in the current ramp; 0 or less when none runs.
    float ZoomElapsedTime = 0.0f;

    void Update() override;

private:
    bool m_activeIt = false; // the shot the last ramp was started for
};

} // namespace game
