// The root of the UI overlay, registered as a Scene service. Every UI element is an
// object below Root() with a RectTransform; the canvas lays them out on the 1080×1920
// reference screen, maps that into the letterboxed game area of the output, draws them
// over the world and routes the pointer to them.
//
// Draw order is hierarchy order: a parent before its children, siblings in order; so the
// last drawn element is the topmost one for the pointer. Inactive objects, disabled
// components and fully transparent branches (Opacity) are skipped.
#pragma once

#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRect.h"

#include <SDL.h>

#include <glm/glm.hpp>

#include <vector>

namespace engine
{

class GameObject;
class GraphicsDevice;
class Input;
class Scene;
class Transform;
class UiPointerHandler;

class UiCanvas
{
public:
    // Makes the root object "Canvas" in the scene, stretched over the reference screen.
    explicit UiCanvas(Scene& scene);
    UiCanvas(const UiCanvas&) = delete;
    UiCanvas& operator=(const UiCanvas&) = delete;

    GameObject& Root() const { return *m_root; }

    // The output size in pixels; Render and DispatchPointer set it from the device and
    // the input, tests and layout code may set it directly.
    void SetScreenSize(glm::ivec2 size);
    // The game area in output pixels (the largest 9:16 rectangle centred in the output).
    SDL_Rect Viewport() const { return m_viewport; }
    // Output pixels per reference unit.
    float PixelsPerUnit() const;
    // A canvas rectangle (reference units, y up) in output pixels (y down), and an output
    // point in reference units. Points in the letterbox bars map outside 0..1080 × 0..1920.
    SDL_FRect ToScreen(const UiRect& rect) const;
    glm::vec2 ToReference(glm::vec2 screenPosition) const;

    // Draws every element, after the world and before the frame is presented. The scene
    // (and so every text it rendered) must be closed before the device.
    void Render(GraphicsDevice& device);

    // Routes this frame's touches: a finger going down is hit-tested against the topmost
    // element under it; the nearest handler at or above that element takes the finger if
    // it accepts the pointer and no UiGroup above it switches interaction off, and gets its
    // drags and its lift. The steering keys' finger (Input::KEY_HOLD_FINGER_ID) is passed
    // over. Call once per frame after the input has its events.
    void DispatchPointer(const Input& input);

    // Whether an element that catches the pointer is under this output point.
    bool IsPointerOverUi(glm::vec2 screenPosition) const;
    // Whether this finger went down on the UI (kept until the finger is gone), so that the
    // game does not also steer with it.
    bool IsTouchOnUi(int fingerId) const;

private:
    struct Pointer // a finger that went down on the UI
    {
        int FingerId;
        int HandlerObjectId; // instance id of the object whose handler took it; 0: none
    };

    using Placement = RectTransform::Placement;

    // Both walks hand each element's placement down, so no element is laid out twice.
    void _render(Transform& node, const Placement& parent, GraphicsDevice& device, float alpha,
                 glm::vec4 tint);
    const GameObject* _hitTest(const Transform& node, const Placement& parent, glm::vec2 position) const;
    UiPointerHandler* _handlerAt(const GameObject& hit) const;
    UiPointerHandler* _findHandler(const Transform& node, int objectId) const;
    Pointer* _pointer(int fingerId);

    GameObject* m_root;
    FontCache m_fonts;
    SDL_Rect m_viewport{0, 0, 0, 0};
    std::vector<Pointer> m_pointers;
};

} // namespace engine
