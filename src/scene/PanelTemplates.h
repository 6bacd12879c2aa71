// The full-screen panels the game controller makes from templates on first use: the
// in-game HUD (goal label, cargo label, score and the row of cargo slots), the login,
// home, lose and win screens, the level briefing, the first-level tutorial and the radio
// pop-up. Their animation states come from resources/scene/clips.
#pragma once

#include "scene/SceneSettings.h"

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

// Adds every panel template to the library, reading their animation clips.
PanelTemplates AddPanelTemplates(TemplateLibrary& library, const HudSettings& hud);

} // namespace scene
