/*
 * Attaches markers to targets and takes them back, by two routes. Pickups are announced from
 * outside through UpdateMarker and DeactiveMarker, whereas threats are polled by ForceLateUpdate,
 * which reads the generator's lists and notes on each threat whether it holds a marker. A pooled
 * marker counts as free by its own IsActivated, so no separate list of free ones has to be kept up
 * to date. The control tower's marker is held apart from the pool, so a pool search cannot hand it
 * to another target.
 */
#include "game/markers/MarkersServices.h"

#include "game/markers/Marker.h"
#include "game/opponents/MissileControllerV2.h"
#include "game/opponents/SimpleAgentScript.h"
#include "game/world/LevelGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

#include <glm/glm.hpp>

namespace game
{

void MarkersServices::Init(LevelGenerator* levelGenerator)
{
    m_levelGenerator = levelGenerator;
}

void MarkersServices::ForceUpdate()
{
    for (Marker* marker : m_listMarker)
        marker->ForceUpdate();
    if (m_tourControlMarker)
        m_tourControlMarker->ForceUpdate();
}

void MarkersServices::ForceLateUpdate()
{
    if (!m_levelGenerator)
        return;
    engine::Transform* spaceShip = m_levelGenerator->SpaceShip();
    if (!spaceShip)
        return;
    _showThreats(m_levelGenerator->AllMissiles(), *spaceShip, LevelObjectTypeEnum::MISSILE);
    _showThreats(m_levelGenerator->AllPirates(), *spaceShip, LevelObjectTypeEnum::PIRATE);
}

// One body serves missiles and pirates: Threat only has to offer GetTransform, IsDead, HasMarker
// and SetHasMarker.
template <typename Threat>
void MarkersServices::_showThreats(std::vector<Threat*>& threats, engine::Transform& spaceShip,
                                   LevelObjectTypeEnum type)
{
    const std::size_t count = threats.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Threat* threat = threats[i];
        engine::Transform& transform = threat->GetTransform();
        // Tested before anything else so that a dead threat near the ship is not given a marker.
        // Clearing the flag lets the same object qualify again should it later be alive.
        if (threat->IsDead())
        {
            // It blew up: its marker is taken back, free for the next threat that comes near.
            if (threat->HasMarker())
                _deactiveMarkerOf(transform);
            threat->SetHasMarker(false);
            continue;
        }
        if (threat->HasMarker())
            continue;
        // Distance decides only who gets a marker, not who keeps one: a missile marked at 40 units
        // still has its marker at 80, because the HasMarker test above skips it first. The
        // comparison is strict, so a threat at exactly 50 is marked.
        if (glm::distance(transform.Position(), spaceShip.Position()) > M_MIN_DIST_TO_SHOW)
            continue;
        // Asked for only after every other test has passed, since the call may create a new
        // object. Null means the template is unusable, so no later threat in the list could get a
        // marker either.
        Marker* marker = _getMarker();
        if (!marker)
            return;
        marker->SetObjects(&transform, &spaceShip, type);
        threat->SetHasMarker(true);
    }
}

void MarkersServices::UpdateMarker(bool active, engine::Transform* target, engine::Transform* spaceShip,
                                   LevelObjectTypeEnum type)
{
    // With active false the marker fetched here stays free, because only SetObjects attaches it.
    Marker* marker = _getMarker();
    if (marker && active)
        marker->SetObjects(target, spaceShip, type);
}

void MarkersServices::UpdateTourControlMarker(bool active, engine::Transform* tourControl,
                                              engine::Transform* spaceShip)
{
    // Stays null while the template is unusable, so creation is tried again on the next call.
    if (!m_tourControlMarker)
        m_tourControlMarker = _createMarker();
    if (!m_tourControlMarker)
        return;
    if (active)
        m_tourControlMarker->SetObjects(tourControl, spaceShip, LevelObjectTypeEnum::TOUR_CONTROL);
    else
        m_tourControlMarker->Deactive();
}

void MarkersServices::DeactiveMarker(Collectible* collectible)
{
    for (Marker* marker : m_listMarker)
        if (marker->IsCollected(collectible))
        {
            marker->Deactive();
            return;
        }
}

void MarkersServices::Clear()
{
    // The pointers have to be dropped together with the objects, as the loops over the pool use
    // them unchecked. The generator set by Init is kept.
    for (Marker* marker : m_listMarker)
        GetScene().Destroy(marker->Object());
    m_listMarker.clear();
    if (m_tourControlMarker)
        GetScene().Destroy(m_tourControlMarker->Object());
    m_tourControlMarker = nullptr;
}

void MarkersServices::_deactiveMarkerOf(const engine::Transform& target)
{
    for (Marker* marker : m_listMarker)
        if (marker->FollowObject() == &target)
        {
            marker->Deactive();
            return;
        }
}

Marker* MarkersServices::_getMarker()
{
    if (!Enabled())
        SetEnabled(true);
    // The marker returned is still free until SetObjects is called on it; two requests in a row
    // without attaching would yield the same one.
    for (Marker* marker : m_listMarker)
        if (!marker->IsActivated())
            return marker;
    Marker* marker = _createMarker();
    if (marker)
        m_listMarker.push_back(marker);
    return marker;
}

Marker* MarkersServices::_createMarker()
{
    if (!Template)
    {
        if (!m_hasReportedTemplate)
            engine::Log::Warning("[MarkersServices] No marker template: targets get no marker");
        m_hasReportedTemplate = true;
        return nullptr;
    }
    engine::GameObject& object = GetScene().Instantiate(*Template, &GetTransform());
    Marker* marker = object.GetComponent<Marker>();
    if (!marker)
    {
        if (!m_hasReportedTemplate)
            engine::Log::Warning("[MarkersServices] The marker template '" + Template->Name() +
                                 "' has no Marker: targets get no marker");
        m_hasReportedTemplate = true;
        // The copy is removed again, otherwise each further request would leave another useless
        // object under this one.
        GetScene().Destroy(object);
        return nullptr;
    }
    // Puts the copy into the hidden, free state that _getMarker looks for.
    marker->Deactive();
    return marker;
}

} // namespace game
