#include "game/screens/LoseUIController.h"

namespace game
{

void LoseUIController::Init()
{
    Show();
}

void LoseUIController::EndWith(NextStepType step)
{
    if (IsHiding())
        return;
    m_nextStepType = step;
    Hide();
}

void LoseUIController::IsHidden()
{
    if (m_nextStepType == NextStepType::TRY_AGAIN && SignalOnTryAgain.HasListeners())
        SignalOnTryAgain.Raise();
    else if (m_nextStepType != NextStepType::TRY_AGAIN && SignalOnContinue.HasListeners())
        SignalOnContinue.Raise();
    else
        DefaultDisplayer::IsHidden();
}

} // namespace game
