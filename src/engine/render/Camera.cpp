/*
 * Answers coordinate conversions for a camera and tracks which cameras are enabled. The
 * conversions cache nothing: each call reads the current viewport, and those that need the
 * projection rebuild it from the transform and OrthographicSize, so a change shows in the next
 * call. Main() searches a list shared by all scenes.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <vector>

namespace engine
{

namespace
{

// Enabled cameras in the order they were enabled.
std::vector<Camera*>& _enabledCameras()
{
    // The list holds plain pointers and owns no camera, so each one must leave it before its
    // memory goes.
    static std::vector<Camera*> cameras;
    return cameras;
}

} // namespace

Camera* Camera::Main()
{
    for (Camera* camera : _enabledCameras())
        if (camera->IsMain)
            return camera;
    return nullptr;
}

// A scene being torn down frees its objects without switching them off first.
Camera::~Camera() { std::erase(_enabledCameras(), this); }

void Camera::OnEnable() { _enabledCameras().push_back(this); }

void Camera::OnDisable() { std::erase(_enabledCameras(), this); }

SDL_Rect Camera::ViewportRect() const
{
    if (const WorldRenderer* renderer = GetScene().Service<WorldRenderer>())
        return renderer->Device().ViewportRect();
    return SDL_Rect{0, 0, GraphicsDevice::REFERENCE_WIDTH, GraphicsDevice::REFERENCE_HEIGHT};
}

float Camera::Aspect() const
{
    const SDL_Rect viewport = ViewportRect();
    // A viewport without height gives 0, which CameraFollow takes as a sign to leave the size
    // alone.
    return viewport.h > 0 ? static_cast<float>(viewport.w) / static_cast<float>(viewport.h) : 0.0f;
}

CameraView Camera::View() const
{
    // With OrthographicSize 20 and a viewport 1920 pixels high, the scale is 1920 / 40 = 48 pixels
    // per unit.
    return CameraView::Make(glm::vec2(GetTransform().Position()), OrthographicSize, ViewportRect());
}

float Camera::PixelsPerUnit() const { return View().PixelsPerUnit; }

glm::vec2 Camera::WorldToScreen(glm::vec3 world) const { return View().WorldToScreen(glm::vec2(world)); }

glm::vec3 Camera::ScreenToWorld(glm::vec2 screen) const
{
    return glm::vec3(View().ScreenToWorld(screen), 0.0f);
}

glm::vec2 Camera::ScreenToViewport(glm::vec2 screen) const
{
    const SDL_Rect viewport = ViewportRect();
    if (viewport.w <= 0 || viewport.h <= 0)
        return glm::vec2(0.0f);
    // For a viewport at x 100 and 400 wide, screen x 300 gives 0.5.
    return {(screen.x - viewport.x) / viewport.w, (screen.y - viewport.y) / viewport.h};
}

} // namespace engine
