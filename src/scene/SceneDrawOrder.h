// The world's drawing order, back to front (engine::Drawable::SortingOrder): the field
// under the pickups, the ships over their trails and shadows, the explosions over all.
#pragma once

namespace scene
{

constexpr int DRAW_FIELD_GLOW = 0; // planet glows, black hole swirls, the delivery zone
constexpr int DRAW_FIELD = 2;      // planets, rocks, the black hole's disc
constexpr int DRAW_FIELD_CORE = 3; // a rock's spinning core
constexpr int DRAW_TOWER = 4;
constexpr int DRAW_PICKUP = 10;
constexpr int DRAW_GHOST_TRAIL = 16; // the ghost's trail, under everything that flies
constexpr int DRAW_GHOST = 17;       // the ghost of the level's best run, under the ships it races
constexpr int DRAW_TRAIL = 18;       // engine trails and exhausts
constexpr int DRAW_SHADOW = 19;
constexpr int DRAW_FLAME = 20;
constexpr int DRAW_SHIP = 22; // the player's ship; pirates and missiles draw just above it
constexpr int DRAW_OPPONENT = 24;
constexpr int DRAW_BOOSTER = 26; // the shield bubble and the pulse ring round the ship
constexpr int DRAW_EFFECT = 40;  // explosions

} // namespace scene
