// A testers' tool on the home screen: the difficulty number of the player's level and a
// button that steps to the next difficulty (12 wraps to 1) and moves the player to the
// first level that plays it, for this run only: the stored level is never touched. Only a
// test account's record (IsTest) sees it; for any other it hides and does nothing.
#pragma once

#include "game/session/SessionComponent.h"

#include "engine/core/Signal.h"

namespace engine
{
class UiText;
}

namespace game
{

class DifficultyHelperDisplayer : public SessionComponent
{
public:
    // The player's level was changed by the button.
    engine::Signal<DifficultyHelperDisplayer> SignalOnLevelChanged;

    engine::UiText* TxtCurrentDifficulty = nullptr;

    static constexpr int M_MAX_DIFFICULTY = 12;

    // The display's button; nothing unless the player is a tester.
    void ChangeDifficulty();
    int CurrentDifficulty() const { return m_currentDifficulty; }

    void Awake() override;

private:
    // The first level index of the current difficulty; 0 when none plays it.
    int _getLevel() const;
    void _show();

    int m_currentDifficulty = 1;
};

} // namespace game
