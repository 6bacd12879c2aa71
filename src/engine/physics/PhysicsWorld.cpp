#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace engine
{

namespace
{

Collider* _colliderOf(const b2Fixture* fixture)
{
    // GetUserData has no const overload; reading it changes nothing.
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// A kinematic body moved from outside by at most this far and this much of a turn in one
// step glides there during the step; further, it jumps. Box2D moves a body at most 2 units
// and a quarter turn a step.
constexpr float M_GLIDE_DISTANCE = 1.0f;
constexpr float M_GLIDE_TURN = 0.25f * b2_pi;

// The spin that turns an angle from `from` to exactly `to` in one step of dt, as Box2D
// integrates a turn (angle += dt x spin); none when rounding lets no spin land on it.
std::optional<float> _exactSpin(float from, float to, float dt)
{
    float spin = (to - from) / dt;
    for (int tries = 0; tries < 3; ++tries)
    {
        const float reached = from + dt * spin;
        if (reached == to)
            return spin;
        spin += (to - reached) / dt;
    }
    return std::nullopt;
}

bool _onlySensors(const b2Body& body)
{
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext())
        if (!fixture->IsSensor())
            return false;
    return true;
}

// Heading of a rotation about z, in radians.
float _angleOf(const glm::quat& rotation)
{
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    return std::atan2(right.y, right.x);
}

glm::quat _rotationOf(float angle) { return glm::angleAxis(angle, glm::vec3(0, 0, 1)); }

// Runs a callable for each fixture whose fat bounding box meets a query box.
template <typename Report>
class FixtureQuery : public b2QueryCallback
{
public:
    explicit FixtureQuery(Report report) : m_report(report) {}
    bool ReportFixture(b2Fixture* fixture) override
    {
        m_report(fixture);
        return true;
    }

private:
    Report m_report;
};

template <typename Report>
void _query(const b2World& world, const b2AABB& box, Report report)
{
    FixtureQuery<Report> query(report);
    world.QueryAABB(&query, box);
}

bool _isLive(const Component& component)
{
    if (!component.Enabled())
        return false;
    for (const Transform* t = &component.GetTransform(); t; t = t->Parent())
        if (!t->Owner().ActiveSelf() || t->Owner().IsDestroyed())
            return false;
    return true;
}

bool _pairLess(std::uint32_t idA, std::uint32_t idB, std::uint32_t otherA, std::uint32_t otherB)
{
    return idA != otherA ? idA < otherA : idB < otherB;
}

} // namespace

// Layers and masks replace Box2D's 16-bit categories: the game has 32 layers.
class PhysicsWorld::LayerFilter : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return _accepts(a, b); }
};

bool PhysicsWorld::_accepts(const b2Fixture* a, const b2Fixture* b)
{
    const Collider* ca = _colliderOf(a);
    const Collider* cb = _colliderOf(b);
    return (ca->m_collidesWith & cb->m_category) != 0 && (cb->m_collidesWith & ca->m_category) != 0;
}

PhysicsWorld::PhysicsWorld()
    : m_filter(std::make_unique<LayerFilter>()), m_world(std::make_unique<b2World>(b2Vec2(0, 0)))
{
    m_world->SetContactFilter(m_filter.get());
}

PhysicsWorld::~PhysicsWorld() = default;

std::size_t PhysicsWorld::BodyCount() const { return static_cast<std::size_t>(m_world->GetBodyCount()); }

PhysicsWorld* PhysicsWorld::_find(const Component& component)
{
    PhysicsWorld* world = component.GetScene().Service<PhysicsWorld>();
    static bool s_warned = false;
    if (!world && !s_warned)
    {
        s_warned = true;
        Log::Warning("Physics: the scene has no PhysicsWorld service; '" + component.Object().Name() +
                     "' and every later body stay out of physics");
    }
    return world;
}

// --- Bodies and colliders joining and leaving -------------------------------------------

void PhysicsWorld::_addRigidbody(Rigidbody& rigidbody)
{
    if (rigidbody.m_body)
        return;
    const Transform& transform = rigidbody.GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();

    b2BodyDef def;
    def.type = rigidbody.m_kinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position.Set(position.x, position.y);
    def.angle = _angleOf(rotation);
    def.linearVelocity.Set(rigidbody.m_velocity.x, rigidbody.m_velocity.y);
    def.angularVelocity = rigidbody.m_freezeRotation ? 0.0f : rigidbody.m_angularVelocity;
    def.linearDamping = rigidbody.m_linearDamping;
    def.angularDamping = rigidbody.m_angularDamping;
    def.fixedRotation = rigidbody.m_freezeRotation;
    rigidbody.m_body = m_world->CreateBody(&def);
    rigidbody.m_world = this;
    rigidbody.m_syncedPosition = position;
    rigidbody.m_syncedRotation = rotation;
    rigidbody.m_syncedAt = Transform::PoseClock();
    rigidbody.m_index = m_rigidbodies.size();
    m_rigidbodies.push_back(&rigidbody);

    // Colliders of the subtree that belong to this body: those already in the world (as
    // static bodies, or on a farther rigidbody) move over keeping their overlaps; those
    // that waited for this body join now. Colliders of children not yet active join it
    // from their own OnEnable.
    m_colliderScratch.clear();
    rigidbody.Object().GetComponentsInChildren(m_colliderScratch);
    for (Collider* collider : m_colliderScratch)
    {
        if (!_isLive(*collider) || _nearestRigidbody(*collider) != &rigidbody)
            continue;
        if (collider->m_fixture)
        {
            _removeFixture(*collider);
            _createFixture(*collider, &rigidbody);
        }
        else
        {
            _attachCollider(*collider);
        }
    }
    rigidbody._applyMass();
}

void PhysicsWorld::_removeRigidbody(Rigidbody& rigidbody)
{
    if (!rigidbody.m_body)
        return;
    // A body leaves still: back in the world it starts at rest.
    rigidbody.m_velocity = glm::vec2(0.0f);
    rigidbody.m_angularVelocity = 0.0f;
    rigidbody.m_force = glm::vec2(0.0f);
    rigidbody.m_moving = false;

    // Colliders still live (the rigidbody alone was disabled) fall back to the next
    // rigidbody up or to static bodies, keeping their overlaps; the others leave.
    m_colliderScratch = rigidbody.m_colliders;
    for (Collider* collider : m_colliderScratch)
    {
        if (_isLive(*collider))
            _removeFixture(*collider);
        else
            _detachCollider(*collider);
    }

    m_world->DestroyBody(rigidbody.m_body);
    rigidbody.m_body = nullptr;
    rigidbody.m_world = nullptr;
    rigidbody.m_colliders.clear();
    Rigidbody* last = m_rigidbodies.back();
    m_rigidbodies[rigidbody.m_index] = last;
    last->m_index = rigidbody.m_index;
    m_rigidbodies.pop_back();

    for (Collider* collider : m_colliderScratch)
        if (collider->m_id != 0 && !collider->m_fixture)
            _createFixture(*collider, _nearestRigidbody(*collider));
}

Rigidbody* PhysicsWorld::_nearestRigidbody(const Collider& collider)
{
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        if (Rigidbody* rigidbody = t->Owner().GetComponent<Rigidbody>())
            if (_isLive(*rigidbody))
                return rigidbody;
    return nullptr;
}

void PhysicsWorld::_attachCollider(Collider& collider)
{
    if (collider.m_fixture)
        return;
    Rigidbody* rigidbody = _nearestRigidbody(collider);
    if (rigidbody && !rigidbody->m_body)
        return; // its rigidbody is enabling later in the same activation and takes it then
    const int layer = collider.Object().Layer;
    if (layer < 0 || layer > 31)
    {
        Log::Warning("Physics: '" + collider.Object().Name() + "' has layer " + std::to_string(layer) +
                     ", outside 0..31; its collider uses layer 0");
        collider.m_category = 1u;
    }
    else
    {
        collider.m_category = 1u << layer;
    }
    collider.m_id = m_nextId++;
    collider.m_world = this;
    _createFixture(collider, rigidbody);
}

void PhysicsWorld::_createFixture(Collider& collider, Rigidbody* rigidbody)
{
    const Transform& transform = collider.GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();
    const glm::vec3 scale = transform.LossyScale();
    Collider::Placement placement{glm::vec2(0.0f), 0.0f, glm::vec2(scale.x, scale.y)};

    b2Body* body = nullptr;
    if (rigidbody)
    {
        // Placed from the rigidbody's transform rather than its body, which may not have
        // caught up with a teleport yet.
        const Transform& bodyTransform = rigidbody->GetTransform();
        const float bodyAngle = _angleOf(bodyTransform.Rotation());
        const glm::vec3 d = position - bodyTransform.Position();
        const float c = std::cos(-bodyAngle), s = std::sin(-bodyAngle);
        placement.Position = glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
        placement.Angle = _angleOf(rotation) - bodyAngle;
        body = rigidbody->m_body;
    }
    else
    {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(position.x, position.y);
        def.angle = _angleOf(rotation);
        body = m_world->CreateBody(&def);
        collider.m_syncedPosition = position;
        collider.m_syncedRotation = rotation;
        collider.m_syncedAt = Transform::PoseClock();
        collider.m_staticIndex = m_statics.size();
        m_statics.push_back(&collider);
    }

    b2FixtureDef def;
    def.density = 1.0f; // the rigidbody's Mass overrides the total
    def.isSensor = collider.m_isTrigger;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    collider.m_fixture = collider._createFixture(*body, def, placement);
    collider.m_body = body;
    collider.m_rigidbody = rigidbody;
    if (rigidbody)
    {
        rigidbody->m_colliders.push_back(&collider);
        rigidbody->_applyMass();
    }
}

void PhysicsWorld::_removeFixture(Collider& collider)
{
    if (collider.m_rigidbody)
    {
        Rigidbody& rigidbody = *collider.m_rigidbody;
        collider.m_body->DestroyFixture(collider.m_fixture);
        std::erase(rigidbody.m_colliders, &collider);
        rigidbody._applyMass();
    }
    else
    {
        m_world->DestroyBody(collider.m_body);
        Collider* last = m_statics.back();
        m_statics[collider.m_staticIndex] = last;
        last->m_staticIndex = collider.m_staticIndex;
        m_statics.pop_back();
    }
    collider.m_fixture = nullptr;
    collider.m_body = nullptr;
    collider.m_rigidbody = nullptr;
}

void PhysicsWorld::_rebuildFixture(Collider& collider)
{
    if (!collider.m_fixture)
        return;
    Rigidbody* rigidbody = collider.m_rigidbody;
    _removeFixture(collider);
    _createFixture(collider, rigidbody);
}

void PhysicsWorld::_detachCollider(Collider& collider)
{
    if (!collider.m_fixture)
        return;
    // Every partner it met is owed an exit; the leaving side gets nothing. A partner
    // whose enter of this step had not gone out yet never met it: its enter is dropped.
    std::erase_if(m_overlaps,
                  [&](const Pair& pair)
                  {
                      if (pair.A != &collider && pair.B != &collider)
                          return false;
                      const bool leftIsA = pair.A == &collider;
                      if (pair.Met)
                          m_departures.push_back({leftIsA ? pair.B : pair.A, leftIsA ? pair.IdB : pair.IdA,
                                                  &collider, &collider.Object()});
                      return true;
                  });
    _removeFixture(collider);
    collider.m_id = 0;
    collider.m_world = nullptr;
}

void PhysicsWorld::_forgetCollider(Collider& collider)
{
    _detachCollider(collider);
    // The object is about to be freed: exits owed to its partners go out now. By index
    // and by copy, since the callbacks may queue more.
    for (std::size_t i = 0; i < m_departures.size(); ++i)
    {
        const Departure departure = m_departures[i];
        if (departure.Departed == &collider && departure.Receiver->m_id == departure.ReceiverId)
            _send(departure.Receiver->Object(), *departure.DepartedObject, Contact::EXIT);
    }
    std::erase_if(m_departures, [&](const Departure& departure)
                  { return departure.Departed == &collider || departure.Receiver == &collider; });
}

// --- The step ---------------------------------------------------------------------------

void PhysicsWorld::Step(float dt)
{
    if (!(dt > 0.0f))
        return;
    _pushMovedTransforms(dt);
    _applyForces(dt);
    m_world->Step(dt, M_VELOCITY_ITERATIONS, M_POSITION_ITERATIONS);
    _pullPoses();
    _findOverlaps();
    _compareOverlaps();

    _deliverDepartures(); // colliders that left since the last step
    _deliverEvents(Contact::EXIT);
    _deliverEvents(Contact::ENTER);
    _deliverEvents(Contact::STAY);
    _deliverDepartures(); // colliders that left during these callbacks
    m_events.clear();
}

void PhysicsWorld::_pushMovedTransforms(float dt)
{
    for (Rigidbody* rigidbody : m_rigidbodies)
    {
        // Most bodies are moved by the world alone: their transforms were not written since
        // the last step read them back, and their poses need not be composed to compare.
        const Transform& transform = rigidbody->GetTransform();
        if (!transform.PoseWrittenSince(rigidbody->m_syncedAt))
            continue;
        rigidbody->m_syncedAt = Transform::PoseClock();
        const glm::vec3 position = transform.Position();
        const glm::quat rotation = transform.Rotation();
        // Depth too: the pose read back after the step keeps this one's.
        if (position == rigidbody->m_syncedPosition && rotation == rigidbody->m_syncedRotation)
            continue;
        b2Body& body = *rigidbody->m_body;
        const b2Vec2 to(position.x, position.y);
        const b2Vec2 offset = to - body.GetPosition();
        const float turn = std::remainder(_angleOf(rotation) - body.GetAngle(), 2.0f * b2_pi);
        if (rigidbody->m_kinematic && !rigidbody->m_moving && offset.Length() <= M_GLIDE_DISTANCE &&
            std::abs(turn) <= M_GLIDE_TURN)
        {
            // A kinematic body moved a step's length from outside (a pirate along its path)
            // is carried there by the step itself, its own velocity added as after a jump:
            // its fixtures move once, in the step, where a jump would move them twice.
            const b2Vec2 velocity = body.GetLinearVelocity();
            const float spin = body.GetAngularVelocity();
            rigidbody->m_velocityBeforeGlide = glm::vec2(velocity.x, velocity.y);
            rigidbody->m_angularVelocityBeforeGlide = spin;
            rigidbody->m_gliding = true;
            body.SetLinearVelocity((1.0f / dt) * offset + velocity);
            body.SetAngularVelocity(turn / dt + spin);
            body.SetAwake(true);
            rigidbody->m_syncedPosition = position;
            rigidbody->m_syncedRotation = rotation;
            continue;
        }
        if (_turnsByGlide(*rigidbody, glm::vec2(offset.x, offset.y), _angleOf(rotation), dt))
        {
            rigidbody->m_syncedPosition = position;
            rigidbody->m_syncedRotation = rotation;
            continue;
        }
        body.SetTransform(to, _angleOf(rotation));
        body.SetAwake(true); // a sleeping body would not notice the move
        rigidbody->m_syncedPosition = position;
        rigidbody->m_syncedRotation = rotation;
    }
    for (Collider* collider : m_statics)
    {
        const Transform& transform = collider->GetTransform();
        if (!transform.PoseWrittenSince(collider->m_syncedAt))
            continue;
        collider->m_syncedAt = Transform::PoseClock();
        const glm::vec3 position = transform.Position();
        const glm::quat rotation = transform.Rotation();
        if (position.x == collider->m_syncedPosition.x && position.y == collider->m_syncedPosition.y &&
            rotation == collider->m_syncedRotation)
            continue;
        collider->m_body->SetTransform(b2Vec2(position.x, position.y), _angleOf(rotation));
        collider->m_syncedPosition = position;
        collider->m_syncedRotation = rotation;
    }
}

// A dynamic body that the game turns itself (its rotation frozen against contacts, as the
// player's ship is) and that only turned since the last step is turned by the step, through
// a spin for that step alone, instead of a teleport: a teleport moves its fixtures in the
// broad-phase once more, against the step's own move. The spin lands on exactly the angle
// the teleport would have set and no contact feels it (every fixture is a sensor), so the
// step computes what it computed after a teleport. Anything else keeps the teleport.
bool PhysicsWorld::_turnsByGlide(Rigidbody& rigidbody, glm::vec2 offset, float angle, float dt)
{
    b2Body& body = *rigidbody.m_body;
    if (rigidbody.m_kinematic || rigidbody.m_moving || !rigidbody.m_freezeRotation ||
        body.GetAngularDamping() != 0.0f || body.GetAngularVelocity() != 0.0f || offset.x != 0.0f ||
        offset.y != 0.0f || !_onlySensors(body))
        return false;
    const float from = body.GetAngle();
    if (!(std::abs(angle - from) <= M_GLIDE_TURN))
        return false; // across the half turn (the angle wraps there) or a jump
    // Its sleep must not hang on the spin: a body that may sleep glides only while it is
    // sure to be too fast to rest after this step, whatever the step's force.
    if (body.IsSleepingAllowed())
    {
        const glm::vec2 force = rigidbody.m_force + rigidbody.ConstantForce;
        const b2Vec2 push = (dt / body.GetMass()) * b2Vec2(force.x, force.y);
        const b2Vec2 next =
            (1.0f / (1.0f + dt * body.GetLinearDamping())) * (body.GetLinearVelocity() + push);
        if (!(next.LengthSquared() > 4.0f * b2_linearSleepTolerance * b2_linearSleepTolerance))
            return false;
    }
    const std::optional<float> spin = _exactSpin(from, angle, dt);
    if (!spin)
        return false;
    body.SetAngularVelocity(*spin);
    body.SetAwake(true);
    rigidbody.m_turning = true;
    rigidbody.m_turnTarget = angle;
    return true;
}

void PhysicsWorld::_applyForces(float dt)
{
    for (Rigidbody* rigidbody : m_rigidbodies)
    {
        b2Body& body = *rigidbody->m_body;
        // Box2D clears forces after every step, so the constant force goes in each time.
        const glm::vec2 force = rigidbody->m_force + rigidbody->ConstantForce;
        rigidbody->m_force = glm::vec2(0.0f);
        if (!rigidbody->m_kinematic && (force.x != 0.0f || force.y != 0.0f))
            body.ApplyForceToCenter(b2Vec2(force.x, force.y), true);
        if (rigidbody->m_moving)
        {
            const b2Vec2 velocity = body.GetLinearVelocity();
            rigidbody->m_velocityBeforeMove = glm::vec2(velocity.x, velocity.y);
            const b2Vec2 to =
                b2Vec2(rigidbody->m_moveTarget.x, rigidbody->m_moveTarget.y) - body.GetPosition();
            body.SetLinearVelocity((1.0f / dt) * to);
        }
    }
}

void PhysicsWorld::_pullPoses()
{
    for (Rigidbody* rigidbody : m_rigidbodies)
    {
        b2Body& body = *rigidbody->m_body;
        if (rigidbody->m_moving)
        {
            rigidbody->m_moving = false;
            body.SetLinearVelocity(
                b2Vec2(rigidbody->m_velocityBeforeMove.x, rigidbody->m_velocityBeforeMove.y));
        }
        if (rigidbody->m_gliding)
        {
            rigidbody->m_gliding = false;
            body.SetLinearVelocity(
                b2Vec2(rigidbody->m_velocityBeforeGlide.x, rigidbody->m_velocityBeforeGlide.y));
            body.SetAngularVelocity(rigidbody->m_angularVelocityBeforeGlide);
        }
        if (rigidbody->m_turning)
        {
            rigidbody->m_turning = false;
            body.SetAngularVelocity(0.0f);
            // Should Box2D round the turn otherwise than expected, the angle is set as the
            // teleport would have left it.
            if (body.GetAngle() != rigidbody->m_turnTarget)
                body.SetTransform(body.GetPosition(), rigidbody->m_turnTarget);
        }
        if (!body.IsAwake())
            continue;
        Transform& transform = rigidbody->GetTransform();
        const b2Vec2 position = body.GetPosition();
        transform.SetPosition(glm::vec3(position.x, position.y, rigidbody->m_syncedPosition.z));
        transform.SetRotation(_rotationOf(body.GetAngle()));
        // Read back: under a parent the round trip may not be exact, and an inexact copy
        // would look like a teleport next step.
        rigidbody->m_syncedPosition = transform.Position();
        rigidbody->m_syncedRotation = transform.Rotation();
        rigidbody->m_syncedAt = Transform::PoseClock();
    }
}

void PhysicsWorld::_addOverlap(Collider& a, Collider& b)
{
    if (a.m_id < b.m_id)
        m_found.push_back({a.m_id, b.m_id, &a, &b});
    else
        m_found.push_back({b.m_id, a.m_id, &b, &a});
}

void PhysicsWorld::_findOverlaps()
{
    m_found.clear();
    // Box2D's contacts cover every pair with a dynamic body. They are tested here against
    // the poses after the step (Box2D's own touching flag is a step behind), which also
    // keeps overlaps through a SetType, whose dropped contacts are back by now.
    for (b2Contact* contact = m_world->GetContactList(); contact; contact = contact->GetNext())
    {
        const b2Fixture* a = contact->GetFixtureA();
        const b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor())
            continue;
        if (!_accepts(a, b) ||
            !b2TestOverlap(a->GetShape(), contact->GetChildIndexA(), b->GetShape(), contact->GetChildIndexB(),
                           a->GetBody()->GetTransform(), b->GetBody()->GetTransform()))
            continue;
        _addOverlap(*_colliderOf(a), *_colliderOf(b));
    }
    // Box2D makes no contact between two bodies that are not dynamic, so a kinematic
    // body's triggers are found by querying around it.
    for (Rigidbody* rigidbody : m_rigidbodies)
        if (rigidbody->m_kinematic)
            _addKinematicOverlaps(*rigidbody);

    std::sort(m_found.begin(), m_found.end(),
              [](const Pair& x, const Pair& y) { return _pairLess(x.IdA, x.IdB, y.IdA, y.IdB); });
    // Two kinematic bodies find each other twice.
    m_found.erase(std::unique(m_found.begin(), m_found.end(),
                              [](const Pair& x, const Pair& y) { return x.IdA == y.IdA && x.IdB == y.IdB; }),
                  m_found.end());
}

void PhysicsWorld::_addKinematicOverlaps(Rigidbody& rigidbody)
{
    for (Collider* collider : rigidbody.m_colliders)
    {
        const b2Fixture* own = collider->m_fixture;
        _query(*m_world, own->GetAABB(0),
               [&](b2Fixture* other)
               {
                   const b2Body* otherBody = other->GetBody();
                   if (otherBody == rigidbody.m_body || otherBody->GetType() == b2_dynamicBody)
                       return;
                   if (!own->IsSensor() && !other->IsSensor())
                       return;
                   if (!_accepts(own, other) ||
                       !b2TestOverlap(own->GetShape(), 0, other->GetShape(), 0,
                                      rigidbody.m_body->GetTransform(), otherBody->GetTransform()))
                       return;
                   _addOverlap(*collider, *_colliderOf(other));
               });
    }
}

void PhysicsWorld::_compareOverlaps()
{
    // Both lists are sorted by ids: one merge gives the exits, enters and stays.
    m_events.clear();
    std::size_t i = 0, j = 0;
    while (i < m_overlaps.size() || j < m_found.size())
    {
        if (j == m_found.size() || (i < m_overlaps.size() && _pairLess(m_overlaps[i].IdA, m_overlaps[i].IdB,
                                                                       m_found[j].IdA, m_found[j].IdB)))
        {
            m_events.push_back({m_overlaps[i++], Contact::EXIT});
        }
        else if (i == m_overlaps.size() ||
                 _pairLess(m_found[j].IdA, m_found[j].IdB, m_overlaps[i].IdA, m_overlaps[i].IdB))
        {
            m_events.push_back({m_found[j++], Contact::ENTER});
        }
        else
        {
            m_found[j].Met = m_overlaps[i++].Met;
            m_events.push_back({m_found[j++], Contact::STAY});
        }
    }
    m_overlaps.swap(m_found);
}

// --- Delivery ---------------------------------------------------------------------------

void PhysicsWorld::_deliverEvents(Contact kind)
{
    for (std::size_t i = 0; i < m_events.size(); ++i)
    {
        const Event event = m_events[i];
        if (event.Kind != kind)
            continue;
        const Pair& pair = event.Colliders;
        // An enter or stay is dropped when either collider left the world during an
        // earlier callback (its partner gets an exit instead). Colliders are not freed
        // before the end of the frame, so the pointers still hold.
        if (kind != Contact::EXIT && (pair.A->m_id != pair.IdA || pair.B->m_id != pair.IdB))
            continue;
        if (kind == Contact::ENTER)
            _markMet(pair);
        GameObject& a = pair.A->Object();
        GameObject& b = pair.B->Object();
        _send(a, b, kind);
        _send(b, a, kind);
    }
}

void PhysicsWorld::_markMet(const Pair& pair)
{
    const auto it = std::lower_bound(m_overlaps.begin(), m_overlaps.end(), pair, [](const Pair& x, const Pair& y)
                                     { return _pairLess(x.IdA, x.IdB, y.IdA, y.IdB); });
    if (it != m_overlaps.end() && it->IdA == pair.IdA && it->IdB == pair.IdB)
        it->Met = true;
}

void PhysicsWorld::_deliverDepartures()
{
    // By index and by copy: a callback may make more colliders leave.
    for (std::size_t i = 0; i < m_departures.size(); ++i)
    {
        const Departure departure = m_departures[i];
        if (departure.Receiver->m_id == departure.ReceiverId)
            _send(departure.Receiver->Object(), *departure.DepartedObject, Contact::EXIT);
    }
    m_departures.clear();
}

void PhysicsWorld::_send(GameObject& receiver, GameObject& other, Contact kind)
{
    // While the scene is torn down its objects are marked destroyed but never
    // deactivated: nothing is told then.
    if (receiver.IsDestroyed())
        return;
    // By index: a callback may add components; each is checked as it comes, since a
    // callback may also disable them or deactivate the object.
    const auto& components = receiver.Components();
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        Component& component = *components[i];
        if (!component.IsActiveAndEnabled())
            continue;
        switch (kind)
        {
        case Contact::ENTER: component.OnTriggerEnter(other); break;
        case Contact::STAY: component.OnTriggerStay(other); break;
        case Contact::EXIT: component.OnTriggerExit(other); break;
        }
    }
}

// --- Queries ----------------------------------------------------------------------------

std::size_t PhysicsWorld::OverlapCircle(glm::vec2 centre, float radius, std::uint32_t layerMask,
                                        std::vector<GameObject*>& out)
{
    out.clear();
    radius = std::max(radius, 0.0f);
    b2CircleShape circle;
    circle.m_p.Set(centre.x, centre.y);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    box.lowerBound.Set(centre.x - radius, centre.y - radius);
    box.upperBound.Set(centre.x + radius, centre.y + radius);
    _query(*m_world, box,
           [&](b2Fixture* fixture)
           {
               Collider* collider = _colliderOf(fixture);
               if ((collider->m_category & layerMask) != 0 &&
                   b2TestOverlap(&circle, 0, fixture->GetShape(), 0, identity,
                                 fixture->GetBody()->GetTransform()))
                   out.push_back(&collider->Object());
           });
    return out.size();
}

} // namespace engine
