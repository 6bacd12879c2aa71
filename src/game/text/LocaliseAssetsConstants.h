// Inline icon markup that the text renderer draws as one sprite of the icon sheet.
#pragma once

namespace game
{

struct LocaliseAssetsConstants
{
    static constexpr const char* REPAIR_ICON = "<sprite index=0>";
    static constexpr const char* TOUR_CONTROL = "<sprite index=1>";
    static constexpr const char* GOLD_ICON = "<sprite index=2>";
    static constexpr const char* COLLECTIBLE_BOXE = "<sprite index=3>";
};

} // namespace game
