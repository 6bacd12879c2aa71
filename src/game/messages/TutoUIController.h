// The first-level tutorial: a fixed sequence of animated steps that explains the goal and
// the controls and waits for a tap at the controls step. Each step's animation ends with
// the event "OnNextAnim"; "IDLE" calls "IsReady" and the last step "OnHidden", which
// raises SignalOnSkipTuto.
#pragma once

#include "game/messages/TutoState.h"

#include "engine/core/Signal.h"
#include "game/session/SessionComponent.h"

#include <array>

namespace engine
{
class Animator;
class RectTransform;
class UiText;
} // namespace engine

namespace game
{

class TapHint;

class TutoUIController : public SessionComponent
{
public:
    static constexpr float M_TIME_BLOCK_S = 2.0f; // seconds after creation during which taps are ignored
    static constexpr std::array<TutoState, 6> FIRST_TUTO_SHOW = {
        TutoState::START,        TutoState::SHOW_INSTRUCTION, TutoState::HIDE_INSTRUCTION,
        TutoState::SHOW_COMMAND, TutoState::HIDE_COMMAND,     TutoState::END,
    };

    // The tutorial has ended.
    engine::Signal<TutoUIController> SignalOnSkipTuto;

    engine::RectTransform* Rect = nullptr;
    engine::Animator* Animator = nullptr; // the step states and "IDLE"
    engine::UiText* TxtInstruction = nullptr;
    engine::UiText* TxtTapLeft = nullptr;
    engine::UiText* TxtTapRight = nullptr;
    TapHint* Hint = nullptr; // "tap to continue", shown while a tap would be taken

    // Fills the texts, rewinds the sequence, activates the overlay and plays "IDLE".
    void Init();
    // "IDLE" has played: the first step starts.
    void IsReady();
    // The current step has played: the next one starts; past the last, nothing.
    void OnNextAnim();
    // A tap on the overlay: taken only at the controls step, after the first 2 s, once;
    // it moves on to HIDE_COMMAND.
    void OnScreenClick();
    // The last step has played: raises SignalOnSkipTuto.
    void OnHidden();
    // Whether a tap now would end the tutorial.
    bool TakesTap() const { return m_blockTime >= M_TIME_BLOCK_S && !m_isHidden && m_canSkip; }

    // The step playing now; NONE before the first.
    TutoState CurrentStep() const;

    void Awake() override;
    void Update() override;

private:
    static constexpr int M_COMMAND_STEP = 3; // index of SHOW_COMMAND in FIRST_TUTO_SHOW

    float m_blockTime = 0.0f; // seconds since creation
    bool m_isHidden = false;  // the ending tap has been taken
    int m_currentTutoIndex = -1;
    std::array<TutoState, 6> m_currentTutoSteps = FIRST_TUTO_SHOW;
    bool m_canSkip = false;
};

} // namespace game
