// The look a streamed object picks once when it is made: picture, glow colour and scale
// from the same entry, and a template with nothing to pick from.
#include "game/world/LevelObjectDisplayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

// What varies between the test objects: the pictures to choose from, and whether the displayer has
// its main renderer at all.
struct Look
{
    std::vector<std::string> Sprites;
    bool WithMainSprite = true;
};

class LevelObjectDisplayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::ResetCounts();
        engine::Random::Seed(77);
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // A planet-like object: a picture, a second one, a glow; its displayer chooses on Awake.
    engine::GameObject& Make(const Look& look)
    {
        // The look is captured by value, so the builder does not depend on the caller's variable.
        const engine::Template blueprint("Planet", [look](engine::GameObject& root) {
            auto& displayer = root.AddComponent<game::LevelObjectDisplayer>();
            displayer.Type = game::LevelObjectTypeEnum::PLANET_1;
            auto add = [&root](const char* name) -> engine::SpriteRenderer& {
                auto& sprite = root.GetScene()
                                   .CreateObject(name, &root.GetTransform())
                                   .AddComponent<engine::SpriteRenderer>();
                // A known starting picture, so a test can tell an untouched renderer from one that
                // was given an entry.
                sprite.Art = "template.svg";
                return sprite;
            };
            displayer.SpriteRender = look.WithMainSprite ? &add("Picture") : nullptr;
            displayer.SecondSpriteRender = &add("Second");
            displayer.GlowSR = &add("Glow");
            displayer.AllSprites = look.Sprites;
            for (std::size_t i = 0; i < look.Sprites.size(); ++i)
            {
                // Colour and scale are both computed from the index, so a mix of two entries
                // shows: entry 1 has red 0.25 and scale 3. Scales start at 2, which keeps them
                // apart from the untouched scale of 1.
                displayer.ColorPerMaterial.push_back(glm::vec4(static_cast<float>(i) / 4.0f, 0, 0, 1));
                displayer.ScalePerSprite.push_back(static_cast<float>(i + 2));
            }
        });
        return scene.Instantiate(blueprint);
    }

    engine::Scene scene;
};

TEST_F(LevelObjectDisplayerTest, EachObjectTakesOneEntryForItsPicturesGlowAndSize)
{
    const Look look{{"a.svg", "b.svg", "c.svg"}};
    std::set<int> seen;
    for (int i = 0; i < 30; ++i)
    {
        engine::GameObject& object = Make(look);
        const auto& displayer = *object.GetComponent<game::LevelObjectDisplayer>();
        const int k = displayer.LookIndex();
        // These two stop the test, as k is used below as an index into the three pictures.
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
        seen.insert(k);
        EXPECT_EQ(displayer.SpriteRender->Art, look.Sprites[static_cast<std::size_t>(k)]);
        EXPECT_EQ(displayer.SecondSpriteRender->Art, look.Sprites[static_cast<std::size_t>(k)]);
        EXPECT_FLOAT_EQ(displayer.GlowSR->Color.r, static_cast<float>(k) / 4.0f);
        EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, static_cast<float>(k + 2));
    }
    // With the fixed seed, thirty objects are enough to meet all three entries; a choice stuck on
    // one entry would pass the checks in the loop and fail here.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LevelObjectDisplayerTest, NothingToPickKeepsTheTemplatesLook)
{
    struct Case
    {
        Look Of;
        std::size_t Warnings;
    };
    // An empty list of pictures gives one warning. A missing main renderer gives none, even though
    // there is a picture to choose.
    const Case cases[] = {{{{}, true}, 1u}, {{{"a.svg"}, false}, 0u}};
    for (const Case& c : cases)
    {
        engine::Log::ResetCounts();
        engine::GameObject& object = Make(c.Of);
        const auto& displayer = *object.GetComponent<game::LevelObjectDisplayer>();
        // An index of -1 means that no entry was chosen, so the second picture and the scale must
        // be those of the template.
        EXPECT_EQ(displayer.LookIndex(), -1);
        EXPECT_EQ(displayer.SecondSpriteRender->Art, "template.svg");
        EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 1.0f);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::WARNING), c.Warnings);
    }
}

} // namespace
