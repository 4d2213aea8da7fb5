#pragma once
// The navigation-mesh bake: boxes and triangle meshes of level geometry in, a Detour mesh out
// (Recast's single-tile pipeline). Used by NavMeshSurface, tools and benchmarks.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

class dtNavMesh;

namespace engine {

// A box of level geometry: the unit cube [-0.5, 0.5]^3 placed in the world by `to_world`.
struct NavBox {
    mat4 to_world{1.f};
    bool walkable = true;  // walkable boxes give ground; the others only block
};

// Triangles of level geometry in world space; a face is ground when walkable and
// cross(b - a, c - a) points up within the slope limit.
struct NavTriangles {
    std::vector<vec3> points;
    std::vector<int> indices;  // three per triangle
    bool walkable = true;
};

struct NavBakeSettings {
    float agent_radius = 0.4f;
    float agent_height = 1.8f;
    float max_climb = 0.4f;
    float max_slope = 45.f;  // degrees
    float cell_size = 0.2f;
    float cell_height = 0.1f;
    // Spacing of the height samples that fit the mesh to curved ground; 0: six cells.
    float detail_sample_distance = 0.f;
};

struct NavBakeResult {
    std::shared_ptr<dtNavMesh> mesh;  // null when the bake failed (see error)
    int polygons = 0;
    int triangles = 0;  // of the detail mesh
    double milliseconds = 0;
    std::string error;
};

// Bakes one mesh covering every box and triangle mesh; never throws.
NavBakeResult bake_nav_mesh(const std::vector<NavBox>& boxes, const NavBakeSettings& settings,
                            const std::vector<NavTriangles>& meshes = {});

}  // namespace engine
