#include "app/DevelopmentStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiText.h"
#include "game/camera/SimpleCameraZoom.h"
#include "game/core/GameState.h"
#include "game/flow/GameManager.h"
#include "game/profile/Player.h"
#include "game/services/Analytics.h"
#include "game/services/GameServices.h"
#include "game/session/GameSession.h"

#include <cstdio>
#include <string>

namespace app
{

DevelopmentStart::DevelopmentStart(game::GameSession& session, game::GameManager& manager,
                                   engine::UiCanvas& canvas, bool headless)
    : m_session(session), m_manager(manager), m_canvas(canvas), m_headless(headless)
{
    m_levelEnded = m_manager.SignalLevelEnded.Connect(this, &DevelopmentStart::_onLevelEnded);
}

DevelopmentStart::~DevelopmentStart() = default;

bool DevelopmentStart::Prepare(std::optional<int> level, bool startOnFirstFrame)
{
    if (!level)
        return true; // the route: the login screen opens on the controller's first frame
    // Level after level with no screen in between: the level's end is reported here. No
    // sign-in: no player record to write the level into, and the analytics the login
    // screen would have started are started here.
    m_isLevelStart = true;
    m_manager.HomeUIControllerTemplate = nullptr;
    m_manager.WinUIControllerTemplate = nullptr;
    m_manager.LoseUIControllerTemplate = nullptr;
    m_manager.LoginUIControllerTemplate = nullptr;
    m_manager.Database = nullptr;
    if (game::Analytics* analytics = m_manager.Object().GetScene().Service<game::Analytics>())
        analytics->Initialise();
    m_session.Single<game::Player>().CurrLevel = *level;
    if (!m_session.Services || !m_session.Services->LoadDefaultDifficulties())
    {
        engine::Log::Error("Development start: the shipped difficulty records could not be read");
        return false;
    }
    m_startPending = startOnFirstFrame;
    return true;
}

void DevelopmentStart::Update(const engine::Input& input)
{
    // The controller's own first frame (its Start) must have run before a level starts.
    if (m_startPending && engine::Time::FrameCount() > 0)
    {
        m_startPending = false;
        _startLevel();
        return;
    }
    // A level revived after its end (a replay's recorded revival) is in play again.
    if (!m_isLevelStart || !m_ended || m_headless || m_manager.State() != game::GameState::GAMEOVER)
        return;
    for (int i = 0; i < input.TouchCount(); ++i)
        if (input.GetTouch(i).Phase == engine::TouchPhase::BEGAN)
        {
            _startLevel();
            return;
        }
}

void DevelopmentStart::_startLevel()
{
    m_ended.reset();
    if (m_banner)
        m_banner->SetActive(false);
    // What the home screen's play would do before the level starts.
    if (game::Analytics* analytics = m_manager.Object().GetScene().Service<game::Analytics>())
        analytics->TrackProgession(platform::ProgressionStatus::START,
                                   std::to_string(m_session.Single<game::Player>().CurrLevel));
    m_session.ActiveZoom = false;
    if (m_daily)
        m_manager.PlayDaily(*m_daily);
    else
        m_manager.Init();
}

void DevelopmentStart::_onLevelEnded(const game::LevelOutcome& outcome)
{
    if (m_manager.IsWatching())
        return; // a level shown again is not played: its line was printed when it was
    m_ended = outcome;
    std::printf("%s\n", outcome.ToLine().c_str());
    std::fflush(stdout);
    engine::Log::Info(outcome.ToLine());
    if (m_headless || !m_isLevelStart)
        return; // on the route the win and lose screens say how it went
    if (!m_banner)
    {
        m_banner =
            &m_canvas.Root().GetScene().CreateObject("DevelopmentOutcome", &m_canvas.Root().GetTransform());
        auto& rect = m_banner->AddComponent<engine::RectTransform>();
        rect.AnchorMin = {0.0f, 0.3f};
        rect.AnchorMax = {1.0f, 0.45f};
        rect.SizeDelta = {0.0f, 0.0f};
        m_bannerText = &m_banner->AddComponent<engine::UiText>();
        m_bannerText->FontSize = 56.0f;
        m_bannerText->Bold = true;
    }
    m_bannerText->Text = outcome.Won ? "Level won! Tap for the next level" : "Ship lost. Tap to try again";
    m_bannerText->Color =
        outcome.Won ? glm::vec4(1.0f, 0.77f, 0.14f, 1.0f) : glm::vec4(1.0f, 0.45f, 0.35f, 1.0f);
    m_banner->SetActive(true);
}

} // namespace app
