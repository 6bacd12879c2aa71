// The ghost: the player's best won run of the level in play, flown beside the player as a
// translucent copy of their ship with a fading trail. It is drawn only: no body, no
// collider, no draw from the generator, nothing the fixed step reads. It follows the
// steps of the level being recorded, one pose per step the player's ship has flown, so
// both leave the same start together; it shows only while a level is played and recorded
// (never while one is watched again or played back), and fades out where its run was won.
//
// It also keeps the flight of the level in play, pose by pose, for the ghost that this
// run becomes if it is the level's new best win.
#pragma once

#include "game/session/SessionComponent.h"

#include "game/ghost/GhostPath.h"

#include <optional>
#include <vector>

namespace engine
{
class GameObject;
class Opacity;
class SpriteRenderer;
class TrailRenderer;
} // namespace engine

namespace game
{

class GhostShip : public SessionComponent
{
public:
    static constexpr float FADE_S = 0.6f; // seconds of the fade where the ghost's run was won

    // Scene settings.
    engine::GameObject* Body = nullptr; // a child holding the picture and trail, shown while the ghost flies
    engine::SpriteRenderer* Picture = nullptr; // takes the art of the player's ship at each start
    engine::TrailRenderer* Trail = nullptr;
    engine::Opacity* Fade = nullptr; // on Body: the fade at the run's end

    // A level starts (not one watched again): the ghost flies path from its start, or none
    // flies without one. The flight kept of the level before is dropped.
    void Fly(std::optional<GhostPath> path);
    // The poses the player's ship has flown since the level's start, moved out.
    std::vector<GhostPose> TakeFlown();

    bool IsFlying() const; // the ghost is shown
    const std::optional<GhostPath>& Path() const { return m_path; }

    void Awake() override;
    void Update() override;

private:
    // Notes the ship's pose for each step recorded since the last note; recordingEnded: the
    // recording has just stopped, its last step not noted yet.
    void _noteFlight(bool recordingEnded);
    void _place(std::uint32_t steps);
    void _show(bool shown);

    std::optional<GhostPath> m_path;
    std::vector<GhostPose> m_flown;
};

} // namespace game
