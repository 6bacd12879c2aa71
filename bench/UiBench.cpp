// Cost of the UI overlay headless (software renderer, 540×960): drawing a screen of
// nested panels with images and labels, and routing a finger through the same tree.
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

// A canvas with `panels` panels in a grid, each holding a button with an image and a label.
struct BenchUi
{
    explicit BenchUi(int panels)
    {
        engine::GraphicsSettings settings;
        settings.Headless = true;
        settings.Width = 540;
        settings.Height = 960;
        Device.Open(settings);
        Canvas = &Scene->AddService(std::make_unique<engine::UiCanvas>(*Scene));
        Input.SetScreenSize(540, 960);
        for (int i = 0; i < panels; ++i)
        {
            engine::GameObject& panel = Scene->CreateObject("Panel", &Canvas->Root().GetTransform());
            auto& rect = panel.AddComponent<engine::RectTransform>();
            rect.AnchorMin = rect.AnchorMax = {(i % 5 + 0.5f) / 5.0f, (i / 5 % 10 + 0.5f) / 10.0f};
            rect.SizeDelta = {200, 180};
            panel.AddComponent<engine::UiImage>().Color = {0.05f, 0.1f, 0.24f, 0.9f};

            engine::GameObject& button = Scene->CreateObject("Button", &panel.GetTransform());
            auto& buttonRect = button.AddComponent<engine::RectTransform>();
            buttonRect.Stretch();
            buttonRect.SizeDelta = {-20, -20};
            button.AddComponent<engine::UiImage>().ArtPath = "engine/test-disc.svg";
            button.AddComponent<engine::UiButton>();

            engine::GameObject& label = Scene->CreateObject("Label", &button.GetTransform());
            label.AddComponent<engine::RectTransform>().Stretch();
            auto& text = label.AddComponent<engine::UiText>();
            text.FontSize = 40;
            text.Text = "Gold " + std::to_string(i * 25);
        }
    }

    engine::GraphicsDevice Device; // outlives the scene and its text textures
    std::unique_ptr<engine::Scene> Scene = std::make_unique<engine::Scene>();
    engine::UiCanvas* Canvas = nullptr;
    engine::Input Input;
};

void BM_UiRender(benchmark::State& state)
{
    BenchUi ui(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        ui.Device.BeginFrame(SDL_Color{7, 11, 26, 255});
        ui.Canvas->Render(ui.Device);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_UiRender)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// A finger held and dragged over the UI: one hit test at the press, then drags to its handler.
void BM_UiDispatchPointer(benchmark::State& state)
{
    BenchUi ui(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state)
    {
        ui.Input.BeginFrame();
        const glm::vec2 at{20.0f + static_cast<float>(frame % 500), 20.0f + static_cast<float>(frame % 900)};
        ui.Input.InjectTouch(0, at,
                             frame % 30 == 0    ? engine::TouchPhase::BEGAN
                             : frame % 30 == 29 ? engine::TouchPhase::ENDED
                                                : engine::TouchPhase::MOVED);
        ui.Canvas->DispatchPointer(ui.Input);
        ++frame;
    }
}
BENCHMARK(BM_UiDispatchPointer)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// Is the pointer over the UI: the whole tree is tested when nothing is hit.
void BM_UiIsPointerOverUiMiss(benchmark::State& state)
{
    BenchUi ui(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.Canvas->IsPointerOverUi({1.0f, 1.0f}));
}
BENCHMARK(BM_UiIsPointerOverUiMiss)->Arg(10)->Arg(50);

} // namespace
