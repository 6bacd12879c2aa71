// Whether the ghost flies: a preference kept on the device like the mute choice
// ("GhostPreference": 1 on, 0 off), on until the player turns it off. Without stored
// preferences (a scene made without a data folder) the ghost flies and the switch keeps nothing.
#pragma once

namespace engine
{
class Scene;
}

namespace game
{

class GhostPreference
{
public:
    static constexpr const char* KEY = "GhostPreference";

    static bool IsOn(const engine::Scene& scene);
    // Stores the choice at once.
    static void Set(engine::Scene& scene, bool on);
};

} // namespace game
