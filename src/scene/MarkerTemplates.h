// The screen-edge markers on the UI overlay: the marker template (a frame that points,
// tinted by the kind of target, with the target's icon upright at its centre) and the
// markers' service object, stretched over the screen under the UI canvas so that the
// markers it makes are placed in overlay units. Built before the panels, so the HUD and
// every panel draw over the markers.
#pragma once

namespace engine
{
class Scene;
}

namespace game
{
class MarkersServices;
}

namespace scene
{

class TemplateLibrary;

// Builds the markers' service with the marker template added to the library and linked.
game::MarkersServices& BuildMarkersServices(engine::Scene& scene, TemplateLibrary& library);

} // namespace scene
