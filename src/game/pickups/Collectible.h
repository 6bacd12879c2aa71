// A pickup in the field: a box for the control tower or one of the three boosters. The
// level generator places a fixed pool of them, hidden; the collectible manager makes one
// live as a given kind, and it hides itself when the player's ship or a pirate touches it.
#pragma once

#include "engine/core/Component.h"
#include "game/core/LevelObjectTypeEnum.h"

#include <string>

namespace engine
{
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace game
{

class Collectible : public engine::Component
{
public:
    // Makes the pickup live as type where it stands: sets Type, shows the picture of a box
    // or of a booster (any other kind keeps the picture) and shows the object.
    void SetObjects(LevelObjectTypeEnum type);

    // The player's ship body ("Main" in its name) or a pirate ("Pirate") takes the pickup:
    // it hides itself. The ship body reports the pickup on its own contact.
    void OnTriggerEnter(engine::GameObject& other) override;
    // The picture's path gets room for the longest kind's art, so that a pickup changing
    // kind in play never reallocates it.
    void Awake() override;

    // Scene settings.
    engine::SpriteRenderer* Img = nullptr; // the picture
    std::string SpriteBoosterShield;       // art for BOOSTER_SHIELD
    std::string SpriteBoosterSpeedUp;      // art for BOOSTER_SPEED_UP
    std::string SpriteBoosterIEM;          // art for BOOSTER_IEM
    std::string SpriteCollectibleBoxe;     // art for COLLECTIBLE (a box)

    // What the pickup currently is; NONE until first made live, kept after it is taken.
    LevelObjectTypeEnum Type = LevelObjectTypeEnum::NONE;

private:
    void _hasBeenCollected();
};

} // namespace game
