// The settings panel's ghost toggle: each press turns ghosts off or on, its picture says
// which, and the choice is kept in the data folder for the next start, as the mute is.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiImage.h"
#include "game/ghost/GhostPreference.h"
#include "game/profile/PlayerAuth.h"
#include "game/screens/SettingsUIController.h"
#include "platform/support/TempFolder.h"
#include "scene/SceneServices.h"

#include <gtest/gtest.h>

namespace
{

// Builds a bare scene over a temporary data folder and follows each press to three places: the
// live preference, the picture on the panel and the stored value. Ghosts start on, so the three
// presses give off, on, off.
TEST(SettingsGhostToggleTest, EachPressSwitchesGhostsAndTheChoiceIsKeptForTheNextStart)
{
    engine::Log::SetEcho(false);
    platform::test::TempFolder temp;
    const engine::DataFolder folder(temp.Path());
    engine::Scene scene;
    engine::Loop loop(scene);
    scene::SceneServiceOptions options;
    options.Folder = &folder;
    const scene::SceneServices added = scene::AddSceneServices(scene, loop, options, {});
    game::PlayerAuth::UseFolder(*added.Session, folder);

    engine::GameObject& panel = scene.CreateObject("Settings");
    // The panel stays inactive until the icon and both sprite paths are set. Activating it must be
    // enough to show the right picture, since the icon is checked before the first press.
    panel.SetActive(false);
    auto& icon = scene.CreateObject("GhostIcon", &panel.GetTransform()).AddComponent<engine::UiImage>();
    auto& settings = panel.AddComponent<game::SettingsUIController>();
    settings.ImgGhost = &icon;
    settings.SpriteGhostOn = "ui/icon-ghost-on.svg";
    settings.SpriteGhostOff = "ui/icon-ghost-off.svg";
    panel.SetActive(true);
    EXPECT_TRUE(game::GhostPreference::IsOn(scene)) << "ghosts fly until the player says otherwise";
    EXPECT_EQ(icon.ArtPath, settings.SpriteGhostOn);

    for (const bool on : {false, true, false})
    {
        settings.ToggleGhost();
        EXPECT_EQ(game::GhostPreference::IsOn(scene), on);
        EXPECT_EQ(icon.ArtPath, on ? settings.SpriteGhostOn : settings.SpriteGhostOff);
        // Fresh preferences over the same path read what was stored, not what the running scene
        // remembers. The default of -1 tells a key that was never written from a stored 0.
        const engine::Preferences nextStart{engine::DataFolder(temp.Path())};
        EXPECT_EQ(nextStart.GetInt(game::GhostPreference::KEY, -1), on ? 1 : 0);
    }
    engine::Log::SetEcho(true);
}

} // namespace
