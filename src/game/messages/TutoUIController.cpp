/*
 * Runs the tutorial from animation events. Awake binds the event names to methods, Init fills the
 * texts and starts "IDLE", and each "OnNextAnim" event then advances the index and plays the next
 * state. A tap jumps the index and goes on through the same OnNextAnim.
 */
#include "game/messages/TutoUIController.h"

#include "game/messages/TapHint.h"
#include "game/messages/TutoStateExtensions.h"
#include "game/services/GameServices.h"
#include "game/text/LocaliseConstants.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiText.h"

#include <string>
#include <string_view>

namespace game
{
namespace
{

std::string _replaceAll(std::string text, std::string_view tag, std::string_view by)
{
    // Searching on from the end of the replacement keeps the loop finite even if the replacement
    // contains the tag. The tag itself must not be empty, since an empty one matches everywhere.
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + by.size()))
        text.replace(at, tag.size(), by);
    return text;
}

} // namespace

void TutoUIController::Awake()
{
    // These names must match the events in the animations, or the sequence stops advancing.
    Object().SetOperation("IsReady", [this] { IsReady(); });
    Object().SetOperation("OnNextAnim", [this] { OnNextAnim(); });
    Object().SetOperation("OnHidden", [this] { OnHidden(); });
}

void TutoUIController::Update()
{
    m_blockTime += engine::Time::DeltaTime();
    if (Hint)
        Hint->Follow(TakesTap());
}

void TutoUIController::Init()
{
    if (TxtInstruction)
    {
        const std::string text =
            _replaceAll(GameServices::Localise(Session(), LocaliseConstants::TUTO_INSTRUCTION),
                        LocaliseConstants::TAG_COLLETIBLE_ITEM, "<sprite index=3>");
        TxtInstruction->Text =
            _replaceAll(text, LocaliseConstants::TAG_TOUR_CONTROL_ITEM, "<sprite index=1>");
    }
    if (TxtTapLeft)
        TxtTapLeft->Text = GameServices::Localise(Session(), LocaliseConstants::TUTO_TAP_LEFT_SIDE);
    if (TxtTapRight)
        TxtTapRight->Text = GameServices::Localise(Session(), LocaliseConstants::TUTO_TAP_RIGHT_SIDE);
    // OnNextAnim increments before it reads, so -1 makes START, index 0, the first step.
    m_currentTutoIndex = -1;
    m_currentTutoSteps = FIRST_TUTO_SHOW;
    Object().SetActive(true);
    if (Animator)
        Animator->Play("IDLE");
}

void TutoUIController::IsReady()
{
    OnNextAnim();
}

void TutoUIController::OnNextAnim()
{
    // After END, index 5, a further event moves the index to 6; nothing plays and CurrentStep
    // reports NONE.
    ++m_currentTutoIndex;
    if (m_currentTutoIndex >= static_cast<int>(m_currentTutoSteps.size()))
        return;
    const TutoState step = m_currentTutoSteps[m_currentTutoIndex];
    if (Animator)
        Animator->Play(TutoStateExtensions::GetAnimationName(step));
    m_canSkip = TutoStateExtensions::CanSkip(step);
}

void TutoUIController::OnScreenClick()
{
    if (!TakesTap())
        return;
    if (Animator)
        Animator->Stop();
    // OnNextAnim increments this 3 to 4, which is HIDE_COMMAND.
    m_currentTutoIndex = M_COMMAND_STEP;
    m_currentTutoSteps = FIRST_TUTO_SHOW;
    // From here TakesTap is false, so a second tap cannot restart HIDE_COMMAND.
    m_isHidden = true;
    OnNextAnim();
}

void TutoUIController::OnHidden()
{
    SignalOnSkipTuto.Raise();
}

TutoState TutoUIController::CurrentStep() const
{
    if (m_currentTutoIndex < 0 || m_currentTutoIndex >= static_cast<int>(m_currentTutoSteps.size()))
        return TutoState::NONE;
    return m_currentTutoSteps[m_currentTutoIndex];
}

} // namespace game
