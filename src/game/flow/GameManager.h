// The one object that runs the game: it owns the game state, drives the gameplay
// managers each step in a fixed order, starts a level (difficulty, goal, field, tutorial
// and briefing), counts the boxes the ship picks up and saves at the control tower, and
// ends the level in victory or defeat. Its screen router makes the full-screen panels
// from the templates below and routes between them.
#pragma once

#include "game/core/DifficultyData.h"
#include "game/core/GameState.h"
#include "game/core/LevelObjectTypeEnum.h"
#include "game/core/LevelOutcome.h"
#include "game/messages/InGameMessageType.h"

#include "engine/core/Component.h"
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

class GameManager : public engine::Component
{
public:
    // The run's values, held by the game session (only this class changes them).
    static SpaceShipBase* SPACESHIP(); // the player's ship; set at creation from SpaceShip
    static GameState STATE();
    static GameManager* Instance();  // set at creation, cleared when it goes
    static std::int32_t NUM_TRIES(); // revivals used in this level
    static bool HAS_REPAIR();        // lives were spent on a revival in this level

    // Scene settings.
    SpaceShipBase* SpaceShip = nullptr;
    engine::Transform* TourControlTransform = nullptr; // the control tower, for its marker
    game::LevelGenerator* LevelGenerator = nullptr;
    FxSpawnServices* ExplosionSpawnServices = nullptr;
    game::EnemiesSpawnServices* EnemiesSpawnServices = nullptr;
    game::MarkersServices* MarkersServices = nullptr;
    game::CollectibleManager* CollectibleManager = nullptr;
    game::PirateManager* PirateManager = nullptr;
    game::AdsManager* AdsManager = nullptr; // rewarded videos; used by the ad front end
    engine::UiGroup* RootUiGroup = nullptr; // root group of every panel; switched off while a video plays
    // The panel templates. Each panel is made as a child of this object.
    const engine::Template* TutorialTemplate = nullptr;          // TutoUIController
    const engine::Template* LoseUIControllerTemplate = nullptr;  // LoseUIController
    const engine::Template* WinUIControllerTemplate = nullptr;   // WinUIController
    const engine::Template* HomeUIControllerTemplate = nullptr;  // HomeUIController
    const engine::Template* TopIGControllerTemplate = nullptr;   // TopIGController (the HUD)
    const engine::Template* GameMessageTemplate = nullptr;       // GameMessageDisplayer (the briefing)
    const engine::Template* LoginUIControllerTemplate = nullptr; // LoginUIController
    const engine::Template* InGameMsgTemplate = nullptr;         // InGameMessage (the radio pop-up)
    // Where the won level's CurrLevel is written (the cloud database); null: not written.
    PlayerStore* Database = nullptr;

    // A level starts (level index, its difficulty record), before anything of it is drawn
    // from the generator: a recorder seeds the level here so that it replays on its own.
    engine::Signal<GameManager, int, const DifficultyData&> SignalLevelStarting;
    // A level has been won or lost (again after a revival): what the level came to.
    engine::Signal<GameManager, const LevelOutcome&> SignalLevelEnded;

    // Starts the level of index Player::CurrLevel: difficulty, goal, HUD, field, then the
    // tutorial and briefing or play at once. Refused, with a log line and nothing
    // changed, when the difficulty list has no record for the level.
    void Init();
    // The next level opens with the tutorial, as the settings' tutorial asks (a replay of
    // such a level asks it too).
    void ShowTutorialWithNextLevel() { m_replayTutorial = true; }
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
    // The difficulty record of Player::CurrLevel; none, logged, when the list lacks it.
    std::optional<DifficultyData> _levelDifficulty() const;

    // Level flow.
    void _onPlay();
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
    void _onTryAgain();
    void _endLevel(bool won);
    void _addScoreToLeaderBorad(std::int64_t score);
    void _trackProgession(platform::ProgressionStatus status) const;
    void _sendMessage(InGameMessageType type);
    static void _playSound(Sound SoundManager::*sound);

    std::vector<MissileControllerV2*>* m_allMissilesAvailable = nullptr; // the generator's own list
    std::int32_t m_numCollected = 0;          // boxes saved at the tower in this level
    std::int32_t m_currentItemsOnBoard = 0;   // boxes picked up and not yet saved
    std::int32_t m_current_goal = 1;          // the level's goal in saved boxes
    DifficultyData m_difficultyData;          // copy of the level's record
    LevelOutcome m_outcome;                   // the current level's counts
    double m_levelStartTime = 0.0;            // game time at the level start
    bool m_replayTutorial = false;            // the settings asked for the tutorial with the next level
    std::unique_ptr<ScreenRouter> m_screens;  // the panels and the routes between them
    engine::Connections m_levelSubscriptions; // the field's and the ship's signals
    engine::Connection m_overlayDone;         // the tutorial's or briefing's end
    engine::Connections m_routes;             // what the player chose on a screen
};

} // namespace game
