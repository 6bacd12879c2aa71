/*
 * Builds a secondary button with a replay icon and a separate text on it, attaches the component
 * that drives both and returns that component with the whole element switched off.
 */
#include "scene/WatchAgainElement.h"

#include "scene/UiElements.h"

#include "game/screens/WatchAgainButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

namespace scene
{

game::WatchAgainButton& AddWatchAgainButton(engine::GameObject& content, glm::vec2 position)
{
    // The button's own label stays empty, since the text added below leaves room for the icon.
    engine::UiButton& button =
        AddButton(content, "WatchAgain", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, position, {660, 140}),
                  "ui/button-secondary.svg", "", 0.0f);
    AddImage(button.Object(), "Icon", UiPlace::At({0, 0.5f}, {0.5f, 0.5f}, {80, 0}, {88, 88}),
             "ui/icon-replay.svg");
    auto& watch = button.Object().AddComponent<game::WatchAgainButton>();
    watch.Button = &button;
    // In the 660-wide button the text spans 130 to 630 from the left edge, clear of the icon,
    // which covers 36 to 124.
    watch.Label = &AddText(button.Object(), "Label",
                           UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {500, 110}), "", {48.0f, true});
    button.Object().SetActive(false);
    return watch;
}

} // namespace scene
