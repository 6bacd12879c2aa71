/*
 * Start does all the work: it finds a particle system, fills points with white stars of one size
 * at random places, and hands the whole list over in a single call.
 */
#include "game/camera/StarfieldServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace game
{

void StarfieldServices::Start()
{
    if (!particleSystem)
        particleSystem = Object().GetComponent<engine::ParticleSystem>();
    if (!particleSystem)
    {
        engine::Log::Warning("[StarfieldServices] No particle system on '" + Object().Name() +
                             "': its stars are not drawn");
        return;
    }
    // Around the object: its position in world space, its origin in its own space.
    const glm::vec3 centre = particleSystem->WorldSpace ? GetTransform().Position() : glm::vec3(0.0f);
    // A negative maxStars is raised to 0 before the cast, which would otherwise turn it into a
    // huge count; the list handed over is then empty.
    points.assign(static_cast<std::size_t>(std::max(maxStars, 0)), engine::Particle{});
    for (engine::Particle& point : points)
    {
        point.Position = centre + engine::LookRandom::InsideUnitSphere() * static_cast<float>(universeSize);
        point.Size = M_STAR_SIZE;
        point.Color = glm::vec4(1.0f);
    }
    particleSystem->SetParticles(points);
}

} // namespace game
