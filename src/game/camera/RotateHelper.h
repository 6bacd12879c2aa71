// A slow spin for decorative objects: at start it draws a speed about each of its own
// axes from the ranges, then turns by them every frame.
#pragma once

#include "engine/core/Component.h"
#include "game/core/MinMaxPair.h"

#include <glm/glm.hpp>

namespace game
{

class RotateHelper : public engine::Component
{
public:
    void Start() override;
    void Update() override;

    // Scene settings: degrees per second about the object's own x, y and z axes.
    MinMaxPair SpeedX;
    MinMaxPair SpeedY;
    MinMaxPair SpeedZ;

private:
    glm::vec3 m_speed{0.0f};
};

} // namespace game
