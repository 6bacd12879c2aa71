// The one object that runs the game: it owns the game state, drives the gameplay
// managers each step in a fixed order, starts a level (difficulty, goal, field, tutorial
// and briefing), counts the boxes the ship picks up and saves at the control tower, and
// ends the level in victory or defeat. Its screen router makes the full-screen panels
// from the templates below and routes between them.
#pragma once

#include "game/core/DifficultyData.h"
#include "game/core/LevelObjectTypeEnum.h"
#include "game/core/LevelOutcome.h"
#include "game/daily/DailyField.h"
#include "game/flow/ScreenSettings.h"
#include "game/messages/InGameMessageType.h"
#include "game/session/SessionComponent.h"

#include "engine/core/Signal.h"
#include "platform/Analytics.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine
{
class Template;
class Transform;
class UiGroup;
} // namespace engine

namespace game
{

enum class GameState : std::int32_t; // game/core/GameState.h, for those who read it
struct LevelState;
class AdsManager;
struct Sound;
class Collectible;
class CollectibleManager;
class EnemiesSpawnServices;
class FxSpawnServices;
class GameMessageDisplayer;
class HomeUIController;
class InGameMessage;
class LevelGenerator;
class LoginUIController;
class LoseUIController;
class MarkersServices;
class MissileControllerV2;
class PirateManager;
class PlayerStore;
class ScreenRouter;
class SoundManager;
class SpaceShipBase;
class TopIGController;
class TutoUIController;
class WinUIController;

// Its scene settings for the panels (the templates, Database, AdsManager) are the
// ScreenSettings it derives from.
class GameManager : public SessionComponent, public ScreenSettings
{
public:
    // The design's names of the run's values, forwards to the newest game session for
    // tests and tools: the game's own code reads its scene's session (GameSession::Level()).
    // The level's state there has one writer, this class.
    static SpaceShipBase* SPACESHIP(); // the player's ship; set at creation from SpaceShip
    static GameState STATE();
    static GameManager* Instance();  // set at creation, cleared when it goes
    static std::int32_t NUM_TRIES(); // revivals used in this level
    static bool HAS_REPAIR();        // lives were spent on a revival in this level

    // The level's state, as this controller has set it.
    GameState State() const;

    // Scene settings.
    SpaceShipBase* SpaceShip = nullptr;
    engine::Transform* TourControlTransform = nullptr; // the control tower, for its marker
    game::LevelGenerator* LevelGenerator = nullptr;
    FxSpawnServices* ExplosionSpawnServices = nullptr;
    game::EnemiesSpawnServices* EnemiesSpawnServices = nullptr;
    game::MarkersServices* MarkersServices = nullptr;
    game::CollectibleManager* CollectibleManager = nullptr;
    game::PirateManager* PirateManager = nullptr;
    engine::UiGroup* RootUiGroup = nullptr; // root group of every panel; switched off while a video plays

    // A level starts (level index, its difficulty record), before anything of it is drawn
    // from the generator: a recorder seeds the level here so that it replays on its own.
    engine::Signal<GameManager, int, const DifficultyData&> SignalLevelStarting;
    // A level has been won or lost (again after a revival): what the level came to.
    engine::Signal<GameManager, const LevelOutcome&> SignalLevelEnded;

    // Plays this day's field: the level of its difficulty, from its seed, shown with its
    // own win and lose screens (nothing paid, no revival). The route's level
    // (Player::CurrLevel) stays as it is. Refused as Init refuses.
    void PlayDaily(const DailyField& field);
    // The day's field being played, or whose end screen is up; null on the route. It
    // stays until the home screen opens again.
    const DailyField* Daily() const { return m_daily ? &*m_daily : nullptr; }
    // The daily level that ended last was its day's ranked run (its first finished one).
    bool DailyRanked() const { return m_dailyRanked; }

    // Starts the level of index Player::CurrLevel: difficulty, goal, HUD, field, then the
    // tutorial and briefing or play at once. Refused, with a log line and nothing
    // changed, when the difficulty list has no record for the level.
    void Init();
    // The player leaves the level in play for the home screen (the pause card's home
    // button): the level ends as lost, with no cause, and nothing is paid or saved for it.
    // Nothing when no level is in play.
    void AbandonLevel();
    // The next level opens with the tutorial, as the settings' tutorial asks (a replay of
    // such a level asks it too).
    void ShowTutorialWithNextLevel() { m_replayTutorial = true; }
    // Watches the level just played again: the level of this index is played once more
    // from this difficulty record with the end screen stepped aside, driven by its
    // recording (the caller's, which seeds it and steers it as SignalLevelStarting is
    // raised). Nothing of it is paid, stored, tracked or recorded. At its end, or on
    // StopWatching, the level's state and counts are as they were before and the end
    // screen is back. Nothing unless a level has ended and none is being watched.
    void WatchAgain(int level, const DifficultyData& difficulty);
    void StopWatching();
    bool IsWatching() const { return m_watched != nullptr; }
    // A revival as a recording of the level noted it: what the lose screen's try-again
    // asks for, paid as it was. Refused (false, logged) unless the level has just been
    // lost and, for a video, a video may still revive it.
    bool ReviveAsRecorded(bool paidWithLives);
    // A watched level has ended or was stopped; the end screen is back.
    engine::Signal<GameManager> SignalWatchingEnded;
    // Shows one explosion at a point of the play plane.
    void PlayExplosionFx(glm::vec2 position);

    // Boxes still to save: the goal minus the boxes saved (negative after an overshoot).
    int GetBoxRemains() const { return m_current_goal - m_numCollected; }

    // The panels, each made from its template on first use and kept until it is
    // destroyed; null when the template is unset or has no such component (the router's).
    game::TutoUIController* TutorialUIController();
    game::LoseUIController* LoseUIController();
    game::WinUIController* WinUIController();
    game::HomeUIController* HomeUIController();
    game::TopIGController* TopIGController();
    game::GameMessageDisplayer* GameMessage();
    game::LoginUIController* LoginUIController();
    game::InGameMessage* InGameMsg();

    // The panels and the routes between them (the program's back action asks them).
    ScreenRouter& Screens() { return *m_screens; }

    // Read access for the development start and tests.
    int NumCollected() const { return m_numCollected; }
    int CurrentItemsOnBoard() const { return m_currentItemsOnBoard; }
    int CurrentGoal() const { return m_current_goal; }
    const DifficultyData& CurrentDifficulty() const { return m_difficultyData; }
    // The level being played or last played; its GameTime runs until the level ends.
    LevelOutcome Outcome() const;
    // Whether a panel made from this template is in the cache (never makes one).
    bool HasPanel(const engine::Template* blueprint) const;
    std::size_t PanelCount() const;

    GameManager();
    ~GameManager() override;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // What a level being watched again set aside, put back when the watch ends.
    struct WatchedLevel;

    // The level index played: the player's, or the one being watched.
    int _levelIndex() const;
    // The difficulty record of the level played; none, logged, when the list lacks it.
    std::optional<DifficultyData> _levelDifficulty() const;

    // The play view behind the menu screens.
    void _dressShipInPlayerSkin();
    void _onLeavingPlay();

    // Level flow.
    void _onPlay();
    void _onPlayDaily();
    // A daily level has ended: the day's record is told before anyone hears of the end.
    void _finishDaily(bool won);
    void _isLevelGeneratorInited();
    void _showMessage();
    void _playAfterTutorial();
    void _onSkipMessage();
    void _play();
    void _onCollectibleGenerated(Collectible* collectible);
    void _onSpaceShipGetCollectible(Collectible* collectible);
    void _onPirateGetCollectible(Collectible* collectible);
    void _onActiveNewPirate();
    void _onSaveBoxes();
    void _onSpaceShipDead();
    void _onVictory();
    void _onTryAgain(bool paidWithLives);
    void _endLevel(bool won);
    void _endWatching();
    void _showScore();
    void _addScoreToLeaderBorad(std::int64_t score);
    void _trackProgession(platform::ProgressionStatus status) const;
    void _sendMessage(InGameMessageType type);
    void _playSound(Sound SoundManager::*sound);
    LevelState& _level(); // the session's level state, which only this class writes

    std::vector<MissileControllerV2*>* m_allMissilesAvailable = nullptr; // the generator's own list
    std::int32_t m_numCollected = 0;          // boxes saved at the tower in this level
    std::int32_t m_currentItemsOnBoard = 0;   // boxes picked up and not yet saved
    std::int32_t m_current_goal = 1;          // the level's goal in saved boxes
    DifficultyData m_difficultyData;          // copy of the level's record
    LevelOutcome m_outcome;                   // the current level's counts
    double m_levelStartTime = 0.0;            // game time at the level start
    bool m_replayTutorial = false;            // the settings asked for the tutorial with the next level
    std::optional<DailyField> m_daily;        // the day's field chosen at the daily door
    bool m_dailyRanked = false;               // the daily level that ended last was the day's ranked run
    std::unique_ptr<ScreenRouter> m_screens;  // the panels and the routes between them
    std::unique_ptr<WatchedLevel> m_watched;  // while the last level is watched again
    engine::Connections m_levelSubscriptions; // the field's and the ship's signals
    engine::Connection m_overlayDone;         // the tutorial's or briefing's end
    engine::Connections m_routes;             // what the player chose on a screen
};

} // namespace game
