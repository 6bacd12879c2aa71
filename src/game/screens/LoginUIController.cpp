/*
 * Runs the start of the game as a chain of answers: sign-in, player record, difficulty table, then
 * a timed signal that the login is done. Each step connects to its service's signals, sends the
 * request and returns, and the handler of the answer starts the next step. A handler that meets a
 * recoverable failure calls _offerRetry, which remembers the step so that _onRetry can resume
 * there without repeating the earlier ones. The session's stored AuthType selects the sign-in and
 * also decides what a refused game-service sign-in leads to.
 */
#include "game/screens/LoginUIController.h"

#include "game/online/AnonymouslyAuth.h"
#include "game/online/DatabaseInterface.h"
#include "game/online/GooglePlayAuth.h"
#include "game/profile/AuthTypeEnumExtension.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerAuth.h"
#include "game/screens/ShipSkin.h"
#include "game/services/Analytics.h"
#include "game/services/GameServices.h"
#include "game/text/LocaliseConstants.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "platform/CloudAuth.h"
#include "platform/GameService.h"
#include "platform/SetAsideSaves.h"

namespace game
{

// Defined here because the unique_ptr members need the complete GooglePlayAuth and AnonymouslyAuth
// to destroy them, and the header only declares those types.
LoginUIController::LoginUIController() = default;
LoginUIController::~LoginUIController() = default;

void LoginUIController::Awake()
{
    DefaultDisplayer::Awake();
    // The entry animation's event finds the handler by this name, so the string must stay equal to
    // the event's; otherwise the sign-in never begins.
    Object().SetOperation("_onAnimationEnterFinished", [this] { _onAnimationEnterFinished(); });
    if (BtnRetry)
    {
        m_retryClick = BtnRetry->SignalClick.Connect(this, &LoginUIController::_onRetry);
        BtnRetry->Object().SetActive(false);
    }
}

void LoginUIController::OnDestroy()
{
    m_playerRequest.DisconnectAll();
    m_difficultyRequest.DisconnectAll();
    m_retryClick.Disconnect();
}

void LoginUIController::Init()
{
    Show();
}

void LoginUIController::_onAnimationEnterFinished()
{
    // A replayed entry animation must not start a second sign-in. The flag is never cleared: a
    // retry goes through _onRetry and does not pass here.
    if (m_isStarted)
        return;
    m_isStarted = true;
    if (Analytics* analytics = GetScene().Service<Analytics>())
        analytics->Initialise();
    _showConnection(false);
    _signIn();
}

// Chooses by the kind of account stored: NONE, as on a first run, tries the game service just as
// GOOGLE_PLAY does, and kinds without a case of their own sign in anonymously. Also run again by a
// SIGN_IN retry, which therefore reads the stored kind afresh.
void LoginUIController::_signIn()
{
    switch (PlayerAuth::Of(Session()).AuthType)
    {
    case AuthTypeEnum::NONE:
    case AuthTypeEnum::GOOGLE_PLAY:
        _authWithGooglePlay();
        return;
    case AuthTypeEnum::GAME_CENTER:
        return; // there is no Game Center on this platform: nothing is tried
    default:
        _authAnonymously();
        return;
    }
}

void LoginUIController::_authWithGooglePlay()
{
    platform::GameService* gameService = GetScene().Service<platform::GameService>();
    platform::CloudAuth* cloudAuth = GetScene().Service<platform::CloudAuth>();
    if (!gameService || !cloudAuth)
    {
        engine::Log::Error(
            "[LoginUIController._authWithGooglePlay] The scene has no game service or cloud sign-in");
        return;
    }
    // Kept in a member because the attempt must live until its answer arrives; a retry replaces
    // the earlier attempt. The signal is connected before Auth, so an answer raised during that
    // call is heard too.
    m_googlePlayAuth = std::make_unique<GooglePlayAuth>(Session(), *gameService, *cloudAuth);
    m_authResult =
        m_googlePlayAuth->SignalHasAuthSucceed.Connect(this, &LoginUIController::_onGooglePlayAuth);
    m_googlePlayAuth->Auth();
}

// After a failure the stored kind decides: GOOGLE_PLAY gets the retry button, while any other
// kind, such as NONE, goes on to the anonymous sign-in without asking the player.
void LoginUIController::_onGooglePlayAuth(bool success)
{
    if (success)
        _initDatabase();
    else if (PlayerAuth::Of(Session()).AuthType == AuthTypeEnum::GOOGLE_PLAY)
    {
        // A returning game-service player keeps that account: an anonymous one would
        // start a second, empty record.
        engine::Log::Error("GooglePlay - Connexion error");
        _offerRetry(Step::SIGN_IN);
    }
    else
    {
        engine::Log::Info(
            "[LoginUIController] No game-service account on this device: signing in anonymously");
        _authAnonymously(); // a first run without the game service
    }
}

void LoginUIController::_authAnonymously()
{
    platform::CloudAuth* cloudAuth = GetScene().Service<platform::CloudAuth>();
    if (!cloudAuth)
    {
        engine::Log::Error("[LoginUIController._authAnonymously] The scene has no cloud sign-in");
        return;
    }
    m_anonymouslyAuth = std::make_unique<AnonymouslyAuth>(Session(), *cloudAuth);
    m_authResult =
        m_anonymouslyAuth->SignalHasAuthSucceed.Connect(this, &LoginUIController::_onAnonymouslyAuth);
    m_anonymouslyAuth->Auth();
}

void LoginUIController::_onAnonymouslyAuth(bool success)
{
    if (success)
        _initDatabase();
    else
        _offerRetry(Step::SIGN_IN); // the sign-in has logged why
}

// Reached after either sign-in and again by a LOAD_PLAYER retry, so Init is called once more on
// each such retry.
void LoginUIController::_initDatabase()
{
    if (!(Session().Find<DatabaseInterface>() != nullptr))
    {
        engine::Log::Error("[LoginUIController._initDatabase] The cloud database was not started");
        return;
    }
    DatabaseInterface& database = DatabaseInterface::Of(Session());
    database.Init();
    // Connections of an earlier request go first, otherwise a retry would have one answer handled
    // twice. The new ones are made before LoadPlayer so that an immediate answer is not missed.
    m_playerRequest.DisconnectAll();
    m_playerRequest.Add(database.SignalOnPlayerLoaded.Connect(this, &LoginUIController::_onPlayerLoaded));
    m_playerRequest.Add(
        database.SignalOnPlayerLoadFailed.Connect(this, &LoginUIController::_onPlayerLoadFailed));
    database.LoadPlayer();
}

void LoginUIController::_onPlayerLoaded(bool isNewPlayer)
{
    DatabaseInterface& database = DatabaseInterface::Of(Session());
    // One answer ends the request: a later raise of the same signals must not run the rest of the
    // sequence again.
    m_playerRequest.DisconnectAll();
    const std::string kind = AuthTypeEnumExtension::ToDescription(PlayerAuth::Of(Session()).AuthType);
    if (isNewPlayer)
        engine::Log::Info("LoginUIController - a new player (" + database.UserID() +
                          ") has been logged using" + kind);
    else
        engine::Log::Info("LoginUIController - user (" + database.UserID() + ") has been connected using" +
                          kind);
    m_isNewPlayer = isNewPlayer;
    // The ship behind the screen is the player's own from the moment the record is known.
    GiveShipSkin(Session(), Session().Single<Player>().CurrTextureIndex);
    _loadDifficulties();
}

void LoginUIController::_onPlayerLoadFailed()
{
    m_playerRequest.DisconnectAll();
    engine::Log::Warning(
        "[LoginUIController._onPlayerLoadFailed] The player record was not loaded; retry offered");
    _offerRetry(Step::LOAD_PLAYER);
}

// Asks for the difficulty table once the player record is in. A LOAD_DIFFICULTIES retry enters
// here, keeping the sign-in and the loaded player, and clears the old connections for the same
// reason as _initDatabase.
void LoginUIController::_loadDifficulties()
{
    DatabaseInterface& database = DatabaseInterface::Of(Session());
    m_difficultyRequest.DisconnectAll();
    m_difficultyRequest.Add(
        database.SignalOnDifficultiesLoaded.Connect(this, &LoginUIController::_onDifficultiesLoaded));
    m_difficultyRequest.Add(database.SignalOnDifficultiesLoadCancelled.Connect(
        this, &LoginUIController::_onDifficultiesLoadCancelled));
    database.LoadDifficulties();
}

// Sorts the answer into three outcomes: no table and a failed request offers a retry; a usable
// table goes on to play; a table that is absent without a failure, or that FormatDifficulties
// refuses, is replaced by the shipped records.
void LoginUIController::_onDifficultiesLoaded()
{
    DatabaseInterface& database = DatabaseInterface::Of(Session());
    m_difficultyRequest.DisconnectAll();
    // No level can start without the table, so the login stops here rather than going
    // home with none when the request went unanswered; the parser keeps the previous
    // table when it refuses a record.
    if (!database.Difficulties() && database.DifficultiesRequestFailed())
    {
        engine::Log::Error(
            "[LoginUIController._onDifficultiesLoaded] No difficulty record was loaded; retry offered");
        _offerRetry(Step::LOAD_DIFFICULTIES);
        return;
    }
    GameServices* services = Session().Services;
    if (!services)
    {
        engine::Log::Error("[LoginUIController._onDifficultiesLoaded] The scene has no GameServices");
        return;
    }
    // A stored record that is missing or damaged would stop every start here: the records
    // the game ships stand in for it.
    if (!database.Difficulties() || !services->FormatDifficulties(*database.Difficulties()))
    {
        // Only when the shipped records fail as well is the player held here, since a level would
        // then have no table to start from.
        if (!services->LoadDefaultDifficulties())
        {
            engine::Log::Error("[LoginUIController._onDifficultiesLoaded] The difficulty record could not be "
                               "read, nor the game's own; retry offered");
            _offerRetry(Step::LOAD_DIFFICULTIES);
            return;
        }
        engine::Log::Warning("[LoginUIController._onDifficultiesLoaded] The stored difficulty record cannot "
                             "be used: playing with the records the game ships");
    }
    _goToPlay();
}

void LoginUIController::_onDifficultiesLoadCancelled()
{
    m_difficultyRequest.DisconnectAll();
    engine::Log::Warning(
        "[LoginUIController._onDifficultiesLoadCancelled] The difficulty request was cancelled; "
        "retry offered");
    _offerRetry(Step::LOAD_DIFFICULTIES);
}

// Last step of the chain: refreshes the information line, then raises SignalLoginSucceed after a
// wait instead of at once.
void LoginUIController::_goToPlay()
{
    _showConnection(false); // the game may go on offline, on the last known copy
    // A damaged save moved aside is said long enough to be read.
    const platform::SetAsideSaves* setAside = GetScene().Service<platform::SetAsideSaves>();
    // The wait is 3 seconds when a save was set aside and 0.5 otherwise, also when the scene has
    // no SetAsideSaves. It depends on the save alone: offline with a save set aside, the line
    // reads offline but the wait is still 3 seconds.
    const float wait = setAside && setAside->Any() ? M_WAIT_AFTER_SET_ASIDE_S : M_WAIT_BEFORE_PLAY_S;
    // Dropped with the screen if it goes before its time.
    GetScene().GetRoutines().Start(Object(), wait, [this] { SignalLoginSucceed.Raise(); });
}

// Records the step to resume and shows why. The step is stored even without a button, so
// IsRetryOffered reports the failure either way.
void LoginUIController::_offerRetry(Step step)
{
    _showConnection(true);
    m_retryStep = step;
    if (BtnRetry)
        BtnRetry->Object().SetActive(true);
}

// Picks one message by priority: offline, then failed, then save set aside, and otherwise clears
// the line. A step that fails while offline therefore shows the offline text. The line is not
// followed continuously; it changes only when this is called.
void LoginUIController::_showConnection(bool failed)
{
    const platform::CloudAuth* cloudAuth = GetScene().Service<platform::CloudAuth>();
    // Either service reporting offline is enough, and one that is absent does not count as
    // offline.
    const bool offline = (cloudAuth && cloudAuth->IsOffline()) ||
                         (DatabaseInterface::Find(Session()) && DatabaseInterface::Find(Session())->IsOffline());
    const platform::SetAsideSaves* setAside = GetScene().Service<platform::SetAsideSaves>();
    const char* key = offline                       ? LocaliseConstants::OFFLINE
                      : failed                      ? LocaliseConstants::LOAD_FAILED
                      : setAside && setAside->Any() ? LocaliseConstants::SAVE_SET_ASIDE
                                                    : nullptr;
    if (TxtInfo)
        TxtInfo->Text = key ? GameServices::Localise(Session(), key) : std::string();
}

void LoginUIController::_onRetry()
{
    const Step step = m_retryStep;
    if (step == Step::NONE)
        return;
    // Cleared before the step runs, because the step may fail within the call and store a new one
    // through _offerRetry; clearing afterwards would wipe it. A second press meanwhile finds NONE
    // and does nothing.
    m_retryStep = Step::NONE;
    if (BtnRetry)
        BtnRetry->Object().SetActive(false);
    switch (step)
    {
    case Step::SIGN_IN:
        _signIn();
        return;
    // Resumes after the sign-in; a successful load then carries on to the difficulties by itself.
    case Step::LOAD_PLAYER:
        _initDatabase();
        return;
    case Step::LOAD_DIFFICULTIES:
        _loadDifficulties();
        return;
    case Step::NONE:
        return;
    }
}

} // namespace game
