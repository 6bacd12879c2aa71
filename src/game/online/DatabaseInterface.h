// The game's only door to the cloud database. It loads the signed-in user's player record
// into the profile (creating the record on the user's first sign-in), loads the difficulty
// record, and writes single fields of the player record right after the game changes
// them. One per run (the game session's); the app hands it the platform's database and sign-in services at
// start-up. Every result arrives on the main thread, from the completion queue's drain.
#pragma once

#include "game/core/DifficultiesDB.h"
#include "game/online/LifetimeToken.h"
#include "game/profile/PlayerDB.h"
#include "game/profile/PlayerStore.h"

#include "engine/core/Signal.h"
#include "platform/CloudAuth.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>

namespace platform
{
class CloudDatabase;
struct DatabaseResult;
} // namespace platform

namespace game
{

class GameSession;

class DatabaseInterface final : public PlayerStore
{
public:
    // The player record is in the profile; isNew: it was created just now (a first sign-in).
    engine::Signal<DatabaseInterface, bool> SignalOnPlayerLoaded;
    // The difficulty request has finished, with or without a record (see Difficulties).
    engine::Signal<DatabaseInterface> SignalOnDifficultiesLoaded;
    // The player load ended without a record: no signed-in user, a user id that cannot
    // name a node, a failed or cancelled request, or a stored record that is not a player
    // record. Nothing was written and no user is held: LoadPlayer may be called again.
    engine::Signal<DatabaseInterface> SignalOnPlayerLoadFailed;
    // The difficulty request was cancelled; SignalOnDifficultiesLoaded does not follow and
    // LoadDifficulties may be called again.
    engine::Signal<DatabaseInterface> SignalOnDifficultiesLoadCancelled;

    // Starts the instance of session's run over the platform's services (both must
    // outlive it); address names the database in the log. The app calls it once at
    // start-up; a test calls it once per simulated run, which drops the previous instance
    // and its listeners (answers still on their way to the old one are ignored).
    static void UseServices(GameSession& session, platform::CloudDatabase& database,
                            platform::CloudAuth& auth, std::string address);
    // The instance of session's run. UseServices must have run.
    static DatabaseInterface& Of(GameSession& session);
    // The instance of session's run, or null before UseServices (a scene without the
    // cloud, such as a test's, has none).
    static DatabaseInterface* Find(const GameSession& session);

    // The design's static names: the same for the newest game session (tests and tools).
    static void UseServices(platform::CloudDatabase& database, platform::CloudAuth& auth,
                            std::string address);
    static DatabaseInterface& Instance();
    static bool HasInstance();

    // Marks the database as set up (once; later calls do nothing).
    void Init();
    // Takes the signed-in user and loads its record at users/<user id>, creating a new one
    // when there is none; then SignalOnPlayerLoaded, or SignalOnPlayerLoadFailed. Does
    // nothing while a user is held (the player is loaded or being loaded).
    void LoadPlayer();
    // Loads "Difficulties_test" for a loaded test account, else "Difficulties"; then
    // SignalOnDifficultiesLoaded (also after a failure), or SignalOnDifficultiesLoadCancelled.
    // Does nothing while a difficulty request is on its way.
    void LoadDifficulties();

    // Sets users/<user id>/<paramName> without waiting for the outcome. Only once the
    // player record is loaded: a field written onto a record that was not loaded would
    // make a partial record that the next start takes for the player's own. paramName
    // must be a valid node name; a refused name or a write before the load is logged and
    // nothing is written.
    void UpdatePlayerValue(const std::string& paramName, int value) override;
    void UpdatePlayerValue(const std::string& paramName, const std::string& value) override;
    // A literal text, so that it is not taken for a truth value.
    void UpdatePlayerValue(const std::string& paramName, const char* value);
    void UpdatePlayerValue(const std::string& paramName, bool value);
    void UpdatePlayerValue(const std::string& paramName, float value);
    void UpdatePlayerValue(const std::string& paramName, double value);
    // Only once the player record is loaded, as a write.
    void ClaimShopVideoGold() override;

    // The held user's id, or "-1" when no user is held.
    std::string UserID() const;
    // The loaded difficulty record; none when the last request found none or failed.
    const std::optional<DifficultiesDB>& Difficulties() const { return m_currentDifficultiesDB; }
    // Whether the last difficulty request went unanswered (failed), rather than answered
    // with a node that holds no usable record.
    bool DifficultiesRequestFailed() const { return m_difficultiesRequestFailed; }
    // The player has been loaded and copied into the profile.
    bool IsFullyInstanciate() const { return m_isFullyInstanciate; }
    // The player record as it was loaded or created (the stored record at that moment).
    const PlayerDB& CurrentPlayerDB() const { return m_currentPlayerDB; }
    // Whether a field write has not landed in the database yet: it is kept and tried again
    // until it does, and until then the player's progress is not saved yet.
    bool HasPendingWrites() const;
    // Whether the database's service could not be reached at the last attempt (the game
    // then plays on the last known copy of the record).
    bool IsOffline() const;

private:
    DatabaseInterface(GameSession& session, platform::CloudDatabase& database, platform::CloudAuth& auth,
                      std::string address);

    void _loadPlayer();
    void _onPlayerResult(const platform::DatabaseResult& result);
    void _createPlayer();
    void _loadOrCreateMainPlayer(bool isNew);
    void _failPlayerLoad();
    void _onDifficultiesResult(const platform::DatabaseResult& result);
    void _write(const std::string& paramName, const nlohmann::json& value);
    std::string _playerPath() const;

    GameSession& m_session; // whose profile the loaded record fills
    platform::CloudDatabase& m_cloudDatabase;
    platform::CloudAuth& m_cloudAuth;
    std::string m_address;                                 // the database's address, for the log
    bool m_isInited = false;                               // Init has run
    std::optional<platform::CloudUser> m_user;             // the user whose record is loaded
    PlayerDB m_currentPlayerDB;                            // the loaded or created record
    std::optional<DifficultiesDB> m_currentDifficultiesDB; // none when none was found
    bool m_isFullyInstanciate = false;                     // loaded and copied into the profile
    bool m_difficultiesRequested = false;                  // a difficulty request is on its way
    bool m_difficultiesRequestFailed = false;              // the last one went unanswered
    LifetimeToken m_lifetime;                              // answers after a new run are dropped
};

} // namespace game
