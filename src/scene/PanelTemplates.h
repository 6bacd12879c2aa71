// The full-screen panels the game controller makes from templates on first use: the
// in-game HUD (goal label, cargo label, score and the row of cargo slots), the login,
// home screen (with its ship shop, settings panel and currency gains), the lose and win
// screens, the level briefing, the first-level tutorial and the radio pop-up. Their animation states come
// from resources/scene/clips.
#pragma once

#include "scene/SceneSettings.h"

#include <cstddef>

namespace engine
{
class Template;
}

namespace scene
{

class TemplateLibrary;

struct PanelTemplates
{
    const engine::Template* TopIG = nullptr; // the HUD
    const engine::Template* Login = nullptr;
    const engine::Template* Home = nullptr;
    const engine::Template* Lose = nullptr;
    const engine::Template* Win = nullptr;
    const engine::Template* GameMessage = nullptr; // the level briefing
    const engine::Template* Tutorial = nullptr;
    const engine::Template* InGameMsg = nullptr; // the radio pop-up
};

// Adds every panel template to the library, reading their animation clips; the ship shop
// has one tile per ship skin (skins of them).
PanelTemplates AddPanelTemplates(TemplateLibrary& library, const HudSettings& hud, std::size_t skins);

} // namespace scene
