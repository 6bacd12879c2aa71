/*
 * Links the cloud database to the session's profile and difficulty record. LoadPlayer takes the
 * signed-in user and requests the record; the answer reaches _onPlayerResult, and a found or new
 * record ends in _loadOrCreateMainPlayer, which also opens the way for field writes. Failures end
 * in _failPlayerLoad, which lets the user go so that a retry is possible. Difficulties load
 * separately under their own in-flight flag, but the node chosen depends on whether the player is
 * already loaded.
 */
#include "game/online/DatabaseInterface.h"

#include "game/online/DataBaseConstants.h"
#include "game/profile/Player.h"
#include "game/session/GameSession.h"

#include "engine/core/Log.h"
#include "platform/CloudDatabase.h"
#include "platform/DatabasePath.h"

#include <nlohmann/json.hpp>

#include <cassert>
#include <utility>

namespace game
{

void DatabaseInterface::UseServices(GameSession& session, platform::CloudDatabase& database,
                                    platform::CloudAuth& auth, std::string address)
{
    // The constructor is private, so std::make_unique could not call it; the session takes
    // ownership.
    session.Install(std::unique_ptr<DatabaseInterface>(
        new DatabaseInterface(session, database, auth, std::move(address))));
}

DatabaseInterface& DatabaseInterface::Of(GameSession& session)
{
    DatabaseInterface* database = Find(session);
    // Code that may run without the cloud should call Find and test for null instead.
    assert(database && "DatabaseInterface::UseServices must run before DatabaseInterface::Of");
    return *database;
}

DatabaseInterface* DatabaseInterface::Find(const GameSession& session)
{
    return session.Find<DatabaseInterface>();
}

void DatabaseInterface::UseServices(platform::CloudDatabase& database, platform::CloudAuth& auth,
                                    std::string address)
{
    UseServices(GameSession::Current(), database, auth, std::move(address));
}
DatabaseInterface& DatabaseInterface::Instance()
{
    return Of(GameSession::Current());
}
bool DatabaseInterface::HasInstance()
{
    return Find(GameSession::Current()) != nullptr;
}

DatabaseInterface::DatabaseInterface(GameSession& session, platform::CloudDatabase& database,
                                     platform::CloudAuth& auth, std::string address)
    : m_session(session), m_cloudDatabase(database), m_cloudAuth(auth), m_address(std::move(address))
{}

void DatabaseInterface::Init()
{
    if (m_isInited)
        return;
    engine::Log::Info("[DatabaseInterface.Init] Init the database at " + m_address);
    m_isInited = true;
}

void DatabaseInterface::LoadPlayer()
{
    engine::Log::Info("[DatabaseInterface.LoadPlayer] Try to load the player");
    Init();
    // A held user means the record is loaded or on its way, so a repeated call sends no request
    // and raises no signal.
    if (m_user)
        return;
    m_user = m_cloudAuth.CurrentUser();
    if (!m_user)
    {
        engine::Log::Error("[DatabaseInterface.LoadPlayer] Impossible to get the auth user");
        // This failure is raised before LoadPlayer returns, so listeners must be connected before
        // the call.
        _failPlayerLoad();
        return;
    }
    engine::Log::Info("[DatabaseInterface.LoadPlayer] The user has been created userID:" + m_user->Id);
    _loadPlayer();
}

void DatabaseInterface::_loadPlayer()
{
    engine::Log::Info("[DatabaseInterface._loadPlayer] Try to load player");
    // The id becomes one segment of the path: an id that is no plain node name (a '/'
    // would reach another node) fails the request instead of reading somewhere else.
    if (const std::string fault = platform::DatabasePath::CheckSegment(m_user->Id); !fault.empty())
    {
        engine::Log::Error("[DatabaseInterface._loadPlayer] Impossible to load players...user id: " + fault);
        _failPlayerLoad();
        return;
    }
    m_cloudDatabase.GetValue(_playerPath(),
                             [this, alive = m_lifetime.Watch()](const platform::DatabaseResult& result) {
                                 // A new run may have destroyed this object before the answer
                                 // comes, so the watch is tested before any member is used.
                                 if (!alive.expired())
                                     _onPlayerResult(result);
                             });
}

void DatabaseInterface::_onPlayerResult(const platform::DatabaseResult& result)
{
    switch (result.Status)
    {
    // A cancellation is not logged as an error, but it ends the load like a failure.
    case platform::RequestStatus::CANCELLED:
        _failPlayerLoad();
        return;
    case platform::RequestStatus::FAILURE:
        engine::Log::Error("[DatabaseInterface._loadPlayer] Impossible to load players..." + result.Error);
        _failPlayerLoad();
        return;
    case platform::RequestStatus::SUCCESS:
        break;
    }
    // Success without JSON means that nothing is stored at the path; this is the only case that
    // creates a record.
    if (!result.RawJson)
    {
        _createPlayer();
        return;
    }
    // A record that is not a JSON object is damaged, not missing: replacing it with a
    // new record would throw the player's progress away.
    std::optional<PlayerDB> record = PlayerDB::FromJson(*result.RawJson, _playerPath());
    if (!record)
    {
        engine::Log::Error("[DatabaseInterface._loadPlayer] Impossible to load players...the record at " +
                           _playerPath() + " is not a player record");
        _failPlayerLoad();
        return;
    }
    engine::Log::Info("[DatabaseInterface._loadPlayer] The player has been found and loaded");
    m_currentPlayerDB = std::move(*record);
    _loadOrCreateMainPlayer(false);
}

void DatabaseInterface::_createPlayer()
{
    m_currentPlayerDB = PlayerDB();
    // The outcome of this write is not awaited: the player counts as loaded at once, from the same
    // default record that is sent.
    m_cloudDatabase.SetRawJson(_playerPath(), m_currentPlayerDB.ToJson());
    engine::Log::Info("[DatabaseInterface._createPlayer] The main player " + m_user->Id + " is created");
    _loadOrCreateMainPlayer(true);
}

void DatabaseInterface::_loadOrCreateMainPlayer(bool isNew)
{
    engine::Log::Info("[DatabaseInterface._loadOrCreateMainPlayer] The main player is loaded");
    // The order matters: the profile is filled first, then writes are allowed, then listeners are
    // told. A listener can therefore read the profile and write fields straight away.
    m_session.Single<Player>().UpdateFrom(m_currentPlayerDB);
    m_isFullyInstanciate = true;
    SignalOnPlayerLoaded.Raise(isNew);
}

void DatabaseInterface::_failPlayerLoad()
{
    // Letting the user go makes the next LoadPlayer a fresh attempt, and keeps every
    // field write away from a record that was never loaded.
    m_user.reset();
    // Raised after the user is released, so a listener may call LoadPlayer again from its handler.
    SignalOnPlayerLoadFailed.Raise();
}

void DatabaseInterface::LoadDifficulties()
{
    engine::Log::Info("[DatabaseInterface._loadDifficulties] Try to load difficulties");
    if (m_difficultiesRequested)
        return;
    m_difficultiesRequested = true;
    // Before the player is loaded the account kind is unknown and the ordinary node is read. A
    // test account gets its own record only if this runs after SignalOnPlayerLoaded.
    const bool isTest = m_isFullyInstanciate && m_currentPlayerDB.IsTest;
    m_cloudDatabase.GetValue(isTest ? DataBaseConstants::DIFFICULTIES_TEST_DB_NAME
                                    : DataBaseConstants::DIFFICULTIES_DB_NAME,
                             [this, alive = m_lifetime.Watch()](const platform::DatabaseResult& result) {
                                 if (!alive.expired())
                                     _onDifficultiesResult(result);
                             });
}

void DatabaseInterface::_onDifficultiesResult(const platform::DatabaseResult& result)
{
    // Cleared before any signal is raised, so a listener can request the difficulties again from
    // its handler.
    m_difficultiesRequested = false;
    m_difficultiesRequestFailed = result.Status == platform::RequestStatus::FAILURE;
    switch (result.Status)
    {
    // Returning here leaves a record from an earlier request in place, whereas a failure discards
    // it.
    case platform::RequestStatus::CANCELLED:
        SignalOnDifficultiesLoadCancelled.Raise();
        return;
    case platform::RequestStatus::FAILURE:
        engine::Log::Error("[DatabaseInterface._loadDifficulties] Impossible to load difficulties..." +
                           result.Error);
        m_currentDifficultiesDB.reset();
        break;
    case platform::RequestStatus::SUCCESS:
        // An empty node is no record; a damaged one is logged by the parser and is none too.
        m_currentDifficultiesDB =
            result.RawJson ? DifficultiesDB::FromJson(*result.RawJson) : std::optional<DifficultiesDB>();
        if (m_currentDifficultiesDB)
            engine::Log::Info(
                "[DatabaseInterface._loadDifficulties] The difficulties has been found and loaded");
        break;
    }
    SignalOnDifficultiesLoaded.Raise();
}

void DatabaseInterface::UpdatePlayerValue(const std::string& paramName, int value)
{
    _write(paramName, value);
}

void DatabaseInterface::UpdatePlayerValue(const std::string& paramName, const std::string& value)
{
    _write(paramName, value);
}

// Without this overload a literal would pick the bool version, because pointer to bool is a
// standard conversion and is preferred to building a std::string. The pointer must not be null.
void DatabaseInterface::UpdatePlayerValue(const std::string& paramName, const char* value)
{
    _write(paramName, std::string(value));
}

void DatabaseInterface::UpdatePlayerValue(const std::string& paramName, bool value)
{
    _write(paramName, value);
}

void DatabaseInterface::UpdatePlayerValue(const std::string& paramName, float value)
{
    _write(paramName, value);
}

void DatabaseInterface::UpdatePlayerValue(const std::string& paramName, double value)
{
    _write(paramName, value);
}

// Each UpdatePlayerValue overload ends here. The JSON value keeps the argument's type, so the int
// 5 is written as a number and "5" as text.
void DatabaseInterface::_write(const std::string& paramName, const nlohmann::json& value)
{
    // Loaded implies initialised and a user held.
    if (!m_isFullyInstanciate)
    {
        engine::Log::Warning("[DatabaseInterface.UpdatePlayerValue] No player record is loaded; '" +
                             paramName + "' is not written");
        return;
    }
    // The name must be a single path segment; a '/' in it would reach a different node.
    if (const std::string fault = platform::DatabasePath::CheckSegment(paramName); !fault.empty())
    {
        engine::Log::Error("[DatabaseInterface.UpdatePlayerValue] Not written: field name " + fault);
        return;
    }
    // For user id "u1" and field "Gold" the path is users/u1/Gold. Only the database is written:
    // m_currentPlayerDB keeps the values it had when loaded.
    m_cloudDatabase.SetValue(_playerPath() + "/" + paramName, value);
}

void DatabaseInterface::ClaimShopVideoGold()
{
    // The same gate as in _write: without a loaded record the claim is dropped, not kept for
    // later.
    if (!m_isFullyInstanciate)
    {
        engine::Log::Warning("[DatabaseInterface.ClaimShopVideoGold] No player record is loaded; the video's "
                             "gold is not claimed");
        return;
    }
    m_cloudDatabase.ClaimShopVideoGold();
}

bool DatabaseInterface::HasPendingWrites() const
{
    return m_cloudDatabase.HasPendingWrites();
}

bool DatabaseInterface::IsOffline() const
{
    return m_cloudDatabase.IsOffline();
}

std::string DatabaseInterface::UserID() const
{
    return m_user ? m_user->Id : "-1";
}

// Requires a held user, as m_user is dereferenced unchecked. Callers run either between LoadPlayer
// taking the user and _failPlayerLoad releasing it, or after a completed load.
std::string DatabaseInterface::_playerPath() const
{
    return std::string(DataBaseConstants::USERS_DB_NAME) + "/" + m_user->Id;
}

} // namespace game
