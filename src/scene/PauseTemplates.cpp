#include "scene/PauseTemplates.h"

#include "scene/TemplateLibrary.h"
#include "scene/UiElements.h"

#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/screens/PauseCard.h"

#include <string_view>

namespace scene
{
namespace
{

const glm::vec4 M_CYAN{0.55f, 0.93f, 1.0f, 1.0f};
const glm::vec4 M_AMBER{1.0f, 0.77f, 0.14f, 1.0f};
const glm::vec4 M_DIM{0.027f, 0.043f, 0.1f, 0.82f};

#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
constexpr bool M_OFFERS_QUIT = false; // a phone's game or a browser's page is left by the system's means
#else
constexpr bool M_OFFERS_QUIT = true;
#endif

// A button whose label the card writes when it shows.
engine::UiText& _button(engine::GameObject& card, const char* name, const UiPlace& place, const char* art,
                        float fontSize, game::PauseCard& pause, void (game::PauseCard::*press)())
{
    engine::UiButton& button = AddButton(card, name, place, art, "", fontSize);
    button.SignalClick.Connect(&pause, press).Release(); // the button lives and dies with the card
    const glm::vec4 ink = std::string_view(art) == PRIMARY_BUTTON_ART ? INK_ON_GOLD : glm::vec4(1.0f);
    return AddText(button.Object(), "Label", UiPlace::Inside(BUTTON_LABEL_MARGIN), "", {fontSize, true, ink});
}

void _buildPauseCard(engine::GameObject& root)
{
    auto& pause = root.AddComponent<game::PauseCard>();
    root.AddComponent<engine::RectTransform>().Stretch();
    pause.Fade = &root.AddComponent<engine::Opacity>();

    // The dim takes every press that misses the card's buttons, so nothing under it moves.
    AddImage(root, "Dim", UiPlace::Stretch(), "", M_DIM).RaycastTarget = true;
    // The card is solid: nothing of a briefing or a screen under it shows through its words.
    engine::GameObject& card =
        AddImage(root, "Card", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 1120}),
                 "ui/panel-solid.svg")
            .Object();
    pause.Card = &card.GetTransform();
    AddImage(card, "Sign", UiPlace::At({0.5f, 1.0f}, {0.5f, 0.5f}, {0, -150}, {170, 170}),
             "icons/icon-pause.svg");
    pause.TxtTitle = &AddText(card, "Title", UiPlace::At({0.5f, 1.0f}, {0.5f, 0.5f}, {0, -310}, {660, 110}),
                              "", {80.0f, true, M_AMBER});
    pause.TxtResume = &_button(card, "Resume", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {600, 180}),
                               PRIMARY_BUTTON_ART, 58.0f, pause, &game::PauseCard::Resume);
    pause.TxtHome = &_button(card, "Home", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -130}, {520, 150}),
                             "ui/button-secondary.svg", 46.0f, pause, &game::PauseCard::Home);
    if (M_OFFERS_QUIT)
    {
        pause.TxtQuit = &_button(card, "Quit", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {520, 150}),
                                 "ui/button-secondary.svg", 46.0f, pause, &game::PauseCard::Quit);
        pause.TxtHint = &AddText(card, "Hint", UiPlace::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 60}, {660, 100}),
                                 "", {32.0f, false, M_CYAN});
    }
}

} // namespace

const engine::Template& AddPauseTemplate(TemplateLibrary& library)
{
    return library.Add("PauseCard", _buildPauseCard);
}

} // namespace scene
