#include "game/effects/FxSpawnServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

#include <cassert>

namespace game
{

engine::GameObject& FxSpawnServices::GetObject()
{
    assert(Template && "FxSpawnServices::GetObject: the pool has no effect template");
    if (!Enabled())
        SetEnabled(true);
    for (engine::GameObject* object : m_listObject)
        if (!object->ActiveSelf())
            return *object;
    return _makeCopy();
}

void FxSpawnServices::Prewarm(std::size_t count)
{
    if (!Template)
        return;
    m_listObject.reserve(count);
    while (m_listObject.size() < count)
        _makeCopy();
}

engine::GameObject& FxSpawnServices::_makeCopy()
{
    engine::GameObject& copy = GetScene().Instantiate(*Template);
    // An effect starts when its object is switched on: keep the new copy off until the
    // caller has placed it, or its first burst would go off at the origin.
    copy.SetActive(false);
    m_listObject.push_back(&copy);
    return copy;
}

void FxSpawnServices::PlayAt(glm::vec2 position)
{
    if (!Template)
        return;
    engine::GameObject& effect = GetObject();
    effect.GetTransform().SetPosition({position.x, position.y, 0.0f});
    effect.SetActive(true);
}

void FxSpawnServices::Destroy()
{
    for (engine::GameObject* object : m_listObject)
        GetScene().Destroy(*object);
    m_listObject.clear();
    SetEnabled(false);
}

} // namespace game
