#include "engine/ui/UiGraphic.h"

#include <algorithm>
#include <cmath>

namespace engine
{

SDL_Color UiGraphic::_drawColor(const UiDrawContext& context) const
{
    const auto multiply = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
    const float alpha = std::clamp(context.Alpha, 0.0f, 1.0f) * static_cast<float>(multiply(Color.a, context.Tint.a));
    return {multiply(Color.r, context.Tint.r), multiply(Color.g, context.Tint.g), multiply(Color.b, context.Tint.b),
            static_cast<Uint8>(std::lround(alpha))};
}

} // namespace engine
