// The login screen over the hosted store's real client when the service cannot be
// reached: the screen says "offline" and offers its retry instead of waiting on.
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
#include "platform/SqliteStore.h"
#include "platform/support/TempFolder.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace
{

// A loopback address nothing listens on: a port the system handed out, then closed.
std::string _deadServiceUrl()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

TEST(LoginOffline, AServiceThatCannotBeReachedIsSaidOnTheScreenWithARetry)
{
    constexpr float M_ENTRY_S = 0.1f;
    engine::Log::SetEcho(false);
    platform::test::TempFolder folder;
    platform::CompletionQueue completions;
    platform::SqliteStore store(folder.Path(), "cloud.sqlite3");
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
    auto cloud =
        std::make_shared<platform::CloudSession>(_deadServiceUrl(), folder.Path() + "/credentials.json");

    scene.AddService<platform::CloudAuth>(
        std::make_unique<platform::HttpCloudAuth>(store, completions, cloud));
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
    for (int frame = 0; frame < 30; ++frame)
        loop.Frame(0.02f);

    EXPECT_EQ(login->TxtInfo->Text, "offline");
    EXPECT_TRUE(login->IsRetryOffered());
    engine::Log::SetEcho(true);
}

} // namespace
