#include "game/services/RewardedVideoOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace game
{
namespace
{

// Deep-space navy, base cyan and pilot amber of the game's palette.
constexpr glm::vec4 M_DIM{0.027f, 0.043f, 0.102f, 0.9f};
constexpr glm::vec4 M_TRACK{0.051f, 0.106f, 0.239f, 1.0f};
constexpr glm::vec4 M_CYAN{0.008f, 0.871f, 1.0f, 1.0f};
constexpr glm::vec4 M_AMBER{1.0f, 0.769f, 0.141f, 1.0f};

// A child element of this size placed about one anchor point of its parent.
engine::GameObject& _element(engine::GameObject& parent, const char* name, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size)
{
    engine::GameObject& element = parent.GetScene().CreateObject(name, &parent.GetTransform());
    auto& rect = element.AddComponent<engine::RectTransform>();
    // With both anchors on one point, SizeDelta is the element's full size and not a difference
    // from its parent's.
    rect.AnchorMin = rect.AnchorMax = anchor;
    rect.AnchoredPosition = position;
    rect.SizeDelta = size;
    return element;
}

engine::UiImage& _image(engine::GameObject& element, const char* art, glm::vec4 color = glm::vec4(1.0f))
{
    auto& image = element.AddComponent<engine::UiImage>();
    image.ArtPath = art;
    image.Color = color;
    // Pictures let presses through unless the caller turns this on again, as the dimmer does.
    image.RaycastTarget = false;
    return image;
}

} // namespace

void RewardedVideoOverlay::Awake()
{
    _build();
    Panel->SetActive(false);
}

// The panel, on the 1080×1920 reference screen:
//   a dimmer over the whole screen that also swallows every press under the video,
//   the framed panel (800×1000) centred, holding from top to bottom the film icon, the
//   seconds left, the progress bar, and the skip button.
void RewardedVideoOverlay::_build()
{
    if (!Object().GetComponent<engine::RectTransform>())
        Object().AddComponent<engine::RectTransform>().Stretch();

    Panel = &Object().GetScene().CreateObject("Panel", &GetTransform());
    Panel->AddComponent<engine::RectTransform>().Stretch();
    m_panelOpacity = &Panel->AddComponent<engine::Opacity>();

    engine::GameObject& dim = Object().GetScene().CreateObject("Dim", &Panel->GetTransform());
    dim.AddComponent<engine::RectTransform>().Stretch();
    _image(dim, "", M_DIM).RaycastTarget = true;

    engine::GameObject& frame = _element(*Panel, "Frame", {0.5f, 0.5f}, {0.0f, 40.0f}, {800.0f, 1000.0f});
    _image(frame, "ui/panel.svg");

    engine::GameObject& icon = _element(frame, "VideoIcon", {0.5f, 0.5f}, {0.0f, 190.0f}, {320.0f, 320.0f});
    _image(icon, "ui/icon-video.svg").PreserveAspect = true;
    VideoIcon = &icon.GetTransform();

    engine::GameObject& countdown =
        _element(frame, "Countdown", {0.5f, 0.5f}, {0.0f, -60.0f}, {600.0f, 150.0f});
    TxtCountdown = &countdown.AddComponent<engine::UiText>();
    TxtCountdown->FontSize = 120.0f;
    TxtCountdown->Bold = true;
    TxtCountdown->Color = M_AMBER;
    TxtCountdown->RaycastTarget = false;

    engine::GameObject& track = _element(frame, "Progress", {0.5f, 0.5f}, {0.0f, -190.0f}, {600.0f, 28.0f});
    _image(track, "", M_TRACK);
    engine::GameObject& fill = Object().GetScene().CreateObject("Fill", &track.GetTransform());
    // Both anchors start at the track's left edge and SizeDelta stays zero, so the bar is as wide
    // as the span between them. _pose only has to move AnchorMax.x: 0.5 covers 300 of the track's
    // 600 units.
    ProgressFill = &fill.AddComponent<engine::RectTransform>();
    ProgressFill->AnchorMin = {0.0f, 0.0f};
    ProgressFill->AnchorMax = {0.0f, 1.0f};
    ProgressFill->SizeDelta = {0.0f, 0.0f};
    _image(fill, "", M_CYAN);

    engine::GameObject& skip = _element(frame, "Skip", {0.5f, 0.5f}, {0.0f, -350.0f}, {360.0f, 112.0f});
    auto& skipArt = skip.AddComponent<engine::UiImage>();
    skipArt.ArtPath = "ui/button-primary.svg";
    BtnSkip = &skip.AddComponent<engine::UiButton>();
    BtnSkip->SignalClick.Connect(this, &RewardedVideoOverlay::Skip)
        .Release(); // the button is part of this panel
    // The cross lies on top of the button; as it is no raycast target, a press on it still reaches
    // the button.
    engine::GameObject& close = _element(skip, "Close", {0.5f, 0.5f}, {0.0f, 0.0f}, {72.0f, 72.0f});
    _image(close, "ui/icon-close.svg").PreserveAspect = true;
}

void RewardedVideoOverlay::StartVideo(float seconds, bool skippable, EndCallback onEnd)
{
    StopVideo();
    m_onEnd = std::move(onEnd);
    // A negative length counts as 0, and the video then finishes at the next Update.
    m_length = std::max(seconds, 0.0f);
    m_elapsed = 0.0;
    m_skippable = skippable;
    m_playing = true;
    Panel->SetActive(true);
    BtnSkip->Object().SetActive(skippable);
    // Posed at once, so the panel does not appear with the countdown and bar of the video before.
    _pose();
}

void RewardedVideoOverlay::StopVideo()
{
    m_playing = false;
    m_onEnd = nullptr;
    if (Panel)
        Panel->SetActive(false);
}

void RewardedVideoOverlay::Skip()
{
    // A press after the end finds m_playing false, so the callback is not run a second time.
    if (m_playing && m_skippable)
        _end(false);
}

float RewardedVideoOverlay::Remaining() const
{
    return m_playing ? std::max(m_length - static_cast<float>(m_elapsed), 0.0f) : 0.0f;
}

void RewardedVideoOverlay::Update()
{
    if (!m_playing)
        return;
    m_elapsed += engine::Time::UnscaledDeltaTime();
    if (m_elapsed + M_END_EPSILON >= m_length)
    {
        _end(true);
        return;
    }
    _pose();
}

void RewardedVideoOverlay::_pose()
{
    const float played = static_cast<float>(m_elapsed);
    const float remaining = Remaining();
    // Rounded up: with 2.3 s left it shows 3, and 1 stays up through the whole last second.
    TxtCountdown->Text = std::to_string(static_cast<int>(std::ceil(remaining)));
    // A pop each time a new second shows: from 1.25 down to 1 over M_TICK_POP_S.
    const float sinceTick = std::ceil(remaining) - remaining;
    // With 2.9 s left, sinceTick is 0.1 and pop is 1 + 0.25 * (1 - 0.1 / 0.25) = 1.15. From 0.25 s
    // after the tick the inner max holds it at 1.
    const float pop = 1.0f + 0.25f * std::max(0.0f, 1.0f - sinceTick / M_TICK_POP_S);
    TxtCountdown->Object().GetTransform().SetLocalScale({pop, pop, 1.0f});

    // A video of length 0 shows a full bar, which also avoids dividing by zero.
    ProgressFill->AnchorMax.x = m_length > 0.0f ? std::min(played / m_length, 1.0f) : 1.0f;

    // The sine swings between -1 and 1, so the icon's scale runs from 0.94 to 1.06 while it tilts
    // up to 4 degrees either way, in step.
    const float beat = std::sin(glm::two_pi<float>() * M_PULSE_HZ * played);
    const float scale = 1.0f + M_PULSE_SCALE * beat;
    VideoIcon->SetLocalScale({scale, scale, 1.0f});
    VideoIcon->SetAngleZ(4.0f * beat);

    m_panelOpacity->Value = std::min(played / M_FADE_IN_S, 1.0f);
}

void RewardedVideoOverlay::_end(bool finished)
{
    // Moved out first, because StopVideo clears m_onEnd. The callback runs last, with the panel
    // already down, so it may start the next video without that one being stopped here.
    EndCallback onEnd = std::move(m_onEnd);
    StopVideo();
    if (onEnd)
        onEnd(finished);
}

} // namespace game
