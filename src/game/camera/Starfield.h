// The star field behind the playfield: MaxStars star particles scattered over the level's
// map inside its edge margin, rebuilt at the first frame of play of every level, and
// dragged along at ParallaxFactor of the camera's movement so that it drifts slower than
// the field and reads as far away. Its own late-frame hook drives it, after the camera has
// moved for the frame (so that it never lags a frame behind, not even when the ship wraps
// to the far edge); out of play it only forgets its build, so the next level gets a fresh
// field.
#pragma once

#include "game/session/SessionComponent.h"

#include "engine/render/ParticleSystem.h"

#include <vector>

namespace engine
{
class Transform;
}

namespace game
{

class Starfield : public SessionComponent
{
public:
    // Whether the field has been built for the current level (cleared out of play).
    bool IsInited() const { return m_isInited; }

    void LateUpdate() override;

    // Scene settings.
    int MaxStars = 100;          // stars in the field
    float StarSize = 0.1f;       // world units across a star of middle size (in the object's space)
    float StarSizeRange = 0.5f;  // each star is 1 ± this many times StarSize
    float ParallaxFactor = 0.0f; // share of the camera's position the field takes: 1 stays on screen
    bool Colorize = false;       // smaller stars redder, the largest white

    // The covered rectangle, recomputed from the map at every build.
    float FieldWidth = 20.0f;
    float FieldHeight = 25.0f;
    float xOffset = 0.0f; // half of FieldWidth
    float yOffset = 0.0f; // half of FieldHeight

    // The object's own particle system, looked up at the first build when unset. It takes
    // the stars in the object's space (not WorldSpace) so that they follow the object.
    engine::ParticleSystem* Particles = nullptr;
    std::vector<engine::Particle> Stars;    // the star buffer: MaxStars entries from the first build on
    engine::Transform* theCamera = nullptr; // the main camera, taken at every build

private:
    void _buildStarfield();

    bool m_isInited = false;
};

} // namespace game
