/*
 * Scatters stars over the map once per stretch of play, then shifts the whole field by a share of
 * the camera's position. Leaving play clears the built flag, so the next late frame of play builds
 * the field anew from the current level bounds and main camera. Movement starts on the frame after
 * a build.
 */
#include "game/camera/Starfield.h"

#include "game/core/GameState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Bounds.h"
#include "game/session/GameSession.h"

#include <algorithm>

namespace game
{

void Starfield::LateUpdate()
{
    if (Session().Level().State != GameState::PLAYING)
    {
        m_isInited = false;
        return;
    }
    if (!m_isInited)
    {
        _buildStarfield();
        return;
    }
    if (!theCamera)
        return;
    engine::Transform& transform = GetTransform();
    const glm::vec3 camera = theCamera->Position();
    transform.SetPosition(
        glm::vec3(camera.x * ParallaxFactor, camera.y * ParallaxFactor, transform.Position().z));
}

void Starfield::_buildStarfield()
{
    if (engine::Camera* main = engine::Camera::Main())
        theCamera = &main->GetTransform();
    // The star count is fixed by the first build; later ones refill the same particles.
    if (Stars.empty())
        Stars.resize(static_cast<std::size_t>(std::max(MaxStars, 0)));
    if (!Particles)
        Particles = Object().GetComponent<engine::ParticleSystem>();

    // A map smaller than its margin (which the level generator reports) leaves no room:
    // every star then sits on the object.
    const glm::vec3 max = Session().LevelBounds.Max();
    // Max is taken as half the map's size, so the margin comes off both sides: a max of 100 with a
    // margin of 10 gives 180.
    FieldHeight = std::max(0.0f, (max.y - FIELD_MARGIN) * 2.0f);
    FieldWidth = std::max(0.0f, (max.x - FIELD_MARGIN) * 2.0f);
    xOffset = FieldWidth / 2.0f;
    yOffset = FieldHeight / 2.0f;

    // Stars are placed around the object as it is now; in the object's own space that is
    // around its origin.
    const bool worldSpace = Particles && Particles->WorldSpace;
    const glm::vec3 centre = worldSpace ? GetTransform().Position() : glm::vec3(0.0f);
    for (engine::Particle& star : Stars)
    {
        const float r = engine::LookRandom::Range(1.0f - StarSizeRange, 1.0f + StarSizeRange);
        star = engine::Particle{};
        star.Position = glm::vec3(engine::LookRandom::Range(0.0f, FieldWidth) - xOffset,
                                  engine::LookRandom::Range(0.0f, FieldHeight) - yOffset, 0.0f) +
                        centre;
        star.Size = r * StarSize;
        // Ties tint to size: with StarSizeRange 0.2, r runs from 0.8 to 1.2 and c from 0.6 to 1,
        // so the largest stars are white and smaller ones redder.
        const float c = r - StarSizeRange;
        star.Color = Colorize ? glm::vec4(1.0f, c, c, 1.0f) : glm::vec4(1.0f);
    }

    if (Particles)
        Particles->SetParticles(Stars);
    else
        engine::Log::Warning("[Starfield] No particle system on '" + Object().Name() +
                             "': the star field is not drawn");
    // Set even without a particle system, so the warning comes once per build and not every frame.
    m_isInited = true;
}

} // namespace game
