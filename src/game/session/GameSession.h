// Everything one run of the game shares: the game controller's state and level counters,
// the player's ship, the field's extent, the level's thrust, the zoom wanted, the scene's
// long-lived managers, and the run's single instances (the profile, the local sign-in
// record, the cloud database's front end). The scene owns one, made before everything
// else and destroyed after every object; while it lives it is the current session, which
// the game's static accessors (GameManager::STATE(), SoundManager::Instance(),
// Player::Instance(), ...) forward to. A new session is a fresh run: nothing needs
// resetting by hand.
#pragma once

#include "game/core/Bounds.h"
#include "game/core/GameState.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine
{
class UiGroup;
}

namespace game
{

class FxSpawnServices;
class GameManager;
class GameServices;
class SimpleSlowSystem;
class SoundManager;
class SpaceShipBase;

// The plain values of a run, each at a fresh run's value.
struct GameSessionValues
{
    static constexpr float M_INITIAL_SHIP_THRUST = 800.0f;

    // The game controller's state and level counters; only the game controller sets them
    // (the lose screen's revival with lives will set HasRepair through it).
    GameState State = GameState::PREPARE;
    std::int32_t NumTries = 0; // revivals used in this level
    bool HasRepair = false;    // lives were spent on a revival in this level

    // The scene's long-lived objects, each set by itself (or the game controller) when it is
    // made and cleared when it goes.
    GameManager* Manager = nullptr;
    SpaceShipBase* SpaceShip = nullptr; // the player's ship body
    GameServices* Services = nullptr;
    SoundManager* Sound = nullptr;
    SimpleSlowSystem* SlowSystem = nullptr;
    FxSpawnServices* Explosions = nullptr;
    engine::UiGroup* RootUiGroup = nullptr; // the root group of every panel

    // The level's values, set by the level generator at every level start.
    Bounds LevelBounds{};                     // the field's extent in the x/y plane
    float ShipThrust = M_INITIAL_SHIP_THRUST; // the ship's thrust for this level

    // The camera shot wanted: true closes in on the ship (menus, pull zones).
    bool ActiveZoom = false;
};

class GameSession : public GameSessionValues
{
public:
    // Becomes the current session; the one it replaces is current again when this goes.
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The live session. Outside any (a tool or test that made none), a process-wide one
    // made on first use.
    static GameSession& Current();

    // Back to a fresh run's values: every value above at its default, every single
    // instance dropped (made again on next use). For between runs, with none of the
    // scene's objects alive: those that registered here would be forgotten.
    void Reset();

    // The run's single instance of T, made with T's default constructor on first use.
    template <typename T> T& Single()
    {
        if (T* existing = Find<T>())
            return *existing;
        return Install(std::make_unique<T>());
    }
    // The run's single instance of T, or null when there is none.
    template <typename T> T* Find() const
    {
        for (const Slot& slot : m_singles)
            if (slot.Type == std::type_index(typeid(T)))
                return static_cast<T*>(slot.Instance.get());
        return nullptr;
    }
    // Makes instance the run's single T, dropping the one before (if any).
    template <typename T> T& Install(std::unique_ptr<T> instance)
    {
        assert(instance && "GameSession::Install: no instance");
        Drop<T>();
        T& ref = *instance;
        m_singles.push_back({std::type_index(typeid(T)), std::shared_ptr<void>(std::move(instance))});
        return ref;
    }
    template <typename T> void Drop()
    {
        // Taken out of the list before it dies, so that its destructor may still ask.
        for (auto it = m_singles.begin(); it != m_singles.end(); ++it)
            if (it->Type == std::type_index(typeid(T)))
            {
                const Slot dropped = std::move(*it);
                m_singles.erase(it);
                return;
            }
    }

private:
    struct Slot
    {
        std::type_index Type;
        std::shared_ptr<void> Instance;
    };

    void _dropSingles();

    std::vector<Slot> m_singles;       // made in use order; dropped newest first
    GameSession* m_previous = nullptr; // the session current before this one
};

} // namespace game
