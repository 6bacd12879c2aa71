#include "scene/PanelTemplates.h"

#include "scene/SceneClips.h"
#include "scene/TemplateLibrary.h"
#include "scene/UiElements.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/messages/GameMessageDisplayer.h"
#include "game/messages/InGameMessage.h"
#include "game/messages/TutoUIController.h"
#include "game/pickups/CollectibleCollectedDisplayer.h"
#include "game/pickups/CollectibleContainerDisplayer.h"
#include "game/profile/Player.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/LoginUIController.h"
#include "game/screens/LoseUIController.h"
#include "game/screens/TopIGController.h"
#include "game/screens/WinUIController.h"
#include "game/services/GameServices.h"
#include "game/text/LocaliseConstants.h"

#include <memory>
#include <string>
#include <string_view>

namespace scene
{
namespace
{

using engine::HorizontalAlignment;

const glm::vec4 M_CYAN{0.55f, 0.93f, 1.0f, 1.0f};   // labels on the player's side
const glm::vec4 M_AMBER{1.0f, 0.77f, 0.14f, 1.0f};  // the pilot's colour, for titles
const glm::vec4 M_DIM{0.027f, 0.043f, 0.1f, 0.78f}; // deep space over the world behind a screen

constexpr float M_HUD_HEIGHT = 220.0f; // the strip art is 1080×220
constexpr float M_SLOT_SIZE = 84.0f;
constexpr float M_SLOT_GAP = 12.0f;
constexpr float M_MARGIN = 44.0f;

// An animator on the object with the named states of clips.
engine::Animator& _addAnimator(engine::GameObject& object, const SceneClips& clips,
                               std::initializer_list<std::pair<const char*, std::vector<std::string>>> states)
{
    auto& animator = object.AddComponent<engine::Animator>();
    for (const auto& [state, fallbackEvents] : states)
        animator.AddState(state, clips.State(state, fallbackEvents));
    return animator;
}

// A panel's root: stretched over the screen, with an opacity its clips fade.
engine::RectTransform& _panelRoot(engine::GameObject& root)
{
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.Stretch();
    root.AddComponent<engine::Opacity>();
    return rect;
}

std::string _text(const char* key)
{
    return game::GameServices::Localise(key);
}

// The HUD strip at the top of the play view: goal label over the score on the left, cargo
// label over the slot row on the right.
void _buildTopIG(engine::GameObject& root, const SceneClips& hudClips, const SceneClips& slotClips, int slots)
{
    auto& hud = root.AddComponent<game::TopIGController>();
    hud.Rect = &_panelRoot(root);
    hud.Animator = &_addAnimator(root, hudClips, {{"Play", {}}, {"Hide", {"IsHidden"}}});

    engine::UiImage& strip = AddImage(
        root, "Strip", UiPlace::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, M_HUD_HEIGHT}),
        "ui/hud-strip.svg");
    engine::GameObject& bar = strip.Object();
    hud.TxtObjectif = &AddText(bar, "Objectif", UiPlace::At({0, 1}, {0, 1}, {M_MARGIN, -22}, {360, 44}), "",
                               {30.0f, true, M_CYAN, HorizontalAlignment::LEFT});
    hud.TxtScore = &AddText(bar, "Score", UiPlace::At({0, 1}, {0, 1}, {M_MARGIN, -64}, {360, 92}), "",
                            {76.0f, true, glm::vec4(1.0f), HorizontalAlignment::LEFT});
    hud.TxtCargo = &AddText(bar, "Cargo", UiPlace::At({1, 1}, {1, 1}, {-M_MARGIN, -22}, {420, 44}), "",
                            {30.0f, true, M_CYAN, HorizontalAlignment::RIGHT});

    const float rowWidth = slots * M_SLOT_SIZE + (slots - 1) * M_SLOT_GAP;
    engine::GameObject& row =
        AddElement(bar, "Slots", UiPlace::At({1, 1}, {1, 1}, {-M_MARGIN, -76}, {rowWidth, M_SLOT_SIZE}));
    auto& container = row.AddComponent<game::CollectibleContainerDisplayer>();
    for (int i = 0; i < slots; ++i)
    {
        const std::string name = "Slot" + std::to_string(i);
        engine::GameObject& slot =
            AddElement(row, name.c_str(),
                       UiPlace::At({0, 0.5f}, {0, 0.5f}, {i * (M_SLOT_SIZE + M_SLOT_GAP), 0.0f},
                                   {M_SLOT_SIZE, M_SLOT_SIZE}));
        AddImage(slot, "Empty", UiPlace::Stretch(), "ui/cargo-slot-empty.svg");
        engine::UiImage& full = AddImage(slot, "Full", UiPlace::Stretch(), "ui/cargo-slot-full.svg");
        full.Object().AddComponent<engine::Opacity>().Value = 0.0f; // empty until a box is loaded
        auto& displayer = slot.AddComponent<game::CollectibleCollectedDisplayer>();
        displayer.Animator = &_addAnimator(slot, slotClips, {{"Collect", {}}, {"Drop", {}}});
        container.AllBoxes.push_back(&displayer);
    }
    hud.CollectibleContainerDisplayer = &container;
}

// A screen over a dimmed world: everything but the dim sits in "Content", which the
// panel clips scale and slide.
engine::GameObject& _screenContent(engine::GameObject& root)
{
    AddImage(root, "Dim", UiPlace::Stretch(), "", M_DIM);
    return AddElement(root, "Content", UiPlace::Stretch());
}

void _buildLogin(engine::GameObject& root, const SceneClips& clips)
{
    auto& login = root.AddComponent<game::LoginUIController>();
    login.Rect = &_panelRoot(root);
    engine::GameObject& content = _screenContent(root);
    AddImage(content, "Logo", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {900, 324}), "ui/logo.svg");
    login.TxtInfo = &AddText(content, "Info", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {900, 80}),
                             "", {40.0f, false, M_CYAN});
    login.BtnRetry =
        &AddButton(content, "Retry", UiPlace::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 320}, {480, 150}),
                   "ui/button-secondary.svg", "", 48.0f);
    AddImage(login.BtnRetry->Object(), "Icon", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110}),
             "ui/icon-play.svg");
    login.Animator =
        &_addAnimator(root, clips, {{"Play", {"_onAnimationEnterFinished"}}, {"Hide", {"IsHidden"}}});
}

void _buildHome(engine::GameObject& root, const SceneClips& clips)
{
    auto& home = root.AddComponent<game::HomeUIController>();
    home.Rect = &_panelRoot(root);
    home.Animator = &_addAnimator(root, clips, {{"Play", {}}, {"Hide", {"IsHidden"}}});
    // The world shows through: the ship sits in the middle of the close-up shot.
    engine::GameObject& content = AddElement(root, "Content", UiPlace::Stretch());
    AddImage(content, "Logo", UiPlace::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -200}, {860, 310}), "ui/logo.svg");
    // FIXME: the home screen has no field for this label yet, so the level number is put in
    // when the screen is made (it is made afresh each time it opens); the screen should
    // write it in its Init.
    std::string tapToPlay = _text(game::LocaliseConstants::TAP_TO_PLAY);
    const std::string_view tag = game::LocaliseConstants::TAG_NUM_LEVEL;
    if (const std::size_t at = tapToPlay.find(tag); at != std::string::npos)
        tapToPlay.replace(at, tag.size(), std::to_string(game::Player::Instance().CurrLevel + 1));
    engine::UiButton& play =
        AddButton(content, "Play", UiPlace::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 280}, {640, 200}),
                  "ui/button-primary.svg", tapToPlay, 60.0f);
    play.SignalClick.Connect([&home] { home.Play(); }).Release();
}

// The lose and win screens: a banner, a title and the button that takes the player on.
template <typename Screen>
void _buildEndScreen(engine::GameObject& root, const SceneClips& clips, const char* banner, const char* title,
                     const char* buttonLabel)
{
    auto& screen = root.AddComponent<Screen>();
    screen.Rect = &_panelRoot(root);
    screen.Animator = &_addAnimator(root, clips, {{"Play", {}}, {"Hide", {"IsHidden"}}});
    engine::GameObject& content = _screenContent(root);
    AddImage(content, "Banner", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 360}, {900, 260}), banner);
    AddText(content, "Title", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {900, 110}), _text(title),
            {72.0f, true, M_AMBER});
    engine::UiButton& next =
        AddButton(content, "Continue", UiPlace::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 320}, {560, 175}),
                  "ui/button-primary.svg", _text(buttonLabel), 54.0f);
    next.SignalClick.Connect([&screen] { screen.Hide(); }).Release();
}

// The briefing: a card in the middle of the screen; a tap anywhere dismisses it.
void _buildGameMessage(engine::GameObject& root, const SceneClips& clips)
{
    auto& message = root.AddComponent<game::GameMessageDisplayer>();
    message.Rect = &_panelRoot(root);
    message.Animator = &_addAnimator(root, clips, {{"Play", {}}, {"Hide", {"OnHidden"}}});
    auto& tap = root.AddComponent<engine::UiButton>();
    tap.PressedTint = glm::vec4(1.0f);
    tap.SignalClick.Connect([&message] { message.OnScreenClick(); }).Release();
    engine::GameObject& content = _screenContent(root);
    AddImage(content, "Card", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 800}), "ui/panel.svg");
    message.TxtMessage =
        &AddText(content, "Message", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {540, 360}), "",
                 {64.0f, true, glm::vec4(1.0f)});
    AddImage(content, "Tap", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -230}, {150, 150}), "ui/tap.svg");
}

// The tutorial: an instruction card, then a hand on each half of the screen with its
// caption; a tap at the controls step ends it.
void _buildTutorial(engine::GameObject& root, const SceneClips& clips)
{
    auto& tutorial = root.AddComponent<game::TutoUIController>();
    tutorial.Rect = &_panelRoot(root);
    tutorial.Animator = &_addAnimator(root, clips,
                                      {{"IDLE", {"IsReady"}},
                                       {"START", {"OnNextAnim"}},
                                       {"SHOW_INSTRUCTION", {"OnNextAnim"}},
                                       {"HIDE_INSTRUCTION", {"OnNextAnim"}},
                                       {"SHOW_COMMAND", {}},
                                       {"HIDE_COMMAND", {"OnNextAnim"}},
                                       {"END", {"OnHidden"}}});
    auto& tap = root.AddComponent<engine::UiButton>();
    tap.PressedTint = glm::vec4(1.0f);
    tap.SignalClick.Connect([&tutorial] { tutorial.OnScreenClick(); }).Release();
    AddImage(root, "Dim", UiPlace::Stretch(), "", glm::vec4(M_DIM.r, M_DIM.g, M_DIM.b, 0.5f));

    engine::GameObject& instruction = AddElement(root, "Instruction", UiPlace::Stretch());
    instruction.AddComponent<engine::Opacity>().Value = 0.0f;
    AddImage(instruction, "Card", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {720, 900}),
             "ui/panel.svg");
    tutorial.TxtInstruction =
        &AddText(instruction, "Text", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {600, 700}), "",
                 {52.0f, false, glm::vec4(1.0f)});

    engine::GameObject& command = AddElement(root, "Command", UiPlace::Stretch());
    command.AddComponent<engine::Opacity>().Value = 0.0f;
    AddImage(command, "HandLeft", UiPlace::At({0.25f, 0.3f}, {0.5f, 0.5f}, {0, 0}, {300, 300}),
             "ui/hand-left.svg");
    AddImage(command, "HandRight", UiPlace::At({0.75f, 0.3f}, {0.5f, 0.5f}, {0, 0}, {300, 300}),
             "ui/hand-right.svg");
    tutorial.TxtTapLeft =
        &AddText(command, "TapLeft", UiPlace::At({0.25f, 0.3f}, {0.5f, 0.5f}, {0, 260}, {480, 160}), "",
                 {44.0f, true, M_CYAN});
    tutorial.TxtTapRight =
        &AddText(command, "TapRight", UiPlace::At({0.75f, 0.3f}, {0.5f, 0.5f}, {0, 260}, {480, 160}), "",
                 {44.0f, true, M_CYAN});
}

// The radio pop-up under the HUD strip: a frame with the speaker's portrait and the line.
void _buildInGameMsg(engine::GameObject& root, const SceneClips& clips)
{
    auto& radio = root.AddComponent<game::InGameMessage>();
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.AnchorMin = rect.AnchorMax = {0.5f, 1.0f};
    rect.Pivot = {0.5f, 1.0f};
    rect.AnchoredPosition = {0.0f, -M_HUD_HEIGHT - 20.0f};
    rect.SizeDelta = {900.0f, 280.0f};
    root.AddComponent<engine::Opacity>().Value = 0.0f; // shown by its "Show" state
    radio.Animator = &_addAnimator(root, clips, {{"Show", {"IsFinished"}}});
    radio.PiloteSprite = "ui/portrait-pilot.svg";
    radio.BaseSprite = "ui/portrait-base.svg";
    radio.PirateSprite = "ui/portrait-pirate.svg";
    AddImage(root, "Frame", UiPlace::Stretch(), "ui/radio-frame.svg");
    // The speaker's glow spills a little past the portrait, under it.
    radio.GlowImg = &AddImage(root, "Glow", UiPlace::At({0, 0.5f}, {0, 0.5f}, {-6, 0}, {292, 292}),
                              "effects/speaker-glow.svg");
    radio.CharacterImg = &AddImage(root, "Portrait", UiPlace::At({0, 0.5f}, {0, 0.5f}, {34, 0}, {212, 212}),
                                   radio.PiloteSprite);
    radio.Txt = &AddText(root, "Message", UiPlace::At({0, 0.5f}, {0, 0.5f}, {280, 0}, {580, 220}), "",
                         {40.0f, false, glm::vec4(1.0f), HorizontalAlignment::LEFT});
}

} // namespace

PanelTemplates AddPanelTemplates(TemplateLibrary& library, const HudSettings& hud)
{
    // Shared by every instance: clips never change while they play.
    const auto hudClips = std::make_shared<SceneClips>(SceneClips::Load("Hud"));
    const auto slotClips = std::make_shared<SceneClips>(SceneClips::Load("CargoSlot"));
    const auto panelClips = std::make_shared<SceneClips>(SceneClips::Load("Panel"));
    const auto loginClips = std::make_shared<SceneClips>(SceneClips::Load("Login"));
    const auto briefingClips = std::make_shared<SceneClips>(SceneClips::Load("Briefing"));
    const auto tutorialClips = std::make_shared<SceneClips>(SceneClips::Load("Tutorial"));
    const auto radioClips = std::make_shared<SceneClips>(SceneClips::Load("Radio"));

    PanelTemplates panels;
    const int slots = hud.CargoSlots;
    panels.TopIG = &library.Add("TopIGController", [hudClips, slotClips, slots](engine::GameObject& root) {
        _buildTopIG(root, *hudClips, *slotClips, slots);
    });
    panels.Login = &library.Add("LoginUIController",
                                [loginClips](engine::GameObject& root) { _buildLogin(root, *loginClips); });
    panels.Home = &library.Add("HomeUIController",
                               [panelClips](engine::GameObject& root) { _buildHome(root, *panelClips); });
    panels.Lose = &library.Add("LoseUIController", [panelClips](engine::GameObject& root) {
        _buildEndScreen<game::LoseUIController>(root, *panelClips, "ui/lose-banner.svg",
                                                game::LocaliseConstants::TRY_AGAIN,
                                                game::LocaliseConstants::CONTINUE);
    });
    panels.Win = &library.Add("WinUIController", [panelClips](engine::GameObject& root) {
        _buildEndScreen<game::WinUIController>(root, *panelClips, "ui/win-banner.svg",
                                               game::LocaliseConstants::CONGRATS,
                                               game::LocaliseConstants::CONTINUE);
    });
    panels.GameMessage = &library.Add("GameMessageDisplayer", [briefingClips](engine::GameObject& root) {
        _buildGameMessage(root, *briefingClips);
    });
    panels.Tutorial = &library.Add("TutoUIController", [tutorialClips](engine::GameObject& root) {
        _buildTutorial(root, *tutorialClips);
    });
    panels.InGameMsg = &library.Add(
        "InGameMessage", [radioClips](engine::GameObject& root) { _buildInGameMsg(root, *radioClips); });
    return panels;
}

} // namespace scene
