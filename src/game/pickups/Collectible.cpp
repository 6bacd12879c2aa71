#include "game/pickups/Collectible.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace game
{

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
    if (art && Img)
        Img->Art = *art;
    Object().SetActive(true);
}

void Collectible::OnTriggerEnter(engine::GameObject& other)
{
    const std::string& name = other.Name();
    if (name.find("Main") != std::string::npos || name.find("Pirate") != std::string::npos)
        _hasBeenCollected();
}

void Collectible::_hasBeenCollected()
{
    Object().SetActive(false);
}

} // namespace game
