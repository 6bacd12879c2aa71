/*
 * Runs a level from the choice on a screen to its end screen. The screen router's signals lead to
 * Init, which draws the goal, has the field generated, subscribes to the signals of the level's
 * objects and goes through tutorial and briefing to _play. From then on pickups, thefts, saves and
 * the ship's death arrive as signals, and the session's level state decides which of them still
 * count. The optional m_daily and m_watched select whose level is played and how its end is
 * settled: route, daily field or a repeat of the last level. State and counts have to be settled
 * before SignalLevelEnded is raised, because its listeners read them.
 */
#include "game/flow/GameManager.h"

#include "game/flow/ScreenRouter.h"

#include "game/audio/SoundManager.h"
#include "game/core/GameState.h"
#include "game/daily/DailyRecord.h"
#include "game/effects/FxSpawnServices.h"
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
#include "game/profile/PlayerStore.h"
#include "game/screens/ShipSkin.h"
#include "game/screens/TopIGController.h"
#include "game/services/Analytics.h"
#include "game/services/GameServices.h"
#include "game/services/Leaderboard.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SpaceShipController.h"
#include "game/text/LocaliseConstants.h"
#include "game/world/LevelGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "platform/UtcClock.h"

#include <string>

namespace game
{
namespace
{

constexpr const char* M_BOX_ICON = "<sprite index=3>";

// Overlays (tutorial, briefing) cover the whole screen whatever their template says.
void _stretch(engine::RectTransform* rect)
{
    // Callers pass the overlay's Rect unchecked, so a panel without one is simply left as it is.
    if (!rect)
        return;
    rect->AnchorMax = {1.0f, 1.0f};
    rect->AnchorMin = {0.0f, 0.0f};
    rect->AnchoredPosition = {0.0f, 0.0f};
}

} // namespace

// WatchAgain fills this before it starts the repeat, and _endWatching copies it back. While
// m_watched holds one, _levelIndex and _levelDifficulty answer from it, and the endings skip
// payment, tracking and the daily record. Any further value that Init overwrites and the end
// screen needs has to be kept here too.
struct GameManager::WatchedLevel
{
    int Level = 0;
    DifficultyData Difficulty; // the record the watched level is played with
    // The ended level's state and counts, as the end screen shows them.
    LevelState KeptState;
    std::int32_t NumCollected = 0;
    std::int32_t ItemsOnBoard = 0;
    std::int32_t Goal = 1;
    DifficultyData PlayedDifficulty;
    LevelOutcome Outcome;
    double StartTime = 0.0;
};

// --- Engine hooks and the per-step dispatch -------------------------------------------------

GameManager::GameManager() : m_screens(std::make_unique<ScreenRouter>(*this, *this)) {}

// Defined here because the header only declares ScreenRouter and WatchedLevel, and a unique_ptr
// needs the complete type to delete what it owns.
GameManager::~GameManager() = default;

// The design's static names, for tests and tools; the game's own code asks its session.
SpaceShipBase* GameManager::SPACESHIP()
{
    return GameSession::Current().SpaceShip;
}
GameState GameManager::STATE()
{
    return GameSession::Current().Level().State;
}
GameManager* GameManager::Instance()
{
    return GameSession::Current().Manager;
}
std::int32_t GameManager::NUM_TRIES()
{
    return GameSession::Current().Level().NumTries;
}
bool GameManager::HAS_REPAIR()
{
    return GameSession::Current().Level().HasRepair;
}

GameState GameManager::State() const
{
    return Session().Level().State;
}

// Writes to the session's level state in this class go through this reference; reads use the
// read-only Level() or State().
LevelState& GameManager::_level()
{
    return Session()._writableLevel();
}

// Publishes the scene's objects to the session and connects the router's signals before Start
// opens the login screen, so that the first choice on a screen already finds its handler.
void GameManager::Awake()
{
    GameSession& session = Session();
    session.Manager = this;
    session.SpaceShip = SpaceShip;
    session.Explosions = ExplosionSpawnServices;
    session.RootUiGroup = RootUiGroup;
    m_routes.Add(m_screens->SignalPlay.Connect(this, &GameManager::_onPlay));
    m_routes.Add(m_screens->SignalPlayDaily.Connect(this, &GameManager::_onPlayDaily));
    // Forgetting the daily field here makes _levelIndex answer with the player's own level again.
    // Until then m_daily stays set, which the daily end screen and its retry rely on.
    m_routes.Add(m_screens->SignalHomeOpening.Connect([this] { m_daily.reset(); }));
    m_routes.Add(m_screens->SignalTryAgain.Connect(this, &GameManager::_onTryAgain));
    m_routes.Add(m_screens->SignalReplayTutorial.Connect([this] { m_replayTutorial = true; }));
    m_routes.Add(m_screens->SignalHomeOpening.Connect(this, &GameManager::_dressShipInPlayerSkin));
    m_routes.Add(m_screens->SignalLeavingPlay.Connect(this, &GameManager::_onLeavingPlay));
}

void GameManager::Start()
{
    m_screens->GoToLogin();
}

void GameManager::OnDestroy()
{
    GameSession& session = Session();
    // If another manager has registered itself in the same session since, the pointers are that
    // one's and must not be cleared.
    if (session.Manager != this)
        return;
    session.Manager = nullptr;
    session.SpaceShip = nullptr;
    session.Explosions = nullptr;
    session.RootUiGroup = nullptr;
}

// The gameplay managers have no engine hooks of their own: their order within a step is
// this one, whatever order the scene made them in.
void GameManager::FixedUpdate()
{
    // The ship and the pirates step in every state, also behind menus and during PREPARE. What
    // follows the state check below moves only while the level is in play.
    if (SpaceShip && SpaceShip->SpaceShipController)
        SpaceShip->SpaceShipController->ForceFixedUpdate();
    if (PirateManager)
        PirateManager->ForceFixedUpdate();
    if (State() != GameState::PLAYING)
        return;
    // Null until the first field has been generated; afterwards it points at the generator's own
    // list, so changes to that list show here without another assignment.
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
    if (State() != GameState::PLAYING)
        return;
    // The generator goes before the markers, here and in LateUpdate, so that the markers are
    // updated after the field they follow.
    if (LevelGenerator)
        LevelGenerator->ForceUpdate();
    if (MarkersServices)
        MarkersServices->ForceUpdate();
}

void GameManager::LateUpdate()
{
    if (State() != GameState::PLAYING)
        return;
    if (LevelGenerator)
        LevelGenerator->ForceLateUpdate();
    if (MarkersServices)
        MarkersServices->ForceLateUpdate();
}

// --- The play view behind the menu screens ---------------------------------------------------

void GameManager::_dressShipInPlayerSkin()
{
    // The services are needed even for the warning below, which counts their ship sprites.
    if (!SpaceShip || !Session().Services)
        return;
    const int skin = Session().Single<Player>().CurrTextureIndex;
    if (!GiveShipSkin(Session(), skin))
        engine::Log::Warning("[ScreenRouter.GoToHome] No ship skin " + std::to_string(skin) + " among " +
                             std::to_string(Session().Services->AllShipSprites.size()) +
                             ": the ship keeps its picture");
}

void GameManager::_onLeavingPlay()
{
    if (SpaceShip)
        SpaceShip->Reset();
    if (MarkersServices)
        MarkersServices->Clear();
}

// --- Starting a level -----------------------------------------------------------------------

int GameManager::_levelIndex() const
{
    // A watched level comes before the daily field, and that before the route. After a daily level
    // both m_watched and m_daily are set during the repeat, and the index handed to WatchAgain
    // must win.
    if (m_watched)
        return m_watched->Level;
    return m_daily ? m_daily->Level : Session().Single<Player>().CurrLevel;
}

std::optional<DifficultyData> GameManager::_levelDifficulty() const
{
    // The kept copy is used without asking the services, so a repeat plays with the record it was
    // given even if the list would now answer differently.
    if (m_watched)
        return m_watched->Difficulty;
    const int level = _levelIndex();
    std::optional<DifficultyData> difficulty;
    if (GameServices* services = Session().Services)
        difficulty = services->GetDifficulytData(level);
    else
        engine::Log::Error("[GameManager.Init] No GameServices in the scene to hold the difficulties");
    if (!difficulty)
        engine::Log::Warning("[GameManager.Init] Level index " + std::to_string(level) +
                             " not started: its difficulty record is missing");
    return difficulty;
}

// Sets m_daily before calling _onPlay, because the difficulty check there already asks
// _levelIndex, which must answer with the day's level and not the player's.
void GameManager::_onPlayDaily()
{
    const platform::UtcClock* clock = GetScene().Service<platform::UtcClock>();
    // A clock registered in the scene decides which day it is; without one a temporary UtcClock is
    // asked.
    const std::int64_t now = clock ? clock->Now() : platform::UtcClock{}.Now();
    m_daily = DailyField::Of(DailyField::DayAt(now));
    m_dailyRanked = false;
    engine::Log::Info("[GameManager] The daily field of " + m_daily->DayText() + " (difficulty " +
                      std::to_string(m_daily->Difficulty) + ", level index " +
                      std::to_string(m_daily->Level) + ") is played");
    _onPlay();
}

// Goes straight to Init, so unlike _onPlay it neither closes the home screen nor resets the
// session's zoom.
void GameManager::PlayDaily(const DailyField& field)
{
    m_daily = field;
    m_dailyRanked = false;
    Init();
}

void GameManager::_onPlay()
{
    // Asked before the home screen is destroyed: Init would refuse as well, but returns nothing to
    // tell the caller, and by then no screen would be left to go back to.
    if (!_levelDifficulty())
    {
        m_daily.reset();
        // Nothing of the level has started: the home screen comes back instead of a
        // level that cannot be played.
        m_screens->ReopenHome();
        return;
    }
    if (!m_daily) // the route's progression: the daily field is played beside it
        _trackProgession(platform::ProgressionStatus::START);
    Session().ActiveZoom = false;
    m_screens->DestroyHome();
    Init();
}

// Sets up a level in an order that matters: refusal first, then the seed, the random goal, the
// counts, the managers and last the generator, whose signal wires the field. The state becomes
// PREPARE only once all that exists. A revival does not come through here; it keeps the field and
// the counts.
void GameManager::Init()
{
    const int level = _levelIndex();
    const std::optional<DifficultyData> difficulty = _levelDifficulty();
    if (!difficulty)
        return;

    // The day's field starts from the day's seed, whoever records it; a level watched
    // again is seeded by its recording.
    if (m_daily && !m_watched)
        engine::Random::Seed(m_daily->Seed);
    // Listeners may seed the random generator here. The goal is drawn just below and the field
    // after it, so raising this any later would leave the goal out of what the seed reproduces.
    SignalLevelStarting.Raise(level, *difficulty);
    _level().NumTries = 0;
    _level().HasRepair = false;
    m_difficultyData = *difficulty;
    // The record holds a range and the goal is one draw from it, so the same level can ask for
    // different numbers of boxes unless the seed is the same.
    m_current_goal = m_difficultyData.NumBoxToCollect.RandomValue();
    m_numCollected = 0;
    m_currentItemsOnBoard = 0;
    m_outcome = LevelOutcome{};
    m_outcome.Level = level;
    m_outcome.Goal = m_current_goal;
    m_levelStartTime = engine::Time::GameTime();

    // A HUD still playing its exit from the last level would be destroyed when that exit
    // ends, in the middle of this one: make a fresh one instead.
    m_screens->DropHidingHud();
    // The HUD can be null, and the level then runs without one. The score starts as "0/8" for a
    // goal of 8.
    if (game::TopIGController* hud = TopIGController())
    {
        hud->Reset();
        hud->SetScore("0/" + std::to_string(m_current_goal));
        hud->Init(m_daily && !m_watched);
    }
    if (EnemiesSpawnServices)
        EnemiesSpawnServices->Init(m_difficultyData,
                                   LevelGenerator ? LevelGenerator->Threats() : ThreatField{});
    if (MarkersServices)
    {
        // The last level's markers follow objects the generator is about to destroy: a
        // level started without going home first (straight after another) drops them too.
        MarkersServices->Clear();
        MarkersServices->Init(LevelGenerator);
    }
    if (LevelGenerator)
    {
        // The ship, the managers and the generator outlive a level. Without dropping the old
        // connections a second level would connect the handlers twice, and one pickup would count
        // as two boxes on board.
        m_levelSubscriptions.DisconnectAll();
        // Has to be connected before the Init call below, since the signal is raised inside that
        // call.
        m_levelSubscriptions.Add(
            LevelGenerator->SignalIsInited.Connect(this, &GameManager::_isLevelGeneratorInited));
        // Raises SignalIsInited before it returns: the field is wired when this ends.
        LevelGenerator->Init(m_difficultyData);
        // Every missile and pirate of the level may blow up at once (the pulse, the level's
        // end), and the ship with them: their explosions are made now, not in play.
        const std::size_t threats =
            LevelGenerator->AllMissiles().size() + LevelGenerator->AllPirates().size();
        // The one extra copy is for the ship: 12 missiles and 3 pirates ask for 16. The pool
        // survives from level to level and Prewarm only fills it up, so with 10 copies already
        // there it makes 6 more.
        if (ExplosionSpawnServices)
            ExplosionSpawnServices->Prewarm(threats + 1);
        // So may every one of them, and every pickup, wear a marker at once.
        if (MarkersServices)
            MarkersServices->Prewarm(threats + LevelGenerator->AllCollectible().size());
    }
    // Until _play changes this, the state checks keep missiles, enemies and markers still and
    // ignore pickups, while a tutorial or briefing is up.
    _level().State = GameState::PREPARE;

    // Level index 0 opens with the tutorial whoever asks. The request flag is cleared right after
    // it is read, so it holds for one level only, even when index 0 would have shown the tutorial
    // anyway.
    const bool showTutorial = level == 0 || m_replayTutorial;
    m_replayTutorial = false;
    if (!showTutorial)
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
    // Connected before the tutorial's Init, so that its end is heard however soon it comes. The
    // briefing later reuses the same connection, as the two overlays follow one another.
    m_overlayDone = tutorial->SignalOnSkipTuto.Connect(this, &GameManager::_playAfterTutorial);
    tutorial->Init();
}

// Runs inside LevelGenerator->Init, so the generator is certainly there and its lists can be
// handed on. Each manager's signals are connected before its Init, so that nothing raised during
// the setup is lost.
void GameManager::_isLevelGeneratorInited()
{
    if (CollectibleManager)
    {
        m_levelSubscriptions.Add(CollectibleManager->SignalOnGenerateCollectible.Connect(
            this, &GameManager::_onCollectibleGenerated));
        CollectibleManager->Init(m_difficultyData, LevelGenerator->AllCollectible());
    }
    if (PirateManager)
    {
        m_levelSubscriptions.Add(
            PirateManager->SignalGetCollectible.Connect(this, &GameManager::_onPirateGetCollectible));
        m_levelSubscriptions.Add(
            PirateManager->SignalActiveNewPirate.Connect(this, &GameManager::_onActiveNewPirate));
        PirateManager->Init(m_difficultyData, LevelGenerator->Threats());
    }
    // This is a pointer to the generator's list, not a copy: the generator has to outlive its use
    // in FixedUpdate.
    m_allMissilesAvailable = &LevelGenerator->AllMissiles();
    // The first box is asked for only after the pirates are set up, because
    // _onCollectibleGenerated passes it on to them as their target.
    if (CollectibleManager)
        CollectibleManager->GenerateCollectible(LevelObjectTypeEnum::COLLECTIBLE);
    m_numCollected = 0;
    m_currentItemsOnBoard = 0;
    if (MarkersServices)
        MarkersServices->UpdateTourControlMarker(false, nullptr, nullptr);
    if (SpaceShip)
    {
        m_levelSubscriptions.Add(SpaceShip->SignalIsDead.Connect(this, &GameManager::_onSpaceShipDead));
        m_levelSubscriptions.Add(SpaceShip->SignalSaveBoxes.Connect(this, &GameManager::_onSaveBoxes));
        m_levelSubscriptions.Add(
            SpaceShip->SignalGetCollectible.Connect(this, &GameManager::_onSpaceShipGetCollectible));
        // The ship is reset before it is switched on, so it does not become active with what the
        // last level left on it.
        SpaceShip->Reset();
        SpaceShip->Object().SetActive(true);
    }
}

void GameManager::_playAfterTutorial()
{
    // Released before _showMessage, which may store the briefing's connection in the same member.
    m_overlayDone.Disconnect();
    m_screens->Destroy(TutorialTemplate);
    _showMessage();
}

// Every way into play from Init passes here: after the tutorial, or directly when none is shown.
void GameManager::_showMessage()
{
    // Level indices 0 to 5 get a briefing, so the first six levels; index 6 and above start at
    // once. For a daily field the index is that of its difficulty, so the same limit applies
    // there.
    if (_levelIndex() > 5 || !GameMessageTemplate)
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
    m_overlayDone = briefing->SignalOnSkipMessage.Connect(this, &GameManager::_onSkipMessage);
    // For a goal of 8 the line reads as the localised word for collecting, then 8, then the box
    // icon. It can be built only now that Init has drawn the goal.
    briefing->Init(GameServices::Localise(Session(), LocaliseConstants::COLLECT) + " " +
                   std::to_string(m_current_goal) + " " + M_BOX_ICON);
}

void GameManager::_onSkipMessage()
{
    m_overlayDone.Disconnect();
    m_screens->Destroy(GameMessageTemplate);
    _play();
}

// Both a new level and a revival enter play here. Setting the state is enough, since the per-step
// hooks and the signal handlers check it themselves.
void GameManager::_play()
{
    _level().State = GameState::PLAYING;
}

// --- Pickups, thefts and the control tower --------------------------------------------------

void GameManager::_onCollectibleGenerated(Collectible* collectible)
{
    // Without a ship the marker call gets a null ship transform; the marker is still requested.
    engine::Transform* ship = SpaceShip ? &SpaceShip->GetTransform() : nullptr;
    if (MarkersServices)
        MarkersServices->UpdateMarker(true, &collectible->GetTransform(), ship, collectible->Type);
    // Only boxes attract pirates, and the newest one becomes their target. Boosters get a marker
    // and nothing more.
    if (collectible->Type == LevelObjectTypeEnum::COLLECTIBLE && PirateManager)
        PirateManager->ChangeTarget(&collectible->GetTransform());
}

// Boxes taken by the ship are only on board; they count towards the goal once _onSaveBoxes runs.
// Boosters act at once. Either way the marker goes and the object returns to its manager.
void GameManager::_onSpaceShipGetCollectible(Collectible* collectible)
{
    if (State() != GameState::PLAYING)
        return;
    switch (collectible->Type)
    {
    case LevelObjectTypeEnum::COLLECTIBLE:
        _playSound(&SoundManager::Collect);
        ++m_currentItemsOnBoard;
        // Unlike the count on board, this one is not emptied by a save: three boxes taken, saved,
        // then two more give 2 on board and 5 picked up.
        ++m_outcome.BoxesPickedUp;
        if (game::TopIGController* hud = TopIGController())
            hud->Collect();
        _sendMessage(PirateManager && PirateManager->IsPirateNearPlayer()
                         ? InGameMessageType::PLAYER_STOLE_FROM_PIRATE
                         : InGameMessageType::PLAYER_GET_ITEM);
        if (MarkersServices)
            MarkersServices->UpdateTourControlMarker(true, TourControlTransform, &SpaceShip->GetTransform());
        // A new box is asked for at each pickup, so there is one to fetch while others are still
        // on board. The taken one is released only at the end of this method.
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
    // The marker is found through the collectible, so it is switched off before the object is
    // released.
    if (MarkersServices)
        MarkersServices->DeactiveMarker(collectible);
    if (CollectibleManager)
        CollectibleManager->ReleaseCollectible(collectible);
}

// A theft changes neither the saved boxes nor those on board: the player loses that box, and a new
// one is generated in its place. A booster taken by a pirate just disappears, without sound,
// message or replacement.
void GameManager::_onPirateGetCollectible(Collectible* collectible)
{
    if (State() != GameState::PLAYING)
        return;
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
    // Pirates are stepped outside play too, so an arrival can be signalled in any state; only one
    // during play is announced.
    if (State() == GameState::PLAYING)
        _sendMessage(InGameMessageType::PIRATE_ARRIVE);
}

// Moves all boxes on board to the saved count at once. With a goal of 5, 3 saved and 4 on board,
// the count becomes 7, the board 0, and the level is won.
void GameManager::_onSaveBoxes()
{
    // Reaching the tower with nothing on board has no effect, neither sound nor message.
    if (State() != GameState::PLAYING || m_currentItemsOnBoard <= 0)
        return;
    _playSound(&SoundManager::SaveBox);
    m_numCollected += m_currentItemsOnBoard;
    m_currentItemsOnBoard = 0;
    // Written before the victory check, because _onVictory passes m_outcome to the listeners of
    // the level's end.
    m_outcome.BoxesSaved = m_numCollected;
    if (MarkersServices)
        MarkersServices->UpdateTourControlMarker(false, TourControlTransform, &SpaceShip->GetTransform());
    _showScore();
    if (game::TopIGController* hud = TopIGController())
        hud->Drop();
    if (m_numCollected < m_current_goal)
        _sendMessage(InGameMessageType::DROP);
    else
        _onVictory();
}

// --- The end of a level ---------------------------------------------------------------------

void GameManager::_showScore()
{
    // The goal is dropped from the text only after an overshoot: 5 saved of 5 shows "5/5", 7 of 5
    // shows "7".
    if (game::TopIGController* hud = TopIGController())
        hud->SetScore(m_numCollected > m_current_goal
                          ? std::to_string(m_numCollected)
                          : std::to_string(m_numCollected) + "/" + std::to_string(m_current_goal));
}

void GameManager::_onVictory()
{
    // The state tells whether the level has already ended, so a win and a death in the same step
    // cannot both be settled; the first one stands. _onSpaceShipDead has the same check.
    if (State() == GameState::GAMEOVER)
        return;
    if (m_watched)
    {
        _level().State = GameState::GAMEOVER;
        // The end is signalled for a watched level as well, and with its own counts: _endWatching
        // puts the earlier outcome back, so it has to come second.
        _endLevel(true);
        _endWatching();
        return;
    }
    if (m_daily)
    {
        // The day's field pays nothing and leaves the route where it is: its prize is
        // its time, on the day's board.
        _finishDaily(true);
        _level().State = GameState::GAMEOVER;
        _endLevel(true);
        const DailyRecord* record = GetScene().Service<DailyRecord>();
        // Without a record service or a stored best time, the time of this run is shown as the
        // best.
        const std::optional<double> best = record ? record->Of(m_daily->Day).BestTime : std::nullopt;
        m_screens->ShowDailyWin(m_dailyRanked, m_outcome.GameTime, best.value_or(m_outcome.GameTime));
        return;
    }
    Player& player = Session().Single<Player>();
    // Tracking and leaderboard come before WinLevel so that they report the level just played,
    // whatever WinLevel does to the player's index. The score is the index plus one: winning index
    // 0 scores 1.
    _trackProgession(platform::ProgressionStatus::COMPLETE);
    _addScoreToLeaderBorad(player.CurrLevel + 1);
    player.WinLevel(PlayerStore::OrDiscard(Database));
    _level().State = GameState::GAMEOVER;
    _endLevel(true);
    m_screens->ShowWin();
}

void GameManager::_onSpaceShipDead()
{
    if (State() == GameState::GAMEOVER)
        return;
    _level().State = GameState::GAMEOVER;
    // Copied into the outcome before the level's end is raised, and before a revival resets the
    // ship.
    m_outcome.Cause = SpaceShip ? SpaceShip->GetDeathCause() : DeathCause::NONE;
    if (m_watched)
    {
        _endLevel(false);
        _endWatching();
        return;
    }
    engine::Log::Info(std::string("[GameManager] The ship was destroyed by ") +
                      DeathCauseExtension::ToText(m_outcome.Cause));
    if (m_daily)
        _finishDaily(false);
    else
        _trackProgession(platform::ProgressionStatus::FAIL);
    _endLevel(false);
    // A daily run ends at its first loss: no revival for a field that pays nothing.
    m_screens->ShowLose(!m_daily);
}

void GameManager::AbandonLevel()
{
    if (m_watched)
    {
        StopWatching(); // the watched level's home button: back to the end screen
        return;
    }
    if (State() != GameState::PLAYING)
        return;
    _level().State = GameState::GAMEOVER;
    // A revival leaves the cause of the earlier death in the outcome, so it is cleared here:
    // giving up has no cause.
    m_outcome.Cause = DeathCause::NONE;
    engine::Log::Info("[GameManager] The level was abandoned for the home screen");
    // A daily run given up counts as lost: else every bad start could be left and played again.
    if (m_daily)
        _finishDaily(false);
    else
        _trackProgession(platform::ProgressionStatus::FAIL);
    _endLevel(false);
    // The briefing or tutorial may still be up over a level that has just begun.
    m_screens->Destroy(GameMessageTemplate);
    m_screens->Destroy(TutorialTemplate);
    m_screens->GoToHome();
}

void GameManager::_finishDaily(bool won)
{
    // The time _endLevel gives the level's outcome, so that the record and the board agree.
    const double seconds = engine::Time::GameTime() - m_levelStartTime;
    DailyRecord* record = GetScene().Service<DailyRecord>();
    // Without a record service the run counts as practice. Otherwise Finish decides whether this
    // was the ranked run, and the win screen is told the answer.
    m_dailyRanked = record && record->Finish(m_daily->Day, won, seconds);
    engine::Log::Info("[GameManager] The daily field of " + m_daily->DayText() + " was " +
                      (won ? "won" : "lost") + (m_dailyRanked ? ": the day's ranked run" : ": practice"));
}

// Fills in the outcome and announces it, but leaves the state alone: callers set GAMEOVER first,
// so listeners see an ended level. The time runs from the start made in Init, which a revival does
// not move, so all attempts on one field count together.
void GameManager::_endLevel(bool won)
{
    m_outcome.Ended = true;
    m_outcome.Won = won;
    m_outcome.GameTime = engine::Time::GameTime() - m_levelStartTime;
    SignalLevelEnded.Raise(m_outcome);
}

// --- Watching the last level again ----------------------------------------------------------

void GameManager::WatchAgain(int level, const DifficultyData& difficulty)
{
    // A second watch on top of the first would overwrite the kept values with those of the repeat,
    // and the real result would be lost.
    if (m_watched || State() != GameState::GAMEOVER)
    {
        engine::Log::Warning("[GameManager] No ended level to watch again");
        return;
    }
    auto watched = std::make_unique<WatchedLevel>();
    watched->Level = level;
    watched->Difficulty = difficulty;
    // Copied before Init, which sets the tries and the repair flag back to zero.
    watched->KeptState = Session().Level();
    watched->NumCollected = m_numCollected;
    watched->ItemsOnBoard = m_currentItemsOnBoard;
    watched->Goal = m_current_goal;
    watched->PlayedDifficulty = m_difficultyData;
    watched->Outcome = m_outcome;
    watched->StartTime = m_levelStartTime;
    // Must be set before Init, which then takes index and difficulty from it. Init therefore
    // cannot refuse for want of a record, and the hidden end screen is sure to get its level.
    m_watched = std::move(watched);
    engine::Log::Info("[GameManager] Level index " + std::to_string(level) + " is watched again");
    m_screens->HideEndScreen();
    Init();
}

void GameManager::StopWatching()
{
    if (!m_watched)
        return;
    // A stopped watch ends without SignalLevelEnded; listeners get only SignalWatchingEnded.
    _level().State = GameState::GAMEOVER;
    _endWatching();
}

void GameManager::_endWatching()
{
    // Moving the pointer out makes IsWatching false at once, while the local keeps the values
    // alive until they have been copied back.
    const std::unique_ptr<WatchedLevel> watched = std::move(m_watched);
    _level() = watched->KeptState;
    m_numCollected = watched->NumCollected;
    m_currentItemsOnBoard = watched->ItemsOnBoard;
    m_current_goal = watched->Goal;
    m_difficultyData = watched->PlayedDifficulty;
    m_outcome = watched->Outcome;
    m_levelStartTime = watched->StartTime;
    // A watch stopped early may still show its tutorial or briefing.
    m_overlayDone.Disconnect();
    m_screens->Destroy(GameMessageTemplate);
    m_screens->Destroy(TutorialTemplate);
    // The HUD still shows the repeat's score; this redraws it from the restored counts and goal,
    // so it has to follow them.
    _showScore();
    m_screens->ShowEndScreenAgain();
    // Raised last, so that listeners find the kept counts restored and the end screen back.
    SignalWatchingEnded.Raise();
}

bool GameManager::ReviveAsRecorded(bool paidWithLives)
{
    // The lose screen, where there is one (a replay plays as a start with no screens), is
    // still up: the level has not been revived since it was lost.
    const bool lost = m_outcome.Ended && !m_outcome.Won && State() == GameState::GAMEOVER;
    // A revival paid with lives needs only a lost level; one paid with a video must also pass
    // VideoMayRevive for the level's present state.
    if (!lost || (!paidWithLives && !VideoMayRevive(_level())))
    {
        engine::Log::Warning(std::string("[GameManager] A recorded revival ") +
                             (lost ? "a video may no longer buy" : "with no lost level to revive") + " is refused");
        return false;
    }
    _onTryAgain(paidWithLives);
    return true;
}

// Goes on with the same field: the goal, saved boxes, boxes on board and signal connections stay
// as they were at the death. Only the ship is reset and switched on again.
void GameManager::_onTryAgain(bool paidWithLives)
{
    ++_level().NumTries;
    // Once set it stays for the rest of the level, even if a later revival is paid with a video;
    // Init clears it.
    if (paidWithLives)
        _level().HasRepair = true;
    m_screens->DestroyLose();
    Session().ActiveZoom = false;
    if (SpaceShip)
    {
        SpaceShip->Reset();
        SpaceShip->Object().SetActive(true);
    }
    // Lets Outcome() count the time again, and makes ReviveAsRecorded refuse until the level is
    // lost once more.
    m_outcome.Ended = false;
    _play();
}

LevelOutcome GameManager::Outcome() const
{
    // Works on a copy, so asking during play does not write a running time into the stored
    // outcome.
    LevelOutcome outcome = m_outcome;
    if (!outcome.Ended)
        outcome.GameTime = engine::Time::GameTime() - m_levelStartTime;
    return outcome;
}

void GameManager::PlayExplosionFx(glm::vec2 position)
{
    if (ExplosionSpawnServices)
        ExplosionSpawnServices->PlayAt(position);
}

// --- Outside services -----------------------------------------------------------------------

void GameManager::_trackProgession(platform::ProgressionStatus status) const
{
    // Reports the player's route level, so the callers leave it out for daily and watched levels.
    if (Analytics* analytics = GetScene().Service<Analytics>())
        analytics->TrackProgession(status, std::to_string(Session().Single<Player>().CurrLevel));
}

void GameManager::_addScoreToLeaderBorad(std::int64_t score)
{
    if (Leaderboard* leaderboard = GetScene().Service<Leaderboard>())
        leaderboard->AddScore(score);
}

void GameManager::_sendMessage(InGameMessageType type)
{
    if (game::InGameMessage* radio = InGameMsg())
        radio->Show(type);
}

// The sound is named by a pointer to member, so callers can choose one without having a
// SoundManager; it is looked up only if the session has one.
void GameManager::_playSound(Sound SoundManager::*sound)
{
    if (SoundManager* manager = Session().Sound)
        manager->PlaySound(manager->*sound, true, 1.0f);
}

// --- The panels, through the screen router -------------------------------------------------

bool GameManager::HasPanel(const engine::Template* blueprint) const
{
    return m_screens->Has(blueprint);
}

std::size_t GameManager::PanelCount() const
{
    return m_screens->Count();
}

game::TutoUIController* GameManager::TutorialUIController()
{
    return m_screens->Tutorial();
}
game::LoseUIController* GameManager::LoseUIController()
{
    return m_screens->Lose();
}
game::WinUIController* GameManager::WinUIController()
{
    return m_screens->Win();
}
game::HomeUIController* GameManager::HomeUIController()
{
    return m_screens->Home();
}
game::TopIGController* GameManager::TopIGController()
{
    return m_screens->Hud();
}
game::GameMessageDisplayer* GameManager::GameMessage()
{
    return m_screens->Briefing();
}
game::LoginUIController* GameManager::LoginUIController()
{
    return m_screens->Login();
}
// The callback is installed once per radio panel and reads the counts when it is called, so it
// follows later saves and new goals. It captures this manager, which has to be alive whenever the
// radio asks.
game::InGameMessage* GameManager::InGameMsg()
{
    game::InGameMessage* radio = m_screens->Radio();
    // Its lines count the boxes left from this level's goal, whoever asks for one.
    if (radio && !radio->BoxRemains)
        radio->BoxRemains = [this] { return GetBoxRemains(); };
    return radio;
}

} // namespace game
