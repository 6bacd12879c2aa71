#include "scene/MarkerTemplates.h"

#include "scene/TemplateLibrary.h"
#include "scene/UiElements.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "game/markers/Marker.h"
#include "game/markers/MarkersServices.h"

#include <glm/gtc/quaternion.hpp>

namespace scene
{
namespace
{

// The marker keeps its centre a quarter of its nominal size (250) in from each edge, so a
// marker drawn at half that size just touches the edge.
constexpr float M_MARKER_SIZE = 125.0f;
// The icon sits inside the frame's dark disc.
constexpr float M_ICON_SIZE = 75.0f;
// The frame's art points up; the marker's own direction is +x.
constexpr float M_FRAME_TURN = -90.0f;

// Frame colours from the game's palette: threats red-orange, pirates magenta, boxes the
// pilot's amber, the tower the base's cyan, each booster its own colour.
constexpr glm::vec4 M_MISSILE_COLOR{1.0f, 0.36f, 0.14f, 1.0f};
constexpr glm::vec4 M_BOX_COLOR{1.0f, 0.77f, 0.14f, 1.0f};
constexpr glm::vec4 M_TOWER_COLOR{0.2f, 0.88f, 1.0f, 1.0f};
constexpr glm::vec4 M_SHIELD_COLOR{0.42f, 0.64f, 1.0f, 1.0f};
// The frame points at its target by the nearest of this many turns (at most 2.8 degrees
// off: a pixel and a half at the rim of a marker 60 pixels across), so that its turned
// pictures are a few, made once each.
constexpr int M_FRAME_TURNS = 64;
constexpr glm::vec4 M_SPEED_COLOR{0.3f, 1.0f, 0.56f, 1.0f};
constexpr glm::vec4 M_PULSE_COLOR{0.8f, 0.68f, 1.0f, 1.0f};
constexpr glm::vec4 M_PIRATE_COLOR{0.9f, 0.25f, 1.0f, 1.0f};

const engine::Template& _addMarkerTemplate(TemplateLibrary& library)
{
    return library.Add("Marker", [](engine::GameObject& root) {
        auto& rect = root.AddComponent<engine::RectTransform>();
        rect.AnchorMin = rect.AnchorMax = {0.0f, 0.0f}; // placed from the screen's bottom-left corner
        rect.SizeDelta = glm::vec2(M_MARKER_SIZE);

        engine::UiImage& frame = AddImage(root, "Frame", UiPlace::Stretch(), "markers/marker-frame.svg");
        frame.PreserveAspect = true;
        frame.Turns = M_FRAME_TURNS;
        frame.GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(M_FRAME_TURN), glm::vec3(0.0f, 0.0f, 1.0f)));
        engine::UiImage& icon = AddImage(
            root, "Icon", UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(M_ICON_SIZE)),
            "markers/marker-box.svg");
        icon.PreserveAspect = true;
        icon.Turns = M_FRAME_TURNS; // it stays upright: always the unturned one

        auto& marker = root.AddComponent<game::Marker>();
        marker.ImgMarker = &icon;
        marker.ImgFrame = &frame;
        marker.SpriteMarkerMissile = "markers/marker-missile.svg";
        marker.SpriteMarkerCollectable = "markers/marker-box.svg";
        marker.SpriteMarkerTourControl = "markers/marker-tower.svg";
        marker.SpriteBoosterShield = "markers/marker-shield.svg";
        marker.SpriteBoosterSpeedUp = "markers/marker-speed.svg";
        marker.SpriteBoosterIEM = "markers/marker-pulse.svg";
        marker.SpritePirate = "markers/marker-pirate.svg";
        marker.ColorMarkerMissile = M_MISSILE_COLOR;
        marker.ColorMarkerCollectable = M_BOX_COLOR;
        marker.ColorMarkerTourControl = M_TOWER_COLOR;
        marker.ColorBoosterShield = M_SHIELD_COLOR;
        marker.ColorBoosterSpeedUp = M_SPEED_COLOR;
        marker.ColorBoosterIEM = M_PULSE_COLOR;
        marker.ColorPirate = M_PIRATE_COLOR;
    });
}

} // namespace

game::MarkersServices& BuildMarkersServices(engine::Scene& scene, TemplateLibrary& library)
{
    engine::UiCanvas* canvas = scene.Service<engine::UiCanvas>();
    engine::GameObject& object =
        scene.CreateObject("MarkersServices", canvas ? &canvas->Root().GetTransform() : nullptr);
    object.AddComponent<engine::RectTransform>().Stretch();
    auto& markers = object.AddComponent<game::MarkersServices>();
    markers.Template = &_addMarkerTemplate(library);
    return markers;
}

} // namespace scene
