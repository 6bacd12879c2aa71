// Cost of the pirates' navigation: building the mesh of the largest field (400 x 400 units
// at cell size 1, open or with planets carved out), one path across it, and one crowd step
// of ten agents chasing a shared box.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavigationAgent.h"
#include "engine/navigation/NavigationMeshBuilder.h"
#include "engine/navigation/NavigationSurface.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr float FIELD = 400.0f;

// Planet-sized discs on a ring, as a generated level scatters them.
std::vector<glm::vec2> PlanetCentres(int count)
{
    std::vector<glm::vec2> centres;
    for (int i = 0; i < count; ++i)
    {
        const float angle = 6.2832f * static_cast<float>(i) / static_cast<float>(std::max(count, 1));
        const float ring = 60.0f + 70.0f * static_cast<float>(i % 3);
        centres.emplace_back(ring * std::cos(angle), ring * std::sin(angle));
    }
    return centres;
}

void BM_NavigationMeshBuild(benchmark::State& state)
{
    engine::NavigationMeshInput input;
    input.Size = {FIELD, FIELD};
    for (glm::vec2 centre : PlanetCentres(static_cast<int>(state.range(0))))
        input.Obstacles.push_back({engine::NavigationObstacleShape::CIRCLE, centre, 8.0f, {}, 0.0f});
    int polygons = 0;
    for (auto _ : state)
    {
        engine::NavigationMeshBuilder::Result result = engine::NavigationMeshBuilder::Build(input);
        polygons = result.PolygonCount;
        benchmark::DoNotOptimize(result.Mesh.get());
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavigationMeshBuild)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

// A built field with its planets, in a scene of its own.
struct BenchField
{
    explicit BenchField(int planets)
    {
        engine::Log::SetEcho(false);
        Surface = &Scene.AddService(std::make_unique<engine::NavigationSurface>());
        Surface->SetBounds({0.0f, 0.0f}, {FIELD, FIELD});
        for (glm::vec2 centre : PlanetCentres(planets))
            Surface->AddCircleObstacle(centre, 8.0f);
        Surface->Build();
    }

    engine::Scene Scene;
    engine::NavigationSurface* Surface = nullptr;
};

void BM_NavigationFindPath(benchmark::State& state)
{
    BenchField field(static_cast<int>(state.range(0)));
    std::vector<glm::vec2> corners;
    for (auto _ : state)
    {
        field.Surface->FindPath({-190.0f, -190.0f}, {190.0f, 190.0f}, corners);
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_NavigationFindPath)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_NavigationCrowdStep(benchmark::State& state)
{
    BenchField field(20);
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::NavigationAgent*> agents;
    for (int i = 0; i < count; ++i)
    {
        engine::GameObject& pirate = field.Scene.CreateObject("Pirate");
        const float angle = 6.2832f * static_cast<float>(i) / static_cast<float>(count);
        pirate.GetTransform().SetPosition({150.0f * std::cos(angle), 150.0f * std::sin(angle), 0.0f});
        engine::NavigationAgent& agent = pirate.AddComponent<engine::NavigationAgent>();
        agent.Speed = 8.0f;
        agents.push_back(&agent);
    }
    // Two boxes far apart: whenever the pirates settle on one, they are sent to the other.
    const glm::vec2 boxes[2] = {{-120.0f, 40.0f}, {120.0f, -40.0f}};
    int box = 0;
    for (auto _ : state)
    {
        bool anyMoving = false;
        for (const engine::NavigationAgent* agent : agents)
            anyMoving = anyMoving || agent->HasPath();
        if (!anyMoving)
        {
            box = 1 - box;
            for (engine::NavigationAgent* agent : agents)
                agent->SetDestination(boxes[box]);
        }
        field.Surface->Step(0.02f);
    }
}
BENCHMARK(BM_NavigationCrowdStep)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace
