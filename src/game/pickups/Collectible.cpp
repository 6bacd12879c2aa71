/*
 * Lets one pooled object serve as different pickups by swapping its picture path and its active
 * state. SetObjects makes it live, and a contact with a matching name hides it again, leaving Type
 * readable for whoever handles the taken pickup.
 */
#include "game/pickups/Collectible.h"

#include "game/core/CollisionKeys.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace game
{

void Collectible::Awake()
{
    if (!Img)
        return;
    // The room is measured from the four art settings as they stand now, so a longer path set
    // afterwards can still reallocate.
    std::size_t longest = 0;
    for (const std::string* art :
         {&SpriteBoosterShield, &SpriteBoosterSpeedUp, &SpriteBoosterIEM, &SpriteCollectibleBoxe})
        longest = std::max(longest, art->size());
    Img->Art.reserve(longest);
}

void Collectible::SetObjects(LevelObjectTypeEnum type)
{
    Type = type;
    const std::string* art = nullptr;
    switch (type)
    {
    case LevelObjectTypeEnum::COLLECTIBLE:
        art = &SpriteCollectibleBoxe;
        break;
    case LevelObjectTypeEnum::BOOSTER_SHIELD:
        art = &SpriteBoosterShield;
        break;
    case LevelObjectTypeEnum::BOOSTER_SPEED_UP:
        art = &SpriteBoosterSpeedUp;
        break;
    case LevelObjectTypeEnum::BOOSTER_IEM:
        art = &SpriteBoosterIEM;
        break;
    default:
        break;
    }
    // A missing picture skips only the art: the pickup still takes its Type and goes live.
    if (art && Img)
        Img->Art = *art;
    Object().SetActive(true);
}

void Collectible::OnTriggerEnter(engine::GameObject& other)
{
    const std::string& name = other.Name();
    if (CollisionKeys::Names(name, CollisionKeys::PLAYER_BODY) ||
        CollisionKeys::Names(name, CollisionKeys::PIRATE))
        _hasBeenCollected();
}

void Collectible::_hasBeenCollected()
{
    Object().SetActive(false);
}

} // namespace game
