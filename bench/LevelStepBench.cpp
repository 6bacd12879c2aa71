// One fixed step of a level in play at the hardest difficulty, through the runtime the
// player runs (headless, the autopilot flying): every component's fixed hook, the physics
// step with its contacts, then the pirates' crowd, while the shield booster runs. Beside
// it, the bare libraries holding the same bodies and agents: a Box2D world copied body by
// body and fixture by fixture from the game's, and a Detour crowd on the game's mesh with
// the same agents heading for the same targets, stepped the same way. The ratio of the two
// is the engine's and the game's own cost on top of the libraries.
#include "ShieldedShip.h"
#include "app/GameRuntime.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameState.h"
#include "game/flow/GameManager.h"

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <memory>

namespace
{

constexpr int M_HARDEST_LEVEL = 179; // plays difficulty 12
constexpr int M_WARM_UP_FRAMES = 1200;

// The runtime of a level in play, shared by both measurements so that they hold the same
// bodies and agents.
class LevelInPlay
{
public:
    LevelInPlay()
    {
        m_dataDir = std::filesystem::temp_directory_path() / "starhaul-bench-step";
        std::filesystem::remove_all(m_dataDir);
        app::AppOptions options;
        options.Headless = true;
        options.Level = M_HARDEST_LEVEL;
        options.Autopilot = true;
        options.Seed = 7;
        options.DataDir = m_dataDir.string();
        m_runtime = std::make_unique<app::GameRuntime>(options);
        if (!m_runtime->Open())
        {
            m_runtime.reset();
            return;
        }
        // The shield stays up all along: missiles keep coming and blowing up on the bubble,
        // and the ship lives through the measurement.
        for (int frame = 0; frame < M_WARM_UP_FRAMES && !m_runtime->Finished(); ++frame)
        {
            bench::KeepShipShielded();
            m_runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
        }
    }

    ~LevelInPlay()
    {
        m_runtime.reset();
        std::filesystem::remove_all(m_dataDir);
    }

    app::GameRuntime* Runtime() { return m_runtime.get(); }

private:
    std::filesystem::path m_dataDir;
    std::unique_ptr<app::GameRuntime> m_runtime;
};

LevelInPlay& Level()
{
    static LevelInPlay level;
    return level;
}

void BM_LevelFixedStep(benchmark::State& state)
{
    app::GameRuntime* runtime = Level().Runtime();
    if (!runtime)
    {
        state.SkipWithError("the runtime did not open");
        return;
    }
    engine::Scene& scene = runtime->Scene();
    engine::Loop& loop = runtime->FrameLoop();
    engine::NavigationSurface* navigation = scene.Service<engine::NavigationSurface>();
    int steps = 0;
    for (auto _ : state)
    {
        if (++steps % 100 == 0)
            bench::KeepShipShielded();
        loop.FixedStep();
        // The game moves the pirates' crowd once a frame; here once a step, as the bare
        // crowd beside it is.
        if (navigation)
            navigation->Step(engine::Time::FIXED_STEP);
    }
    const engine::PhysicsWorld* physics = scene.Service<engine::PhysicsWorld>();
    state.counters["bodies"] = physics ? static_cast<double>(physics->BodyCount()) : 0.0;
    state.counters["agents"] = navigation ? navigation->AgentCount() : 0;
    state.counters["playing"] = game::GameManager::STATE() == game::GameState::PLAYING ? 1 : 0;
}
BENCHMARK(BM_LevelFixedStep)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// A bare Box2D world holding a copy of every body of the game's world.
std::unique_ptr<b2World> CopyWorld(const b2World& source)
{
    auto copy = std::make_unique<b2World>(source.GetGravity());
    for (const b2Body* body = source.GetBodyList(); body; body = body->GetNext())
    {
        b2BodyDef definition;
        definition.type = body->GetType();
        definition.position = body->GetPosition();
        definition.angle = body->GetAngle();
        definition.linearVelocity = body->GetLinearVelocity();
        definition.angularVelocity = body->GetAngularVelocity();
        definition.linearDamping = body->GetLinearDamping();
        definition.angularDamping = body->GetAngularDamping();
        definition.fixedRotation = body->IsFixedRotation();
        definition.bullet = body->IsBullet();
        definition.awake = body->IsAwake();
        definition.enabled = body->IsEnabled();
        definition.gravityScale = body->GetGravityScale();
        b2Body* mirror = copy->CreateBody(&definition);
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        {
            b2FixtureDef shape;
            shape.shape = fixture->GetShape();
            shape.density = fixture->GetDensity();
            shape.friction = fixture->GetFriction();
            shape.restitution = fixture->GetRestitution();
            shape.isSensor = fixture->IsSensor();
            shape.filter = fixture->GetFilterData();
            mirror->CreateFixture(&shape);
        }
    }
    return copy;
}

// A bare Detour crowd on the game's mesh with the game's agents and their targets.
struct CrowdDeleter
{
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};
std::unique_ptr<dtCrowd, CrowdDeleter> CopyCrowd(const engine::NavigationSurface& navigation, int& agents)
{
    // Detour's agent getter is not const; nothing here writes through it.
    dtCrowd* source = const_cast<dtCrowd*>(navigation.Crowd());
    if (!source || !navigation.Mesh())
        return nullptr;
    std::unique_ptr<dtCrowd, CrowdDeleter> copy(dtAllocCrowd());
    const engine::NavigationSettings& settings = navigation.Settings();
    if (!copy->init(settings.MaxAgents, settings.MaxAgentRadius, const_cast<dtNavMesh*>(navigation.Mesh())))
        return nullptr;
    for (int i = 0; i < source->getAgentCount(); ++i)
    {
        const dtCrowdAgent* agent = source->getAgent(i);
        if (!agent->active)
            continue;
        const int index = copy->addAgent(agent->npos, &agent->params);
        agents += index >= 0 ? 1 : 0;
        if (index >= 0 && agent->targetRef)
            copy->requestMoveTarget(index, agent->targetRef, agent->targetPos);
    }
    return copy;
}

void BM_BareLibrariesStep(benchmark::State& state)
{
    app::GameRuntime* runtime = Level().Runtime();
    const engine::PhysicsWorld* physics =
        runtime ? runtime->Scene().Service<engine::PhysicsWorld>() : nullptr;
    if (!physics)
    {
        state.SkipWithError("the runtime did not open");
        return;
    }
    const std::unique_ptr<b2World> world = CopyWorld(physics->Box2DWorld());
    const engine::NavigationSurface* navigation = runtime->Scene().Service<engine::NavigationSurface>();
    int agents = 0;
    const auto crowd = navigation ? CopyCrowd(*navigation, agents) : nullptr;
    for (auto _ : state)
    {
        world->Step(engine::Time::FIXED_STEP, engine::PhysicsWorld::M_VELOCITY_ITERATIONS,
                    engine::PhysicsWorld::M_POSITION_ITERATIONS);
        if (crowd)
            crowd->update(engine::Time::FIXED_STEP, nullptr);
    }
    state.counters["bodies"] = static_cast<double>(world->GetBodyCount());
    state.counters["agents"] = agents;
}
BENCHMARK(BM_BareLibrariesStep)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
