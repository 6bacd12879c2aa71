#include "game/ghost/GhostShip.h"

#include "game/core/GameState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Opacity.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/ghost/GhostPreference.h"
#include "game/ship/SpaceShipBase.h"
#include "game/ship/SteeringTape.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <numbers>

namespace game
{
namespace
{
constexpr std::size_t M_FLOWN_RESERVED = 50 * 60 * 5; // five minutes of steps, kept without reallocating
constexpr float M_JUMP_UNITS = 3.0f; // a step this long is the wrap-around at the field's edge
constexpr float M_DEGREES_PER_RADIAN = 180.0f / std::numbers::pi_v<float>;
} // namespace

void GhostShip::Awake()
{
    _show(false);
}

void GhostShip::Fly(std::optional<GhostPath> path)
{
    m_path = std::move(path);
    m_flown.clear();
    m_flown.reserve(M_FLOWN_RESERVED);
    _show(false);
}

std::vector<GhostPose> GhostShip::TakeFlown()
{
    // The level may end inside the fixed step, before this frame's note, its recording
    // already stopped.
    _noteFlight(true);
    std::vector<GhostPose> flown = std::move(m_flown);
    m_flown = {};
    return flown;
}

bool GhostShip::IsFlying() const
{
    return Body && Body->ActiveSelf();
}

void GhostShip::Update()
{
    _noteFlight(false);
    const SteeringTape* tape = GetScene().Service<SteeringTape>();
    const bool played =
        tape && tape->IsRecording() && tape->Steps() > 0 && Session().Level().State == GameState::PLAYING;
    if (!played || !m_path || m_path->Poses.empty() || !GhostPreference::IsOn(GetScene()))
    {
        _show(false);
        return;
    }
    const std::uint32_t steps = tape->Steps();
    const std::size_t last = m_path->Poses.size();
    const float afterEnd = steps > last ? (steps - last) * engine::Time::FIXED_STEP : 0.0f;
    if (afterEnd > FADE_S)
    {
        _show(false);
        return;
    }
    const bool appearing = !IsFlying();
    _show(true);
    if (Fade)
        Fade->Value = 1.0f - afterEnd / FADE_S;
    if (Trail)
        Trail->Emitting = afterEnd == 0.0f;
    _place(steps);
    if (appearing && Trail)
        Trail->Clear(); // no line from where it last stood
}

void GhostShip::_noteFlight(bool recordingEnded)
{
    const SteeringTape* tape = GetScene().Service<SteeringTape>();
    const SpaceShipBase* ship = Session().SpaceShip;
    if (!tape || !ship || !(tape->IsRecording() || (recordingEnded && !tape->IsPlaying())))
        return;
    if (m_flown.size() > tape->Steps())
        m_flown.clear(); // a recording begun again without a start told
    const engine::Transform& flown = ship->GetTransform();
    const glm::vec3 position = flown.Position();
    const GhostPose pose{position.x, position.y, flown.AngleZ() / M_DEGREES_PER_RADIAN};
    // A frame of 1/60 s holds one step of 0.02 s at most: each pose is its own step's.
    while (m_flown.size() < tape->Steps())
        m_flown.push_back(pose);
}

void GhostShip::_place(std::uint32_t steps)
{
    const GhostPose& pose = m_path->Poses[std::min<std::size_t>(steps, m_path->Poses.size()) - 1];
    engine::Transform& transform = GetTransform();
    const glm::vec3 before = transform.Position();
    transform.SetPosition({pose.X, pose.Y, 0.0f});
    transform.SetAngleZ(pose.Angle * M_DEGREES_PER_RADIAN);
    if (Trail && glm::length(glm::vec2(pose.X - before.x, pose.Y - before.y)) > M_JUMP_UNITS)
        Trail->Clear(); // it went round the field's edge: no line across the map
}

void GhostShip::_show(bool shown)
{
    if (!Body || Body->ActiveSelf() == shown)
        return;
    if (shown && Picture && Session().SpaceShip && Session().SpaceShip->SpaceShipSprite)
        Picture->Art = Session().SpaceShip->SpaceShipSprite->Art; // the skin flown now
    Body->SetActive(shown);
}

} // namespace game
