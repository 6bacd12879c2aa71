// The home screen between levels: the invitation to play with the level number, the gold
// and lives counters (a gain while the screen is up plays its CurrencyHomeAnimation), the
// ship shop, the settings panel, the leaderboard door, the difficulty shortcut and the
// daily door (today's field: whether its ranked run is still to play or the day's best
// time, and the time left until the next one). It
// plays the home music while shown and the game music once it leaves. The end of its
// exit animation (SignalIsHidden) starts the level.
#pragma once

#include "game/profile/PlayerValueEnum.h"
#include "game/screens/DefaultDisplayer.h"

#include <unordered_map>

namespace engine
{
class Template;
class UiText;
} // namespace engine

namespace game
{

class AdsManager;
class CurrencyHomeAnimation;
class DifficultyHelperDisplayer;
class LeaderboardUIController;
class PlayerStore;
class SettingsUIController;
class ShipShopController;

class HomeUIController : public DefaultDisplayer
{
public:
    // Set on the template.
    game::ShipShopController* ShipShopController = nullptr;
    game::SettingsUIController* SettingsUIController = nullptr;           // may be absent
    game::DifficultyHelperDisplayer* DifficultyHelperDisplayer = nullptr; // may be absent
    game::LeaderboardUIController* LeaderboardView = nullptr; // the game's own view; may be absent
    engine::UiText* TxtTapToPlay = nullptr;
    engine::UiText* TxtCurrentGold = nullptr;   // its parent is the gold counter box
    engine::UiText* TxtCurrentRepair = nullptr; // its parent is the lives counter box
    engine::UiText* TxtNotSavedYet = nullptr; // a small mark, shown while a profile write waits to be stored
    engine::UiText* TxtDailyStatus = nullptr; // the daily door: ranked run to play, or the day's best
    engine::UiText* TxtDailyTimeLeft = nullptr; // the daily door: the time to the next day's field
    const engine::Template* GoldWinAnimationTemplate = nullptr;   // CurrencyHomeAnimation
    const engine::Template* RepairWinAnimationTemplate = nullptr; // CurrencyHomeAnimation
    // Set by whoever opens the screen, before Init; handed on to the shop and the shortcut.
    PlayerStore* Database = nullptr;
    AdsManager* Ads = nullptr;

    // Fills the texts and counters, shows the screen and follows the currencies; called
    // each time the game controller opens it.
    void Init();
    // The base Show, then the home music, looped.
    void Show() override;
    // The base Hide, then the game music, looped; the currencies are no longer followed.
    void Hide() override;
    // The play control: hides the screen, whose exit then starts the level; nothing while
    // the shop is open or the screen is leaving.
    void Play();
    // The daily door: as Play, but the exit starts the day's field.
    void PlayDaily();
    // The screen is leaving through its daily door.
    bool DailyChosen() const { return m_dailyChosen; }
    // The shop button: opens the shop, or closes it.
    void ManageShipShop();
    // The leaderboard button: the game service's leaderboard, for a game-service player.
    void ShowLeaderboard();
    // Plays the button click.
    void PlayClick();

    // The gain animation of a currency, made on first use; null when its template is unset.
    CurrencyHomeAnimation* GoldWinAnimation();
    CurrencyHomeAnimation* RepairWinAnimation();

    // Shows the not-saved mark while the store still holds a profile write back, and
    // counts the daily door's time down.
    void Update() override;
    void OnDestroy() override;

private:
    void _refreshTapToPlay();
    void _refreshDaily();
    void _onPlayerValueUpdated(PlayerValueEnum playerParam, float newValue, float previousValue);
    void _onGoldAnimationFinished();
    void _onRepairAnimationFinished();
    void _onManageGoldContainer(bool shouldShow);
    void _onManageRepairContainer(bool shouldShow);
    CurrencyHomeAnimation* _animation(const engine::Template* blueprint);
    void _dropAnimation(const engine::Template* blueprint, engine::Connections& signals);

    std::unordered_map<int, CurrencyHomeAnimation*> m_allTempObjects; // by template instance id
    engine::Connection m_valueUpdated;
    engine::Connections m_goldAnimation;   // the gold animation's signals
    engine::Connections m_repairAnimation; // the lives animation's signals
    engine::Connection m_levelChanged;
    engine::Connection m_showLeaderboard; // the game service asks for the game's own view
    bool m_dailyChosen = false;
    std::int64_t m_dailyShownAt = -1; // the moment (UTC seconds) the daily door shows
};

} // namespace game
