/*
 * Folds a graphic's colour, the inherited tint and the opacity, clamped to 0..1, into one SDL
 * colour.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/render/SdlColor.h"

#include <algorithm>

namespace engine
{

SDL_Color UiGraphic::_drawColor(const UiDrawContext& context) const
{
    return ToSdlColor(Color * context.Tint *
                      glm::vec4(1.0f, 1.0f, 1.0f, std::clamp(context.Alpha, 0.0f, 1.0f)));
}

} // namespace engine
