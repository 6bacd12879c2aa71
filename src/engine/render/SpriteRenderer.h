// A picture in the world: an SVG art file drawn centred on the object's world position,
// turned by its rotation about z and stretched by its world scale. The art is rasterised
// at the size it is drawn (see GraphicsDevice::ArtAtDrawnSize) and tinted by Color, whose
// alpha is multiplied by the object's effective Opacity. On SDL's software renderer a
// picture drawn larger than SOFTWARE_TURN_LIMIT pixels is drawn unturned and unmirrored:
// SDL 2.26 streaks a turned picture that large with broken rows, and crashes turning one
// past about 1,100 pixels (such pictures are planets, rocks and swirls seen close, round
// enough that the turn hardly shows). The accelerated renderer turns every picture.
#pragma once

#include "engine/render/Drawable.h"

#include <glm/glm.hpp>

#include <string>

namespace engine
{

class SpriteRenderer : public Drawable
{
public:
    // Pixels across, on the longer side, above which the software renderer draws unturned.
    static constexpr float SOFTWARE_TURN_LIMIT = 512.0f;

    bool Draw(const CameraView& view, GraphicsDevice& device) override;

    std::string Art;       // path under resources/art ("ship/hull.svg"); empty draws nothing
    glm::vec2 Size{1.0f};  // world units before the object's scale
    glm::vec4 Color{1.0f}; // RGBA tint, each 0..1
    bool FlipX = false;    // mirrored left-right
    bool FlipY = false;    // mirrored top-bottom
};

} // namespace engine
