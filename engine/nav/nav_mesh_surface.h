#pragma once
// Bakes the navigation mesh of a level from its NavMeshSource boxes when the
// level is placed (start), and again on request.
#include <memory>

#include "engine/core/object.h"
#include "engine/nav/nav_bake.h"

class dtNavMesh;

namespace engine {

class NavSystem;

// Its bake settings (agent size, climb, slope, cell size) are editor fields.
class NavMeshSurface : public Component, public NavBakeSettings {
public:
    bool bake_on_start = true;
    bool include_children = true;  // only sources under this object; else every source in the scene

    // Bakes from the active, enabled sources and logs one line; true when a mesh
    // was made. Without sources, or on failure, no mesh is left.
    bool bake();
    // Forgets the baked mesh.
    void clear();
    bool has_mesh() const { return mesh_ != nullptr; }
    const std::shared_ptr<dtNavMesh>& mesh() const { return mesh_; }
    int triangle_count() const { return triangles_; }
    int polygon_count() const { return polygons_; }

    void on_enable() override;
    void on_disable() override;
    void start() override;

private:
    NavSystem* system_ = nullptr;
    std::shared_ptr<dtNavMesh> mesh_;
    int triangles_ = 0;
    int polygons_ = 0;
};

}  // namespace engine
