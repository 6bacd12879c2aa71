/*
 * Runs the home screen: counters, daily texts, shop, leaderboard and the two ways into a level.
 * Init connects the signals and fills the texts; Update then keeps the daily texts and the unsaved
 * notice current. A change of gold or life arrives as a player signal: a drop is written straight
 * to the counter, while a rise plays a temporary animation that hides the counter, brings it back
 * and is then destroyed. Play and PlayDaily both leave through Hide and differ in the mark
 * m_dailyChosen.
 */
#include "game/screens/HomeUIController.h"

#include "game/audio/SoundManager.h"
#include "game/daily/DailyField.h"
#include "game/daily/DailyRecord.h"
#include "game/online/DatabaseInterface.h"
#include "game/profile/Player.h"
#include "game/screens/CurrencyHomeAnimation.h"
#include "game/screens/DailyTexts.h"
#include "game/screens/DifficultyHelperDisplayer.h"
#include "game/screens/LeaderboardUIController.h"
#include "game/screens/ShipShopController.h"
#include "game/services/GameServices.h"
#include "game/services/Leaderboard.h"
#include "game/session/GameSession.h"
#include "game/text/LocaliseConstants.h"
#include "game/text/StringFormatUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "platform/UtcClock.h"

#include <string>
#include <string_view>

namespace game
{

void HomeUIController::Init()
{
    m_dailyChosen = false; // a screen shown again (a level that could not start) chooses afresh
    if (ShipShopController)
    {
        // The shop gets what these fields hold now, so they must be set on this screen before
        // Init.
        ShipShopController->Database = Database;
        ShipShopController->Ads = Ads;
    }
    // A tester's step changes CurrLevel, and the tap text shows that level's number.
    if (DifficultyHelperDisplayer)
        m_levelChanged = DifficultyHelperDisplayer->SignalOnLevelChanged.Connect(
            this, &HomeUIController::_refreshTapToPlay);
    // The lambda keeps a plain pointer to the service and uses this screen's view; Hide and
    // OnDestroy cut the connection.
    if (Leaderboard* leaderboard = GetScene().Service<Leaderboard>(); leaderboard && LeaderboardView)
        m_showLeaderboard =
            leaderboard->SignalShowView.Connect([this, leaderboard] { LeaderboardView->Open(*leaderboard); });
    Show();
    _refreshTapToPlay();
    const Player& player = Session().Single<Player>();
    if (TxtCurrentGold)
        TxtCurrentGold->Text = StringFormatUtil::FormatLong(Session(), player.Gold, 0);
    if (TxtCurrentRepair)
        TxtCurrentRepair->Text = StringFormatUtil::FormatLong(Session(), player.Life, 0);
    if (TxtNotSavedYet)
        TxtNotSavedYet->Text = GameServices::Localise(Session(), LocaliseConstants::NOT_SAVED_YET);
    // Fills the daily texts and sets the notice at once, without waiting for the next frame.
    Update();
    // Connected last, when the counters already hold the current values. Hide cuts this, so a
    // screen shown again needs Init, not just Show, to follow the player.
    m_valueUpdated = Session().Single<Player>().SignalOnValueUpdated.Connect(
        this, &HomeUIController::_onPlayerValueUpdated);
}

void HomeUIController::Update()
{
    _refreshDaily();
    if (!TxtNotSavedYet)
        return;
    const DatabaseInterface* database = Session().Find<DatabaseInterface>();
    // Without a database nothing counts as waiting, and the notice is hidden.
    const bool waiting = database && database->HasPendingWrites();
    if (TxtNotSavedYet->Object().ActiveSelf() != waiting)
        TxtNotSavedYet->Object().SetActive(waiting);
}

void HomeUIController::_refreshDaily()
{
    if (!TxtDailyStatus && !TxtDailyTimeLeft)
        return;
    const platform::UtcClock* clock = GetScene().Service<platform::UtcClock>();
    // With no clock service in the scene, a default-built clock gives the time.
    const std::int64_t now = clock ? clock->Now() : platform::UtcClock{}.Now();
    if (now == m_dailyShownAt)
        return; // the texts change once a second at most
    m_dailyShownAt = now;
    if (TxtDailyTimeLeft)
        TxtDailyTimeLeft->Text = DailyTexts::WithTimeLeft(Session(), LocaliseConstants::DAILY_TIME_LEFT,
                                                          DailyField::SecondsLeftAt(now));
    if (!TxtDailyStatus)
        return;
    const DailyRecord* record = GetScene().Service<DailyRecord>();
    const DailyDay today = record ? record->Of(DailyField::DayAt(now)) : DailyDay{};
    // The order of the cases matters: the ranked run still to play comes first, whatever times
    // exist; then a best time; then a ranked run done without one. BestTime may be unset, so it is
    // tested before it is read.
    if (!today.RankedDone)
        TxtDailyStatus->Text = GameServices::Localise(Session(), LocaliseConstants::DAILY_RANKED_NEXT);
    else if (today.BestTime)
        TxtDailyStatus->Text =
            DailyTexts::WithTime(Session(), LocaliseConstants::DAILY_BEST, *today.BestTime);
    else
        TxtDailyStatus->Text = GameServices::Localise(Session(), LocaliseConstants::DAILY_NO_WIN);
}

void HomeUIController::_refreshTapToPlay()
{
    if (!TxtTapToPlay)
        return;
    std::string text = GameServices::Localise(Session(), LocaliseConstants::TAP_TO_PLAY);
    // CurrLevel counts from 0 while the text counts from 1: a CurrLevel of 4 reads 5.
    const std::string number = std::to_string(Session().Single<Player>().CurrLevel + 1);
    const std::string_view tag = LocaliseConstants::TAG_NUM_LEVEL;
    // Goes on behind the inserted number, so each tag in the text is replaced once.
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + number.size()))
        text.replace(at, tag.size(), number);
    TxtTapToPlay->Text = text;
}

void HomeUIController::Show()
{
    DefaultDisplayer::Show();
    if (SoundManager* sound = Session().Sound)
    {
        sound->StopMusic();
        sound->PlayMusic(sound->HomeLanding, true);
    }
}

void HomeUIController::Hide()
{
    DefaultDisplayer::Hide();
    if (SoundManager* sound = Session().Sound)
    {
        sound->StopMusic();
        sound->PlayMusic(sound->GameMusic, true);
    }
    // From here a gain during the exit no longer starts an animation, and the signals of one
    // already running no longer reach this screen. m_levelChanged stays connected until OnDestroy.
    m_valueUpdated.Disconnect();
    m_repairAnimation.DisconnectAll();
    m_goldAnimation.DisconnectAll();
    m_showLeaderboard.Disconnect();
}

void HomeUIController::Play()
{
    // A tap during the exit is ignored, as it would restart the music, and so is one while the
    // shop is open.
    if (m_isHidden || (ShipShopController && ShipShopController->IsShowed()))
        return;
    Hide();
}

void HomeUIController::PlayDaily()
{
    if (m_isHidden || (ShipShopController && ShipShopController->IsShowed()))
        return;
    // Set before Hide, so that it already holds when the exit ends and SignalIsHidden is raised.
    // Play leaves it as Init set it, false.
    m_dailyChosen = true;
    Hide();
}

void HomeUIController::ManageShipShop()
{
    // The shop cannot be opened or closed once the exit has begun.
    if (!ShipShopController || m_isHidden)
        return;
    if (ShipShopController->IsShowed())
        ShipShopController->Hide();
    else
        ShipShopController->Show();
}

void HomeUIController::ShowLeaderboard()
{
    if (Leaderboard* leaderboard = GetScene().Service<Leaderboard>())
        leaderboard->Show(); // a no-op unless the player has a board
}

void HomeUIController::PlayClick()
{
    if (SoundManager* sound = Session().Sound)
        sound->PlaySound(sound->Btn);
}

CurrencyHomeAnimation* HomeUIController::GoldWinAnimation()
{
    return _animation(GoldWinAnimationTemplate);
}

CurrencyHomeAnimation* HomeUIController::RepairWinAnimation()
{
    return _animation(RepairWinAnimationTemplate);
}

CurrencyHomeAnimation* HomeUIController::_animation(const engine::Template* blueprint)
{
    if (!blueprint)
        return nullptr;
    // One live instance per template: a second gain while the first still plays gets the same
    // object and restarts it, instead of laying another on top.
    if (const auto it = m_allTempObjects.find(blueprint->InstanceId()); it != m_allTempObjects.end())
        return it->second;
    engine::GameObject& instance = GetScene().Instantiate(*blueprint, &GetTransform());
    instance.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    CurrencyHomeAnimation* animation = instance.GetComponent<CurrencyHomeAnimation>();
    if (!animation)
    {
        // A template without the component is of no use here: its instance is destroyed and not
        // noted in the map, and the caller gets null.
        GetScene().Destroy(instance);
        return nullptr;
    }
    m_allTempObjects[blueprint->InstanceId()] = animation;
    return animation;
}

void HomeUIController::_dropAnimation(const engine::Template* blueprint, engine::Connections& signals)
{
    // Disconnected first, and even when there is no instance to find, so that no signal of the
    // animation reaches this screen while it is taken down.
    signals.DisconnectAll();
    if (!blueprint)
        return;
    const auto it = m_allTempObjects.find(blueprint->InstanceId());
    if (it == m_allTempObjects.end())
        return;
    GetScene().Destroy(it->second->Object());
    // The entry must go with the object, or the next gain would be handed a pointer to a destroyed
    // animation. It goes last because the line above still reads through it.
    m_allTempObjects.erase(it);
}

void HomeUIController::_onPlayerValueUpdated(PlayerValueEnum playerParam, float newValue, float previousValue)
{
    if (playerParam != PlayerValueEnum::LIFE && playerParam != PlayerValueEnum::GOLD)
        return;
    const bool isLife = playerParam == PlayerValueEnum::LIFE;
    // An unchanged value comes here too, so the animation is never given a gain of zero or less.
    if (newValue <= previousValue)
    {
        if (engine::UiText* counter = isLife ? TxtCurrentRepair : TxtCurrentGold)
            counter->Text = StringFormatUtil::FormatFloat(Session(), newValue, 0);
        return;
    }
    CurrencyHomeAnimation* animation = isLife ? RepairWinAnimation() : GoldWinAnimation();
    // No template, or one without the component: the counter is set directly, so the gain still
    // shows, just without the animation.
    if (!animation)
    {
        if (engine::UiText* counter = isLife ? TxtCurrentRepair : TxtCurrentGold)
            counter->Text = StringFormatUtil::FormatFloat(Session(), newValue, 0);
        return;
    }
    // Anchors in the parent's opposite corners tie the animation to the whole of this screen's
    // rectangle, as its instance is a child of it.
    if (animation->Rect)
    {
        animation->Rect->AnchorMax = {1.0f, 1.0f};
        animation->Rect->AnchorMin = {0.0f, 0.0f};
        animation->Rect->AnchoredPosition = {0.0f, 0.0f};
    }
    engine::Connections& signals = isLife ? m_repairAnimation : m_goldAnimation;
    // A reused animation may still be connected from the gain before; without this each handler
    // would run twice.
    signals.DisconnectAll();
    if (isLife)
    {
        signals.Add(animation->SignalOnFinished.Connect(this, &HomeUIController::_onRepairAnimationFinished));
        signals.Add(
            animation->SignalOnManageContainer.Connect(this, &HomeUIController::_onManageRepairContainer));
    }
    else
    {
        signals.Add(animation->SignalOnFinished.Connect(this, &HomeUIController::_onGoldAnimationFinished));
        signals.Add(
            animation->SignalOnManageContainer.Connect(this, &HomeUIController::_onManageGoldContainer));
    }
    // Comes after the connections, since it starts "Show", whose first event asks for the counter
    // to be hidden. A rise from 100 to 130 passes 100 and 30.
    animation->Init(previousValue, newValue - previousValue);
}

void HomeUIController::_onGoldAnimationFinished()
{
    _dropAnimation(GoldWinAnimationTemplate, m_goldAnimation);
}

void HomeUIController::_onRepairAnimationFinished()
{
    _dropAnimation(RepairWinAnimationTemplate, m_repairAnimation);
}

void HomeUIController::_onManageGoldContainer(bool shouldShow)
{
    if (!TxtCurrentGold)
        return;
    // Read afresh from the player, not from the animation, so a change that came while it played
    // is counted in.
    if (shouldShow)
        TxtCurrentGold->Text = StringFormatUtil::FormatInteger(Session(), Session().Single<Player>().Gold, 0);
    // Switches the counter's parent, so whatever else sits in that box goes and comes with the
    // number. A counter without a parent stays visible.
    if (engine::Transform* box = TxtCurrentGold->GetTransform().Parent())
        box->Owner().SetActive(shouldShow);
}

void HomeUIController::_onManageRepairContainer(bool shouldShow)
{
    if (!TxtCurrentRepair)
        return;
    // The text is set before the box is shown again, so the value from before the gain does not
    // reappear.
    if (shouldShow)
        TxtCurrentRepair->Text =
            StringFormatUtil::FormatInteger(Session(), Session().Single<Player>().Life, 0);
    if (engine::Transform* box = TxtCurrentRepair->GetTransform().Parent())
        box->Owner().SetActive(shouldShow);
}

// Repeats the cuts of Hide for a screen destroyed without an exit, and adds m_levelChanged, which
// Hide leaves connected.
void HomeUIController::OnDestroy()
{
    m_valueUpdated.Disconnect();
    m_goldAnimation.DisconnectAll();
    m_repairAnimation.DisconnectAll();
    m_levelChanged.Disconnect();
    m_showLeaderboard.Disconnect();
}

} // namespace game
