// Tags a planet, rock or black hole template with its kind, so that the level generator
// records the kind of each slot it places and the scenery streaming finds the template of
// a kind; and picks the object's look once, when the object is made: one picture of
// AllSprites for its sprites, and the glow colour that goes with that picture.
#pragma once

#include "engine/core/Component.h"
#include "game/core/LevelObjectTypeEnum.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine
{
class SpriteRenderer;
}

namespace game
{

class LevelObjectDisplayer : public engine::Component
{
public:
    LevelObjectTypeEnum Type = LevelObjectTypeEnum::NONE; // set on the template
    // Scene settings, each optional.
    engine::SpriteRenderer* SpriteRender = nullptr;       // main picture
    engine::SpriteRenderer* SecondSpriteRender = nullptr; // a second sprite showing the same picture
    std::vector<std::string> AllSprites;                  // the pictures to choose from (art paths)
    engine::SpriteRenderer* GlowSR = nullptr;             // the glow around it
    std::vector<glm::vec4> ColorPerMaterial;              // glow colour for each entry of AllSprites
    std::vector<float> ScalePerSprite; // the object's scale for each entry of AllSprites (1 when absent)

    // Picks the look at random: a picture of AllSprites for both sprites, its glow colour
    // and its scale (set on the object before its children's colliders are made). Nothing without
    // SpriteRender; an empty AllSprites logs once per object and keeps the template's picture.
    void ChangeSprite();

    // The index of the look picked; -1 before any.
    int LookIndex() const { return m_lookIndex; }

    void Awake() override;

private:
    int m_lookIndex = -1;
};

} // namespace game
