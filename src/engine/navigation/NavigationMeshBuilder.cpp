#include "engine/navigation/NavigationMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>

namespace engine
{

namespace
{

// The mesh is flat, so heights only have to make Recast accept it: agents two units tall,
// cells 0.2 units high, and input bounds padded one unit below and above the ground
// (a flat bounding box would leave the carving volumes empty).
constexpr float M_CELL_HEIGHT = 0.2f;
constexpr float M_AGENT_HEIGHT = 2.0f;
constexpr float M_AGENT_CLIMB = 0.4f;
constexpr float M_VERTICAL_PAD = 1.0f;
// Region and outline tuning, in world units so that the mesh keeps its shape when the cell
// size changes: islands smaller than the minimum area are dropped, small regions merged.
constexpr float M_MIN_REGION_AREA = 16.0f;
constexpr float M_MERGE_REGION_AREA = 100.0f;
constexpr float M_MAX_EDGE_LENGTH = 24.0f;
constexpr float M_MAX_SIMPLIFICATION_ERROR = 1.3f; // cells
constexpr int M_VERTS_PER_POLYGON = 6;
// Detour's default query filter only finds polygons with a flag set.
constexpr unsigned short M_WALKABLE_FLAG = 1;

// Keeps Recast's error line so that the failure can be reported in one line of our own.
class BuildContext : public rcContext
{
public:
    std::string LastError;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override
    {
        if (category == RC_LOG_ERROR)
            LastError.assign(message, static_cast<std::size_t>(length));
    }
};

template <typename T, void (*Free)(T*)>
struct RecastDeleter
{
    void operator()(T* object) const { Free(object); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

NavigationMeshBuilder::Result Fail(const std::string& what, const BuildContext& context)
{
    NavigationMeshBuilder::Result result;
    result.Error = context.LastError.empty() ? what : what + " (" + context.LastError + ")";
    return result;
}

bool IsPositive(float value) { return std::isfinite(value) && value > 0.0f; }

// Obstacles are marked unwalkable before the walkable area is eroded, so that the
// clearance grows around them as it does along the field's edges.
void CarveObstacles(rcContext& context, const NavigationMeshInput& input, float floorY, float ceilingY,
                    rcCompactHeightfield& field)
{
    for (const NavigationObstacle& obstacle : input.Obstacles)
    {
        if (obstacle.Shape == NavigationObstacleShape::CIRCLE)
        {
            const float base[3] = {obstacle.Centre.x, floorY, obstacle.Centre.y};
            rcMarkCylinderArea(&context, base, obstacle.Radius, ceilingY - floorY, RC_NULL_AREA, field);
            continue;
        }
        const float angle = glm::radians(obstacle.AngleDegrees);
        const glm::vec2 right = glm::vec2(std::cos(angle), std::sin(angle)) * (0.5f * obstacle.Size.x);
        const glm::vec2 up = glm::vec2(-std::sin(angle), std::cos(angle)) * (0.5f * obstacle.Size.y);
        const glm::vec2 corners[4] = {obstacle.Centre - right - up, obstacle.Centre + right - up,
                                      obstacle.Centre + right + up, obstacle.Centre - right + up};
        float verts[12];
        for (int i = 0; i < 4; ++i)
        {
            verts[i * 3 + 0] = corners[i].x;
            verts[i * 3 + 1] = floorY;
            verts[i * 3 + 2] = corners[i].y;
        }
        rcMarkConvexPolyArea(&context, verts, 4, floorY, ceilingY, RC_NULL_AREA, field);
    }
}

} // namespace

NavigationMeshBuilder::Result NavigationMeshBuilder::Build(const NavigationMeshInput& input)
{
    BuildContext context;
    if (!IsPositive(input.Size.x) || !IsPositive(input.Size.y))
        return Fail("the size is not positive", context);
    if (!(input.CellSize >= MIN_CELL_SIZE && input.CellSize <= MAX_CELL_SIZE))
        return Fail("the cell size is out of range", context);
    if (!(input.Clearance >= 0.0f) || !std::isfinite(input.Clearance))
        return Fail("the clearance is negative", context);

    const float cs = input.CellSize;
    const float floorY = -M_VERTICAL_PAD;
    const float ceilingY = M_VERTICAL_PAD;
    const glm::vec2 low = input.Centre - 0.5f * input.Size;
    const glm::vec2 high = input.Centre + 0.5f * input.Size;
    const float bmin[3] = {low.x, floorY, low.y};
    const float bmax[3] = {high.x, ceilingY, high.y};
    int width = 0;
    int height = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &height);
    if (width > MAX_CELLS_PER_SIDE || height > MAX_CELLS_PER_SIDE)
        return Fail("the grid is too fine for the size", context);

    const int walkableHeight = static_cast<int>(std::ceil(M_AGENT_HEIGHT / M_CELL_HEIGHT));
    const int walkableClimb = static_cast<int>(std::floor(M_AGENT_CLIMB / M_CELL_HEIGHT));
    const int walkableRadius = static_cast<int>(std::ceil(input.Clearance / cs));

    // Two triangles cover the rectangle, wound so that Recast sees their normals point up.
    const float verts[12] = {low.x, 0, low.y, high.x, 0, low.y, high.x, 0, high.y, low.x, 0, high.y};
    const int tris[6] = {0, 3, 2, 0, 2, 1};
    unsigned char areas[2] = {0, 0};
    rcMarkWalkableTriangles(&context, 45.0f, verts, 4, tris, 2, areas);

    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, width, height, bmin, bmax, cs, M_CELL_HEIGHT))
        return Fail("out of memory for the heightfield", context);
    if (!rcRasterizeTriangles(&context, verts, 4, tris, areas, 2, *solid, walkableClimb))
        return Fail("rasterising the ground failed", context);

    CompactPtr field(rcAllocCompactHeightfield());
    if (!field || !rcBuildCompactHeightfield(&context, walkableHeight, walkableClimb, *solid, *field))
        return Fail("compacting the heightfield failed", context);
    solid.reset();

    CarveObstacles(context, input, floorY, ceilingY, *field);
    if (!rcErodeWalkableArea(&context, walkableRadius, *field))
        return Fail("eroding the walkable area failed", context);
    if (!rcBuildDistanceField(&context, *field))
        return Fail("building the distance field failed", context);
    const float cellArea = cs * cs;
    if (!rcBuildRegions(&context, *field, 0, static_cast<int>(M_MIN_REGION_AREA / cellArea),
                        static_cast<int>(M_MERGE_REGION_AREA / cellArea)))
        return Fail("building the regions failed", context);

    ContoursPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *field, M_MAX_SIMPLIFICATION_ERROR,
                                      static_cast<int>(M_MAX_EDGE_LENGTH / cs), *contours))
        return Fail("tracing the outlines failed", context);
    PolyMeshPtr polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&context, *contours, M_VERTS_PER_POLYGON, *polys))
        return Fail("building the polygons failed", context);
    if (polys->npolys == 0)
        return Fail("nothing is left walkable", context);
    // The ground is flat, so the detail mesh needs no height samples; but Recast 1.5.1 crashes
    // here without them, so it samples every six cells, which costs little on flat ground.
    DetailPtr detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *field, 6.0f * cs, M_CELL_HEIGHT, *detail))
        return Fail("building the detail mesh failed", context);

    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? M_WALKABLE_FLAG : 0;

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = M_AGENT_HEIGHT;
    params.walkableRadius = input.Clearance;
    params.walkableClimb = M_AGENT_CLIMB;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = polys->cs;
    params.ch = polys->ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return Fail("packing the navigation data failed", context);
    NavMeshHandle mesh(dtAllocNavMesh());
    if (!mesh)
    {
        dtFree(data);
        return Fail("out of memory for the navigation mesh", context);
    }
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA)))
    {
        dtFree(data);
        return Fail("loading the navigation data failed", context);
    }

    Result result;
    result.Mesh = std::move(mesh);
    result.PolygonCount = polys->npolys;
    return result;
}

} // namespace engine
