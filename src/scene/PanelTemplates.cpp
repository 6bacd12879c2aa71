/*
 * Builds the interface panels and files them in the template library as recipes. AddPanelTemplates
 * loads the animation clips, wraps them in shared pointers and adds one builder function per
 * panel; a builder fills an empty root object when it is run. Each builder adds the panel's
 * script, makes the elements with the helpers, and stores pointers to them in the script's fields.
 * Clicks connected here run from a button to a method of the script, and the script plays its
 * states on the animator made here. Elements made later lie over earlier ones, so the order of
 * calls matters.
 */
#include "scene/PanelTemplates.h"

#include "scene/SceneClips.h"
#include "scene/TemplateLibrary.h"
#include "scene/UiElements.h"
#include "scene/WatchAgainElement.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/audio/SoundManager.h"
#include "game/messages/GameMessageDisplayer.h"
#include "game/messages/InGameMessage.h"
#include "game/messages/TapHint.h"
#include "game/messages/TutoUIController.h"
#include "game/pickups/CollectibleCollectedDisplayer.h"
#include "game/pickups/CollectibleContainerDisplayer.h"
#include "game/profile/PlayerAuth.h"
#include "game/screens/CurrencyHomeAnimation.h"
#include "game/screens/DifficultyHelperDisplayer.h"
#include "game/screens/HomeUIController.h"
#include "game/screens/LeaderboardUIController.h"
#include "game/screens/LoginUIController.h"
#include "game/screens/LoseUIController.h"
#include "game/screens/SettingsUIController.h"
#include "game/screens/ShipShopController.h"
#include "game/screens/ShipShopObject.h"
#include "game/screens/TimedButtonContainer.h"
#include "game/screens/TopIGController.h"
#include "game/screens/WinAnimatorController.h"
#include "game/screens/WinUIController.h"
#include "game/services/GameServices.h"
#include "game/services/Leaderboard.h"
#include "game/session/GameSession.h"
#include "game/text/LocaliseConstants.h"

#include <iterator>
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
    // The names beside a state go to SceneClips::State as its fallback events; an empty list
    // passes none. The state names must be those the panel's script plays, since nothing here
    // checks them.
    for (const auto& [state, fallbackEvents] : states)
        animator.AddState(state, clips.State(state, fallbackEvents));
    return animator;
}

// A panel's root: stretched over the screen, with an opacity its clips fade.
engine::RectTransform& _panelRoot(engine::GameObject& root)
{
    // Gives the root the rect and the opacity, and returns the rect so that the caller can link it
    // as the script's Rect. The currency gain and the radio pop-up set up their own root instead:
    // the first has no opacity on it, and the second is a small box and not the full screen.
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.Stretch();
    root.AddComponent<engine::Opacity>();
    return rect;
}

// The text of key in the run of the scene the panel is made in.
std::string _text(const engine::GameObject& panel, const char* key)
{
    // The wording is fetched once, while the panel is being built, and becomes a plain string. A
    // label made this way keeps the language of that moment, so a change of language shows on it
    // only when the panel is built again or other code sets the text.
    return game::GameServices::Localise(game::GameSession::Of(panel.GetScene()), key);
}

// Every button of a screen clicks.
void _clickSound(engine::UiButton& button)
{
    // The session is found when the button is made and held by reference, so it must outlive the
    // button. The sound manager is read from it anew at each click: one that appears later is
    // used, and with none the click is silent.
    button.SignalClick
        .Connect([&session = game::GameSession::Of(button.GetScene())] {
            if (game::SoundManager* sound = session.Sound)
                sound->PlaySound(sound->Btn);
        })
        .Release();
}

// Ties a click to a method of a panel's script that takes and returns nothing. The lambda refers
// to the panel itself and not to this function's parameter, so it stays good after the return, and
// the method pointer is copied into it. No handle to the connection is kept, so the panel has to
// live as long as the button; here both belong to one instance.
template <typename Panel> void _connect(engine::UiButton& button, Panel& panel, void (Panel::*operation)())
{
    button.SignalClick.Connect([&panel, operation] { (panel.*operation)(); }).Release();
}

// The usual way to wire a button: the click sound first, then the operation. The continue,
// try-again and triple buttons of the lose and win screens go through _connect alone, so no click
// sound is added to those.
template <typename Panel> void _onClick(engine::UiButton& button, Panel& panel, void (Panel::*operation)())
{
    _clickSound(button);
    _connect(button, panel, operation);
}

// The HUD strip at the top of the play view: goal label over the score on the left, cargo
// label over the slot row on the right, the pause button in its notch.
void _buildTopIG(engine::GameObject& root, const SceneClips& hudClips, const SceneClips& slotClips, int slots)
{
    auto& hud = root.AddComponent<game::TopIGController>();
    hud.Rect = &_panelRoot(root);
    hud.Animator = &_addAnimator(root, hudClips, {{"Play", {}}, {"Hide", {"IsHidden"}}});

    // The strip hangs from the top middle, as its anchor and pivot are both the top centre. The
    // HUD elements below are its children, so they are placed from its corners; those on the right
    // have a negative x, which runs inwards.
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

    // The gaps are one fewer than the slots: 3 slots take 3 * 84 + 2 * 12 = 276. The row hangs by
    // its right end, so more slots make it grow to the left, towards the pause button.
    const float rowWidth = slots * M_SLOT_SIZE + (slots - 1) * M_SLOT_GAP;
    engine::GameObject& row =
        AddElement(bar, "Slots", UiPlace::At({1, 1}, {1, 1}, {-M_MARGIN, -76}, {rowWidth, M_SLOT_SIZE}));
    auto& container = row.AddComponent<game::CollectibleContainerDisplayer>();
    // Slot i starts i * 96 from the row's left end: 0, 96 and 192 for three slots, the last ending
    // at 276, the row's width. The displayers are stored in this order, so the first in the list
    // is the leftmost one.
    for (int i = 0; i < slots; ++i)
    {
        const std::string name = "Slot" + std::to_string(i);
        engine::GameObject& slot =
            AddElement(row, name.c_str(),
                       UiPlace::At({0, 0.5f}, {0, 0.5f}, {i * (M_SLOT_SIZE + M_SLOT_GAP), 0.0f},
                                   {M_SLOT_SIZE, M_SLOT_SIZE}));
        AddImage(slot, "Empty", UiPlace::Stretch(), "ui/cargo-slot-empty.svg");
        // The full picture lies over the empty one and is shown or hidden by its opacity alone, so
        // the empty slot beneath needs no change.
        engine::UiImage& full = AddImage(slot, "Full", UiPlace::Stretch(), "ui/cargo-slot-full.svg");
        full.Object().AddComponent<engine::Opacity>().Value = 0.0f; // empty until a box is loaded
        auto& displayer = slot.AddComponent<game::CollectibleCollectedDisplayer>();
        displayer.Animator = &_addAnimator(slot, slotClips, {{"Collect", {}}, {"Drop", {}}});
        container.AllBoxes.push_back(&displayer);
    }
    hud.CollectibleContainerDisplayer = &container;

    // In the strip's notch, clear of the score and the cargo.
    engine::UiButton& pause =
        AddButton(bar, "Pause", UiPlace::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -18}, {132, 132}),
                  "ui/button-round.svg", "", 0.0f);
    AddImage(pause.Object(), "Icon", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {84, 84}),
             "icons/icon-pause.svg");
    _onClick(pause, hud, &game::TopIGController::Pause);
}

// A screen over a dimmed world: everything but the dim sits in "Content", which the
// panel clips scale and slide.
engine::GameObject& _screenContent(engine::GameObject& root)
{
    // Made first, so that it lies under the content. It is a sibling of the content and not its
    // parent or child, which keeps it over the full screen while the clips move the content.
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
    // The button has an icon in place of words. No click is connected here; the login script is
    // given the button through BtnRetry.
    login.BtnRetry =
        &AddButton(content, "Retry", UiPlace::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 320}, {480, 150}),
                   "ui/button-secondary.svg", "", 48.0f);
    AddImage(login.BtnRetry->Object(), "Icon", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110}),
             "ui/icon-play.svg");
    // Of the Play states in these panels, this one alone names an event, so that the login script
    // is told when its entry has finished.
    login.Animator =
        &_addAnimator(root, clips, {{"Play", {"_onAnimationEnterFinished"}}, {"Hide", {"IsHidden"}}});
}

// Finds the text that AddButton put under the button, or null when there is none. The three
// buttons it is used on are made with a single space as their text, not an empty string, and the
// real words are left to the script through the link.
engine::UiText* _label(engine::UiButton& button)
{
    engine::GameObject* label = button.Object().FindChild("Label");
    return label ? label->GetComponent<engine::UiText>() : nullptr;
}

// A round button with an icon in the middle.
engine::UiButton& _roundButton(engine::GameObject& parent, const char* name, const UiPlace& place,
                               const char* icon)
{
    engine::UiButton& button = AddButton(parent, name, place, "ui/button-round.svg", "", 0.0f);
    // The icon takes 62% of the button's size, about 99 in a button of 160, and sits 4 above the
    // centre.
    AddImage(button.Object(), "Icon", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, place.Size * 0.62f),
             icon);
    return button;
}

// A currency counter: the pill with its icon and the amount; the text's parent is the box.
engine::UiText& _counterBox(engine::GameObject& parent, const char* name, const UiPlace& place,
                            const char* icon)
{
    engine::UiImage& pill = AddImage(parent, name, place, "ui/counter-pill.svg");
    // In the 330-wide pill the icon is centred 50 from the left end and the amount runs from 100
    // to 310. The zero stands until the script writes the real amount.
    AddImage(pill.Object(), "Icon", UiPlace::At({0, 0.5f}, {0.5f, 0.5f}, {50, 0}, {70, 70}), icon);
    return AddText(pill.Object(), "Value", UiPlace::At({0, 0.5f}, {0, 0.5f}, {100, 0}, {210, 80}), "0",
                   {52.0f, true, glm::vec4(1.0f), HorizontalAlignment::LEFT});
}

// Measured from the top left corner of the screen, the gold pill runs from 40 to 370 and the lives
// pill starts at 400. The home counters and the gain animations share these places, so that a gain
// lies exactly over the counter it repeats; a change here moves both.
const UiPlace M_GOLD_COUNTER = UiPlace::At({0, 1}, {0, 1}, {40, -48}, {330, 100});
const UiPlace M_LIVES_COUNTER = UiPlace::At({0, 1}, {0, 1}, {400, -48}, {330, 100});
constexpr const char* M_GOLD_ICON_ART = "icons/icon-gold.svg";
constexpr const char* M_REPAIR_ICON_ART = "icons/icon-repair.svg";

// A currency's gain over its home counter: the counter again, and "+" the gain under it.
void _buildCurrencyGain(engine::GameObject& root, const SceneClips& clips, const UiPlace& place,
                        const char* icon)
{
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.Stretch();
    auto& gain = root.AddComponent<game::CurrencyHomeAnimation>();
    gain.Rect = &rect;
    // The event names run from hiding the original counter, through the sound and the increase, to
    // showing the original again and ending. The gain's counter can so take the place of the home
    // screen's without the two being seen at once.
    gain.Animator = &_addAnimator(root, clips,
                                  {{"Show",
                                    {"OnHideOriginalContainer", "PlaySoundIncrease", "OnIncreaseMoney",
                                     "OnShowOriginalContainer", "OnHidden"}}});
    engine::UiImage& counter = AddImage(root, "Counter", place, "ui/counter-pill.svg");
    AddImage(counter.Object(), "Icon", UiPlace::At({0, 0.5f}, {0.5f, 0.5f}, {50, 0}, {70, 70}), icon);
    gain.TxtMoney =
        &AddText(counter.Object(), "Value", UiPlace::At({0, 0.5f}, {0, 0.5f}, {100, 0}, {210, 80}), "",
                 {52.0f, true, M_AMBER, HorizontalAlignment::LEFT});
    // A copy of the counter's place, moved down by 104: the pill is 100 high, so the gain starts 4
    // below it, its y going from -48 to -152.
    UiPlace under = place;
    under.Position += glm::vec2(0.0f, -104.0f);
    gain.TxtMoneyToAdd = &AddText(root, "Gain", under, "", {60.0f, true, M_AMBER});
    gain.TxtMoneyToAdd->Object().AddComponent<engine::Opacity>().Value = 0.0f;
}

// The skins' names on their tiles (proper names, the same in every language).
std::string _skinName(std::size_t index)
{
    static const char* const names[] = {"Comet",  "Falcon", "Nova",   "Drifter",
                                        "Hornet", "Aurora", "Vortex", "Zenith"};
    // Eight names are on hand; a skin past them is numbered from one, so index 8 becomes "Ship 9"
    // and its tile still gets a name.
    return index < std::size(names) ? names[index] : "Ship " + std::to_string(index + 1);
}

// The ship shop inside the home screen: closed (inactive) until its button opens it.
game::ShipShopController& _buildShipShop(engine::GameObject& home, const SceneClips& clips, std::size_t skins)
{
    engine::GameObject& root = AddElement(home, "ShipShop", UiPlace::Stretch());
    root.AddComponent<engine::Opacity>();
    auto& shop = root.AddComponent<game::ShipShopController>();
    shop.Animator = &_addAnimator(root, clips, {{"Show", {}}, {"Hide", {"IsHidden"}}});

    // The backdrop: a tap beside the window closes the shop.
    engine::UiImage& out = AddImage(root, "Out", UiPlace::Stretch(), "", M_DIM);
    // Made before the window, so that it lies under it. The same object serves as the dim, as the
    // button that closes the shop, and as what the script knows as ShipShopOut.
    shop.ShipShopOut = &out.Object();
    _onClick(out.Object().AddComponent<engine::UiButton>(), shop, &game::ShipShopController::Hide);

    engine::GameObject& window =
        AddElement(root, "Window", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {1000, 1480}));
    // The card takes taps itself. Without that, a tap on the window between its buttons would
    // reach the backdrop under it and close the shop.
    AddImage(window, "Card", UiPlace::Stretch(), "ui/panel.svg").RaycastTarget = true;
    shop.TxtTitle = &AddText(window, "Title", UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -50}, {780, 100}), "",
                             {54.0f, true, M_AMBER});
    _onClick(_roundButton(window, "Close", UiPlace::At({1, 1}, {0.5f, 0.5f}, {-60, -60}, {120, 120}),
                          "ui/icon-close.svg"),
             shop, &game::ShipShopController::Hide);

    // Four tiles of 210 with gaps of 20 give steps of 230, so the columns are centred on -345,
    // -115, 115 and 345 and a full row is 900 wide in a window of 1000. The factor -1.5 below fits
    // four columns and has to change with their number.
    constexpr int columns = 4;
    constexpr glm::vec2 tileSize{210.0f, 250.0f};
    constexpr float gap = 20.0f;
    for (std::size_t i = 0; i < skins; ++i)
    {
        // Tiles fill a row before the next one starts: tile 5 is in column 1 and row 1, which puts
        // it at x = -345 + 230 = -115 and y = 330 - 270 = 60.
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const glm::vec2 at{-1.5f * (tileSize.x + gap) + column * (tileSize.x + gap),
                           330.0f - row * (tileSize.y + gap)};
        const std::string name = "Tile" + std::to_string(i);
        engine::GameObject& tile =
            AddElement(window, name.c_str(), UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, at, tileSize));
        AddImage(tile, "Back", UiPlace::Stretch(), "ui/shop-tile.svg");
        auto& object = tile.AddComponent<game::ShipShopObject>();
        object.ImgShipMask = &AddImage(tile, "Highlight", UiPlace::Stretch(), "ui/shop-highlight.svg");
        object.ImgShip =
            &AddImage(tile, "Ship", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 24}, {150, 150}), "");
        object.ImgShip->PreserveAspect = true;
        object.TxtShipName = &AddText(tile, "Name", UiPlace::At({0.5f, 0}, {0.5f, 0}, {0, 12}, {200, 46}),
                                      _skinName(i), {32.0f, true});
        object.ImgLock =
            &AddImage(tile, "Lock", UiPlace::At({1, 1}, {1, 1}, {-12, -12}, {54, 54}), "ui/icon-lock.svg");
        object.ImgEquipped = &AddImage(tile, "Equipped", UiPlace::At({0, 1}, {0, 1}, {6, -6}, {64, 64}),
                                       "ui/shop-equipped.svg");
        object.Btn = &tile.AddComponent<engine::UiButton>();
        object.Btn->DisabledTint = glm::vec4(1.0f); // a locked tile shows as a silhouette and a lock
        _clickSound(*object.Btn);
        // The tiles go into the list in the order of the skins, so a tile's place in it is its
        // skin's index.
        shop.AllShipObjects.push_back(&object);
    }

    // This is where the next row of tiles would be centred; the rest of the window is placed down
    // from it. Adding columns - 1 rounds the row count up: 8 skins give 11 / 4 = 2 rows and 330 -
    // 540 = -210, while a ninth gives 3 rows and -480. The window is sized for two rows: with
    // three, the offers would be centred at -840, past the card's lower edge at -740.
    const float below = 330.0f - ((static_cast<int>(skins) + columns - 1) / columns) * (tileSize.y + gap);
    shop.BtnRandom =
        &AddButton(window, "Random", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, below - 60}, {680, 190}),
                   PRIMARY_BUTTON_ART, "", 0.0f);
    _clickSound(*shop.BtnRandom);
    shop.TxtRandom =
        &AddText(shop.BtnRandom->Object(), "Label",
                 UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 34}, {620, 60}), "", {42.0f, true, INK_ON_GOLD});
    shop.TxtRandomPrice = &AddText(shop.BtnRandom->Object(), "Price",
                                   UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -34}, {620, 64}), "",
                                   {50.0f, true, INK_ON_GOLD});
    // Two offers side by side under the draw: gold for a video, a repair kit for gold.
    constexpr float column = 245.0f;
    // With their centres 245 to each side, offers of 470 run from 10 to 480, which leaves 20
    // between them and 20 to the window's edge at 500.
    constexpr glm::vec2 offerSize{470.0f, 170.0f};
    shop.TxtMoreGold = &AddText(window, "MoreGold",
                                UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {-column, below - 230}, {470, 60}),
                                "", {38.0f, true, M_CYAN});
    shop.BtnAds = &AddButton(window, "Video",
                             UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {-column, below - 360}, offerSize),
                             "ui/button-secondary.svg", "", 0.0f);
    _clickSound(*shop.BtnAds);
    AddImage(shop.BtnAds->Object(), "Icon", UiPlace::At({0, 0.5f}, {0.5f, 0.5f}, {70, 0}, {90, 90}),
             "ui/icon-video.svg");
    shop.TxtAds = &AddText(shop.BtnAds->Object(), "Label",
                           UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {50, 30}, {340, 56}), "", {32.0f, true});
    shop.TxtGoldWithAds =
        &AddText(shop.BtnAds->Object(), "Gold", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {50, -32}, {340, 62}),
                 "", {46.0f, true, M_AMBER});

    shop.TxtRepairKit = &AddText(window, "RepairKit",
                                 UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {column, below - 230}, {470, 60}),
                                 "", {38.0f, true, M_CYAN});
    shop.BtnRepairKit = &AddButton(window, "BuyRepairKit",
                                   UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {column, below - 360}, offerSize),
                                   "ui/button-secondary.svg", "", 0.0f);
    _clickSound(*shop.BtnRepairKit);
    AddImage(shop.BtnRepairKit->Object(), "Icon", UiPlace::At({0, 0.5f}, {0.5f, 0.5f}, {70, 0}, {90, 90}),
             M_REPAIR_ICON_ART);
    shop.TxtBuyRepairKit =
        &AddText(shop.BtnRepairKit->Object(), "Label",
                 UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {50, 30}, {340, 56}), "", {32.0f, true});
    shop.TxtRepairKitPrice =
        &AddText(shop.BtnRepairKit->Object(), "Price",
                 UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {50, -32}, {340, 62}), "", {46.0f, true, M_AMBER});
    root.SetActive(false);
    return shop;
}

// One entry of the settings panel: a wide button with its icon and label, the row-th from
// the top of the card.
engine::UiButton& _settingsEntry(engine::GameObject& card, const char* name, int row, const char* icon,
                                 const char* labelKey, engine::UiImage** iconImage = nullptr)
{
    // Counted from the top of the card, entries are 144 apart and 124 high, which leaves 20
    // between them: row 0 is centred at -170 and row 4 at -746.
    const float y = -170.0f - row * 144.0f;
    engine::UiButton& entry = AddButton(card, name, UiPlace::At({0.5f, 1}, {0.5f, 0.5f}, {0, y}, {500, 124}),
                                        "ui/button-secondary.svg", "", 0.0f);
    engine::UiImage& image =
        AddImage(entry.Object(), "Icon", UiPlace::At({0, 0.5f}, {0.5f, 0.5f}, {74, 0}, {84, 84}), icon);
    // Handed back for the entries whose icon the script is to change, the sound and the ghost; the
    // others leave the argument out.
    if (iconImage)
        *iconImage = &image;
    AddText(entry.Object(), "Label", UiPlace::At({0, 0.5f}, {0, 0.5f}, {136, 0}, {340, 80}),
            _text(entry.Object(), labelKey), {44.0f, true, glm::vec4(1.0f), HorizontalAlignment::LEFT});
    _clickSound(entry);
    return entry;
}

// Whether the player has a leaderboard to see (the scene's leaderboard says so).
bool _hasBoard(const engine::Scene& scene)
{
    // A scene with no leaderboard service counts as having no board, so callers need no null check
    // of their own.
    const game::Leaderboard* board = scene.Service<game::Leaderboard>();
    return board && board->HasBoard();
}

// The settings panel under the settings button; closed (inactive) until it is opened.
game::SettingsUIController& _buildSettings(engine::GameObject& home, const SceneClips& clips)
{
    engine::GameObject& root = AddElement(home, "Settings", UiPlace::Stretch());
    root.AddComponent<engine::Opacity>();
    auto& settings = root.AddComponent<game::SettingsUIController>();
    settings.Rect = root.GetComponent<engine::RectTransform>();
    settings.Animator = &_addAnimator(root, clips, {{"Play", {}}, {"Hide", {"IsHidden"}}});
    // Both pictures of each switch are named here so that the script can swap them as the setting
    // changes; the entries below are made with the "on" ones.
    settings.SpriteMusicOn = "ui/icon-sound-on.svg";
    settings.SpriteMusicOff = "ui/icon-sound-off.svg";
    settings.SpriteGhostOn = "ui/icon-ghost-on.svg";
    settings.SpriteGhostOff = "ui/icon-ghost-off.svg";

    // A tap beside the card closes the panel.
    _onClick(AddElement(root, "Outside", UiPlace::Stretch()).AddComponent<engine::UiButton>(), settings,
             &game::SettingsUIController::Manage);
    // The card fits its entries: the leaderboard's only for a player who has a board.
    const game::AuthTypeEnum auth = game::PlayerAuth::Of(game::GameSession::Of(root.GetScene())).AuthType;
    // Players of the two game services and players with a board get a card for five entries,
    // others one for four: 190 + 5 * 144 = 910 high against 766. Either way the last entry counted
    // ends 102 above the card's lower edge. The count sets only the card's height, not which
    // entries are made.
    const int entries = auth == game::AuthTypeEnum::GOOGLE_PLAY || auth == game::AuthTypeEnum::GAME_CENTER ||
                                _hasBoard(root.GetScene())
                            ? 5
                            : 4;
    engine::GameObject& card = AddElement(
        root, "Content", UiPlace::At({1, 1}, {1, 1}, {-30, -200}, {600, 190.0f + entries * 144.0f}));
    AddImage(card, "Card", UiPlace::Stretch(), "ui/panel.svg").RaycastTarget = true;
    AddText(card, "Title", UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -30}, {520, 90}),
            _text(card, game::LocaliseConstants::SETTINGS_TITLE), {52.0f, true, M_AMBER});
    _onClick(_settingsEntry(card, "Sound", 0, "ui/icon-sound-on.svg", game::LocaliseConstants::SETTINGS_SOUND,
                            &settings.ImgMusic),
             settings, &game::SettingsUIController::ToggleMute);
    _onClick(_settingsEntry(card, "Ghost", 1, "ui/icon-ghost-on.svg", game::LocaliseConstants::SETTINGS_GHOST,
                            &settings.ImgGhost),
             settings, &game::SettingsUIController::ToggleGhost);
    engine::UiButton& tutorial = _settingsEntry(card, "Tutorial", 2, "ui/icon-tutorial.svg",
                                                game::LocaliseConstants::SETTINGS_TUTORIAL);
    // This link is the entry's own button picture, not its icon as with the sound and the ghost;
    // the same goes for the credits and the leaderboard below.
    settings.ImgTutorial = tutorial.Object().GetComponent<engine::UiImage>();
    _onClick(tutorial, settings, &game::SettingsUIController::ReplayTutorial);
    engine::UiButton& credits =
        _settingsEntry(card, "Credits", 3, "ui/icon-credits.svg", game::LocaliseConstants::SETTINGS_CREDITS);
    settings.ImgCredits = credits.Object().GetComponent<engine::UiImage>();
    _onClick(credits, settings, &game::SettingsUIController::ShowCredits);
    engine::UiButton& leaderboard = _settingsEntry(card, "Leaderboard", 4, "ui/icon-leaderboard.svg",
                                                   game::LocaliseConstants::SETTINGS_LEADERBOARD);
    settings.ImgLeaderboard = leaderboard.Object().GetComponent<engine::UiImage>();
    _onClick(leaderboard, settings, &game::SettingsUIController::ShowLeaderboard);

    // The credits card over the whole screen; a tap anywhere closes it.
    engine::GameObject& creditsCard = AddElement(root, "CreditsCard", UiPlace::Stretch());
    // The credits card is a child of the settings panel, made after the panel's own card so that
    // it lies over it. Being under the panel's root, it goes out of sight when the panel is
    // switched off.
    AddImage(creditsCard, "Dim", UiPlace::Stretch(), "", M_DIM);
    _onClick(creditsCard.AddComponent<engine::UiButton>(), settings,
             &game::SettingsUIController::HideCredits);
    engine::GameObject& creditsContent =
        AddElement(creditsCard, "Card", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 820}));
    AddImage(creditsContent, "Back", UiPlace::Stretch(), "ui/panel.svg");
    AddImage(creditsContent, "Logo", UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -60}, {600, 216}), "ui/logo.svg");
    AddText(creditsContent, "Title", UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -290}, {760, 80}),
            _text(creditsContent, game::LocaliseConstants::SETTINGS_CREDITS), {52.0f, true, M_AMBER});
    AddText(creditsContent, "Text", UiPlace::At({0.5f, 0}, {0.5f, 0}, {0, 60}, {740, 380}),
            _text(creditsContent, game::LocaliseConstants::CREDITS_TEXT), {40.0f, false, glm::vec4(1.0f)});
    settings.CreditsCard = &creditsCard;
    root.SetActive(false);
    return settings;
}

// The difficulty shortcut in the bottom corner: the difficulty number, a tap steps it on.
game::DifficultyHelperDisplayer& _buildDifficultyShortcut(engine::GameObject& content)
{
    engine::UiButton& button =
        AddButton(content, "Difficulty", UiPlace::At({0, 0}, {0, 0}, {40, 40}, {360, 100}),
                  "ui/counter-pill.svg", "", 0.0f);
    _clickSound(button);
    auto& display = button.Object().AddComponent<game::DifficultyHelperDisplayer>();
    display.TxtCurrentDifficulty =
        &AddText(button.Object(), "Number", UiPlace::At({0, 0.5f}, {0.5f, 0.5f}, {50, 0}, {70, 70}), "",
                 {44.0f, true, M_AMBER});
    AddText(button.Object(), "Label", UiPlace::At({0, 0.5f}, {0, 0.5f}, {96, 0}, {254, 70}),
            _text(button.Object(), game::LocaliseConstants::DIFFICULTY),
            {32.0f, true, M_CYAN, HorizontalAlignment::LEFT});
    button.SignalClick.Connect([&display] { display.ChangeDifficulty(); }).Release();
    return display;
}

// The game's own leaderboard view over the home screen; closed (inactive) until opened.
game::LeaderboardUIController& _buildLeaderboardView(engine::GameObject& home, const SceneClips& clips)
{
    // Eight rows are what the card holds. They are 106 high and 118 apart, so the last, row 7,
    // begins at -320 - 7 * 118 = -1146 and ends at -1252. The status line starts at -1304 on the
    // 1400-high card, and a ninth row would run into it.
    constexpr int rows = 8;
    engine::GameObject& root = AddElement(home, "LeaderboardView", UiPlace::Stretch());
    root.AddComponent<engine::Opacity>();
    auto& view = root.AddComponent<game::LeaderboardUIController>();
    view.Rect = root.GetComponent<engine::RectTransform>();
    view.Animator = &_addAnimator(root, clips, {{"Play", {}}, {"Hide", {"IsHidden"}}});
    AddImage(root, "Dim", UiPlace::Stretch(), "", M_DIM);
    // The whole root is the closing button, so the view needs no cross of its own. Unlike the
    // cards of the shop and the settings, the card here is not set to take taps.
    engine::UiButton& close = root.AddComponent<engine::UiButton>();
    _clickSound(close);
    close.SignalClick.Connect([&view] { view.Hide(); }).Release();
    engine::GameObject& card =
        AddElement(root, "Content", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1400}));
    AddImage(card, "Card", UiPlace::Stretch(), "ui/panel.svg");
    AddImage(card, "Icon", UiPlace::At({0.5f, 1}, {0.5f, 0.5f}, {0, -90}, {110, 110}),
             "ui/icon-leaderboard.svg");
    AddText(card, "Title", UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -150}, {780, 90}),
            _text(card, game::LocaliseConstants::SETTINGS_LEADERBOARD), {56.0f, true, M_AMBER});
    view.TxtOwnRank = &AddText(card, "OwnRank", UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -240}, {800, 60}), "",
                               {36.0f, true, M_CYAN});
    view.RowArt = "ui/leaderboard-row.svg";
    view.OwnRowArt = "ui/leaderboard-row-own.svg";
    view.NameColour = glm::vec4(1.0f);
    view.OwnNameColour = M_AMBER;
    for (int i = 0; i < rows; ++i)
    {
        const std::string name = "Row" + std::to_string(i);
        engine::UiImage& line = AddImage(
            card, name.c_str(), UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -320.0f - i * 118.0f}, {780, 106}),
            view.RowArt.c_str());
        game::LeaderboardUIController::Row row;
        row.Object = &line.Object();
        row.Line = &line;
        row.TxtRank = &AddText(line.Object(), "Rank", UiPlace::At({0, 0.5f}, {0.5f, 0.5f}, {60, 0}, {90, 80}),
                               "", {46.0f, true, M_AMBER});
        row.TxtName = &AddText(line.Object(), "Name", UiPlace::At({0, 0.5f}, {0, 0.5f}, {120, 0}, {460, 80}),
                               "", {40.0f, true, glm::vec4(1.0f), HorizontalAlignment::LEFT});
        row.TxtScore =
            &AddText(line.Object(), "Score", UiPlace::At({1, 0.5f}, {1, 0.5f}, {-40, 0}, {160, 80}), "",
                     {46.0f, true, M_CYAN, HorizontalAlignment::RIGHT});
        view.Rows.push_back(row);
    }
    view.TxtEmpty = &AddText(card, "Empty", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 120}),
                             _text(card, game::LocaliseConstants::LEADERBOARD_EMPTY), {44.0f, false, M_CYAN});
    view.TxtStatus = &AddText(card, "Status", UiPlace::At({0.5f, 0}, {0.5f, 0}, {0, 40}, {800, 56}), "",
                              {34.0f, false, M_AMBER});
    // The own rank and the status start hidden, while the empty-list text starts shown, so a
    // filled list relies on the script to hide that text.
    view.TxtOwnRank->Object().SetActive(false);
    view.TxtStatus->Object().SetActive(false);
    root.SetActive(false);
    return view;
}

// The daily door above the play button: today's field, whether its ranked run is still to
// play or the day's best time, and the time left until the next field.
void _buildDailyDoor(engine::GameObject& content, game::HomeUIController& home)
{
    engine::UiButton& door =
        AddButton(content, "Daily", UiPlace::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 600}, {640, 200}),
                  "ui/daily-door.svg", "", 0.0f);
    _onClick(door, home, &game::HomeUIController::PlayDaily);
    engine::GameObject& face = door.Object();
    AddImage(face, "Icon", UiPlace::At({0, 0.5f}, {0.5f, 0.5f}, {100, 4}, {130, 130}), "ui/icon-daily.svg");
    AddText(face, "Title", UiPlace::At({0, 1}, {0, 1}, {190, -18}, {420, 60}),
            _text(face, game::LocaliseConstants::DAILY_TITLE),
            {44.0f, true, M_AMBER, HorizontalAlignment::LEFT});
    home.TxtDailyStatus = &AddText(face, "Status", UiPlace::At({0, 1}, {0, 1}, {190, -80}, {420, 50}), "",
                                   {32.0f, true, glm::vec4(1.0f), HorizontalAlignment::LEFT});
    home.TxtDailyTimeLeft = &AddText(face, "TimeLeft", UiPlace::At({0, 1}, {0, 1}, {190, -134}, {420, 46}),
                                     "", {30.0f, false, M_CYAN, HorizontalAlignment::LEFT});
}

// The pieces of the home screen, bundled for one call. The clips are references to what the
// template's function holds, so the bundle must not be kept beyond the build; the two templates
// belong to the library, and the screen stores their pointers.
struct HomeArt
{
    const SceneClips& Panel;
    const SceneClips& Shop;
    const engine::Template* GoldGain;
    const engine::Template* RepairGain;
    std::size_t Skins;
};

void _buildHome(engine::GameObject& root, const HomeArt& art)
{
    auto& home = root.AddComponent<game::HomeUIController>();
    home.Rect = &_panelRoot(root);
    home.Animator = &_addAnimator(root, art.Panel, {{"Play", {}}, {"Hide", {"IsHidden"}}});
    home.GoldWinAnimationTemplate = art.GoldGain;
    home.RepairWinAnimationTemplate = art.RepairGain;

    // The world shows through: the ship sits in the middle of the close-up shot, and a tap
    // on the open space plays as the play button does.
    engine::GameObject& content = AddElement(root, "Content", UiPlace::Stretch());
    // The button is on the full-screen content object, and the counters and other buttons are its
    // children, so they lie in front of it: they get their own taps, and a tap that falls beside
    // them plays.
    _onClick(content.AddComponent<engine::UiButton>(), home, &game::HomeUIController::Play);
    // White leaves colours as they are, so pressing the open space changes nothing on the screen.
    content.GetComponent<engine::UiButton>()->PressedTint = glm::vec4(1.0f);
    home.TxtCurrentGold = &_counterBox(content, "GoldCounter", M_GOLD_COUNTER, M_GOLD_ICON_ART);
    home.TxtCurrentRepair = &_counterBox(content, "LivesCounter", M_LIVES_COUNTER, M_REPAIR_ICON_ART);
    AddImage(content, "Logo", UiPlace::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -230}, {860, 310}), "ui/logo.svg");
    engine::UiButton& play =
        AddButton(content, "Play", UiPlace::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 330}, {840, 190}),
                  PRIMARY_BUTTON_ART, " ", 56.0f);
    home.TxtTapToPlay = _label(play);
    _onClick(play, home, &game::HomeUIController::Play);
    // The lower part is stacked from the bottom edge: the play button spans 330 to 520, this note
    // 540 to 596, and the daily door starts at 600, so there is little room to grow any of them.
    home.TxtNotSavedYet =
        &AddText(content, "NotSavedYet", UiPlace::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 540}, {840, 56}), "",
                 {34.0f, false, M_AMBER});
    home.TxtNotSavedYet->Object().SetActive(false);
    // Only a player who has a board gets the door: everyone on the hosted store's board,
    // game-service players on the game service's.
    const bool hasLeaderboard = _hasBoard(root.GetScene());
    // With a board, two buttons of 160 stand 110 to each side of the middle, which leaves 60
    // between them; without one the shop is alone and centred.
    _onClick(_roundButton(
                 content, "Shop",
                 UiPlace::At({0.5f, 0.0f}, {0.5f, 0.0f}, {hasLeaderboard ? -110.0f : 0.0f, 120}, {160, 160}),
                 "ui/icon-shop.svg"),
             home, &game::HomeUIController::ManageShipShop);
    if (hasLeaderboard)
        _onClick(_roundButton(content, "Leaderboard",
                              UiPlace::At({0.5f, 0.0f}, {0.5f, 0.0f}, {110, 120}, {160, 160}),
                              "ui/icon-leaderboard.svg"),
                 home, &game::HomeUIController::ShowLeaderboard);
    home.DifficultyHelperDisplayer = &_buildDifficultyShortcut(content);
    _buildDailyDoor(content, home);
    // Made here with the rest of the content, but connected only at the end, since the panel it
    // opens does not exist yet.
    engine::UiButton& settingsButton =
        _roundButton(content, "SettingsButton", UiPlace::At({1, 1}, {1, 1}, {-40, -40}, {140, 140}),
                     "ui/icon-settings.svg");

    // The three overlays are added to the root after the content, so that they cover it, and each
    // is returned switched off. Being outside the content, they are not moved by clips that act on
    // it.
    home.ShipShopController = &_buildShipShop(root, art.Shop, art.Skins);
    home.SettingsUIController = &_buildSettings(root, art.Panel);
    home.LeaderboardView = &_buildLeaderboardView(root, art.Panel);
    _onClick(settingsButton, *home.SettingsUIController, &game::SettingsUIController::Manage);
}

// A continue of the lose screen: its button over a draining countdown bar. Inactive until
// the screen offers it; activating it starts the countdown.
game::TimedButtonContainer& _buildTimedButton(engine::GameObject& content, const char* name,
                                              const SceneClips& clips, game::LoseUIController& lose)
{
    engine::GameObject& root =
        AddElement(content, name, UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {720, 420}));
    root.AddComponent<engine::Opacity>();
    // The state's name is the script's own constant, so the two cannot drift apart; the other
    // panels write their state names as plain text.
    auto& animator =
        _addAnimator(root, clips, {{game::TimedButtonContainer::COUNTDOWN, {"OnShowTryAgain", "OnStop"}}});
    auto& container = root.AddComponent<game::TimedButtonContainer>();
    container.Animator = &animator;
    container.Btn = &AddButton(root, "Button", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {600, 190}),
                               PRIMARY_BUTTON_ART, "", 0.0f);
    // Both continues and the try-again button call the same method, which takes no argument, so
    // the call itself does not say which one was tapped.
    _connect(*container.Btn, lose, &game::LoseUIController::PlayClick);
    engine::UiImage& track =
        AddImage(root, "Timer", UiPlace::At({0.5f, 0}, {0.5f, 0}, {0, 10}, {576, 40}), "ui/timer-track.svg");
    // The bar is held by the middle of its left end, so a clip that narrows it drains it towards
    // the left. It starts 8 in and is 560 long, which leaves 8 at the far end of the 576 track.
    AddImage(track.Object(), "Fill", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {560, 24}},
             "ui/timer-bar.svg");
    root.SetActive(false);
    return container;
}

void _buildLose(engine::GameObject& root, const SceneClips& clips, const SceneClips& countdownClips)
{
    auto& lose = root.AddComponent<game::LoseUIController>();
    lose.Rect = &_panelRoot(root);
    lose.Animator = &_addAnimator(root, clips, {{"Play", {}}, {"Hide", {"IsHidden"}}});
    engine::GameObject& content = _screenContent(root);
    engine::UiImage& ribbon =
        AddImage(content, "Ribbon", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 470}, {900, 260}),
                 "ui/lose-banner.svg");
    AddText(ribbon.Object(), "Words", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {500, 100}),
            _text(ribbon.Object(), game::LocaliseConstants::SHIP_LOST), {62.0f, true, glm::vec4(1.0f)});

    // Both continues come from the same helper and stand at the same spot, so only one may be
    // shown at a time. This one has a question over its button, while the video one has no such
    // text and carries an icon beside its label instead.
    game::TimedButtonContainer& lives = _buildTimedButton(content, "ContinueLives", countdownClips, lose);
    lose.TimedBtnCurrency = &lives;
    lose.TxtRepairCostContinue =
        &AddText(lives.Object(), "Question", UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, 0}, {700, 90}), "",
                 {56.0f, true, M_CYAN});
    lose.TxtTimedBtnCurrency = &AddText(lives.Btn->Object(), "Label", UiPlace::Inside(BUTTON_LABEL_MARGIN),
                                        "", {76.0f, true, INK_ON_GOLD});

    game::TimedButtonContainer& video = _buildTimedButton(content, "ContinueVideo", countdownClips, lose);
    lose.TimedBtnAds = &video;
    AddImage(video.Btn->Object(), "Icon", UiPlace::At({0, 0.5f}, {0.5f, 0.5f}, {90, 0}, {110, 110}),
             "ui/icon-video.svg");
    lose.TxtTimedBtnAds =
        &AddText(video.Btn->Object(), "Label", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {440, 120}),
                 "", {60.0f, true, INK_ON_GOLD});

    lose.BtnTryAgain =
        &AddButton(content, "TryAgain", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -340}, {540, 160}),
                   "ui/button-secondary.svg", " ", 52.0f);
    lose.TxtTryAgain = _label(*lose.BtnTryAgain);
    _connect(*lose.BtnTryAgain, lose, &game::LoseUIController::PlayClick);
    lose.BtnTryAgain->Object().SetActive(false);
    lose.WatchAgain = &AddWatchAgainButton(content, {0, -560});
}

void _buildWin(engine::GameObject& root, const SceneClips& clips, const SceneClips& rewardClips)
{
    auto& win = root.AddComponent<game::WinUIController>();
    win.Rect = &_panelRoot(root);
    win.Animator = &_addAnimator(root, clips, {{"Play", {}}, {"Hide", {"IsHidden"}}});
    engine::GameObject& content = _screenContent(root);
    AddImage(content, "Glow", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 560}, {1000, 1000}),
             "ui/reward-glow.svg");
    engine::UiImage& ribbon =
        AddImage(content, "Ribbon", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 560}, {900, 260}),
                 "ui/win-banner.svg");
    win.TxtCongrats =
        &AddText(ribbon.Object(), "Words", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {520, 100}), "",
                 {54.0f, true, INK_ON_GOLD});

    // The reward card has an opacity and an animator of its own, apart from the root's, so it can
    // come and go while the screen stays. Its Hide state names OnHidden where the screen's names
    // IsHidden; keep them apart, as they are meant for different scripts.
    engine::GameObject& reward =
        AddElement(content, "Reward", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -130}, {860, 880}));
    reward.AddComponent<engine::Opacity>();
    auto& panel = reward.AddComponent<game::WinAnimatorController>();
    panel.Animator = &_addAnimator(reward, rewardClips, {{"Play", {}}, {"Hide", {"OnHidden"}}});
    win.WinAnimatorController = &panel;
    AddImage(reward, "Card", UiPlace::Stretch(), "ui/panel.svg");
    win.TxtPrizeWon = &AddText(reward, "Prize", UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, -60}, {760, 110}), "",
                               {54.0f, true, glm::vec4(1.0f)});
    win.TxtTripleItNow =
        &AddText(reward, "TripleItNow", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {760, 70}), "",
                 {40.0f, true, M_CYAN});
    win.BtnTriple = &AddButton(reward, "Triple", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {640, 200}),
                               PRIMARY_BUTTON_ART, "", 0.0f);
    _connect(*win.BtnTriple, win, &game::WinUIController::PlayClick);
    AddImage(win.BtnTriple->Object(), "Icon", UiPlace::At({0, 0.5f}, {0.5f, 0.5f}, {100, 0}, {110, 110}),
             "ui/icon-video.svg");
    win.TxtTripleGains = &AddText(win.BtnTriple->Object(), "Label",
                                  UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {420, 120}), "",
                                  {72.0f, true, INK_ON_GOLD});
    engine::UiImage& badge =
        AddImage(win.BtnTriple->Object(), "Badge", UiPlace::At({1, 1}, {0.5f, 0.5f}, {-20, -10}, {130, 130}),
                 "ui/badge.svg");
    win.TxtTripleGainsInfo = &AddText(badge.Object(), "Times", UiPlace::Stretch(), "", {46.0f, true});
    win.BtnContinue =
        &AddButton(reward, "Continue", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -240}, {500, 160}),
                   "ui/button-secondary.svg", " ", 56.0f);
    win.TxtSimpleGains = _label(*win.BtnContinue);
    _connect(*win.BtnContinue, win, &game::WinUIController::PlayClick);
    win.WatchAgain = &AddWatchAgainButton(content, {0, -700});
}

// A card's "tap to continue": the tapping finger over the words, hidden until the card
// takes a tap.
game::TapHint& _tapHint(engine::GameObject& parent, const UiPlace& place)
{
    engine::GameObject& hint = AddElement(parent, "Hint", place);
    auto& tapHint = hint.AddComponent<game::TapHint>();
    // The fade is on the group, so that one value shows or hides the finger and the words
    // together. The callers link the returned hint in their script, which can then raise it.
    tapHint.Fade = &hint.AddComponent<engine::Opacity>();
    tapHint.Fade->Value = 0.0f;
    AddImage(hint, "Tap", UiPlace::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {130, 130}), "ui/tap.svg");
    AddText(hint, "Label", UiPlace::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 20}, {600, 70}),
            _text(hint, game::LocaliseConstants::TAP_TO_CONTINUE), {40.0f, true, M_CYAN});
    return tapHint;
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
    message.Hint = &_tapHint(content, UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {600, 250}));
}

// The tutorial: an instruction card, then a hand on each half of the screen with its
// caption; a tap at the controls step ends it.
void _buildTutorial(engine::GameObject& root, const SceneClips& clips)
{
    auto& tutorial = root.AddComponent<game::TutoUIController>();
    tutorial.Rect = &_panelRoot(root);
    // Listed in the order of the tutorial. The steps that lead on to the next name OnNextAnim;
    // SHOW_COMMAND names no event, because there the tutorial waits for the player's tap, and END
    // names OnHidden to close it.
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
    // This group and the command group below start invisible but active, so that the clips have
    // only their opacity to raise.
    instruction.AddComponent<engine::Opacity>().Value = 0.0f;
    AddImage(instruction, "Card", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {720, 900}),
             "ui/panel.svg");
    tutorial.TxtInstruction =
        &AddText(instruction, "Text", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {600, 700}), "",
                 {52.0f, false, glm::vec4(1.0f)});

    engine::GameObject& command = AddElement(root, "Command", UiPlace::Stretch());
    command.AddComponent<engine::Opacity>().Value = 0.0f;
    // A quarter and three quarters across puts a hand in the middle of each half of the screen at
    // any width. On a 1080-wide screen the captions above them, 480 wide, run from 30 to 510 and
    // from 570 to 1050, so they do not meet.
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
    // Hung from the root and not from either group, so that one hint can serve both steps and
    // keeps its own fade.
    tutorial.Hint = &_tapHint(root, UiPlace::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 120}, {700, 250}));
}

// The radio pop-up under the HUD strip: a frame with the speaker's portrait and the line.
void _buildInGameMsg(engine::GameObject& root, const SceneClips& clips)
{
    auto& radio = root.AddComponent<game::InGameMessage>();
    auto& rect = root.AddComponent<engine::RectTransform>();
    // Unlike the full screens, this root is a box hung from the top centre. The strip's 220 and 20
    // of space put its top edge at -240, and it covers the 280 below that.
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
    // Portrait and glow are both centred 140 from the left, which leaves 40 of glow on each side.
    // The portrait is made with the pilot's picture and linked so that the script can change it.
    // The message starts at 280, clear of the portrait, which ends at 246.
    radio.CharacterImg = &AddImage(root, "Portrait", UiPlace::At({0, 0.5f}, {0, 0.5f}, {34, 0}, {212, 212}),
                                   radio.PiloteSprite);
    radio.Txt = &AddText(root, "Message", UiPlace::At({0, 0.5f}, {0, 0.5f}, {280, 0}, {580, 220}), "",
                         {40.0f, false, glm::vec4(1.0f), HorizontalAlignment::LEFT});
}

} // namespace

// Loads the clips once and adds a function per panel to the library. What a function needs later
// is captured by value: shared pointers keep the clips alive for as long as the function exists,
// and the counts are copied. A function must not refer to the settings or to local variables here,
// which may be gone by the time a panel is made.
PanelTemplates AddPanelTemplates(TemplateLibrary& library, const HudSettings& hud, std::size_t skins)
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
    const auto shopClips = std::make_shared<SceneClips>(SceneClips::Load("Shop"));
    const auto countdownClips = std::make_shared<SceneClips>(SceneClips::Load("Countdown"));
    const auto rewardClips = std::make_shared<SceneClips>(SceneClips::Load("WinReward"));
    const auto gainClips = std::make_shared<SceneClips>(SceneClips::Load("CurrencyGain"));
    // Added before the home screen, whose function captures the two pointers. Both gains run the
    // same builder with the same clips and differ in their place and icon.
    const engine::Template* goldGain =
        &library.Add("GoldWinAnimation", [gainClips](engine::GameObject& root) {
            _buildCurrencyGain(root, *gainClips, M_GOLD_COUNTER, M_GOLD_ICON_ART);
        });
    const engine::Template* repairGain =
        &library.Add("RepairWinAnimation", [gainClips](engine::GameObject& root) {
            _buildCurrencyGain(root, *gainClips, M_LIVES_COUNTER, M_REPAIR_ICON_ART);
        });
    panels.Home = &library.Add(
        "HomeUIController", [panelClips, shopClips, goldGain, repairGain, skins](engine::GameObject& root) {
            // The braces make a HomeArt, so the values must follow the order of its members; it
            // lives just for this call.
            _buildHome(root, {*panelClips, *shopClips, goldGain, repairGain, skins});
        });
    // The home, lose and win screens share one set of panel clips, and so do the settings and
    // leaderboard views inside the home screen, so a change to those clips shows in all of them.
    panels.Lose = &library.Add("LoseUIController", [panelClips, countdownClips](engine::GameObject& root) {
        _buildLose(root, *panelClips, *countdownClips);
    });
    panels.Win = &library.Add("WinUIController", [panelClips, rewardClips](engine::GameObject& root) {
        _buildWin(root, *panelClips, *rewardClips);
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
