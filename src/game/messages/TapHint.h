// The "tap to continue" line of a card that waits for a tap: hidden while the card ignores
// taps, faded in as soon as it takes one, so that a player never taps into a card that
// seems stuck. The card tells it, every frame, whether a tap would be taken now.
#pragma once

#include "engine/core/Component.h"

namespace engine
{
class Opacity;
}

namespace game
{

class TapHint : public engine::Component
{
public:
    static constexpr float M_FADE_IN_S = 0.25f; // from hidden to fully shown

    engine::Opacity* Fade = nullptr; // the line's opacity; set on the template

    // Hidden at once while a tap would be ignored; fades in while one would be taken.
    void Follow(bool takesTap);
    // Whether the line shows at all.
    bool IsShown() const;
};

} // namespace game
