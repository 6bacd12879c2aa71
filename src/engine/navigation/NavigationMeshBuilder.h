// Turns the walkable rectangle of a playfield, minus its carved obstacles, into a Detour
// navigation mesh of one tile. Recast works y-up, so the game's point (x, y) is Recast's
// (x, 0, y); the mesh lies flat at height 0.
#pragma once

#include "engine/navigation/DetourHandles.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine
{

enum class NavigationObstacleShape
{
    CIRCLE,
    BOX
};

// A region carved out of the walkable ground (a planet, a rock).
struct NavigationObstacle
{
    NavigationObstacleShape Shape = NavigationObstacleShape::CIRCLE;
    glm::vec2 Centre{0.0f};    // world units
    float Radius = 0.0f;       // circles: world units, > 0
    glm::vec2 Size{0.0f};      // boxes: full width and height in world units, both > 0
    float AngleDegrees = 0.0f; // boxes: rotation about z, anticlockwise

    bool operator==(const NavigationObstacle&) const = default;
};

// Everything a mesh is built from; two equal inputs give the same mesh.
struct NavigationMeshInput
{
    glm::vec2 Centre{0.0f}; // world units
    glm::vec2 Size{0.0f};   // full width and height, world units, both > 0
    float CellSize = 1.0f;  // world units per grid cell, 0.05..10
    float Clearance = 0.5f; // world units kept free along the edges and around obstacles, >= 0
    std::vector<NavigationObstacle> Obstacles;

    bool operator==(const NavigationMeshInput&) const = default;
};

class NavigationMeshBuilder
{
public:
    struct Result
    {
        NavMeshHandle Mesh;   // null when the build failed
        int PolygonCount = 0; // polygons of the built mesh
        std::string Error;    // why the build failed, one short phrase
    };

    // Builds the mesh. Fails (with Error set) for a size that is not positive, a cell size
    // out of range, a grid wider than MAX_CELLS_PER_SIDE cells, or when obstacles and
    // clearance leave nothing walkable. Takes about 60 ms for 400 x 400 units at cell size 1.
    static Result Build(const NavigationMeshInput& input);

    static constexpr int MAX_CELLS_PER_SIDE = 2048;
    static constexpr float MIN_CELL_SIZE = 0.05f;
    static constexpr float MAX_CELL_SIZE = 10.0f;
};

} // namespace engine
