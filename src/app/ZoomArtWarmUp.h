// Rasterises ahead the world's art at every size the camera's zoom shows it at.
//
// The menus open with the camera closing in from the play shot to the close-up, and a
// pull zone does the same in play (SimpleCameraZoom). Art is rasterised once per size
// step at which it is drawn, so on the first zoom of a run every sprite in view needs a
// fresh SVG raster in each frame of it: the tower's pad alone takes 24 ms at its largest
// step. Drawing the world unseen once per step of that zoom, when the scene is built and
// before its first frame, makes every one of those rasters before the zoom runs.
#pragma once

namespace engine
{
class CameraFollow;
class GraphicsDevice;
class WorldRenderer;
} // namespace engine

namespace app
{

// Draws the world as rig's camera sees it at shot widths from the zoom's widest to its
// narrowest, in steps finer than the art's size steps, with the backdrop kept at its
// screen size as its late-frame hook keeps it. The camera's size and the backdrop's
// scale are put back afterwards and nothing is presented: the next frame clears what
// was drawn. Does nothing for a rig without a camera or a zoom. Costs about as much as
// the rasters it makes (a few hundred milliseconds for the game's first scene).
void WarmUpZoomArt(engine::CameraFollow& rig, engine::WorldRenderer& world, engine::GraphicsDevice& device);

} // namespace app
