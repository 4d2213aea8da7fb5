/*
 * Turns level boxes and triangle meshes into one Detour navigation mesh. All input is first
 * gathered into one world-space triangle list with an area mark per triangle, then passed through
 * Recast's chain of heightfield, compact heightfield, regions, contours, polygons and detail mesh.
 * Each stage reads the one before it, so the order is fixed. A failing step ends the bake with a
 * message, and the result's mesh and counts are filled in only after the last step, so a failed
 * bake leaves them null and zero.
 */
#include "engine/nav/nav_bake.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Keeps Recast's own error lines ("Out of memory 'chf'") for the bake's message.
class BakeContext : public rcContext {
public:
    // Logging has to be switched on here, or Recast would not call doLog and last_error would stay
    // empty.
    BakeContext() : rcContext(true) {}
    std::string last_error;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // The newest error replaces the one before, and warnings and progress lines are dropped.
        if (category == RC_LOG_ERROR) last_error.assign(msg, static_cast<std::size_t>(len));
    }
};

// Frees each Recast intermediate when the bake leaves, whatever the exit.
struct Intermediates {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // A stage that was not reached is still null, which Recast's free functions accept.
    ~Intermediates() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Detour's own limit per polygon; dtCreateNavMeshData refuses a larger value.
constexpr int kVertsPerPoly = 6;
// A single tile: beyond this the grid would not fit the phone's memory anyway.
constexpr long long kMaxCells = 4096LL * 4096LL;

// Flat arrays in the layout Recast reads: three floats per vertex, three indices per triangle, one
// area per triangle. Whoever appends triangles must then call mark_areas, which keeps `areas` as
// long as the triangle list.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

// Areas for the triangles added since `first_tri`: blocking, or walkable where flat enough.
void mark_areas(Geometry& g, std::size_t first_tri, bool walkable, const NavBakeSettings& s) {
    // With 12 triangles already present and 2 just added, first_tri is 12, the list holds 42
    // indices, and count is 42 / 3 - 12 = 2.
    const std::size_t count = g.tris.size() / 3 - first_tri;
    g.areas.resize(g.areas.size() + count, RC_NULL_AREA);
    if (walkable) {
        // Only the new triangles: marking needs their vertex indices.
        rcContext quiet(false);
        // Recast only raises the areas of faces within the slope limit, so steep ones keep the
        // null area set above. All vertices are passed because the indices count from the start of
        // the shared array.
        rcMarkWalkableTriangles(&quiet, s.max_slope, g.verts.data(), static_cast<int>(g.verts.size() / 3),
                                g.tris.data() + first_tri * 3, static_cast<int>(count),
                                g.areas.data() + first_tri);
    }
}

// Twelve outward-facing triangles per box. Recast takes a face as walkable when
// cross(b - a, c - a) points up, so the winding is fixed in the box's own space
// and flipped when the placement mirrors it.
void add_box(const NavBox& box, const NavBakeSettings& s, Geometry& g) {
    // The box's corner i becomes vertex base + i, where bits 0, 1 and 2 of i choose the high side
    // in x, y and z.
    const int base = static_cast<int>(g.verts.size() / 3);
    for (int i = 0; i < 8; ++i) {
        vec4 local{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.f};
        vec4 w = box.to_world * local;
        g.verts.insert(g.verts.end(), {w.x, w.y, w.z});
    }
    // A negative determinant of the 3x3 part means the placement turns the box inside out, as a
    // scale of -1 on one axis does.
    const bool mirrored = glm::determinant(glm::mat3(box.to_world)) < 0.f;
    const std::size_t first_tri = g.tris.size() / 3;
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            // The four corners of this face, in order around it.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            int corner[4];
            // Walks around the face instead of in bit order, so that the fan below covers it. The
            // top face (axis 1, side 1) has u = z and v = x, which gives corners 2, 6, 7, 3 and
            // triangles 2, 6, 7 and 2, 7, 3.
            const int order[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k)
                corner[k] = (side << axis) | (order[k][0] << u) | (order[k][1] << v);
            auto at = [](int c) { return vec3((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f); };
            vec3 n = glm::cross(at(corner[1]) - at(corner[0]), at(corner[2]) - at(corner[0]));
            vec3 outward(0.f);
            outward[axis] = side ? 1.f : -1.f;
            // Flips when exactly one of two things holds: the local winding faces inward, or the
            // placement mirrors. Unmirrored, the low side of each axis is flipped and the high
            // side is not.
            bool flip = (glm::dot(n, outward) < 0.f) != mirrored;
            for (int t = 0; t < 2; ++t) {
                int a = corner[0], b = corner[1 + t], c = corner[2 + t];
                if (flip) std::swap(b, c);
                g.tris.insert(g.tris.end(), {base + a, base + b, base + c});
            }
        }
    }
    mark_areas(g, first_tri, box.walkable, s);
}

// False when an index names no point.
bool add_triangles(const NavTriangles& m, const NavBakeSettings& s, Geometry& g) {
    // Everything is checked before the first append, so a rejected mesh adds nothing to the
    // geometry. An incomplete last triangle is refused too.
    if (m.indices.size() % 3 != 0) return false;
    for (int i : m.indices)
        if (i < 0 || static_cast<std::size_t>(i) >= m.points.size()) return false;
    // The mesh counts its points from 0, the shared array does not: after one box, base is 8 and
    // the mesh's index 0 becomes 8.
    const int base = static_cast<int>(g.verts.size() / 3);
    for (const vec3& p : m.points) g.verts.insert(g.verts.end(), {p.x, p.y, p.z});
    const std::size_t first_tri = g.tris.size() / 3;
    for (int i : m.indices) g.tris.push_back(base + i);
    mark_areas(g, first_tri, m.walkable, s);
    return true;
}

// Adds Recast's own last error in brackets when there was one.
std::string fail(BakeContext& ctx, const char* step) {
    std::string e = step;
    if (!ctx.last_error.empty()) e += " (" + ctx.last_error + ")";
    return e;
}

constexpr int kMinGridCells = 3;
constexpr int kMinAgentCells = 3;

// Prints 0.2 as "0.2", where std::to_string would give "0.200000".
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string bake_into(const std::vector<NavBox>& boxes, const std::vector<NavTriangles>& meshes,
                      const NavBakeSettings& s, NavBakeResult& out) {
    if (boxes.empty() && meshes.empty()) return "no geometry";
    // Written as !(x > 0) so that NaN is refused as well. Radius and climb may be zero.
    if (!(s.cell_size > 0.f) || !(s.cell_height > 0.f) || !(s.agent_height > 0.f) || s.agent_radius < 0.f ||
        s.max_climb < 0.f)
        return "cell size, cell height and agent height must be positive";

    Geometry g;
    for (auto& b : boxes) add_box(b, s, g);
    for (auto& m : meshes)
        if (!add_triangles(m, s, g)) return "a triangle index names no point";
    // Meshes without indices get past the first check but add no triangles.
    if (g.tris.empty()) return "no geometry";
    const int nverts = static_cast<int>(g.verts.size() / 3);
    const int ntris = static_cast<int>(g.tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.max_slope;
    // World units become whole cells, rounded to the cautious side: height and radius up, climb
    // down. The default settings give 1.8 / 0.1 = 18 cells of height, 0.4 / 0.1 = 4 of climb and
    // 0.4 / 0.2 = 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are in cells: at a cell size of 0.2, 64 cells cover 2.56 square units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = s.detail_sample_distance > 0.f ? s.detail_sample_distance : cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
    // An infinity or NaN in one of the six bounds carries into the sum, so a single test covers
    // them.
    if (!std::isfinite(cfg.bmin[0] + cfg.bmin[1] + cfg.bmin[2] + cfg.bmax[0] + cfg.bmax[1] + cfg.bmax[2]))
        return "geometry is not finite";
    const float wx = cfg.bmax[0] - cfg.bmin[0], wz = cfg.bmax[2] - cfg.bmin[2];
    // Worked out in double and tested before rcCalcGridSize turns the size into ints, which a huge
    // level could overflow. At a cell size of 0.2 the limit is a square of about 819 units a side.
    if ((static_cast<double>(wx) / cfg.cs) * (static_cast<double>(wz) / cfg.cs) > static_cast<double>(kMaxCells))
        return "level too large for the cell size";
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Recast needs a few cells each way and an agent several cells tall; less
    // than that is a settings mistake, and crashes inside the bake.
    if (cfg.width < kMinGridCells || cfg.height < kMinGridCells)
        return "cell size " + number(s.cell_size) + " is too large for the level (" + number(wx) + " x " + number(wz) +
               " m gives " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " cells, at least " +
               std::to_string(kMinGridCells) + " each way)";
    // This counts cells after rounding up: a height of 1.8 with cells of 1.0 gives 2 and is
    // refused.
    if (cfg.walkableHeight < kMinAgentCells)
        return "cell height " + number(s.cell_height) + " is too large for the agent height " +
               number(s.agent_height) + " (at least " + std::to_string(kMinAgentCells) + " cells)";

    BakeContext ctx;
    Intermediates m;
    m.solid = rcAllocHeightfield();
    if (!m.solid || !rcCreateHeightfield(&ctx, *m.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail(ctx, "out of memory for the heightfield");
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), g.areas.data(), ntris, *m.solid,
                              cfg.walkableClimb))
        return fail(ctx, "could not rasterise the geometry");
    // The order matters: this pass makes low obstacles on walkable ground walkable, and the next
    // two then remove spans at ledges or without headroom, which may include those just added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *m.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *m.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *m.solid);

    m.chf = rcAllocCompactHeightfield();
    if (!m.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *m.solid, *m.chf))
        return fail(ctx, "could not build the compact heightfield");
    // The compact form replaces the solid one, so its memory is given back before the later stages
    // allocate. The pointer is cleared so that the destructor does not free it again.
    rcFreeHeightField(m.solid);
    m.solid = nullptr;
    // Pulls the walkable area in by the agent's radius, so paths can treat the agent as a point.
    // It has to come before the distance field and regions, which are built from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *m.chf)) return fail(ctx, "could not erode");
    if (!rcBuildDistanceField(&ctx, *m.chf)) return fail(ctx, "could not build the distance field");
    // The 0 is the border size, which only matters between neighbouring tiles.
    if (!rcBuildRegions(&ctx, *m.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail(ctx, "could not build regions");

    m.cset = rcAllocContourSet();
    if (!m.cset || !rcBuildContours(&ctx, *m.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *m.cset))
        return fail(ctx, "could not build contours");
    m.pmesh = rcAllocPolyMesh();
    if (!m.pmesh || !rcBuildPolyMesh(&ctx, *m.cset, cfg.maxVertsPerPoly, *m.pmesh))
        return fail(ctx, "could not build polygons");
    m.dmesh = rcAllocPolyMeshDetail();
    // Samples heights from the compact heightfield, which therefore has to live until here.
    if (!m.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *m.pmesh, *m.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *m.dmesh))
        return fail(ctx, "could not build the detail mesh");
    if (m.pmesh->npolys == 0) return "nothing walkable";
    // Recast and Detour store vertex indices in 16 bits, with 0xffff reserved as "none".
    if (m.pmesh->nverts >= 0xffff) return "too many vertices for one tile";

    // Every walkable polygon gets flag 1, so the default query filter accepts it.
    for (int i = 0; i < m.pmesh->npolys; ++i)
        m.pmesh->flags[i] = m.pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams p;
    // Fields not set below stay zero, which means no off-mesh connections and a tile at position
    // 0, 0.
    std::memset(&p, 0, sizeof(p));
    p.verts = m.pmesh->verts;
    p.vertCount = m.pmesh->nverts;
    p.polys = m.pmesh->polys;
    p.polyAreas = m.pmesh->areas;
    p.polyFlags = m.pmesh->flags;
    p.polyCount = m.pmesh->npolys;
    p.nvp = m.pmesh->nvp;
    p.detailMeshes = m.dmesh->meshes;
    p.detailVerts = m.dmesh->verts;
    p.detailVertsCount = m.dmesh->nverts;
    p.detailTris = m.dmesh->tris;
    p.detailTriCount = m.dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agent_height;
    p.walkableRadius = s.agent_radius;
    p.walkableClimb = s.max_climb;
    rcVcopy(p.bmin, m.pmesh->bmin);
    rcVcopy(p.bmax, m.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // The tree lets Detour find polygons near a point without testing the whole tile.
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return "could not create the navigation data";

    // Detour's own allocator made the mesh, so the shared pointer needs its matching free
    // function.
    std::shared_ptr<dtNavMesh> nav(dtAllocNavMesh(), dtFreeNavMesh);
    if (!nav) {
        dtFree(data);
        return "out of memory for the navigation mesh";
    }
    // With DT_TILE_FREE_DATA the mesh takes over `data` once init succeeds; after a failure it
    // still belongs to us and is freed here.
    if (dtStatusFailed(nav->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return "could not initialise the navigation mesh";
    }
    out.mesh = std::move(nav);
    out.polygons = m.pmesh->npolys;
    out.triangles = m.dmesh->ntris;
    return {};
}

}  // namespace

// The time is taken on a steady clock around the whole bake and is reported for failed bakes too.
NavBakeResult bake_nav_mesh(const std::vector<NavBox>& boxes, const NavBakeSettings& settings,
                            const std::vector<NavTriangles>& meshes) {
    auto t0 = std::chrono::steady_clock::now();
    NavBakeResult r;
    r.error = bake_into(boxes, meshes, settings, r);
    r.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return r;
}

}  // namespace engine
