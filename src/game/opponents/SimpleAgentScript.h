// A pirate ship: a path-following agent on the level's navigation mesh that races the
// player for the live box, carrying a pirate body for its contacts and its explosion. The
// level generator makes the pirates of a level up front, dormant and hidden, and hands
// each the level's speed factor; the pirate manager launches them. A pirate that finds no
// mesh under it flies straight at its box.
#pragma once

#include "game/session/SessionComponent.h"

#include "engine/core/Signal.h"

namespace engine
{
class NavigationAgent;
class Transform;
} // namespace engine

namespace game
{

class Collectible;
class SpaceShipBase;

class SimpleAgentScript : public SessionComponent
{
public:
    // The pirate's body touched a pickup (the pickup has hidden itself).
    engine::Signal<SimpleAgentScript, Collectible*> SignalGetCollectible;
    // The pirate's body exploded; raised before the pirate goes back to its pool.
    engine::Signal<SimpleAgentScript, SimpleAgentScript*> SignalOnExplose;

    // Template settings.
    engine::NavigationAgent* Agent = nullptr; // plans and follows the path to the box
    game::SpaceShipBase* SpaceShipBase = nullptr;
    float Speed = 8.0f; // forward push along the nose on top of the path following, units per second

    // Called once right after the pirate is made, with the level's pirate speed in
    // percent of the pirate's own push (100 = unchanged).
    void PreInit(float difficultySpeed);
    // Before a launch: the body brought back from its last death, the pirate dormant.
    void Reset();
    // Launch from where the caller placed it: shown, and heading for the remembered box.
    void Init();
    // Heads for target from now on; while the pirate is not on the mesh yet the target is
    // remembered and taken up at launch.
    void SetTarget(engine::Transform* target);
    // One physics step, called by the pirate manager for a pirate in flight, in every game
    // state: once the level is over the pirate explodes; while playing it flies.
    void ForceFixedUpdate();

    // Dormant (waiting in the level's pool) or dead; every pirate starts dormant.
    bool IsDead() const { return m_isDead; }
    // An off-screen marker follows this pirate: set by the markers when they attach one
    // and cleared by them when they take it back after the explosion.
    bool HasMarker() const { return m_hasMarker; }
    void SetHasMarker(bool hasMarker) { m_hasMarker = hasMarker; }
    // The speed factor set by PreInit (percent / 100); 1 before it.
    float DifficultySpeed() const { return m_difficultySpeed; }
    // The box it heads for (also while only remembered); null without one.
    engine::Transform* Target() const { return m_target; }

    void Awake() override;

private:
    static constexpr float M_REPLAN_INTERVAL_S = 0.5f; // a pirate that lost its path asks again this often

    void _onGetCollectible(Collectible* collectible);
    void _onDead();
    void _fly(float dt, float push);
    void _flyStraight(float dt, float push);

    engine::Transform* m_target = nullptr; // the box chased
    bool m_hasDestination = false;         // the agent was given the target as destination
    float m_replanTimer = 0.0f;            // seconds since the path was last asked for
    float m_difficultySpeed = 1.0f;
    bool m_isDead = true;
    bool m_hasMarker = false;
    engine::Connection m_onGetCollectible;
    engine::Connection m_onDead;
};

} // namespace game
