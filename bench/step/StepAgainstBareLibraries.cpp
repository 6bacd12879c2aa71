// One fixed step of a level in play at the hardest difficulty (179, seed 7, the autopilot
// flying, the shield kept up), against the bare libraries stepping the same world: the
// ratio is what the engine and the game add on top of Box2D and Detour.
//
// At each of a few hundred moments of real play (a few frames apart), a fresh bare copy is
// taken of the game's Box2D world (every body and fixture, with the game's own collision
// filter) and of its Detour crowd (every agent with its path, target and velocities, on the
// game's mesh). Then the copy's step (b2World::Step, dtCrowd::update) and the game's step
// (every fixed hook, the physics step with its contacts and the pirates' crowd, moved once a
// step as the bare crowd is) run from that same state, each timed alone. Between moments
// the game plays on, so the floor never drifts into a world asleep or a crowd stuck on
// stale targets.
//
// This program has no allocation counter (the other benchmarks' program replaces the
// allocator, which costs the game's side a stack walk per allocation). Under valgrind's
// callgrind the two steps are the functions GameStep and BareStep: their inclusive
// instruction counts give the ratio independent of the machine's load (see
// bench/checks/step-instructions.sh).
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
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

constexpr int M_HARDEST_LEVEL = 179; // plays difficulty 12
constexpr int M_WARM_UP_FRAMES = 1200;
constexpr int M_MOMENTS = 300;
constexpr int M_FRAMES_BETWEEN_MOMENTS = 3;

// A bare Box2D world holding a copy of every body of the game's world, filtered as the
// game's is (its filter reads the colliders the fixtures point to, which outlive the copy).
std::unique_ptr<b2World> CopyWorld(const b2World& source)
{
    auto copy = std::make_unique<b2World>(source.GetGravity());
    copy->SetContactFilter(source.GetContactManager().m_contactFilter);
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
        definition.allowSleep = body->IsSleepingAllowed();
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
            shape.userData = const_cast<b2Fixture*>(fixture)->GetUserData(); // read only
            mirror->CreateFixture(&shape);
        }
    }
    // The pairs whose boxes overlap now are found before the step, as the game's world
    // already has them (Box2D keeps no non-const way to them: the world is our own).
    const_cast<b2ContactManager&>(copy->GetContactManager()).FindNewContacts();
    return copy;
}

struct CrowdDeleter
{
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};
using BareCrowd = std::unique_ptr<dtCrowd, CrowdDeleter>;

// A bare Detour crowd on the game's mesh holding a copy of every agent as it is now: its
// place, velocities, path corridor, local boundary, target and timers.
BareCrowd CopyCrowd(const engine::NavigationSurface& navigation, int& agents)
{
    // Detour's getters are not const; nothing here writes through them.
    dtCrowd* source = const_cast<dtCrowd*>(navigation.Crowd());
    if (!source || !navigation.Mesh())
        return nullptr;
    BareCrowd copy(dtAllocCrowd());
    const engine::NavigationSettings& settings = navigation.Settings();
    if (!copy->init(settings.MaxAgents, settings.MaxAgentRadius, const_cast<dtNavMesh*>(navigation.Mesh())))
        return nullptr;
    for (int i = 0; i < source->getAgentCount(); ++i)
    {
        const dtCrowdAgent* agent = source->getAgent(i);
        if (!agent->active)
            continue;
        const int index = copy->addAgent(agent->npos, &agent->params);
        if (index < 0)
            continue;
        ++agents;
        dtCrowdAgent* mirror = copy->getEditableAgent(index);
        mirror->state = agent->state;
        mirror->partial = agent->partial;
        mirror->corridor.reset(agent->corridor.getFirstPoly(), agent->corridor.getPos());
        mirror->corridor.setCorridor(agent->corridor.getTarget(), agent->corridor.getPath(),
                                     agent->corridor.getPathCount());
        std::memcpy(static_cast<void*>(&mirror->boundary), &agent->boundary, sizeof(dtLocalBoundary));
        mirror->topologyOptTime = agent->topologyOptTime;
        mirror->desiredSpeed = agent->desiredSpeed;
        std::memcpy(mirror->dvel, agent->dvel, sizeof(agent->dvel));
        std::memcpy(mirror->nvel, agent->nvel, sizeof(agent->nvel));
        std::memcpy(mirror->vel, agent->vel, sizeof(agent->vel));
        mirror->targetReplanTime = agent->targetReplanTime;
        if (agent->targetState == DT_CROWDAGENT_TARGET_VALID)
        {
            mirror->targetState = agent->targetState;
            mirror->targetRef = agent->targetRef;
            std::memcpy(mirror->targetPos, agent->targetPos, sizeof(agent->targetPos));
            mirror->targetReplan = agent->targetReplan;
        }
        else if (agent->targetRef)
            copy->requestMoveTarget(index, agent->targetRef, agent->targetPos); // still being searched
    }
    return copy;
}

// The game's fixed step, and the pirates' crowd moved once for it.
__attribute__((noinline)) void GameStep(engine::Loop& loop, engine::NavigationSurface* navigation)
{
    loop.FixedStep();
    if (navigation)
        navigation->Step(engine::Time::FIXED_STEP);
    benchmark::ClobberMemory(); // no tail call: callgrind sees both steps end where they do
}

// The bare libraries' step of the same world.
__attribute__((noinline)) void BareStep(b2World& world, dtCrowd* crowd)
{
    world.Step(engine::Time::FIXED_STEP, engine::PhysicsWorld::M_VELOCITY_ITERATIONS,
               engine::PhysicsWorld::M_POSITION_ITERATIONS);
    if (crowd)
        crowd->update(engine::Time::FIXED_STEP, nullptr);
    benchmark::ClobberMemory();
}

double _seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void BM_StepAgainstBareLibraries(benchmark::State& state)
{
    // A folder of its own: two runs at once must not share or delete each other's store.
    std::string folder = (std::filesystem::temp_directory_path() / "starhaul-bench-step-XXXXXX").string();
    if (!mkdtemp(folder.data()))
    {
        state.SkipWithError("no data folder could be made");
        return;
    }
    const std::filesystem::path dataDir = folder;
    app::AppOptions options;
    options.Headless = true;
    options.Level = M_HARDEST_LEVEL;
    options.Autopilot = true;
    options.Seed = 7;
    options.DataDir = dataDir.string();
    auto runtime = std::make_unique<app::GameRuntime>(options);
    if (!runtime->Open())
    {
        state.SkipWithError("the runtime did not open");
        return;
    }
    // The shield stays up all along: missiles keep coming and blowing up on the bubble, and
    // the ship lives through the measurement.
    for (int frame = 0; frame < M_WARM_UP_FRAMES && !runtime->Finished(); ++frame)
    {
        bench::KeepShipShielded();
        runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
    }
    engine::Scene& scene = runtime->Scene();
    engine::Loop& loop = runtime->FrameLoop();
    engine::PhysicsWorld* physics = scene.Service<engine::PhysicsWorld>();
    engine::NavigationSurface* navigation = scene.Service<engine::NavigationSurface>();
    if (!physics)
    {
        state.SkipWithError("the level has no physics world");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double gameSeconds = 0.0, bareSeconds = 0.0, bodies = 0.0, agents = 0.0;
    int moments = 0;
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state)
    {
        for (int moment = 0; moment < M_MOMENTS && !runtime->Finished(); ++moment, ++moments)
        {
            const std::unique_ptr<b2World> world = CopyWorld(physics->Box2DWorld());
            int copiedAgents = 0;
            const BareCrowd crowd = navigation ? CopyCrowd(*navigation, copiedAgents) : nullptr;
            bodies += world->GetBodyCount();
            agents += copiedAgents;

            const Clock::time_point bareStart = Clock::now();
            BareStep(*world, crowd.get());
            const Clock::time_point gameStart = Clock::now();
            GameStep(loop, navigation);
            const Clock::time_point gameEnd = Clock::now();
            bareSeconds += _seconds(gameStart - bareStart);
            gameSeconds += _seconds(gameEnd - gameStart);

            for (int frame = 0; frame < M_FRAMES_BETWEEN_MOMENTS; ++frame)
            {
                bench::KeepShipShielded();
                runtime->Frame(app::GameRuntime::HEADLESS_FRAME_S);
            }
        }
        state.SetIterationTime(gameSeconds + bareSeconds);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    const double count = moments > 0 ? moments : 1;
    state.counters["moments"] = moments;
    state.counters["game_step_us"] = gameSeconds / count * 1e6;
    state.counters["bare_step_us"] = bareSeconds / count * 1e6;
    state.counters["ratio"] = bareSeconds > 0.0 ? gameSeconds / bareSeconds : 0.0;
    state.counters["bodies"] = bodies / count;
    state.counters["agents"] = agents / count;
    state.counters["playing"] = game::GameManager::STATE() == game::GameState::PLAYING ? 1 : 0;
    runtime.reset();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StepAgainstBareLibraries)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();

} // namespace
