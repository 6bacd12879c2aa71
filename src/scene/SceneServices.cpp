/*
 * Fills a scene with its services and ties them to the loop through small functions, one for each
 * phase. Those functions hold plain pointers to services the scene owns, so the loop must not run
 * them once the scene is gone. The caller's hooks are copied or moved into them, so nothing refers
 * back to this call's arguments.
 */
#include "scene/SceneServices.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/WorldRenderer.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiCanvas.h"
#include "game/session/GameSession.h"

#include <memory>
#include <utility>

namespace scene
{
namespace
{
constexpr glm::ivec2 M_REFERENCE_SCREEN{1080, 1920};
} // namespace

SceneServices AddSceneServices(engine::Scene& scene, engine::Loop& loop, const SceneServiceOptions& options,
                               SceneLoopHooks hooks)
{
    SceneServices services;
    services.Session = &scene.AddService(std::make_unique<game::GameSession>());
    services.Input = &scene.AddService(std::make_unique<engine::Input>());
    services.Physics = &scene.AddService(std::make_unique<engine::PhysicsWorld>());
    services.Navigation = &scene.AddService(std::make_unique<engine::NavigationSurface>());
    services.Animations = &scene.AddService(std::make_unique<engine::AnimationSystem>());
    if (options.Audio)
    {
        services.Audio = &scene.AddService(std::make_unique<engine::AudioDevice>());
        services.Audio->Open(options.HeadlessAudio);
        services.Audio->Mute(options.Mute);
    }
    // Preferences have no field in SceneServices, so the returned struct does not show whether
    // they were added.
    if (options.Folder)
        scene.AddService(std::make_unique<engine::Preferences>(*options.Folder));
    if (options.Device)
        services.World = &scene.AddService(std::make_unique<engine::WorldRenderer>(*options.Device));
    services.Canvas = &scene.AddService(std::make_unique<engine::UiCanvas>(scene));

    // Captures copies, since both the local struct and the parameter end with this call. The two
    // hooks moved out further down are not used here.
    loop.PollInput = [services, hooks] {
        engine::Input& input = *services.Input;
        input.BeginFrame();
        if (hooks.ScreenSize)
        {
            const glm::ivec2 size = hooks.ScreenSize();
            input.SetScreenSize(size.x, size.y);
            // The canvas gets its size before the pointer is dispatched, so clicks are matched
            // against this frame's layout and not the last one's.
            services.Canvas->SetScreenSize(size);
        }
        else
            input.SetScreenSize(M_REFERENCE_SCREEN.x, M_REFERENCE_SCREEN.y);
        if (hooks.BeforePointer)
            hooks.BeforePointer(input);
        // Clicks fire here, before the frame hooks see the touches.
        services.Canvas->DispatchPointer(input);
        if (hooks.AfterPointer)
            hooks.AfterPointer(input);
    };
    loop.StepPhysics = [physics = services.Physics](float dt) { physics->Step(dt); };
    // Agents follow their paths once per frame, then the animations play.
    loop.StepAnimations = [navigation = services.Navigation, animations = services.Animations,
                           after = std::move(hooks.AfterAnimations)](float dt) {
        navigation->Step(dt);
        animations->Step(dt);
        if (after)
            after();
    };
    // An empty hook is passed on as it is, leaving the render phase empty too.
    loop.Render = std::move(hooks.Render);
    // The phase is set only when a device was added, so the captured pointer is never null. It
    // runs on unscaled time, so slowing or stopping the game's clock does not hold up the sound.
    if (services.Audio)
        loop.MixAudio = [audio = services.Audio] { audio->Update(engine::Time::UnscaledDeltaTime()); };
    return services;
}

} // namespace scene
