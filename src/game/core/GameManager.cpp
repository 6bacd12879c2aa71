/*
 * Runs the game's flow from login to home, through a level and back, by creating panels on demand
 * and subscribing to their signals. _onPlay starts a level through Init, which sets up the
 * managers and the field, then shows the tutorial or briefing before _play lets the level run.
 * STATE gates most of the per-step work and the pickup handlers. A victory or the ship's death
 * closes the level in _endLevel and opens a screen whose signals lead home or to another try.
 * Panels are cached by their template's id and dropped through _destroyPanel.
 */
#include "game/core/GameManager.h"

#include "game/audio/SoundManager.h"
#include "game/camera/SimpleCameraZoom.h"
#include "game/core/FxSpawnServices.h"
#include "game/core/GameServices.h"
#include "game/markers/MarkersServices.h"
#include "game/messages/GameMessageDisplayer.h"
#include "game/messages/InGameMessage.h"
#include "game/messages/TutoUIController.h"
#include "game/opponents/EnemiesSpawnServices.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/opponents/PirateManager.h"
#include "game/pickups/Collectible.h"
#include "game/pickups/CollectibleManager.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerDB.h"
#include "game/profile/PlayerStore.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/LoginUIController.h"
#include "game/screens/LoseUIController.h"
#include "game/screens/TopIGController.h"
#include "game/screens/WinUIController.h"
#include "game/services/Analytics.h"
#include "game/services/Leaderboard.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "game/text/LocaliseConstants.h"
#include "game/world/LevelGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace game
{
namespace
{

constexpr const char* M_BOX_ICON = "<sprite index=3>";

// Overlays (tutorial, briefing) cover the whole screen whatever their template says.
void _stretch(engine::RectTransform* rect)
{
    if (!rect)
        return;
    rect->AnchorMax = {1.0f, 1.0f};
    rect->AnchorMin = {0.0f, 0.0f};
    rect->AnchoredPosition = {0.0f, 0.0f};
}

} // namespace

// --- The panel cache (the templates first, for the operations below) ----------------------

template <typename T> T* GameManager::_cached(const engine::Template* blueprint) const
{
    // Only looks: unlike _panel it never creates, so code that merely hides or removes a panel
    // uses this one.
    if (!blueprint)
        return nullptr;
    const auto it = m_allTempObjects.find(blueprint->InstanceId());
    // The cache stores panels under a common base type, so a panel of another kind than T comes
    // back as null.
    return it == m_allTempObjects.end() ? nullptr : dynamic_cast<T*>(it->second);
}

// Returns the template's cached panel or creates it, which keeps one panel per template. A failed
// creation is not cached, so the next call tries again.
template <typename T> T* GameManager::_panel(const engine::Template* blueprint)
{
    if (!blueprint)
        return nullptr;
    if (T* cached = _cached<T>(blueprint))
        return cached;
    T* made = _instanciateObject<T>(*blueprint);
    if (made)
        m_allTempObjects[blueprint->InstanceId()] = made;
    return made;
}

// Creates the panel's object as a child of the manager. Caching is left to _panel.
template <typename T> T* GameManager::_instanciateObject(const engine::Template& blueprint)
{
    engine::GameObject& instance = GetScene().Instantiate(blueprint, &GetTransform());
    instance.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    T* panel = instance.GetComponent<T>();
    if (!panel)
    {
        engine::Log::Error("[GameManager._instanciateObject] Template '" + blueprint.Name() +
                           "' has no component of its panel's kind: no panel");
        // Without its panel component the instance could not be cached or found again, so it is
        // removed at once.
        GetScene().Destroy(instance);
    }
    return panel;
}

// --- Engine hooks and the per-step dispatch -------------------------------------------------

void GameManager::Awake()
{
    SPACESHIP = SpaceShip;
    Instance = this;
}

void GameManager::Start()
{
    _onGoToLogin();
}

void GameManager::OnDestroy()
{
    // The comparisons leave the static pointers alone when another manager has replaced them in
    // the meantime.
    if (Instance == this)
        Instance = nullptr;
    if (SPACESHIP == SpaceShip)
        SPACESHIP = nullptr;
}

// The gameplay managers have no engine hooks of their own: their order within a step is
// this one, whatever order the scene made them in.
void GameManager::FixedUpdate()
{
    // The ship and the pirates step in every state, also behind menus and end screens; everything
    // after the STATE test moves only in play.
    if (SpaceShip && SpaceShip->SpaceShipController)
        SpaceShip->SpaceShipController->ForceFixedUpdate();
    if (PirateManager)
        PirateManager->ForceFixedUpdate();
    if (STATE != GameState::PLAYING)
        return;
    // Null until the first level's field has been wired by _isLevelGeneratorInited.
    if (m_allMissilesAvailable)
        for (MissileControllerV2* missile : *m_allMissilesAvailable)
            missile->UpdateMovement();
    if (EnemiesSpawnServices)
        EnemiesSpawnServices->ForceFixedUpdate();
    if (CollectibleManager)
        CollectibleManager->ForceFixedUpdate();
}

void GameManager::Update()
{
    if (STATE != GameState::PLAYING)
        return;
    if (LevelGenerator)
        LevelGenerator->ForceUpdate();
    if (MarkersServices)
        MarkersServices->ForceUpdate();
}

void GameManager::LateUpdate()
{
    if (STATE != GameState::PLAYING)
        return;
    if (LevelGenerator)
        LevelGenerator->ForceLateUpdate();
    if (MarkersServices)
        MarkersServices->ForceLateUpdate();
}

// --- Starting a level -----------------------------------------------------------------------

std::optional<DifficultyData> GameManager::_levelDifficulty() const
{
    const int level = Player::Instance().CurrLevel;
    std::optional<DifficultyData> difficulty;
    if (GameServices::Instance)
        difficulty = GameServices::Instance->GetDifficulytData(level);
    else
        engine::Log::Error("[GameManager.Init] No GameServices in the scene to hold the difficulties");
    // Reached both when there is no GameServices and when it has no record for the level, so the
    // first case logs two lines.
    if (!difficulty)
        engine::Log::Warning("[GameManager.Init] Level index " + std::to_string(level) +
                             " not started: its difficulty record is missing");
    return difficulty;
}

// Runs when the home screen has finished hiding. The difficulty is checked before anything is
// tracked, destroyed or reset, so a refusal only needs to show the still cached home panel again.
void GameManager::_onPlay()
{
    if (!_levelDifficulty())
    {
        // Nothing of the level has started: the home screen comes back instead of a
        // level that cannot be played.
        if (game::HomeUIController* home = _cached<game::HomeUIController>(HomeUIControllerTemplate))
            home->Init();
        return;
    }
    _trackProgession(platform::ProgressionStatus::START);
    // Ends the close-in shot that _leavePlay turned on for the menus.
    SimpleCameraZoom::ActiveZoom = false;
    _resetHomeUIController();
    Init();
}

void GameManager::Init()
{
    const Player& player = Player::Instance();
    // Looked up again here, before any field changes, so an early return leaves the previous
    // level's values whole.
    const std::optional<DifficultyData> difficulty = _levelDifficulty();
    if (!difficulty)
        return;

    NUM_TRIES = 0;
    HAS_REPAIR = false;
    m_difficultyData = *difficulty;
    // Drawn once per level: the HUD, the briefing, the outcome and the victory test must all use
    // the same number.
    m_current_goal = m_difficultyData.NumBoxToCollect.RandomValue();
    m_numCollected = 0;
    m_currentItemsOnBoard = 0;
    m_outcome = LevelOutcome{};
    m_outcome.Level = player.CurrLevel;
    m_outcome.Goal = m_current_goal;
    m_levelStartTime = engine::Time::GameTime();

    // A HUD still playing its exit from the last level would be destroyed when that exit
    // ends, in the middle of this one: make a fresh one instead.
    if (game::TopIGController* old = _cached<game::TopIGController>(TopIGControllerTemplate);
        old && old->IsHiding())
        _reseTopIGController();
    if (game::TopIGController* hud = TopIGController())
    {
        hud->Reset();
        hud->SetScore("0/" + std::to_string(m_current_goal));
        hud->Init();
    }
    if (EnemiesSpawnServices)
        EnemiesSpawnServices->Init(m_difficultyData, LevelGenerator);
    // Must come before the generator's Init, whose signal handler already updates markers.
    if (MarkersServices)
        MarkersServices->Init(LevelGenerator);
    if (LevelGenerator)
    {
        // Removing before adding keeps one subscription however many levels are played; otherwise
        // the second level would run the handler twice. The other signals in this class are wired
        // in the same way.
        LevelGenerator->SignalIsInited.Remove(this, &GameManager::_isLevelGeneratorInited);
        LevelGenerator->SignalIsInited.Add(this, &GameManager::_isLevelGeneratorInited);
        // Raises SignalIsInited before it returns: the field is wired when this ends.
        LevelGenerator->Init(m_difficultyData);
    }
    // The field exists but stands still: pickups, missiles and spawning wait until _play switches
    // to PLAYING.
    STATE = GameState::PREPARE;

    // Only level index 0 has the tutorial; it reaches _showMessage later, through
    // _playAfterTutorial.
    if (player.CurrLevel != 0)
    {
        _showMessage();
        return;
    }
    game::TutoUIController* tutorial = TutorialUIController();
    if (!tutorial)
    {
        // No tutorial in this scene: the first level goes on as the others do.
        _showMessage();
        return;
    }
    _stretch(tutorial->Rect);
    tutorial->SignalOnSkipTuto.Remove(this, &GameManager::_playAfterTutorial);
    tutorial->SignalOnSkipTuto.Add(this, &GameManager::_playAfterTutorial);
    tutorial->Init();
}

// Runs inside LevelGenerator->Init, so Init has already drawn the goal and stored the difficulty,
// while STATE is not yet PREPARE.
void GameManager::_isLevelGeneratorInited()
{
    if (CollectibleManager)
    {
        // Subscribed before the first box is requested below, so that this box too gets its marker
        // and becomes the pirates' target.
        CollectibleManager->SignalOnGenerateCollectible.Remove(this, &GameManager::_onCollectibleGenerated);
        CollectibleManager->SignalOnGenerateCollectible.Add(this, &GameManager::_onCollectibleGenerated);
        CollectibleManager->Init(m_difficultyData, LevelGenerator);
    }
    if (PirateManager)
    {
        PirateManager->SignalGetCollectible.Remove(this, &GameManager::_onPirateGetCollectible);
        PirateManager->SignalGetCollectible.Add(this, &GameManager::_onPirateGetCollectible);
        PirateManager->SignalActiveNewPirate.Remove(this, &GameManager::_onActiveNewPirate);
        PirateManager->SignalActiveNewPirate.Add(this, &GameManager::_onActiveNewPirate);
        PirateManager->Init(m_difficultyData, LevelGenerator);
    }
    // Keeps the address of the generator's own list, not a copy, so FixedUpdate follows its later
    // changes. The generator must outlive this pointer's use.
    m_allMissilesAvailable = &LevelGenerator->AllMissiles();
    // Comes after the pirates' setup because _onCollectibleGenerated passes the new box to
    // PirateManager.
    if (CollectibleManager)
        CollectibleManager->GenerateCollectible(LevelObjectTypeEnum::COLLECTIBLE);
    m_numCollected = 0;
    m_currentItemsOnBoard = 0;
    if (MarkersServices)
        MarkersServices->UpdateTourControlMarker(false, nullptr, nullptr);
    if (SpaceShip)
    {
        SpaceShip->SignalIsDead.Remove(this, &GameManager::_onSpaceShipDead);
        SpaceShip->SignalIsDead.Add(this, &GameManager::_onSpaceShipDead);
        SpaceShip->SignalSaveBoxes.Remove(this, &GameManager::_onSaveBoxes);
        SpaceShip->SignalSaveBoxes.Add(this, &GameManager::_onSaveBoxes);
        SpaceShip->SignalGetCollectible.Remove(this, &GameManager::_onSpaceShipGetCollectible);
        SpaceShip->SignalGetCollectible.Add(this, &GameManager::_onSpaceShipGetCollectible);
        SpaceShip->Reset();
        SpaceShip->Object().SetActive(true);
    }
}

void GameManager::_playAfterTutorial()
{
    _destroyPanel(TutorialTemplate);
    _showMessage();
}

void GameManager::_showMessage()
{
    // Indices 0 to 5, the first six levels, get a briefing; from index 6 on play begins at once.
    if (Player::Instance().CurrLevel > 5 || !GameMessageTemplate)
    {
        _play();
        return;
    }
    game::GameMessageDisplayer* briefing = GameMessage();
    if (!briefing)
    {
        // A briefing template without its panel: the level starts without a briefing.
        _play();
        return;
    }
    _stretch(briefing->Rect);
    briefing->SignalOnSkipMessage.Remove(this, &GameManager::_onSkipMessage);
    briefing->SignalOnSkipMessage.Add(this, &GameManager::_onSkipMessage);
    // With a goal of 7 the text is the localised word, then "7", then the box icon's tag.
    briefing->Init(GameServices::Localise(LocaliseConstants::COLLECT) + " " + std::to_string(m_current_goal) +
                   " " + M_BOX_ICON);
}

void GameManager::_onSkipMessage()
{
    _destroyPanel(GameMessageTemplate);
    _play();
}

// Both a fresh start and a retry end here; from the next step on, the gated updates and handlers
// act.
void GameManager::_play()
{
    STATE = GameState::PLAYING;
}

// --- Pickups, thefts and the control tower --------------------------------------------------

void GameManager::_onCollectibleGenerated(Collectible* collectible)
{
    engine::Transform* ship = SpaceShip ? &SpaceShip->GetTransform() : nullptr;
    if (MarkersServices)
        MarkersServices->UpdateMarker(true, &collectible->GetTransform(), ship, collectible->Type);
    // Only boxes redirect the pirates; a new booster gets a marker but leaves their target as it
    // is.
    if (collectible->Type == LevelObjectTypeEnum::COLLECTIBLE && PirateManager)
        PirateManager->ChangeTarget(&collectible->GetTransform());
}

void GameManager::_onSpaceShipGetCollectible(Collectible* collectible)
{
    // Outside play the contact is ignored entirely: the collectible is neither counted nor
    // released.
    if (STATE != GameState::PLAYING)
        return;
    switch (collectible->Type)
    {
    case LevelObjectTypeEnum::COLLECTIBLE:
        _playSound(&SoundManager::Collect);
        // The count on board returns to 0 at each drop, while BoxesPickedUp keeps the level's
        // running total.
        ++m_currentItemsOnBoard;
        ++m_outcome.BoxesPickedUp;
        if (game::TopIGController* hud = TopIGController())
            hud->Collect();
        // Nearness alone decides the message: any box taken while a pirate is close counts as
        // stolen from it.
        _sendMessage(PirateManager && PirateManager->IsPirateNearPlayer()
                         ? InGameMessageType::PLAYER_STOLE_FROM_PIRATE
                         : InGameMessageType::PLAYER_GET_ITEM);
        // SpaceShip needs no null check here, since this handler is only subscribed to the ship's
        // own signal.
        if (MarkersServices)
            MarkersServices->UpdateTourControlMarker(true, TourControlTransform, &SpaceShip->GetTransform());
        if (CollectibleManager)
            CollectibleManager->GenerateCollectible(LevelObjectTypeEnum::COLLECTIBLE);
        break;
    case LevelObjectTypeEnum::BOOSTER_SHIELD:
    case LevelObjectTypeEnum::BOOSTER_SPEED_UP:
    case LevelObjectTypeEnum::BOOSTER_IEM:
        _sendMessage(collectible->Type == LevelObjectTypeEnum::BOOSTER_SHIELD ? InGameMessageType::SHIELD
                     : collectible->Type == LevelObjectTypeEnum::BOOSTER_SPEED_UP
                         ? InGameMessageType::SPEED_UP
                         : InGameMessageType::IEM);
        SpaceShip->ActiveBooster(collectible->Type);
        break;
    default:
        break;
    }
    // Runs for every type, including those the switch ignores. The marker goes first, while the
    // collectible it belongs to is still held.
    if (MarkersServices)
        MarkersServices->DeactiveMarker(collectible);
    if (CollectibleManager)
        CollectibleManager->ReleaseCollectible(collectible);
}

void GameManager::_onPirateGetCollectible(Collectible* collectible)
{
    if (STATE != GameState::PLAYING)
        return;
    // A stolen box is replaced so that the goal stays within reach. A pirate taking anything else
    // causes no sound, message or replacement, only the clean-up below.
    if (collectible->Type == LevelObjectTypeEnum::COLLECTIBLE)
    {
        _playSound(&SoundManager::Collect);
        _sendMessage(InGameMessageType::PIRATE_STOLE);
        if (CollectibleManager)
            CollectibleManager->GenerateCollectible(LevelObjectTypeEnum::COLLECTIBLE);
    }
    if (MarkersServices)
        MarkersServices->DeactiveMarker(collectible);
    if (CollectibleManager)
        CollectibleManager->ReleaseCollectible(collectible);
}

void GameManager::_onActiveNewPirate()
{
    // PirateManager also steps outside play, so an arrival can be signalled when no message should
    // appear.
    if (STATE == GameState::PLAYING)
        _sendMessage(InGameMessageType::PIRATE_ARRIVE);
}

void GameManager::_onSaveBoxes()
{
    // Reaching the tower with nothing on board does nothing, not even a sound.
    if (STATE != GameState::PLAYING || m_currentItemsOnBoard <= 0)
        return;
    _playSound(&SoundManager::SaveBox);
    // Everything on board is saved at once, so the total can pass the goal: 5 saved and 3 on board
    // make 8 for a goal of 7.
    m_numCollected += m_currentItemsOnBoard;
    m_currentItemsOnBoard = 0;
    m_outcome.BoxesSaved = m_numCollected;
    if (MarkersServices)
        MarkersServices->UpdateTourControlMarker(false, TourControlTransform, &SpaceShip->GetTransform());
    if (game::TopIGController* hud = TopIGController())
    {
        // With a goal of 7, a total of 7 shows as "7/7" and a total of 8 as plain "8".
        hud->SetScore(m_numCollected > m_current_goal
                          ? std::to_string(m_numCollected)
                          : std::to_string(m_numCollected) + "/" + std::to_string(m_current_goal));
        hud->Drop();
    }
    if (m_numCollected < m_current_goal)
        _sendMessage(InGameMessageType::DROP);
    else
        _onVictory();
}

// --- The end of a level ---------------------------------------------------------------------

void GameManager::_onVictory()
{
    // The first ending wins: once the level is over, neither a second victory nor a late death is
    // processed.
    if (STATE == GameState::GAMEOVER)
        return;
    Player& player = Player::Instance();
    // Must precede the change of CurrLevel below, which it reads. Winning index 4 reports level
    // "4" and a score of 5.
    _trackProgession(platform::ProgressionStatus::COMPLETE);
    _addScoreToLeaderBorad(player.CurrLevel + 1);
    if (Database)
        player.WinLevel(*Database);
    else
        ++player.CurrLevel; // no cloud record in this run: the level moves on in memory only
    // Set before _endLevel raises its signal, so listeners already find the level over.
    STATE = GameState::GAMEOVER;
    _endLevel(true);
    if (game::WinUIController* win = WinUIController())
    {
        // Every way out of the win screen leads home. _leavePlay then removes all three
        // subscriptions along with the panel, so a second signal cannot route there again.
        win->SignalIsHidden.Remove(this, &GameManager::_onGoToHome);
        win->SignalIsHidden.Add(this, &GameManager::_onGoToHome);
        win->SignalOnTripleGains.Remove(this, &GameManager::_onGoToHome);
        win->SignalOnTripleGains.Add(this, &GameManager::_onGoToHome);
        win->SignalOnContinue.Remove(this, &GameManager::_onGoToHome);
        win->SignalOnContinue.Add(this, &GameManager::_onGoToHome);
        win->Init();
    }
}

void GameManager::_onSpaceShipDead()
{
    // Keeps a ship destroyed after the victory from turning the win into a loss.
    if (STATE == GameState::GAMEOVER)
        return;
    STATE = GameState::GAMEOVER;
    _trackProgession(platform::ProgressionStatus::FAIL);
    _endLevel(false);
    if (game::LoseUIController* lose = LoseUIController())
    {
        lose->SignalIsHidden.Remove(this, &GameManager::_onGoToHome);
        lose->SignalIsHidden.Add(this, &GameManager::_onGoToHome);
        lose->SignalOnTryAgain.Remove(this, &GameManager::_onTryAgain);
        lose->SignalOnTryAgain.Add(this, &GameManager::_onTryAgain);
        lose->SignalOnContinue.Remove(this, &GameManager::_onContinue);
        lose->SignalOnContinue.Add(this, &GameManager::_onContinue);
        lose->Init();
    }
}

void GameManager::_endLevel(bool won)
{
    m_outcome.Ended = true;
    m_outcome.Won = won;
    // A retry does not move m_levelStartTime, so the time runs from the level's first start across
    // all tries.
    m_outcome.GameTime = engine::Time::GameTime() - m_levelStartTime;
    SignalLevelEnded.Raise(m_outcome);
}

void GameManager::_onTryAgain()
{
    // The level resumes rather than restarts: goal, saved boxes and field are kept, because Init
    // is not called. Only Init sets the number of tries back to 0.
    ++NUM_TRIES;
    _resetLoseUIController();
    SimpleCameraZoom::ActiveZoom = false;
    if (SpaceShip)
    {
        SpaceShip->Reset();
        SpaceShip->Object().SetActive(true);
    }
    // Reopens the outcome, so Outcome() gives a running time again until the next _endLevel.
    m_outcome.Ended = false;
    _play();
}

void GameManager::_onContinue()
{
    _resetLoseUIController();
    _onGoToHome();
}

LevelOutcome GameManager::Outcome() const
{
    // Works on a copy, so asking during a level does not freeze the time in the stored outcome.
    LevelOutcome outcome = m_outcome;
    if (!outcome.Ended)
        outcome.GameTime = engine::Time::GameTime() - m_levelStartTime;
    return outcome;
}

void GameManager::PlayExplosionFx(glm::vec2 position)
{
    if (!ExplosionSpawnServices || !ExplosionSpawnServices->Template)
        return;
    engine::GameObject& effect = ExplosionSpawnServices->GetObject();
    // Placed before it is switched on, so the effect never shows at an earlier position.
    effect.GetTransform().SetPosition({position.x, position.y, 0.0f});
    effect.SetActive(true);
}

// --- Outside services -----------------------------------------------------------------------

void GameManager::_trackProgession(platform::ProgressionStatus status) const
{
    // The service is optional: a scene without it plays on and reports nothing. The level is sent
    // as its index, counted from 0.
    if (Analytics* analytics = GetScene().Service<Analytics>())
        analytics->TrackProgession(status, std::to_string(Player::Instance().CurrLevel));
}

void GameManager::_addScoreToLeaderBorad(std::int64_t score)
{
    if (Leaderboard* leaderboard = GetScene().Service<Leaderboard>())
        leaderboard->AddScore(score);
}

void GameManager::_sendMessage(InGameMessageType type)
{
    // The radio panel is made by the first message and lasts until _onGoToHome destroys it.
    if (game::InGameMessage* radio = InGameMsg())
        radio->Show(type);
}

// The sound is named by a pointer to member, so callers need no SoundManager of their own: it is
// resolved only once the instance is known to exist.
void GameManager::_playSound(Sound SoundManager::*sound)
{
    if (SoundManager* manager = SoundManager::Instance)
        manager->PlaySound(manager->*sound, true, 1.0f);
}

// --- Screen routing -------------------------------------------------------------------------

void GameManager::_onGoToLogin()
{
    _leavePlay();
    if (game::LoginUIController* login = LoginUIController())
    {
        login->SignalLoginSucceed.Remove(this, &GameManager::_onLoginSucceed);
        login->SignalLoginSucceed.Add(this, &GameManager::_onLoginSucceed);
        login->Init();
    }
}

void GameManager::_onLoginSucceed()
{
    // The login panel plays its exit while the home screen already opens below; _onLoginHide
    // destroys it once it is hidden.
    if (game::LoginUIController* login = _cached<game::LoginUIController>(LoginUIControllerTemplate))
    {
        login->SignalIsHidden.Remove(this, &GameManager::_onLoginHide);
        login->SignalIsHidden.Add(this, &GameManager::_onLoginHide);
        login->Hide();
    }
    _onGoToHome();
}

void GameManager::_onLoginHide()
{
    _resetLoginUIController();
}

void GameManager::_onGoToHome()
{
    _destroyPanel(InGameMsgTemplate);
    if (SpaceShip && GameServices::Instance)
    {
        const std::vector<std::string>& skins = GameServices::Instance->AllShipSprites;
        const int skin = Player::Instance().CurrTextureIndex;
        // Comparing as int lets a negative index fail the first test instead of becoming a huge
        // unsigned number.
        if (skin >= 0 && skin < static_cast<int>(skins.size()))
            SpaceShip->ChangeShipSprite(skins[skin]);
        else
            engine::Log::Warning("[GameManager._onGoToHome] No ship skin " + std::to_string(skin) +
                                 " among " + std::to_string(skins.size()) + ": the ship keeps its picture");
    }
    _leavePlay();
    if (game::HomeUIController* home = HomeUIController())
    {
        // The home screen's disappearance is itself the request to play: _onPlay has no other
        // trigger here.
        home->SignalIsHidden.Remove(this, &GameManager::_onPlay);
        home->SignalIsHidden.Add(this, &GameManager::_onPlay);
        home->Init();
    }
}

// What going to a menu screen (login or home) does to the play view: the close-in shot,
// the HUD leaving, the ship reset, no markers, no end-of-level screen.
void GameManager::_leavePlay()
{
    SimpleCameraZoom::ActiveZoom = true;
    _hideTopIGController();
    if (SpaceShip)
        SpaceShip->Reset();
    if (MarkersServices)
        MarkersServices->Clear();
    _resetLoseUIController();
    _resetWinUIController();
}

// The HUD leaves with its exit animation and is destroyed when that has ended.
void GameManager::_hideTopIGController()
{
    // Looks in the cache only, so no HUD is created just to be hidden, as on the first visit to
    // login.
    if (game::TopIGController* hud = _cached<game::TopIGController>(TopIGControllerTemplate))
    {
        hud->SignalIsHidden.Remove(this, &GameManager::_reseTopIGController);
        hud->SignalIsHidden.Add(this, &GameManager::_reseTopIGController);
        hud->Hide();
    }
}

void GameManager::_resetLoginUIController()
{
    // Like the other reset methods, does nothing without a cached panel, so it can be called
    // freely. Signals are detached before the panel is destroyed, so nothing it raises on its way
    // out reaches the manager.
    if (game::LoginUIController* login = _cached<game::LoginUIController>(LoginUIControllerTemplate))
    {
        login->SignalIsHidden.Remove(this, &GameManager::_onLoginHide);
        _destroyPanel(LoginUIControllerTemplate);
    }
}

void GameManager::_resetHomeUIController()
{
    if (game::HomeUIController* home = _cached<game::HomeUIController>(HomeUIControllerTemplate))
    {
        home->SignalIsHidden.Remove(this, &GameManager::_onPlay);
        _destroyPanel(HomeUIControllerTemplate);
    }
}

void GameManager::_reseTopIGController()
{
    if (game::TopIGController* hud = _cached<game::TopIGController>(TopIGControllerTemplate))
    {
        hud->SignalIsHidden.Remove(this, &GameManager::_reseTopIGController);
        _destroyPanel(TopIGControllerTemplate);
    }
}

void GameManager::_resetLoseUIController()
{
    if (game::LoseUIController* lose = _cached<game::LoseUIController>(LoseUIControllerTemplate))
    {
        lose->SignalIsHidden.Remove(this, &GameManager::_onGoToHome);
        lose->SignalOnTryAgain.Remove(this, &GameManager::_onTryAgain);
        lose->SignalOnContinue.Remove(this, &GameManager::_onContinue);
        _destroyPanel(LoseUIControllerTemplate);
    }
}

void GameManager::_resetWinUIController()
{
    if (game::WinUIController* win = _cached<game::WinUIController>(WinUIControllerTemplate))
    {
        win->SignalIsHidden.Remove(this, &GameManager::_onGoToHome);
        win->SignalOnTripleGains.Remove(this, &GameManager::_onGoToHome);
        win->SignalOnContinue.Remove(this, &GameManager::_onGoToHome);
        _destroyPanel(WinUIControllerTemplate);
    }
}

// PID is the instance id of the template, the cache's key, not that of the panel made from it.
void GameManager::_onDestroyObject(int PID)
{
    const auto it = m_allTempObjects.find(PID);
    if (it == m_allTempObjects.end())
        return;
    // The entry is erased last because the iterator still supplies the object to destroy. Leaving
    // it in the map would hand out a destroyed panel on the next call.
    GetScene().Destroy(it->second->Object());
    m_allTempObjects.erase(it);
}

void GameManager::_destroyPanel(const engine::Template* blueprint)
{
    if (blueprint)
        _onDestroyObject(blueprint->InstanceId());
}

// Asks the cache without creating anything, unlike the accessors below.
bool GameManager::HasPanel(const engine::Template* blueprint) const
{
    return blueprint && m_allTempObjects.contains(blueprint->InstanceId());
}

// Calling an accessor creates the panel when it is missing, so a call made only to check would
// bring up the screen's object.
game::TutoUIController* GameManager::TutorialUIController()
{
    return _panel<game::TutoUIController>(TutorialTemplate);
}

// The return type needs its game:: prefix: inside the class, the bare name means this method, not
// the panel type.
game::LoseUIController* GameManager::LoseUIController()
{
    return _panel<game::LoseUIController>(LoseUIControllerTemplate);
}

game::WinUIController* GameManager::WinUIController()
{
    return _panel<game::WinUIController>(WinUIControllerTemplate);
}

game::HomeUIController* GameManager::HomeUIController()
{
    return _panel<game::HomeUIController>(HomeUIControllerTemplate);
}

game::TopIGController* GameManager::TopIGController()
{
    return _panel<game::TopIGController>(TopIGControllerTemplate);
}

game::GameMessageDisplayer* GameManager::GameMessage()
{
    return _panel<game::GameMessageDisplayer>(GameMessageTemplate);
}

game::LoginUIController* GameManager::LoginUIController()
{
    return _panel<game::LoginUIController>(LoginUIControllerTemplate);
}

game::InGameMessage* GameManager::InGameMsg()
{
    return _panel<game::InGameMessage>(InGameMsgTemplate);
}

} // namespace game
