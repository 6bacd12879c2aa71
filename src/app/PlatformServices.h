// The outside services a run of the game talks to: the cloud store and sign-in (on one
// SQLite file in the data folder, or, when the configuration names a "cloud" address, on
// the hosted store with its copy and write queue in that file), the local game service,
// the analytics file and the rewarded-video stand-in. Deployment values come from
// "platform.json" in the data folder when there is one, defaults otherwise.
//
// Order of a run: construct, AddTo(scene) before the scene is built, Connect after it is
// built, Update once per frame, Disconnect before the scene goes. The store, the hosted
// store's network worker and the completion queue live here and outlive the backends,
// which the scene owns.
#pragma once

#include "platform/CompletionQueue.h"
#include "platform/PlatformConfig.h"
#include "platform/SetAsideSaves.h"

#include <memory>
#include <string>

namespace engine
{
class DataFolder;
class Scene;
class UiCanvas;
} // namespace engine

namespace platform
{
class CloudDatabase;
class EmbeddedRewardedVideo;
enum class WinPrize;
class SerialWorker;
class SqliteStore;
} // namespace platform

namespace game
{
class GameManager;
class GameSession;
class PlayerAuth;
class RewardedVideoOverlay;
} // namespace game

namespace game
{
struct Replay;
}

namespace app
{

class PlatformServices
{
public:
    // For session's run (which must outlive it). gameServiceUser: a local game-service
    // account to sign in with (empty: the one in the configuration, if any: the desktop
    // has no platform account of its own).
    PlatformServices(game::GameSession& session, const engine::DataFolder& folder,
                     const std::string& gameServiceUser);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // Registers every service in the scene under its interface type, seeds the store with
    // the shipped difficulty records on first run, and starts the cloud database door.
    void AddTo(engine::Scene& scene);
    // Links the built scene to the services: the rewarded-video overlay over every panel
    // and the cloud writes of the screens and of a won level.
    void Connect(engine::Scene& scene, game::GameManager& manager, engine::UiCanvas& canvas);
    // Once per frame: the video's time-out, the cloud store's retries of waiting writes,
    // then the completed requests' callbacks.
    void Update(float realSeconds);
    // Before the scene is destroyed.
    void Disconnect();
    // A won level's recording to the store, which may take the win only with it.
    void SubmitWonLevel(const game::Replay& replay, platform::WinPrize prize);
    // A day's ranked daily run, won, to the day's board (day: "YYYY-MM-DD").
    void SubmitDailyRun(const game::Replay& replay, const std::string& day);

    const platform::PlatformConfig& Config() const { return m_config; }

private:
    game::GameSession& m_session;
    std::string m_folder;
    std::string m_gameServiceUser;
    platform::PlatformConfig m_config;
    game::PlayerAuth& m_lastSignIn;     // the run's record of the last sign-in's kind
    platform::SetAsideSaves m_setAside; // damaged saves moved aside before they were read
    platform::CompletionQueue m_completions;
    std::unique_ptr<platform::SqliteStore> m_store;
    // The hosted store's requests, off the store's worker; stopped before the store, which
    // its last writes' sending still reads.
    std::unique_ptr<platform::SerialWorker> m_network;
    platform::EmbeddedRewardedVideo* m_video = nullptr; // owned by the scene
    platform::CloudDatabase* m_cloud = nullptr;         // owned by the scene
    game::RewardedVideoOverlay* m_overlay = nullptr;    // owned by the scene
};

} // namespace app
