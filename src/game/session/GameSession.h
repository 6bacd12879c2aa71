// Everything one run of the game shares: the level's state (read by all, written by the game
// controller alone), the player's ship, the field's extent, the level's thrust, the zoom
// wanted, the scene's long-lived managers, and the run's single instances (the profile, the
// local sign-in record, the cloud database's front end). The scene owns one as a service,
// made before everything else and destroyed after every object: components reach it through
// their scene (GameSession::Of), the objects that are not components receive it when they
// are made. A new session is a fresh run: nothing needs resetting by hand.
//
// This header names no game type but by declaration, so that most files include it without
// depending on the game's own headers; those that read the level's state include
// game/core/GameState.h as well.
#pragma once

#include "game/core/Bounds.h"

#include <cassert>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine
{
class Component;
class Scene;
class UiGroup;
} // namespace engine

namespace game
{

class CameraShake;
class FxSpawnServices;
class GameManager;
class GameServices;
class SimpleSlowSystem;
class SoundManager;
class SpaceShipBase;
struct LevelState;

// The plain values of a run, each at a fresh run's value.
struct GameSessionValues
{
    static constexpr float M_INITIAL_SHIP_THRUST = 800.0f;

    // The scene's long-lived objects, each set by itself (the ship, the explosions and the
    // panels' root by the game controller) when it wakes and cleared when it goes.
    GameManager* Manager = nullptr;
    SpaceShipBase* SpaceShip = nullptr; // the player's ship body
    GameServices* Services = nullptr;
    SoundManager* Sound = nullptr;
    SimpleSlowSystem* SlowSystem = nullptr;
    FxSpawnServices* Explosions = nullptr;
    CameraShake* Shake = nullptr; // the main camera's shake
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
    // Joins the chain of live sessions as its newest; the one before is newest again when
    // this goes.
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The session of the scene a component lives in, or of a scene. A scene without one is
    // a wiring fault: it is logged and the program stops.
    static GameSession& Of(const engine::Component& component);
    static GameSession& Of(const engine::Scene& scene);

    // The newest live session, behind the design's static names (GameManager::STATE(),
    // Player::Instance(), ...), which the game's own code does not call. With no live
    // session it is the same wiring fault as above.
    static GameSession& Current();

    // The level's state: whether a level plays, revivals used, lives spent on one. Only the
    // game controller changes it (see GameManager), everyone else reads this view.
    const LevelState& Level() const { return *m_level; }

    // Back to a fresh run's values: every value above and the level's state at their
    // defaults, every single instance dropped (made again on next use). For between runs,
    // with none of the scene's objects alive: those that registered here would be forgotten.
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
    friend class GameManager;           // the level state's one writer
    friend struct LevelStateTestWriter; // and the tests' set-up, which stands in for it

    struct Slot
    {
        std::type_index Type;
        std::shared_ptr<void> Instance;
    };

    LevelState& _writableLevel() { return *m_level; }
    void _dropSingles();

    std::unique_ptr<LevelState> m_level; // never null
    std::vector<Slot> m_singles;         // made in use order; dropped newest first
    GameSession* m_previous = nullptr;   // the session newest before this one
};

} // namespace game
