// The login screen over the hosted store's real client when the service cannot be
// reached (nothing listens, or it takes the connection and never answers): the screen
// says "offline" and offers its retry instead of waiting on, and frames go on meanwhile.
#include "game/screens/LoginUIController.h"
#include "scene/SceneServices.h"

#include "game/profile/PlayerAuth.h"
#include "game/services/GameServices.h"
#include "game/session/GameSession.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "platform/CloudSession.h"
#include "platform/CompletionQueue.h"
#include "platform/HttpCloudAuth.h"
#include "platform/LocalGameService.h"
#include "platform/SerialWorker.h"
#include "platform/SqliteStore.h"
#include "platform/support/SilentService.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace
{

// A loopback address nothing listens on: a port the system handed out, then closed.
std::string _deadServiceUrl()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, which asks bind to pick a free one. getsockname then writes the
    // chosen port back into this same struct, and the URL is built from it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The socket is closed without listen ever being called, so a connection to this port is
    // refused at once and the test need not sit through a timeout.
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// The login screen over a real sign-in at url; frames run, a few milliseconds apart, until
// it shows "offline" or a minute has passed. inFlight (none for nothing listening): true
// while the service holds the sign-in's connection unanswered.
void _loginUntilOffline(const std::string& url, const std::function<bool()>& inFlight)
{
    constexpr float M_ENTRY_S = 0.1f;
    engine::Log::SetEcho(false);
    platform::test::TempFolder folder;
    platform::CompletionQueue completions;
    platform::SqliteStore store(folder.Path(), "cloud.sqlite3");
    platform::SerialWorker network;
    engine::Scene scene;
    engine::Loop loop{scene};
    scene::SceneLoopHooks hooks;
    hooks.BeforePointer = [&](engine::Input&) {
        store.Flush();
        completions.DrainCompletions();
    };
    const scene::SceneServices services = scene::AddSceneServices(scene, loop, {}, std::move(hooks));
    game::GameSession& session = *services.Session;
    const engine::DataFolder data(folder.Path());
    game::PlayerAuth::UseFolder(session, data);
    auto cloud = std::make_shared<platform::CloudSession>(url, folder.Path() + "/credentials.json");

    scene.AddService<platform::CloudAuth>(
        std::make_unique<platform::HttpCloudAuth>(network, completions, cloud));
    scene.AddService<platform::GameService>(
        std::make_unique<platform::LocalGameService>(store, completions, std::string()));
    scene.CreateObject("GameServices").AddComponent<game::GameServices>();
    const engine::Template screen{"Login", [&](engine::GameObject& root) {
                                      auto& login = root.AddComponent<game::LoginUIController>();
                                      login.Animator = &root.AddComponent<engine::Animator>();
                                      auto entry = std::make_shared<engine::AnimationClip>(M_ENTRY_S, false);
                                      entry->AddEvent(M_ENTRY_S, "_onAnimationEnterFinished");
                                      login.Animator->AddState("Play", entry);
                                      engine::GameObject& info =
                                          scene.CreateObject("Info", &root.GetTransform());
                                      info.AddComponent<engine::RectTransform>().Stretch();
                                      login.TxtInfo = &info.AddComponent<engine::UiText>();
                                      engine::GameObject& retry =
                                          scene.CreateObject("Retry", &root.GetTransform());
                                      retry.AddComponent<engine::RectTransform>().Stretch();
                                      login.BtnRetry = &retry.AddComponent<engine::UiButton>();
                                  }};
    auto* login = scene.Instantiate(screen).GetComponent<game::LoginUIController>();
    login->Init();
    int framesWhileInFlight = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int frame = 0;
         frame < 30 || (login->TxtInfo->Text != "offline" && std::chrono::steady_clock::now() < giveUp);
         ++frame)
    {
        loop.Frame(0.02f);
        if (inFlight && inFlight() && login->TxtInfo->Text != "offline")
            ++framesWhileInFlight;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    EXPECT_EQ(login->TxtInfo->Text, "offline");
    EXPECT_TRUE(login->IsRetryOffered());
    if (inFlight)
    {
        // The client gave up by its own time-out, the service still holding on, and the
        // frames ran while the sign-in waited.
        EXPECT_TRUE(inFlight());
        EXPECT_GT(framesWhileInFlight, 1);
    }
    engine::Log::SetEcho(true);
}

TEST(LoginOffline, AServiceThatCannotBeReachedIsSaidOnTheScreenWithARetry)
{
    _loginUntilOffline(_deadServiceUrl(), nullptr);
}

TEST(LoginOffline, AServiceThatTakesTheConnectionAndNeverAnswersIsSaidOnTheScreenWithoutHoldingAFrame)
{
    platform::test::SilentService silent(std::chrono::minutes(2));
    _loginUntilOffline(silent.Url(), [&] { return silent.Accepted() > 0 && silent.Dropped() == 0; });
}

} // namespace
