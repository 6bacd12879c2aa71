// The scene settings the game's full-screen panels are made from and linked to: one
// template per panel (each panel is made as a child of the game controller) and the
// services the screens write through. The game controller carries them as its own scene
// settings; the screen router reads them, whenever it makes a panel, from here.
#pragma once

namespace engine
{
class Template;
}

namespace game
{

class AdsManager;
class PlayerStore;

struct ScreenSettings
{
    const engine::Template* TutorialTemplate = nullptr;          // TutoUIController
    const engine::Template* LoseUIControllerTemplate = nullptr;  // LoseUIController
    const engine::Template* WinUIControllerTemplate = nullptr;   // WinUIController
    const engine::Template* HomeUIControllerTemplate = nullptr;  // HomeUIController
    const engine::Template* TopIGControllerTemplate = nullptr;   // TopIGController (the HUD)
    const engine::Template* GameMessageTemplate = nullptr;       // GameMessageDisplayer (the briefing)
    const engine::Template* LoginUIControllerTemplate = nullptr; // LoginUIController
    const engine::Template* InGameMsgTemplate = nullptr;         // InGameMessage (the radio pop-up)
    // Where the won level's CurrLevel and the screens' purchases are written (the cloud
    // database); null: kept in memory only.
    PlayerStore* Database = nullptr;
    game::AdsManager* AdsManager = nullptr; // rewarded videos; null: never offered
};

} // namespace game
