/*
 * Turns the JSON settings resource into a SceneSettings the scene can be built with. Load fetches
 * the text and passes it to FromJson, which reads it over a default-constructed object and then
 * runs _sanitise on the result. If the text cannot be loaded or read, the caller gets plain
 * defaults, which skip those checks.
 */
#include "scene/SceneSettings.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

#include <string>

namespace scene
{
namespace
{

constexpr int M_MAX_CARGO_SLOTS = 8; // what fits in the HUD strip

// Puts back the defaults of the members whose values the scene cannot be built with,
// one log line each.
void _sanitise(SceneSettings& settings, std::string_view context)
{
    const SceneSettings defaults;
    const auto refuse = [context](const std::string& what) {
        engine::Log::Warning("[SceneSettings] " + std::string(context) + ": " + what +
                             "; the default is used");
    };
    if (settings.Ship.Skins.empty())
    {
        refuse("Ship.Skins is empty");
        settings.Ship.Skins = defaults.Ship.Skins;
    }
    if (settings.Opponents.MissileArts.size() != 3)
    {
        refuse("Opponents.MissileArts needs one art per missile level (3)");
        settings.Opponents.MissileArts = defaults.Opponents.MissileArts;
    }
    if (settings.Opponents.MissileFlights.size() != 3)
    {
        refuse("Opponents.MissileFlights needs one flight per missile level (3)");
        settings.Opponents.MissileFlights = defaults.Opponents.MissileFlights;
    }
    // Runs after the size check, so a list just put back is covered too. Only the colour is reset,
    // and to the struct's general tint, not the level's own: a second missile with three numbers
    // gets {1, 0.75, 0.3, 1} and keeps its speeds.
    for (MissileFlightSetting& flight : settings.Opponents.MissileFlights)
        if (flight.ExhaustColor.size() != 4)
        {
            refuse("Opponents.MissileFlights ExhaustColor needs four numbers (RGBA)");
            flight.ExhaustColor = MissileFlightSetting{}.ExhaustColor;
        }
    if (settings.Opponents.PirateArts.empty())
    {
        refuse("Opponents.PirateArts is empty");
        settings.Opponents.PirateArts = defaults.Opponents.PirateArts;
    }
    // Both ends are allowed: 1 and 8 pass, while 0 and 9 go back to 4.
    if (settings.Hud.CargoSlots < 1 || settings.Hud.CargoSlots > M_MAX_CARGO_SLOTS)
    {
        refuse("Hud.CargoSlots must be 1 to " + std::to_string(M_MAX_CARGO_SLOTS));
        settings.Hud.CargoSlots = defaults.Hud.CargoSlots;
    }
    // Only Min is tested, but the whole range is replaced: {2, 9} becomes {4, 6}.
    if (settings.Level.NumCollectibles.Min < 3)
    {
        refuse("Level.NumCollectibles must start at 3 or more (a live box, a live booster and the box "
               "being replaced)");
        settings.Level.NumCollectibles = defaults.Level.NumCollectibles;
    }
    for (PlanetSetting& planet : settings.Field.Planets)
        if (planet.GlowColor.size() != 4)
        {
            refuse("Field.Planets GlowColor of '" + planet.Art + "' needs four numbers (RGBA)");
            planet.GlowColor = PlanetSetting{}.GlowColor;
        }
}

} // namespace

SceneSettings SceneSettings::Load()
{
    std::string text;
    if (!engine::Resources().LoadText(RESOURCE, text))
    {
        engine::Log::Warning(std::string("[SceneSettings] No resource ") + RESOURCE +
                             ": the scene is built with its default settings");
        return SceneSettings{};
    }
    return FromJson(text, RESOURCE);
}

SceneSettings SceneSettings::FromJson(std::string_view text, std::string_view context)
{
    SceneSettings settings;
    // Returns a fresh object instead of settings, so nothing a failed read may have written gets
    // out.
    if (!engine::ReadRecord(text, settings, context))
        return SceneSettings{};
    _sanitise(settings, context);
    return settings;
}

} // namespace scene
