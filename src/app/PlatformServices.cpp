#include "app/PlatformServices.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UiCanvas.h"
#include "game/flow/GameManager.h"
#include "game/online/DataBaseConstants.h"
#include "game/online/DatabaseInterface.h"
#include "game/profile/PlayerAuth.h"
#include "game/replay/ReplayCodec.h"
#include "game/screens/RunRefusedNotice.h"
#include "game/services/Analytics.h"
#include "game/services/Leaderboard.h"
#include "game/services/RewardedVideoOverlay.h"
#include "platform/CloudCredentials.h"
#include "platform/CloudSession.h"
#include "platform/EmbeddedRewardedVideo.h"
#include "platform/FileAnalytics.h"
#include "platform/HttpBoardReader.h"
#include "platform/HttpCloudAuth.h"
#include "platform/HttpCloudDatabase.h"
#include "platform/LocalGameService.h"
#include "platform/SerialWorker.h"
#include "platform/SqliteCloudAuth.h"
#include "platform/SqliteCloudDatabase.h"
#include "platform/SqliteStore.h"
#include "platform/StoreCheck.h"
#include "scene/RunRefusedNoticeElement.h"

namespace app
{
namespace
{
// The run's record of the last sign-in, read from this folder.
game::PlayerAuth& _lastSignIn(game::GameSession& session, const engine::DataFolder& folder)
{
    game::PlayerAuth::UseFolder(session, folder);
    return game::PlayerAuth::Of(session);
}
} // namespace

PlatformServices::PlatformServices(game::GameSession& session, const engine::DataFolder& folder,
                                   const std::string& gameServiceUser)
    : m_session(session), m_folder(folder.Path()), m_gameServiceUser(gameServiceUser),
      m_config(platform::PlatformConfig::Load(folder.PathOf("platform.json"))),
      m_lastSignIn(_lastSignIn(session, folder))
{
    // On the embedded store a player who signed in before is in the store's file: a file
    // that has none is damage, not a first start.
    const bool playerInStore = m_config.CloudUrl.empty() && m_lastSignIn.AuthType != game::AuthTypeEnum::NONE;
    if (std::string keptAs =
            platform::StoreCheck::SetAsideIfDamaged(folder.PathOf(m_config.DatabaseFile), playerInStore);
        !keptAs.empty())
        m_setAside.KeptAs.push_back(std::move(keptAs));
    m_store = std::make_unique<platform::SqliteStore>(m_folder, m_config.DatabaseFile);
}

// Defined here, where SqliteStore is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
PlatformServices::~PlatformServices() = default;

void PlatformServices::AddTo(engine::Scene& scene)
{
    scene.AddService(std::make_unique<platform::PlatformConfig>(m_config));

    // First run: the store starts with the difficulty records shipped with the game (on
    // the hosted store, its local copy does, for the time before the service answers).
    std::vector<platform::SqliteCloudDatabase::SeedNode> seeds;
    const engine::Resources resources;
    for (const char* node :
         {game::DataBaseConstants::DIFFICULTIES_DB_NAME, game::DataBaseConstants::DIFFICULTIES_TEST_DB_NAME})
    {
        std::string text;
        if (resources.LoadText(std::string("difficulty/") + node, text))
            seeds.push_back({node, std::move(text)});
        else
            engine::Log::Error(std::string("Platform: the shipped difficulty record '") + node +
                               "' is missing");
    }
    platform::CloudDatabase* cloudDatabase = nullptr;
    platform::CloudAuth* cloudAuth = nullptr;
    std::shared_ptr<platform::CloudSession> hosted; // the hosted store's session, when it is in use
    if (m_config.CloudUrl.empty())
    {
        auto database = std::make_unique<platform::SqliteCloudDatabase>(*m_store, m_completions);
        database->SeedIfEmpty(seeds);
        cloudDatabase = &scene.AddService<platform::CloudDatabase>(std::move(database));
        cloudAuth = &scene.AddService<platform::CloudAuth>(
            std::make_unique<platform::SqliteCloudAuth>(*m_store, m_completions));
    }
    else
    {
        engine::Log::Info("Platform: the cloud store is the hosted one at " + m_config.CloudUrl);
        const std::string credentials = m_folder + "/" + platform::CloudSession::CREDENTIALS_FILE;
        // Read once here, so that damaged credentials are moved aside before the first
        // sign-in and the login screen can say so.
        if (std::string keptAs = platform::CloudCredentials::Load(credentials).KeptAs; !keptAs.empty())
            m_setAside.KeptAs.push_back(std::move(keptAs));
        hosted = std::make_shared<platform::CloudSession>(m_config.CloudUrl, credentials);
        m_network = std::make_unique<platform::SerialWorker>();
        auto database =
            std::make_unique<platform::HttpCloudDatabase>(*m_store, *m_network, m_completions, hosted);
        database->SeedIfEmpty(seeds);
        cloudDatabase = &scene.AddService<platform::CloudDatabase>(std::move(database));
        cloudAuth = &scene.AddService<platform::CloudAuth>(
            std::make_unique<platform::HttpCloudAuth>(*m_network, m_completions, hosted));
    }
    m_cloud = cloudDatabase;
    platform::CloudDatabase& cloud = *cloudDatabase;
    platform::CloudAuth& auth = *cloudAuth;
    game::DatabaseInterface::UseServices(
        m_session, cloud, auth, m_config.CloudUrl.empty() ? m_config.DatabaseFile : m_config.CloudUrl);

    scene.AddService(std::make_unique<platform::SetAsideSaves>(m_setAside));

    const std::string user = m_gameServiceUser.empty() ? m_config.GameServiceUser : m_gameServiceUser;
    // The login keeps the kind of sign-in that succeeded last, so that a player never
    // leaves a record behind without asking: an account given now is not used.
    if (!user.empty() && m_lastSignIn.AuthType == game::AuthTypeEnum::ANONYMOUS)
        engine::Log::Warning("Platform: the game-service account '" + user + "' (" +
                             (m_gameServiceUser.empty() ? "platform.json" : "--game-service-user") +
                             ") is not used: this device's player signed in anonymously before and "
                             "stays that player");
    auto localGameService = std::make_unique<platform::LocalGameService>(
        *m_store, m_completions, user, platform::FaultPlan{}, m_config.GameServiceProvider);
    platform::LocalGameService& local = *localGameService;
    platform::GameService& gameService = scene.AddService<platform::GameService>(std::move(localGameService));
    platform::Analytics& analytics =
        scene.AddService<platform::Analytics>(std::make_unique<platform::FileAnalytics>(m_folder));
    scene.AddService(std::make_unique<game::Analytics>(analytics));
    // The game's view reads the hosted store's board of verified wins when that store is in
    // use, else the desktop game service's own.
    platform::BoardReader& board =
        hosted ? scene.AddService<platform::BoardReader>(
                     std::make_unique<platform::HttpBoardReader>(*m_store, *m_network, m_completions, hosted))
               : static_cast<platform::BoardReader&>(local);
    game::Leaderboard& leaderboard = scene.AddService(
        std::make_unique<game::Leaderboard>(gameService, board, m_lastSignIn, m_config.LeaderboardId));
    // The desktop's game service has no leaderboard view of its own: the game shows its own.
    local.SignalShowLeaderboard
        .Connect([&leaderboard](const std::string&) { leaderboard.OnServiceAsksForView(); })
        .Release();

    platform::RewardedVideoSettings video;
    video.StandInSeconds = m_config.AdStandInSeconds;
    video.TimeoutSeconds = m_config.AdTimeoutSeconds;
    auto rewarded = std::make_unique<platform::EmbeddedRewardedVideo>(m_completions, video);
    m_video = rewarded.get();
    scene.AddService<platform::RewardedVideo>(std::move(rewarded));
}

void PlatformServices::Connect(engine::Scene& scene, game::GameManager& manager, engine::UiCanvas& canvas)
{
    manager.Database = &game::DatabaseInterface::Of(m_session);
    // A won level the store did not count is told on screen, over the panels.
    game::RunRefusedNotice& notice = scene::AddRunRefusedNotice(canvas.Root());
    m_cloud->OnRunRefused(
        [&notice, alive = notice.Watch()](const platform::CloudDatabase::RunRefusal& refusal) {
            engine::Log::Warning("Platform: the cloud store did not count a won level (" + refusal.Reason +
                                 "): " + refusal.Detail);
            if (!alive.expired())
                notice.Tell(refusal.Reason, refusal.Detail);
        });
    // The overlay sits above every panel, outside the root group that a video switches off.
    engine::GameObject& overlay = scene.CreateObject("RewardedVideoOverlay", &canvas.Root().GetTransform());
    m_overlay = &overlay.AddComponent<game::RewardedVideoOverlay>();
    m_video->SetPresenter(m_overlay);
}

// The video and the cloud store are updated before the queue is drained, so completions they have
// queued by then are delivered in the same frame. The null checks let this run before AddTo and
// after Disconnect.
void PlatformServices::Update(float realSeconds)
{
    if (m_video)
        m_video->Update(realSeconds);
    if (m_cloud)
        m_cloud->Update(realSeconds);
    m_completions.DrainCompletions();
}

void PlatformServices::Disconnect()
{
    if (m_video)
        m_video->SetPresenter(nullptr);
    if (m_cloud)
        m_cloud->OnRunRefused(nullptr);
    m_video = nullptr;
    m_overlay = nullptr;
    m_cloud = nullptr;
}

void PlatformServices::SubmitWonLevel(const game::Replay& replay, platform::WinPrize prize)
{
    engine::Log::Info("Platform: the won level of index " + std::to_string(replay.Level) +
                      " goes to the cloud store" +
                      (prize == platform::WinPrize::TRIPLED_BY_VIDEO ? ", its prize tripled by a video"
                       : prize == platform::WinPrize::NOT_TAKEN      ? ", its prize never taken"
                                                                     : ""));
    if (m_cloud)
        m_cloud->SubmitRun(game::ReplayCodec::Encode(replay), prize);
}

void PlatformServices::SubmitDailyRun(const game::Replay& replay, const std::string& day)
{
    engine::Log::Info("Platform: the ranked daily run of " + day + " goes to the cloud store");
    if (m_cloud)
        m_cloud->SubmitDailyRun(game::ReplayCodec::Encode(replay), day);
}

} // namespace app
