// Every text the screens show reads against what is drawn behind it: at least 4.5:1, or 3:1
// for a large bold title, measured on the rendered pixels at both window sizes. Each text is
// drawn as it is, invisible, white and black: where white and black differ most are its
// glyphs' cores, and the contrast between each such pixel with and without the text is the
// text's against its background there. Inline icons are left out of the measure: they are pictures, not text.
#include "RenderedSceneFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiText.h"
#include "game/messages/GameMessageDisplayer.h"
#include "game/messages/TutoUIController.h"
#include "game/profile/Player.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/LoginUIController.h"
#include "game/screens/LoseUIController.h"
#include "game/screens/PauseCard.h"
#include "game/screens/SettingsUIController.h"
#include "game/screens/ShipShopController.h"
#include "game/screens/TopIGController.h"
#include "game/screens/WinUIController.h"
#include "game/services/GameServices.h"
#include "game/text/LocaliseConstants.h"
#include "scene/TemplateLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace
{

constexpr float M_LARGE_TITLE_SIZE = 54.0f; // reference units, bold: a title WCAG calls large
constexpr int M_LEAST_COVERAGE = 60;        // white against black, summed RGB: less is a faded text

float _channel(std::uint8_t value)
{
    const float c = value / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float _luminance(const std::uint8_t* rgba)
{
    return 0.2126f * _channel(rgba[0]) + 0.7152f * _channel(rgba[1]) + 0.0722f * _channel(rgba[2]);
}

float _contrast(const std::uint8_t* a, const std::uint8_t* b)
{
    const float la = _luminance(a), lb = _luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

void _collectTexts(engine::Transform& at, std::vector<engine::UiText*>& texts)
{
    for (engine::Transform* child : at.Children())
    {
        engine::GameObject& object = child->Owner();
        if (!object.ActiveInHierarchy())
            continue;
        if (engine::UiText* text = object.GetComponent<engine::UiText>(); text && !text->Text.empty())
            texts.push_back(text);
        _collectTexts(*child, texts);
    }
}

std::string _path(const engine::GameObject& object)
{
    const engine::Transform* parent = object.GetTransform().Parent();
    return parent ? _path(parent->Owner()) + "/" + object.Name() : object.Name();
}

class TextContrastTest : public RenderedSceneFixture
{
public:
    scene::GameScene& Game() { return m_game; }
    game::GameSession& Run() { return Session(); }
    void Step(int frames) { Frames(frames); }
    game::HomeUIController& Home(const game::GameManager& manager)
    {
        auto* home = Open(manager.HomeUIControllerTemplate).GetComponent<game::HomeUIController>();
        home->Init();
        return *home;
    }
    engine::GameObject& Open(const engine::Template* blueprint)
    {
        EXPECT_NE(blueprint, nullptr);
        return m_scene->Instantiate(*blueprint, &m_game.GameManager->GetTransform());
    }

protected:
    // The frame as drawn now, RGBA, without stepping the game.
    std::vector<std::uint8_t> Draw()
    {
        m_canvas->SetScreenSize(m_device.OutputSize());
        m_device.BeginFrame(SDL_Color{7, 11, 26, 255});
        m_world->Render();
        m_canvas->Render(m_device);
        const glm::ivec2 size = m_device.OutputSize();
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x * size.y * 4));
        EXPECT_EQ(SDL_RenderReadPixels(m_device.Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                       size.x * 4),
                  0);
        m_device.EndFrame();
        return pixels;
    }

    // Per pixel, how much drawing a text in white instead of black changes it (summed RGB).
    static std::vector<int> Coverage(const std::vector<std::uint8_t>& white,
                                     const std::vector<std::uint8_t>& black)
    {
        std::vector<int> coverage(white.size() / 4);
        for (std::size_t p = 0; p < coverage.size(); ++p)
            for (std::size_t c = 0; c < 3; ++c)
                coverage[p] += std::abs(white[p * 4 + c] - black[p * 4 + c]);
        return coverage;
    }

    // How much of the text shows at most, whatever its colour (summed RGB, 765 at full).
    int MostShown(engine::UiText& text)
    {
        const glm::vec4 color = text.Color;
        text.Color = glm::vec4(1.0f);
        const std::vector<std::uint8_t> white = Draw();
        text.Color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        const std::vector<std::uint8_t> black = Draw();
        text.Color = color;
        const std::vector<int> coverage = Coverage(white, black);
        return *std::max_element(coverage.begin(), coverage.end());
    }

    // The text's contrast against its background: the median over its glyphs' cores, found
    // by drawing the text in white and in black (the pixels that change most between the two
    // are fully covered by a glyph); 0 when it draws nothing on screen.
    float MeasuredContrast(engine::UiText& text)
    {
        const std::string shown = text.Text;
        const glm::vec4 color = text.Color;
        text.Text = std::regex_replace(shown, std::regex("<sprite index=[0-9]+>"), "");
        const std::vector<std::uint8_t> real = Draw();
        text.Color = glm::vec4(1.0f);
        const std::vector<std::uint8_t> white = Draw();
        text.Color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        const std::vector<std::uint8_t> black = Draw();
        text.Color = glm::vec4(0.0f);
        const std::vector<std::uint8_t> without = Draw();
        text.Text = shown;
        text.Color = color;

        const std::vector<int> coverage = Coverage(white, black);
        const int most = *std::max_element(coverage.begin(), coverage.end());
        if (most < M_LEAST_COVERAGE)
            return 0.0f;
        std::vector<float> ratios;
        for (std::size_t p = 0; p < coverage.size(); ++p)
            if (coverage[p] * 4 >= most * 3)
                ratios.push_back(_contrast(&real[p * 4], &without[p * 4]));
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2),
                         ratios.end());
        return ratios[ratios.size() / 2];
    }

    // Every visible text of the screen holds its contrast; returns how many were measured.
    int ExpectEveryTextReads(const char* screen, engine::GameObject& root)
    {
        std::vector<engine::UiText*> texts;
        _collectTexts(root.GetTransform(), texts);
        int measured = 0;
        for (engine::UiText* text : texts)
        {
            const float contrast = MeasuredContrast(*text);
            if (contrast == 0.0f)
                continue; // faded out or off screen
            ++measured;
            const float least = text->Bold && text->FontSize >= M_LARGE_TITLE_SIZE ? 3.0f : 4.5f;
            EXPECT_GE(contrast, least) << screen << ": " << _path(text->Object()) << " \"" << text->Text
                                       << "\" reads at " << contrast << ":1";
        }
        return measured;
    }
};

TEST_P(TextContrastTest, EveryScreensTextsReadAgainstWhatIsBehindThem)
{
    ASSERT_TRUE(StartLevel(6));
    game::Player& player = game::Player::Instance();
    game::GameManager& manager = *m_game.GameManager;
    struct Screen
    {
        const char* Name;
        engine::GameObject& (*Stage)(TextContrastTest&, game::GameManager&, game::Player&);
        void (*Settled)(TextContrastTest&, engine::GameObject&) = nullptr; // after its entry
    };
    const Screen screens[] = {
        {"hud",
         [](TextContrastTest&, game::GameManager& m, game::Player&) -> engine::GameObject& {
             return m.TopIGController()->Object();
         }},
        {"home",
         [](TextContrastTest& t, game::GameManager& m, game::Player& p) -> engine::GameObject& {
             p.Gold = 1234;
             p.Life = 3;
             return t.Home(m).Object();
         }},
        {"shop-short-of-gold",
         [](TextContrastTest& t, game::GameManager& m, game::Player& p) -> engine::GameObject& {
             p.Gold = 0;
             game::HomeUIController& home = t.Home(m);
             home.ShipShopController->Show();
             return home.ShipShopController->Object();
         }},
        {"shop",
         [](TextContrastTest& t, game::GameManager& m, game::Player& p) -> engine::GameObject& {
             p.Gold = 9000;
             p.ItemsUnlocked = "0,2";
             game::HomeUIController& home = t.Home(m);
             home.ShipShopController->Show();
             return home.ShipShopController->Object();
         }},
        {"settings",
         [](TextContrastTest& t, game::GameManager& m, game::Player&) -> engine::GameObject& {
             game::HomeUIController& home = t.Home(m);
             home.SettingsUIController->Manage();
             return home.SettingsUIController->Object();
         }},
        {"lose-lives",
         [](TextContrastTest& t, game::GameManager& m, game::Player& p) -> engine::GameObject& {
             p.Life = 5;
             engine::GameObject& lose = t.Open(m.LoseUIControllerTemplate);
             lose.GetComponent<game::LoseUIController>()->Init();
             return lose;
         }},
        {"lose-video",
         [](TextContrastTest& t, game::GameManager& m, game::Player& p) -> engine::GameObject& {
             p.Life = 0;
             engine::GameObject& lose = t.Open(m.LoseUIControllerTemplate);
             auto* screen = lose.GetComponent<game::LoseUIController>();
             screen->Ads = m.AdsManager; // as the game controller hands it over
             screen->Init();
             return lose;
         }},
        {"win",
         [](TextContrastTest& t, game::GameManager& m, game::Player&) -> engine::GameObject& {
             engine::GameObject& win = t.Open(m.WinUIControllerTemplate);
             win.GetComponent<game::WinUIController>()->Init();
             return win;
         }},
        {"login",
         [](TextContrastTest& t, game::GameManager&, game::Player&) -> engine::GameObject& {
             engine::GameObject& login = t.Open(t.Game().Templates->Find("LoginUIController"));
             login.GetComponent<game::LoginUIController>()->Init();
             return login;
         },
         // Once its entry has played: what it says when the store cannot be reached.
         [](TextContrastTest& t, engine::GameObject& login) {
             login.GetComponent<game::LoginUIController>()->TxtInfo->Text =
                 game::GameServices::Localise(t.Run(), game::LocaliseConstants::OFFLINE);
         }},
        {"briefing",
         [](TextContrastTest& t, game::GameManager& m, game::Player&) -> engine::GameObject& {
             engine::GameObject& briefing = t.Open(m.GameMessageTemplate);
             briefing.GetComponent<game::GameMessageDisplayer>()->Init(
                 game::GameServices::Localise(t.Run(), game::LocaliseConstants::COLLECT) +
                 " 7 <sprite index=3>");
             return briefing;
         }},
        {"tutorial",
         [](TextContrastTest& t, game::GameManager& m, game::Player&) -> engine::GameObject& {
             engine::GameObject& tutorial = t.Open(m.TutorialTemplate);
             tutorial.GetComponent<game::TutoUIController>()->Init();
             return tutorial;
         }},
        {"tutorial-controls",
         [](TextContrastTest& t, game::GameManager& m, game::Player&) -> engine::GameObject& {
             engine::GameObject& tutorial = t.Open(m.TutorialTemplate);
             auto* controls = tutorial.GetComponent<game::TutoUIController>();
             controls->Init();
             for (int frame = 0; frame < 60 * 10 && !controls->TakesTap(); ++frame)
                 t.Step(1);
             return tutorial;
         }},
        {"pause",
         [](TextContrastTest& t, game::GameManager&, game::Player&) -> engine::GameObject& {
             t.Game().PauseCard->Show();
             return t.Game().PauseCard->Object();
         }},
    };
    for (const Screen& screen : screens)
    {
        SCOPED_TRACE(screen.Name);
        const std::size_t before = m_game.GameManager->GetTransform().Children().size();
        engine::GameObject& root = screen.Stage(*this, manager, player);
        Frames(60);
        if (screen.Settled)
            screen.Settled(*this, root);
        ASSERT_TRUE(Screenshot(ScreenshotPath("contrast", screen.Name)));
        EXPECT_GT(ExpectEveryTextReads(screen.Name, root), 0) << "no text measured";
        if (m_game.PauseCard->IsShown())
            m_game.PauseCard->Resume();
        // Back to the play view for the next screen.
        const auto& children = m_game.GameManager->GetTransform().Children();
        const std::vector<engine::Transform*> opened(children.begin() + static_cast<std::ptrdiff_t>(before),
                                                     children.end());
        for (engine::Transform* panel : opened)
            m_scene->Destroy(panel->Owner());
        Frames(1);
    }
}

// The pause card over a level's briefing: nothing of the briefing, words or card, shows
// through the pause card.
TEST_P(TextContrastTest, ThePauseCardHidesTheBriefingUnderIt)
{
    ASSERT_TRUE(StartLevel(6));
    engine::GameObject& briefing = Open(m_game.GameManager->GameMessageTemplate);
    auto* message = briefing.GetComponent<game::GameMessageDisplayer>();
    message->Init(game::GameServices::Localise(Session(), game::LocaliseConstants::COLLECT) + " 7");
    Frames(60);
    ASSERT_GE(MostShown(*message->TxtMessage), 600) << "the briefing reads before the pause";
    m_game.PauseCard->Show();
    Frames(30);
    ASSERT_TRUE(Screenshot(ScreenshotPath("contrast", "pause-over-briefing")));

    // The briefing's card lies wholly under the pause card's middle: compare that part of
    // the screen with the briefing and without it.
    const std::vector<std::uint8_t> with = Draw();
    briefing.SetActive(false);
    const std::vector<std::uint8_t> without = Draw();
    briefing.SetActive(true);
    const glm::ivec2 size = m_device.OutputSize();
    int most = 0;
    for (int y = size.y * 25 / 100; y < size.y * 75 / 100; ++y)
        for (int x = size.x * 18 / 100; x < size.x * 82 / 100; ++x)
        {
            const std::size_t at = static_cast<std::size_t>((y * size.x + x) * 4);
            most =
                std::max(most, std::abs(with[at] - without[at]) + std::abs(with[at + 1] - without[at + 1]) +
                                   std::abs(with[at + 2] - without[at + 2]));
        }
    EXPECT_LE(most, 3) << "the briefing shows through the pause card";
    m_game.PauseCard->Resume();
}

INSTANTIATE_TEST_SUITE_P(BothWindowSizes, TextContrastTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
