// One run of the game's online side over a data folder, built from the real embedded
// backends: the SQLite store, the cloud database (seeded with the shipped difficulty
// records unless asked not to), the cloud sign-in and the local game service, plus the
// local sign-in file. Each backend exists twice over the same store, once with the run's
// fault plan and once without, and Faults switches between them, so a test can make a
// request fail and then see a retry succeed. The game service has the run's account
// (none by default) on both sides. A run has a game session of its own, so its
// DatabaseInterface, PlayerAuth and Player start afresh, as in a new process; a second run
// over the same folder is the next start of the game.
#pragma once

#include "game/online/DatabaseInterface.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerAuth.h"
#include "game/services/Analytics.h"
#include "game/session/GameSession.h"

#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Resources.h"
#include "platform/CompletionQueue.h"
#include "platform/FaultPlan.h"
#include "platform/FileAnalytics.h"
#include "platform/LocalGameService.h"
#include "platform/SqliteCloudAuth.h"
#include "platform/SqliteCloudDatabase.h"
#include "platform/SqliteStore.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace game::test
{

// Routes every request to the faulty or the clean backend.
class SwitchableDatabase final : public platform::CloudDatabase
{
public:
    SwitchableDatabase(platform::CloudDatabase& faulty, platform::CloudDatabase& clean, const bool& faults)
        : m_faulty(faulty), m_clean(clean), m_faults(faults)
    {}
    void GetValue(const std::string& path, ValueCallback callback) override
    {
        _current().GetValue(path, std::move(callback));
    }
    void SetValue(const std::string& path, const nlohmann::json& value) override
    {
        _current().SetValue(path, value);
    }
    void SetRawJson(const std::string& path, std::string json) override
    {
        _current().SetRawJson(path, std::move(json));
    }
    bool HasPendingWrites() const override
    {
        return m_faulty.HasPendingWrites() || m_clean.HasPendingWrites();
    }
    bool IsOffline() const override { return m_faults ? m_faulty.IsOffline() : m_clean.IsOffline(); }

private:
    platform::CloudDatabase& _current() { return m_faults ? m_faulty : m_clean; }
    platform::CloudDatabase& m_faulty;
    platform::CloudDatabase& m_clean;
    const bool& m_faults;
};

// Both sign-ins keep their users in the same store, so an account is the same user
// whichever of them signed it in.
class SwitchableAuth final : public platform::CloudAuth
{
public:
    SwitchableAuth(platform::CloudAuth& faulty, platform::CloudAuth& clean, const bool& faults)
        : m_faulty(faulty), m_clean(clean), m_faults(faults)
    {}
    void SignInAnonymously(AuthCallback callback) override
    {
        (m_faults ? m_faulty : m_clean).SignInAnonymously(std::move(callback));
    }
    void SignInWithServerAuthCode(const std::string& code, AuthCallback callback) override
    {
        (m_faults ? m_faulty : m_clean).SignInWithServerAuthCode(code, std::move(callback));
    }
    std::optional<platform::CloudUser> CurrentUser() const override
    {
        return m_clean.CurrentUser() ? m_clean.CurrentUser() : m_faulty.CurrentUser();
    }

private:
    platform::CloudAuth& m_faulty;
    platform::CloudAuth& m_clean;
    const bool& m_faults;
};

class SwitchableGameService final : public platform::GameService
{
public:
    SwitchableGameService(platform::GameService& faulty, platform::GameService& clean, const bool& faults)
        : m_faulty(faulty), m_clean(clean), m_faults(faults)
    {}
    void Initialise(const platform::GameServiceConfig& config) override
    {
        m_faulty.Initialise(config);
        m_clean.Initialise(config);
    }
    void Authenticate(DoneCallback callback) override { _current().Authenticate(std::move(callback)); }
    bool IsAuthenticated() const override { return _current().IsAuthenticated(); }
    std::string ServerAuthCode() const override { return _current().ServerAuthCode(); }
    void ReportScore(const std::string& id, std::int64_t score, DoneCallback callback) override
    {
        _current().ReportScore(id, score, std::move(callback));
    }
    void ShowLeaderboard(const std::string& id) override { _current().ShowLeaderboard(id); }
    void LoadScores(const std::string& id, int maxEntries, ScoresCallback callback) override
    {
        _current().LoadScores(id, maxEntries, std::move(callback));
    }

private:
    platform::GameService& _current() const { return m_faults ? m_faulty : m_clean; }
    platform::GameService& m_faulty;
    platform::GameService& m_clean;
    const bool& m_faults;
};

struct RunOptions
{
    platform::FaultPlan Faults;  // injected while OnlineRun::Faults is true
    std::string GameServiceUser; // empty: the desktop has no game-service account
    bool Seed = true;            // seed the shipped difficulty records into an empty store
};

struct OnlineRun
{
    static constexpr const char* DATABASE_FILE = "cloud.sqlite3";

    explicit OnlineRun(const std::string& folder, const RunOptions& options = {})
        : m_standalone(std::make_unique<GameSession>()), Folder(folder), Store(folder, DATABASE_FILE),
          FaultyDatabase(Store, Completions, options.Faults), CleanDatabase(Store, Completions),
          FaultyAuth(Store, Completions, options.Faults), CleanAuth(Store, Completions),
          FaultyGameService(Store, Completions, options.GameServiceUser, options.Faults),
          CleanGameService(Store, Completions, options.GameServiceUser), Analytics(folder)
    {
        if (options.Seed)
            CleanDatabase.SeedIfEmpty({_seed("Difficulties"), _seed("Difficulties_test")});
        _connect(*m_standalone);
        Settle(); // tables made and seeds written before the test begins
    }

    void _connect(GameSession& session)
    {
        PlayerAuth::UseFolder(session, Folder);
        DatabaseInterface::UseServices(session, Database, Auth, DATABASE_FILE);
    }

    // Serves every request and runs every completion, also those that the completions
    // themselves start (a sign-in that goes on to load the player), as frames would.
    void Settle()
    {
        do
            Store.Flush();
        while (Completions.DrainCompletions() > 0);
    }

    // Gives the scene (wired by AddSceneServices) the services the game's components reach
    // through it: its session's sign-in record and store front end on this run's folder
    // and store, and forwarders to the run's backends (the scene owns its services; the run
    // keeps the backends and must outlive the scene). The run's own session goes.
    void AddTo(engine::Scene& scene)
    {
        _connect(GameSession::Of(scene));
        m_standalone.reset();
        scene.AddService<platform::CloudAuth>(
            std::make_unique<SwitchableAuth>(FaultyAuth, CleanAuth, Faults));
        scene.AddService<platform::GameService>(
            std::make_unique<SwitchableGameService>(FaultyGameService, CleanGameService, Faults));
        scene.AddService(std::make_unique<game::Analytics>(Analytics));
    }

    // The stored value at path, read past any fault; null when there is none.
    nlohmann::json Stored(const std::string& path)
    {
        nlohmann::json value;
        CleanDatabase.GetValue(path, [&](const platform::DatabaseResult& result) {
            if (result.RawJson)
                value = nlohmann::json::parse(*result.RawJson);
        });
        Settle();
        return value;
    }
    // Writes a value straight into the store, as an earlier run or a damaged server left it.
    void Put(const std::string& path, const nlohmann::json& value)
    {
        CleanDatabase.SetValue(path, value);
        Settle();
    }
    // Signs this device's anonymous user in outside the game; its id.
    std::string SignInAnonymouslyNow()
    {
        CleanAuth.SignInAnonymously([](const platform::AuthResult&) {});
        Settle();
        return CleanAuth.CurrentUser() ? CleanAuth.CurrentUser()->Id : std::string();
    }

    // This run's profile, sign-in record and database front end until a scene has them.
    std::unique_ptr<GameSession> m_standalone;
    engine::DataFolder Folder;
    platform::CompletionQueue Completions;
    platform::SqliteStore Store;
    bool Faults = true; // requests go to the faulty backends
    platform::SqliteCloudDatabase FaultyDatabase;
    platform::SqliteCloudDatabase CleanDatabase;
    platform::SqliteCloudAuth FaultyAuth;
    platform::SqliteCloudAuth CleanAuth;
    SwitchableDatabase Database{FaultyDatabase, CleanDatabase, Faults};
    SwitchableAuth Auth{FaultyAuth, CleanAuth, Faults};
    platform::LocalGameService FaultyGameService;
    platform::LocalGameService CleanGameService;
    SwitchableGameService GameService{FaultyGameService, CleanGameService, Faults};
    platform::FileAnalytics Analytics;

private:
    static platform::SqliteCloudDatabase::SeedNode _seed(const char* node)
    {
        std::string json;
        engine::Resources().LoadText(std::string("difficulty/") + node, json);
        return {node, json};
    }
};

} // namespace game::test
