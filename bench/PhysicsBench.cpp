// Cost of one fixed physics step in a game-sized level: the ship, 10 pirates, 40 homing
// missiles with trigger colliders, 30 pickup triggers and 100 rocks and planets on a
// 120 × 120 map. Each step drives the bodies as the game does (thrust and turn for the
// ship, velocity and spin for missiles and pirates); a missile that touches anything is
// put back in its pool and relaunched 20 units from the ship, so bodies leave and join
// the world as in play.
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr float STEP = 0.02f;
constexpr float HALF_MAP = 60.0f;

glm::vec2 _randomPoint()
{
    return {engine::Random::Range(-HALF_MAP, HALF_MAP), engine::Random::Range(-HALF_MAP, HALF_MAP)};
}

// Flags itself for relaunch when its trigger meets anything.
struct Missile : engine::Component
{
    bool Hit = false;
    void OnTriggerEnter(engine::GameObject&) override { Hit = true; }
};

class Level
{
public:
    Level()
    {
        engine::Random::Seed(7);
        World = &Scene.AddService(std::make_unique<engine::PhysicsWorld>());
        Ship = &_body("SpaceShip", {0, 0}, 0.5f);
        for (int i = 0; i < 10; ++i)
            Pirates.push_back(&_body("Pirate", _randomPoint(), 0.5f));
        for (int i = 0; i < 40; ++i)
        {
            engine::GameObject& missile = _body("Missile", _randomPoint(), 0.25f);
            engine::GameObject& damage = Scene.CreateObject("DestCollider", &missile.GetTransform());
            damage.AddComponent<engine::CircleCollider>(0.3f).SetIsTrigger(true);
            damage.AddComponent<Missile>();
            Missiles.push_back(&missile);
        }
        for (int i = 0; i < 30; ++i)
            _static("Collectible", _randomPoint(), 0.6f, true);
        for (int i = 0; i < 100; ++i)
        {
            if (i % 4 == 0)
                _staticBox("Rock", _randomPoint(),
                           {engine::Random::Range(1.0f, 3.0f), engine::Random::Range(1.0f, 3.0f)});
            else
                _static(i % 4 == 1 ? "Planet" : "Rock", _randomPoint(), engine::Random::Range(0.8f, 3.0f),
                        false);
        }
    }

    // One fixed step: the game's per-step driving, then the physics step.
    void FixedStep()
    {
        engine::Transform& ship = Ship->GetTransform();
        ship.SetAngleZ(ship.AngleZ() + 1.5f); // the ship turns by its transform
        auto& shipBody = *Ship->GetComponent<engine::Rigidbody>();
        shipBody.AddForce(glm::vec2(ship.Up()) * 800.0f * STEP);
        shipBody.SetVelocity(glm::clamp(shipBody.Velocity(), glm::vec2(-10.0f), glm::vec2(10.0f)));
        _wrap(*Ship);

        const glm::vec2 shipAt(ship.Position());
        for (engine::GameObject* missile : Missiles)
        {
            auto& trigger = *missile->GetTransform().Child(0)->Owner().GetComponent<Missile>();
            if (trigger.Hit)
            {
                trigger.Hit = false;
                missile->SetActive(false);
                const glm::vec2 offset = engine::Random::InsideUnitCircle();
                missile->GetTransform().SetPosition(
                    glm::vec3(shipAt + 20.0f * glm::normalize(offset + 0.01f), 0));
                missile->SetActive(true);
            }
            engine::Transform& t = missile->GetTransform();
            const glm::vec2 up(t.Up());
            const glm::vec2 d = shipAt - glm::vec2(t.Position());
            auto& body = *missile->GetComponent<engine::Rigidbody>();
            body.SetAngularVelocity(glm::degrees(-(d.x * up.y - d.y * up.x) * 0.5f));
            body.SetVelocity(up * 14.0f);
        }
        for (engine::GameObject* pirate : Pirates)
        {
            const glm::vec2 d = shipAt - glm::vec2(pirate->GetTransform().Position());
            pirate->GetComponent<engine::Rigidbody>()->SetVelocity(
                glm::length(d) > 0.1f ? glm::normalize(d) * 8.0f : glm::vec2(0.0f));
        }
        World->Step(STEP);
    }

    engine::Scene Scene;
    engine::PhysicsWorld* World = nullptr;
    engine::GameObject* Ship = nullptr;
    std::vector<engine::GameObject*> Pirates;
    std::vector<engine::GameObject*> Missiles;

private:
    engine::GameObject& _body(const char* name, glm::vec2 at, float radius)
    {
        engine::GameObject& object = Scene.CreateObject(name);
        object.GetTransform().SetPosition(glm::vec3(at, 0));
        object.AddComponent<engine::Rigidbody>();
        object.AddComponent<engine::CircleCollider>(radius);
        return object;
    }
    void _static(const char* name, glm::vec2 at, float radius, bool trigger)
    {
        engine::GameObject& object = Scene.CreateObject(name);
        object.GetTransform().SetPosition(glm::vec3(at, 0));
        object.AddComponent<engine::CircleCollider>(radius).SetIsTrigger(trigger);
    }
    void _staticBox(const char* name, glm::vec2 at, glm::vec2 size)
    {
        engine::GameObject& object = Scene.CreateObject(name);
        object.GetTransform().SetPosition(glm::vec3(at, 0));
        object.GetTransform().SetAngleZ(engine::Random::Range(0.0f, 90.0f));
        object.AddComponent<engine::BoxCollider>(size);
    }
    static void _wrap(engine::GameObject& object)
    {
        glm::vec3 p = object.GetTransform().Position();
        if (p.x > HALF_MAP || p.x < -HALF_MAP)
            p.x = p.x > 0 ? -HALF_MAP : HALF_MAP;
        if (p.y > HALF_MAP || p.y < -HALF_MAP)
            p.y = p.y > 0 ? -HALF_MAP : HALF_MAP;
        object.GetTransform().SetPosition(p);
    }
};

void BM_PhysicsStep(benchmark::State& state)
{
    Level level;
    for (int i = 0; i < 100; ++i) // settle: missiles turned towards the ship
        level.FixedStep();
    for (auto _ : state)
        level.FixedStep();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// A black hole's pull query: radius 8 around a point of the map, on every layer.
void BM_PhysicsOverlapCircle(benchmark::State& state)
{
    Level level;
    level.FixedStep();
    std::vector<engine::GameObject*> found;
    found.reserve(64);
    std::size_t total = 0;
    for (auto _ : state)
    {
        total += level.World->OverlapCircle({10, -5}, 8.0f, ~0u, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsOverlapCircle)->Unit(benchmark::kMicrosecond);

} // namespace
