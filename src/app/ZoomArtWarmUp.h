// Rasterises ahead the world's art at the sizes the camera's zoom rests at.
//
// The menus open with the camera closing in from the play shot to the close-up, and a
// pull zone does the same in play (SimpleCameraZoom). While the zoom runs, art is drawn
// from the nearest raster it has; once the shot rests, each sprite in view needs its
// raster at the new size: the tower's pad alone takes 24 ms at the close-up. Drawing the
// world unseen at both ends of that zoom, when the scene is built and before its first
// frame, makes those rasters before the zoom runs.
#pragma once

namespace engine
{
class CameraFollow;
class GraphicsDevice;
class WorldRenderer;
} // namespace engine

namespace app
{

// Draws the world as rig's camera sees it now and at the zoom's widest and narrowest shots, with
// the backdrop kept at its screen size as its late-frame hook keeps it, rasterising every
// size drawn. The camera's size and the backdrop's scale are put back afterwards and
// nothing is presented: the next frame clears what was drawn. Does nothing for a rig
// without a camera or a zoom.
void WarmUpZoomArt(engine::CameraFollow& rig, engine::WorldRenderer& world, engine::GraphicsDevice& device);

} // namespace app
