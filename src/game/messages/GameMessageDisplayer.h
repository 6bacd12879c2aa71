// The level briefing: a full-screen overlay with the level's goal, dismissed by a tap once
// it has been up for a second; its tap hint shows from then on. Its end is reported by SignalOnSkipMessage
// when the exit animation has played (an event at the end of "Hide" calls the operation "OnHidden").
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

#include <string>

namespace engine
{
class Animator;
class RectTransform;
class UiText;
} // namespace engine

namespace game
{

class TapHint;

class GameMessageDisplayer : public engine::Component
{
public:
    static constexpr float M_TIME_BLOCK_S = 1.0f; // seconds after creation during which taps are ignored

    // The exit animation has ended.
    engine::Signal<GameMessageDisplayer> SignalOnSkipMessage;

    engine::RectTransform* Rect = nullptr;
    engine::Animator* Animator = nullptr; // "Play" and "Hide"
    engine::UiText* TxtMessage = nullptr;
    TapHint* Hint = nullptr; // "tap to continue", shown while a tap would be taken

    // Shows text, activates the overlay and plays "Play".
    void Init(const std::string& text);
    // A tap on the overlay: after the first second, and only once, plays "Hide".
    void OnScreenClick();
    // The end of "Hide": raises SignalOnSkipMessage.
    void OnHidden();
    // Whether a tap now would dismiss the briefing.
    bool TakesTap() const { return m_blockTime >= M_TIME_BLOCK_S && !m_isHidden; }

    void Awake() override;
    void Update() override;

private:
    float m_blockTime = 0.0f; // seconds since creation
    bool m_isHidden = false;  // the exit has started
};

} // namespace game
