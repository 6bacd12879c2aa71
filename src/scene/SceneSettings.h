// The tunable numbers of the game's scene: sizes, physics feel, ranges, camera shots,
// effect timings and the art each template draws. Read from resources/scene/Settings.json
// when the scene is built; a member missing from the file keeps the default written here,
// and a member of the wrong shape is logged and keeps it too.
#pragma once

#include "engine/records/Record.h"
#include "game/core/MinMaxPair.h"

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace scene
{

// An integer range as the game's MinMaxPair: Min included, Max excluded from draws.
struct RangeSetting
{
    int Min = 0;
    int Max = 0;

    game::MinMaxPair Pair() const { return {Min, Max}; }

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"Min", &RangeSetting::Min}, engine::Field{"Max", &RangeSetting::Max}};
    }
};

// The player's ship: its size, its body's feel and its look.
struct ShipSettings
{
    std::vector<std::string> Skins = {"ship/skin-01.svg", "ship/skin-02.svg", "ship/skin-03.svg",
                                      "ship/skin-04.svg", "ship/skin-05.svg", "ship/skin-06.svg",
                                      "ship/skin-07.svg", "ship/skin-08.svg"}; // nose up, square art
    float Size = 1.5f;           // world units across the (square) skin: the ship is about this long
    float TriggerRadius = 0.55f; // the body's contact disc, world units
    float Mass = 1.0f;
    // Drag per second. With the thrust's 16 units/s² the ship would settle at 13 units/s:
    // the 10 units/s clamp holds it along the axes, it tops out near 13 on the diagonals,
    // and the sideways slide after a turn dies out in under a second.
    float LinearDamping = 1.2f;
    float MaxVelocty = 10.0f; // units per second on each axis
    float TouchRotationSpeed = 0.15f;
    float MaxRotationSpeed = 5.0f;
    float ShadowOffsetX = 0.14f; // the shadow's rest place under the ship, world units
    float ShadowOffsetY = -0.2f;
    float ShadowAlpha = 0.45f;
    std::string FlameArt = "ship/flame.svg";
    float FlameWidth = 0.42f; // world units
    float FlameLength = 0.84f;
    float FlameOffsetY = -0.98f; // from the ship's centre to the flame's centre
    float TrailWidth = 0.16f;
    float TrailSideOffset = 0.5f; // from the centre line to each trail, world units
    float TrailOffsetY = -0.35f;

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"Skins", &ShipSettings::Skins},
                          engine::Field{"Size", &ShipSettings::Size},
                          engine::Field{"TriggerRadius", &ShipSettings::TriggerRadius},
                          engine::Field{"Mass", &ShipSettings::Mass},
                          engine::Field{"LinearDamping", &ShipSettings::LinearDamping},
                          engine::Field{"MaxVelocty", &ShipSettings::MaxVelocty},
                          engine::Field{"TouchRotationSpeed", &ShipSettings::TouchRotationSpeed},
                          engine::Field{"MaxRotationSpeed", &ShipSettings::MaxRotationSpeed},
                          engine::Field{"ShadowOffsetX", &ShipSettings::ShadowOffsetX},
                          engine::Field{"ShadowOffsetY", &ShipSettings::ShadowOffsetY},
                          engine::Field{"ShadowAlpha", &ShipSettings::ShadowAlpha},
                          engine::Field{"FlameArt", &ShipSettings::FlameArt},
                          engine::Field{"FlameWidth", &ShipSettings::FlameWidth},
                          engine::Field{"FlameLength", &ShipSettings::FlameLength},
                          engine::Field{"FlameOffsetY", &ShipSettings::FlameOffsetY},
                          engine::Field{"TrailWidth", &ShipSettings::TrailWidth},
                          engine::Field{"TrailSideOffset", &ShipSettings::TrailSideOffset},
                          engine::Field{"TrailOffsetY", &ShipSettings::TrailOffsetY}};
    }
};

// The level generator's ranges.
struct LevelSettings
{
    RangeSetting SurfaceSize{10, 14}; // the smallest map (70) still leaves room inside the edge margin
    RangeSetting NumPlanets{6, 10};
    RangeSetting NumBlackHole{1, 3};
    RangeSetting NumCollectibles{4, 6}; // at least 3: a live box, a live booster, the box being replaced
    RangeSetting MinMissilePosition{-55, -42}; // offsets beyond the edge of the play view
    RangeSetting MaxMissilePosition{42, 55};

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"SurfaceSize", &LevelSettings::SurfaceSize},
                          engine::Field{"NumPlanets", &LevelSettings::NumPlanets},
                          engine::Field{"NumBlackHole", &LevelSettings::NumBlackHole},
                          engine::Field{"NumCollectibles", &LevelSettings::NumCollectibles},
                          engine::Field{"MinMissilePosition", &LevelSettings::MinMissilePosition},
                          engine::Field{"MaxMissilePosition", &LevelSettings::MaxMissilePosition}};
    }
};

// The camera rig: the shot widths the zoom moves between, world units across the view.
struct CameraSettings
{
    float PlayShotWidth =
        22.5f; // 40 units across the height of the 9:16 view: about 48 px per unit at 1080×1920
    float CloseUpShotWidth = 5.0f;
    float ZoomInDuration = 0.2f; // seconds
    float ZoomOutDuration = 0.2f;
    float Damping = 0.0f; // seconds for the camera to close most of the gap to the ship; 0 follows exactly

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"PlayShotWidth", &CameraSettings::PlayShotWidth},
                          engine::Field{"CloseUpShotWidth", &CameraSettings::CloseUpShotWidth},
                          engine::Field{"ZoomInDuration", &CameraSettings::ZoomInDuration},
                          engine::Field{"ZoomOutDuration", &CameraSettings::ZoomOutDuration},
                          engine::Field{"Damping", &CameraSettings::Damping}};
    }
};

// One planet template: its art, size and pull zone.
struct PlanetSetting
{
    std::string Art;
    float Diameter = 8.0f;   // world units
    float CoreRadius = 3.6f; // the deadly disc, a little inside the picture's edge, world units
    float ZoneRadius = 7.0f; // the zone that zooms in and slows the game, world units
    std::vector<float> GlowColor = {1.0f, 1.0f, 1.0f, 0.6f}; // RGBA tint of the glow around it

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"Art", &PlanetSetting::Art},
                          engine::Field{"Diameter", &PlanetSetting::Diameter},
                          engine::Field{"CoreRadius", &PlanetSetting::CoreRadius},
                          engine::Field{"ZoneRadius", &PlanetSetting::ZoneRadius},
                          engine::Field{"GlowColor", &PlanetSetting::GlowColor}};
    }
};

// One rock template: its art, its spinning core and its size.
struct RockSetting
{
    std::string Art;
    std::string CoreArt;
    float Diameter = 3.0f;   // world units
    float CoreRadius = 1.2f; // the deadly disc

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"Art", &RockSetting::Art},
                          engine::Field{"CoreArt", &RockSetting::CoreArt},
                          engine::Field{"Diameter", &RockSetting::Diameter},
                          engine::Field{"CoreRadius", &RockSetting::CoreRadius}};
    }
};

// The field: tower, planets, rocks and black hole.
struct FieldSettings
{
    float TowerSize = 5.0f;           // world units across the tower art
    float TowerZoneSize = 9.0f;       // world units across the delivery zone's art
    float TowerZoneRadius = 3.6f;     // the delivery trigger
    float TowerColliderRadius = 1.8f; // what missiles blow up on
    std::vector<PlanetSetting> Planets = {
        {"field/planet-rock.svg", 8.0f, 3.6f, 7.0f, {1.0f, 0.77f, 0.55f, 0.55f}},
        {"field/planet-ice.svg", 10.0f, 4.5f, 8.5f, {0.55f, 0.9f, 1.0f, 0.55f}},
        {"field/planet-lava.svg", 7.0f, 3.1f, 6.5f, {1.0f, 0.45f, 0.2f, 0.6f}},
        {"field/planet-gas.svg", 14.0f, 6.3f, 11.0f, {0.85f, 0.6f, 1.0f, 0.5f}}};
    std::vector<RockSetting> Rocks = {{"field/rock-1.svg", "field/rock-1-core.svg", 2.4f, 0.95f},
                                      {"field/rock-2.svg", "field/rock-2-core.svg", 3.0f, 1.2f},
                                      {"field/rock-3.svg", "field/rock-3-core.svg", 3.6f, 1.45f},
                                      {"field/rock-4.svg", "field/rock-4-core.svg", 2.8f, 1.1f}};
    float BlackHoleSize = 3.0f;      // the visible disc, world units
    float BlackHoleSwirlSize = 8.0f; // the swirl around it
    float BlackHoleRadius = 6.0f;    // its trigger: closer in, the zoom and slow-down start
    // The pull: force = GravitationalPull / (d² × DistanceMultiplier + 1) × mass × 2 at the
    // 0.02 s step; at these values 4.3 units/s² at the zone's edge and 11 at 1 unit, under
    // the ship's 16, so a ship pointed away always gets out.
    float BlackHolePullRadius = 9.0f;
    float BlackHoleGravitationalPull = 6.0f;
    float BlackHoleMinRadius = 0.2f;
    float BlackHoleDistanceMultiplier = 0.05f;
    // Spin of the rocks, degrees per frame (Max excluded); their cores turn at half of it.
    RangeSetting RockSpin{1, 4};

    static constexpr auto Fields()
    {
        return std::tuple{
            engine::Field{"TowerSize", &FieldSettings::TowerSize},
            engine::Field{"TowerZoneSize", &FieldSettings::TowerZoneSize},
            engine::Field{"TowerZoneRadius", &FieldSettings::TowerZoneRadius},
            engine::Field{"TowerColliderRadius", &FieldSettings::TowerColliderRadius},
            engine::Field{"Planets", &FieldSettings::Planets},
            engine::Field{"Rocks", &FieldSettings::Rocks},
            engine::Field{"BlackHoleSize", &FieldSettings::BlackHoleSize},
            engine::Field{"BlackHoleSwirlSize", &FieldSettings::BlackHoleSwirlSize},
            engine::Field{"BlackHoleRadius", &FieldSettings::BlackHoleRadius},
            engine::Field{"BlackHolePullRadius", &FieldSettings::BlackHolePullRadius},
            engine::Field{"BlackHoleGravitationalPull", &FieldSettings::BlackHoleGravitationalPull},
            engine::Field{"BlackHoleMinRadius", &FieldSettings::BlackHoleMinRadius},
            engine::Field{"BlackHoleDistanceMultiplier", &FieldSettings::BlackHoleDistanceMultiplier},
            engine::Field{"RockSpin", &FieldSettings::RockSpin}};
    }
};

// Boxes and boosters.
struct PickupSettings
{
    float Size = 1.0f;           // world units across the picture
    float TriggerRadius = 0.65f; // the contact disc
    std::string BoxArt = "pickups/box.svg";
    std::string ShieldArt = "pickups/booster-shield.svg";
    std::string SpeedUpArt = "pickups/booster-speed.svg";
    std::string PulseArt = "pickups/booster-pulse.svg";

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"Size", &PickupSettings::Size},
                          engine::Field{"TriggerRadius", &PickupSettings::TriggerRadius},
                          engine::Field{"BoxArt", &PickupSettings::BoxArt},
                          engine::Field{"ShieldArt", &PickupSettings::ShieldArt},
                          engine::Field{"SpeedUpArt", &PickupSettings::SpeedUpArt},
                          engine::Field{"PulseArt", &PickupSettings::PulseArt}};
    }
};

// How one kind of missile flies, before the level's speed factor. The ship tops out near
// 10 to 13 units/s and turns up to 250 degrees/s: at the hardest difficulty the first kind
// keeps up with it, the third only loses it in a turn.
struct MissileFlightSetting
{
    float MinSpeed = 12.0f; // launch speed draw, units per second
    float MaxSpeed = 15.0f;
    float MinSteering = 20.0f; // steering gain draw: turn per unit of distance off the nose
    float MaxSteering = 30.0f;
    float TurnRate = 90.0f; // degrees per second the nose can turn at most
    float Scale = 1.0f;     // of MissileSize and MissileRadius: the higher kinds are bigger
    std::vector<float> ExhaustColor = {1.0f, 0.75f, 0.3f, 1.0f}; // RGBA tint of its flame and puffs

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"MinSpeed", &MissileFlightSetting::MinSpeed},
                          engine::Field{"Scale", &MissileFlightSetting::Scale},
                          engine::Field{"ExhaustColor", &MissileFlightSetting::ExhaustColor},
                          engine::Field{"MaxSpeed", &MissileFlightSetting::MaxSpeed},
                          engine::Field{"MinSteering", &MissileFlightSetting::MinSteering},
                          engine::Field{"MaxSteering", &MissileFlightSetting::MaxSteering},
                          engine::Field{"TurnRate", &MissileFlightSetting::TurnRate}};
    }
};

// The boosters' effects on the ship: how long one pickup lasts and how they look.
struct BoosterSettings
{
    float ShieldTime = 8.0f; // seconds
    float SpeedUpTime = 6.0f;
    float PulseTime = 5.0f; // nine tenths growing while the game slows to a stop, the rest collapsing
    std::string ShieldBubbleArt = "pickups/shield-bubble.svg";
    float ShieldBubbleSize = 2.8f;   // world units across; the ship is 1.5 long
    float ShieldBubbleRadius = 1.3f; // the disc missiles blow up on, beyond the ship's own
    std::string PulseWaveArt = "pickups/pulse-wave.svg";
    float PulseWaveSize = 1.0f;   // world units across before the ring's growth (40 times at its widest)
    float PulseWaveRadius = 0.5f; // its disc missiles blow up on, before the growth

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"ShieldTime", &BoosterSettings::ShieldTime},
                          engine::Field{"SpeedUpTime", &BoosterSettings::SpeedUpTime},
                          engine::Field{"PulseTime", &BoosterSettings::PulseTime},
                          engine::Field{"ShieldBubbleArt", &BoosterSettings::ShieldBubbleArt},
                          engine::Field{"ShieldBubbleSize", &BoosterSettings::ShieldBubbleSize},
                          engine::Field{"ShieldBubbleRadius", &BoosterSettings::ShieldBubbleRadius},
                          engine::Field{"PulseWaveArt", &BoosterSettings::PulseWaveArt},
                          engine::Field{"PulseWaveSize", &BoosterSettings::PulseWaveSize},
                          engine::Field{"PulseWaveRadius", &BoosterSettings::PulseWaveRadius}};
    }
};

// Missiles and pirates.
struct OpponentSettings
{
    std::vector<std::string> MissileArts = {"opponents/missile-1.svg", "opponents/missile-2.svg",
                                            "opponents/missile-3.svg"}; // levels 1, 2, 3
    std::vector<MissileFlightSetting> MissileFlights = {
        {10.0f, 12.0f, 20.0f, 30.0f, 60.0f, 1.0f, {1.0f, 0.82f, 0.35f, 1.0f}},
        {12.0f, 14.0f, 20.0f, 30.0f, 80.0f, 1.2f, {1.0f, 0.45f, 0.2f, 1.0f}},
        {14.0f, 16.0f, 20.0f, 30.0f, 105.0f, 1.4f, {1.0f, 0.3f, 0.55f, 1.0f}}}; // levels 1, 2, 3
    float MissileSize = 1.4f;   // a first-level missile's picture, world units
    float MissileRadius = 0.4f; // the damaging contact disc
    std::string MissileFlameArt = "opponents/missile-flame.svg";
    std::vector<std::string> PirateArts = {"opponents/pirate-01.svg", "opponents/pirate-02.svg"};
    float PirateSize = 1.8f;
    float PirateRadius = 0.6f;
    // A pirate's travel: its agent follows the path at PirateAgentSpeed and the pirate
    // pushes along its nose at PiratePush times the level's pirate speed factor.
    float PirateAgentSpeed = 4.0f;    // units per second
    float PirateAcceleration = 12.0f; // units per second squared
    float PirateTurnRate = 240.0f;    // degrees per second its nose turns towards its course
    float PiratePush = 4.0f;          // units per second
    float PirateAgentRadius = 0.6f;   // what other pirates keep clear of, world units
    float ObstacleMargin = 0.6f;      // carved around a field object's deadly core, world units

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"MissileArts", &OpponentSettings::MissileArts},
                          engine::Field{"MissileFlights", &OpponentSettings::MissileFlights},
                          engine::Field{"MissileSize", &OpponentSettings::MissileSize},
                          engine::Field{"MissileRadius", &OpponentSettings::MissileRadius},
                          engine::Field{"MissileFlameArt", &OpponentSettings::MissileFlameArt},
                          engine::Field{"PirateArts", &OpponentSettings::PirateArts},
                          engine::Field{"PirateSize", &OpponentSettings::PirateSize},
                          engine::Field{"PirateRadius", &OpponentSettings::PirateRadius},
                          engine::Field{"PirateAgentSpeed", &OpponentSettings::PirateAgentSpeed},
                          engine::Field{"PirateAcceleration", &OpponentSettings::PirateAcceleration},
                          engine::Field{"PirateTurnRate", &OpponentSettings::PirateTurnRate},
                          engine::Field{"PiratePush", &OpponentSettings::PiratePush},
                          engine::Field{"PirateAgentRadius", &OpponentSettings::PirateAgentRadius},
                          engine::Field{"ObstacleMargin", &OpponentSettings::ObstacleMargin}};
    }
};

// The pooled explosion: a flash, a fireball of puffs, sparks and a little smoke.
struct ExplosionSettings
{
    float FlashSize = 5.6f;  // world units
    float FlashTime = 0.45f; // seconds the flash takes to fade
    int FireCount = 22;
    float FireSpeed = 4.0f; // units per second, the fastest puff
    float FireSize = 1.8f;
    float FireLifetime = 0.9f;
    int SparkCount = 30;
    float SparkSpeed = 12.0f;
    float SparkSize = 0.28f;
    float SparkLifetime = 0.75f;
    int SmokeCount = 12;
    float SmokeSpeed = 1.6f;
    float SmokeSize = 2.2f;
    float SmokeLifetime = 1.7f;

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"FlashSize", &ExplosionSettings::FlashSize},
                          engine::Field{"FlashTime", &ExplosionSettings::FlashTime},
                          engine::Field{"FireCount", &ExplosionSettings::FireCount},
                          engine::Field{"FireSpeed", &ExplosionSettings::FireSpeed},
                          engine::Field{"FireSize", &ExplosionSettings::FireSize},
                          engine::Field{"FireLifetime", &ExplosionSettings::FireLifetime},
                          engine::Field{"SparkCount", &ExplosionSettings::SparkCount},
                          engine::Field{"SparkSpeed", &ExplosionSettings::SparkSpeed},
                          engine::Field{"SparkSize", &ExplosionSettings::SparkSize},
                          engine::Field{"SparkLifetime", &ExplosionSettings::SparkLifetime},
                          engine::Field{"SmokeCount", &ExplosionSettings::SmokeCount},
                          engine::Field{"SmokeSpeed", &ExplosionSettings::SmokeSpeed},
                          engine::Field{"SmokeSize", &ExplosionSettings::SmokeSize},
                          engine::Field{"SmokeLifetime", &ExplosionSettings::SmokeLifetime}};
    }
};

// The in-game HUD.
struct HudSettings
{
    int CargoSlots = 4; // slots in the cargo row; the row saturates past them

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"CargoSlots", &HudSettings::CargoSlots}};
    }
};

// One star field layer: stars scattered over each level's map, following the camera by
// their parallax factor.
struct StarLayerSetting
{
    int MaxStars = 100;
    float StarSize = 0.1f; // world units across a middle-sized star, before Scale
    float StarSizeRange = 0.5f;
    float ParallaxFactor = 0.5f; // share of the camera's movement it takes: 1 stays on screen
    bool Colorize = false;       // smaller stars redder
    float Scale = 1.0f; // the layer's scale: its field covers this many times the map inside its margin
    float Alpha = 1.0f;

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"MaxStars", &StarLayerSetting::MaxStars},
                          engine::Field{"StarSize", &StarLayerSetting::StarSize},
                          engine::Field{"StarSizeRange", &StarLayerSetting::StarSizeRange},
                          engine::Field{"ParallaxFactor", &StarLayerSetting::ParallaxFactor},
                          engine::Field{"Colorize", &StarLayerSetting::Colorize},
                          engine::Field{"Scale", &StarLayerSetting::Scale},
                          engine::Field{"Alpha", &StarLayerSetting::Alpha}};
    }
};

// One soft cloud of a nebula layer.
struct NebulaSetting
{
    std::string Art;
    float Size = 16.0f; // world units across at the play shot
    float X = 0.0f;     // from the view's centre with the camera at the map's centre, world units
    float Y = 0.0f;     // at the play shot

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"Art", &NebulaSetting::Art},
                          engine::Field{"Size", &NebulaSetting::Size}, engine::Field{"X", &NebulaSetting::X},
                          engine::Field{"Y", &NebulaSetting::Y}};
    }
};

// Nebulae hung behind the view that drift against the camera's movement by a share of it.
struct NebulaLayerSetting
{
    float ParallaxScale = 0.1f; // share of the camera's movement they drift back by: smaller is farther
    std::vector<NebulaSetting> Nebulae;

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"ParallaxScale", &NebulaLayerSetting::ParallaxScale},
                          engine::Field{"Nebulae", &NebulaLayerSetting::Nebulae}};
    }
};

// The space behind the field, back to front: a cloud of faint distant stars and the
// nebula layers, which keep their size on screen when the camera zooms, then the star
// field layers.
struct BackdropSettings
{
    std::string StarArt = "effects/star.svg";
    int DistantStars = 500;    // stars of the distant cloud
    int DistantRadius = 18;    // its radius before DistantScale, world units
    float DistantScale = 2.0f; // of its stars' spread and size
    float DistantAlpha = 0.6f;
    float DistantMaxPosX = -2.0f; // its shift with the ship at the map's far corner
    float DistantMaxPosY = -3.0f;
    float NebulaSmoothing = 1000.0f; // per second; at or above the frame rate the layers keep up exactly
    float NebulaAlpha = 1.0f;        // below 1 the software renderer takes about twice as long to draw them
    std::vector<NebulaLayerSetting> NebulaLayers = {{0.06f, {{"effects/nebula-1.svg", 18.0f, -10.0f, 4.0f}}},
                                                    {0.18f,
                                                     {{"effects/nebula-2.svg", 14.0f, 11.0f, -15.0f},
                                                      {"effects/nebula-3.svg", 14.0f, -30.0f, -32.0f},
                                                      {"effects/nebula-2.svg", 14.0f, 36.0f, 26.0f},
                                                      {"effects/nebula-3.svg", 14.0f, -2.0f, 44.0f}}}};
    std::vector<StarLayerSetting> StarLayers = {{1300, 0.07f, 0.5f, 0.8f, false, 1.6f, 0.65f},
                                                {450, 0.1f, 0.45f, 0.55f, false, 2.2f, 0.9f}};

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"StarArt", &BackdropSettings::StarArt},
                          engine::Field{"DistantStars", &BackdropSettings::DistantStars},
                          engine::Field{"DistantRadius", &BackdropSettings::DistantRadius},
                          engine::Field{"DistantScale", &BackdropSettings::DistantScale},
                          engine::Field{"DistantAlpha", &BackdropSettings::DistantAlpha},
                          engine::Field{"DistantMaxPosX", &BackdropSettings::DistantMaxPosX},
                          engine::Field{"DistantMaxPosY", &BackdropSettings::DistantMaxPosY},
                          engine::Field{"NebulaSmoothing", &BackdropSettings::NebulaSmoothing},
                          engine::Field{"NebulaAlpha", &BackdropSettings::NebulaAlpha},
                          engine::Field{"NebulaLayers", &BackdropSettings::NebulaLayers},
                          engine::Field{"StarLayers", &BackdropSettings::StarLayers}};
    }
};

struct SceneSettings
{
    ShipSettings Ship;
    LevelSettings Level;
    CameraSettings Camera;
    FieldSettings Field;
    PickupSettings Pickups;
    BoosterSettings Boosters;
    OpponentSettings Opponents;
    ExplosionSettings Explosion;
    HudSettings Hud;
    BackdropSettings Backdrop;

    // The resource the game's scene reads its settings from.
    static constexpr const char* RESOURCE = "scene/Settings";

    // Reads the settings resource; with no such resource, or one that is not a JSON
    // object, logs one line and returns the defaults.
    static SceneSettings Load();
    // Reads settings from JSON text; context names the source in log lines.
    static SceneSettings FromJson(std::string_view text, std::string_view context);

    static constexpr auto Fields()
    {
        return std::tuple{engine::Field{"Ship", &SceneSettings::Ship},
                          engine::Field{"Level", &SceneSettings::Level},
                          engine::Field{"Camera", &SceneSettings::Camera},
                          engine::Field{"Field", &SceneSettings::Field},
                          engine::Field{"Pickups", &SceneSettings::Pickups},
                          engine::Field{"Boosters", &SceneSettings::Boosters},
                          engine::Field{"Opponents", &SceneSettings::Opponents},
                          engine::Field{"Explosion", &SceneSettings::Explosion},
                          engine::Field{"Hud", &SceneSettings::Hud},
                          engine::Field{"Backdrop", &SceneSettings::Backdrop}};
    }
};

} // namespace scene
