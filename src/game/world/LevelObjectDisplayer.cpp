/*
 * Draws one random index when the object wakes and applies it to the picture, glow colour and
 * scale, so those lists must stay in the same order.
 */
#include "game/world/LevelObjectDisplayer.h"

#include "game/core/LevelObjectTypeEnumExtension.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"

namespace game
{

void LevelObjectDisplayer::Awake()
{
    if (SpriteRender || SecondSpriteRender)
        ChangeSprite();
}

void LevelObjectDisplayer::ChangeSprite()
{
    if (!SpriteRender)
        return;
    if (AllSprites.empty())
    {
        engine::Log::Warning("[LevelObjectDisplayer.ChangeSprite] '" + Object().Name() + "' of kind " +
                             LevelObjectTypeEnumExtension::ToString(Type) +
                             " has no pictures to choose from; it keeps its template's look");
        return;
    }
    // The index is used on AllSprites without a further check, so this relies on Range leaving out
    // its upper bound.
    m_lookIndex = engine::Random::Range(0, static_cast<int>(AllSprites.size()));
    const auto index = static_cast<std::size_t>(m_lookIndex);
    SpriteRender->Art = AllSprites[index];
    if (SecondSpriteRender)
        SecondSpriteRender->Art = AllSprites[index];
    if (GlowSR && index < ColorPerMaterial.size())
        GlowSR->Color = ColorPerMaterial[index];
    // A list shorter than AllSprites is allowed: with five pictures and three scales, index 4
    // leaves the scale as it was.
    if (index < ScalePerSprite.size())
        GetTransform().SetLocalScale(glm::vec3(ScalePerSprite[index]));
}

} // namespace game
