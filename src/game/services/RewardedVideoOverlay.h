// The stand-in for a rewarded video that the embedded ad service plays through: a
// full-screen panel over the game with a pulsing film icon, the seconds left, a bar that
// fills over the video's length and, when the video may be skipped, a skip button. It
// counts real time, so slow motion does not stretch the video. Its layout is made in
// code when it is created; put its object last under the UI canvas so that it draws over
// every panel, and never under the game's root UI group, which is switched off while a
// video plays.
#pragma once

#include "engine/core/Component.h"
#include "platform/VideoPresenter.h"

namespace engine
{
class GameObject;
class Opacity;
class RectTransform;
class Transform;
class UiButton;
class UiText;
} // namespace engine

namespace game
{

class RewardedVideoOverlay : public engine::Component, public platform::VideoPresenter
{
public:
    // Shows the panel and plays the stand-in for seconds of real time (> 0); skippable
    // shows the skip button. onEnd hears true at the end, false when the player skips.
    // A video already playing is taken down without an answer first.
    void StartVideo(float seconds, bool skippable, EndCallback onEnd) override;
    // Takes the panel down without an answer.
    void StopVideo() override;
    // The skip button's press: ends the video as skipped (only when it may be skipped).
    void Skip();

    bool IsPlaying() const { return m_playing; }
    // Seconds of the video left, 0 when none plays.
    float Remaining() const;

    // The layout, made at creation (read by tests and by the app's screenshots).
    engine::GameObject* Panel = nullptr;           // everything shown while a video plays
    engine::UiText* TxtCountdown = nullptr;        // whole seconds left
    engine::RectTransform* ProgressFill = nullptr; // its right anchor is the part played
    engine::UiButton* BtnSkip = nullptr;
    engine::Transform* VideoIcon = nullptr; // the animated film icon

    static constexpr float M_FADE_IN_S = 0.2f; // the panel fades in over this long
    static constexpr float M_PULSE_HZ = 1.2f;  // the icon's beat
    static constexpr float M_PULSE_SCALE = 0.06f;
    static constexpr float M_TICK_POP_S = 0.25f; // the countdown pops at each new second
    // 50 frames of 0.02 s count as a whole second.
    static constexpr double M_END_EPSILON = 1e-6;

    void Awake() override;
    void Update() override;

private:
    void _build();
    void _pose();
    void _end(bool finished);

    EndCallback m_onEnd;
    engine::Opacity* m_panelOpacity = nullptr;
    float m_length = 0.0f;  // seconds of the video
    double m_elapsed = 0.0; // real seconds played, summed in double as the frames add up
    bool m_playing = false;
    bool m_skippable = false;
};

} // namespace game
