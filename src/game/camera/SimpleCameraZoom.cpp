#include "game/camera/SimpleCameraZoom.h"
#include "game/session/GameSession.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/CameraFollow.h"

#include <algorithm>

namespace game
{

bool SimpleCameraZoom::ActiveZoom()
{
    return GameSession::Current().ActiveZoom;
}

void SimpleCameraZoom::Update()
{
    if (Session().ActiveZoom && !m_activeIt)
    {
        m_activeIt = true;
        ZoomElapsedTime = ZoomInDuration;
    }
    else if (!Session().ActiveZoom && m_activeIt)
    {
        m_activeIt = false;
        ZoomElapsedTime = ZoomOutDuration;
    }
    // Development key: replays the zoom-in while held.
    if (const engine::Input* input = GetScene().Service<engine::Input>();
        DevelopmentKeys && input && input->GetKey(SDL_SCANCODE_SPACE))
        ZoomElapsedTime = ZoomInDuration;

    if (!VirtualCameraZoom || ZoomElapsedTime <= 0.0f)
        return;
    ZoomElapsedTime -= engine::Time::DeltaTime();
    const float t = ZoomElapsedTime;
    float width = 0.0f;
    if (Session().ActiveZoom)
    {
        // From the widest shot down, reaching the narrowest at Min/Max of the ramp.
        width = t / ZoomInDuration * ZoomMaxAmplitude;
    }
    else
    {
        // Back out from the narrowest shot to the widest, evenly over the whole ramp.
        width = ZoomMinAmplitude + (1.0f - t / ZoomOutDuration) * (ZoomMaxAmplitude - ZoomMinAmplitude);
    }
    VirtualCameraZoom->ShotWidth = std::clamp(width, ZoomMinAmplitude, ZoomMaxAmplitude);
}

} // namespace game
