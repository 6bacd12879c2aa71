// The explosion, pooled by the game controller's FxSpawnServices: a white flash, a ball of
// fire puffs, sparks thrown outwards and a little smoke. Each part is a particle burst that
// starts when the object is switched on; the smoke, which lives longest, switches the
// whole object off when its last puff has faded, which frees the copy for the pool.
#pragma once

#include "scene/SceneSettings.h"

namespace engine
{
class Template;
}

namespace scene
{

class TemplateLibrary;

// Adds the explosion template to the library and returns it.
const engine::Template& AddExplosionTemplate(TemplateLibrary& library, const ExplosionSettings& settings);

} // namespace scene
