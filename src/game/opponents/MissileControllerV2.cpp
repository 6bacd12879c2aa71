#include "game/opponents/MissileControllerV2.h"

#include "game/core/CollisionKeys.h"

#include "game/audio/SoundManager.h"
#include "game/core/GameState.h"
#include "game/effects/FxSpawnServices.h"
#include "game/session/GameSession.h"
#include "game/ship/SpaceShipBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

namespace game
{
namespace
{

// What a missile blows up on, by the name of the object it touches: the pulse, any deadly
// collider (planet and rock cores, other missiles), the shield bubble, the player's ship,
// another missile, the tower, and a pirate ship (it dies of the hit too).
constexpr std::string_view M_EXPLODE_ON[] = {
    CollisionKeys::PULSE,   CollisionKeys::DEADLY,     CollisionKeys::SHIELD, CollisionKeys::PLAYER_SHIP,
    CollisionKeys::MISSILE, CollisionKeys::TOWER_BODY, CollisionKeys::PIRATE};

bool _explodesOn(const std::string& name)
{
    return std::any_of(std::begin(M_EXPLODE_ON), std::end(M_EXPLODE_ON),
                       [&name](std::string_view key) { return CollisionKeys::Names(name, key); });
}

} // namespace

void MissileControllerV2::PreInit(float difficultySpeed)
{
    m_difficultySpeed = difficultySpeed / 100.0f;
}

void MissileControllerV2::Awake()
{
    rigid = Object().GetComponent<engine::Rigidbody>();
}

engine::Rigidbody* MissileControllerV2::_rigid()
{
    if (!rigid)
        rigid = Object().GetComponent<engine::Rigidbody>();
    return rigid;
}

// Sorts the ends of each range before drawing, since the defaults have the minimum above the
// maximum. With 12 to 15 units per second and a factor of 1.2 the speed lands between 14.4 and 18;
// the steering gain is not scaled by the level.
void MissileControllerV2::_drawFlight()
{
    m_movingSpeed = engine::Random::Range(std::min(MinMovingSpeed, MaxMovingSpeed),
                                          std::max(MinMovingSpeed, MaxMovingSpeed)) *
                    m_difficultySpeed;
    m_rotatingSpeed = engine::Random::Range(std::min(MinRotatingSpeed, MaxRotatingSpeed),
                                            std::max(MinRotatingSpeed, MaxRotatingSpeed));
}

void MissileControllerV2::Init()
{
    _drawFlight();
    m_isDead = false;
    m_inBlackHole = false;
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    Object().SetActive(true);
    if (MotorFX)
    {
        MotorFX->Stop(true);
        MotorFX->Play();
    }
}

void MissileControllerV2::UpdateMovement()
{
    if (m_isDead)
        return;
    engine::Rigidbody* body = _rigid();
    if (!body)
        return;
    if (m_inBlackHole)
    {
        // Engine off: the way it came in with dies out, so the pull alone decides where it
        // goes, and it spirals in to the centre instead of coasting through and out.
        body->SetVelocity(body->Velocity() * M_BLACK_HOLE_DRIFT_KEPT);
        body->SetAngularVelocity(0.0f);
        return;
    }
    const engine::Transform& self = GetTransform();
    const glm::vec3 up = self.Up();
    const SpaceShipBase* player = Session().SpaceShip;
    if (player && player->Object().ActiveInHierarchy())
    {
        // Proportional to the distance and the sine of the angle off the nose, capped by
        // the kind's turn rate: close in and nearly lined up, it no longer snaps round.
        const glm::vec3 d = player->GetTransform().Position() - self.Position();
        const float crossZ = d.x * up.y - d.y * up.x;
        const float turn = glm::degrees(-crossZ * m_rotatingSpeed);
        body->SetAngularVelocity(std::clamp(turn, -MaxTurnRate, MaxTurnRate));
    }
    else
        body->SetAngularVelocity(0.0f);
    body->SetVelocity(glm::vec2(up) * m_movingSpeed);
}

void MissileControllerV2::Update()
{
    if (!m_isDead && Session().Level().State == GameState::GAMEOVER)
        _explose();
}

void MissileControllerV2::OnTriggerEnter(engine::GameObject& other)
{
    if (!m_isDead && _explodesOn(other.Name()))
        _explose();
}

void MissileControllerV2::EnterOnBlackHole()
{
    // Both draws are lost here, which is why ExitBlackHole has to make new ones before it clears
    // the flag.
    m_movingSpeed = 0.0f;
    m_rotatingSpeed = 0.0f;
    m_inBlackHole = true;
}

void MissileControllerV2::ExitBlackHole()
{
    _drawFlight();
    m_inBlackHole = false;
}

void MissileControllerV2::DeadOnBlackHole()
{
    _explose();
}

void MissileControllerV2::_explose()
{
    if (m_isDead)
        return;
    const glm::vec3 position = GetTransform().Position();
    Object().SetActive(false);
    m_isDead = true;
    m_inBlackHole = false;

    if (FxSpawnServices* explosions = Session().Explosions)
        explosions->PlayAt(glm::vec2(position));
    const SpaceShipBase* player = Session().SpaceShip;
    SoundManager* sound = Session().Sound;
    if (player && sound && !sound->Explosions.empty() &&
        glm::distance(player->GetTransform().Position(), glm::vec3(glm::vec2(position), 0.0f)) < M_MIN_DIST)
        sound->PlaySound(sound->Explose(), true, 1.0f);

    char line[128];
    std::snprintf(line, sizeof(line), "[MissileControllerV2] Missile of level %d exploded at (%.1f, %.1f)",
                  static_cast<int>(MissileType) + 1, position.x, position.y);
    engine::Log::Info(line);
}

} // namespace game
