/*
 * Gathers level geometry as boxes and height field triangles, hands both to bake_nav_mesh and
 * keeps the resulting mesh with its counts. Enabling joins the world's NavSystem and stores the
 * pointer through which a later bake or clear announces its result. Disabling leaves that system
 * and drops the pointer but keeps the mesh, so enabling again can offer it without a new bake.
 */
#include "engine/nav/nav_mesh_surface.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/nav_system.h"

namespace engine {

bool NavMeshSurface::bake() {
    std::vector<NavMeshSource*> sources = include_children
                                              ? game_object().get_components_in_children<NavMeshSource>()
                                              : game_object().world().find_objects_of_type<NavMeshSource>();
    std::vector<NavBox> boxes;
    std::vector<NavTriangles> meshes;
    for (auto* s : sources) {
        // Walkable and obstacle sources are both taken here; the flag is not looked at.
        if (!s->is_active_and_enabled()) continue;
        if (!s->height_field) {
            boxes.push_back(s->box());
        } else if (NavTriangles t; s->triangles(t)) {
            meshes.push_back(std::move(t));
        }
    }
    // The old counts go before the outcome is known, so an early failure cannot leave stale
    // numbers behind.
    mesh_.reset();
    triangles_ = polygons_ = 0;
    const std::string who = "NavMeshSurface '" + name() + "': ";
    if (boxes.empty() && meshes.empty()) {
        log(who + "no NavMeshSource to bake; no navigation mesh");
    } else {
        NavBakeResult r = bake_nav_mesh(boxes, *this, meshes);
        if (r.mesh) {
            mesh_ = std::move(r.mesh);
            triangles_ = r.triangles;
            polygons_ = r.polygons;
            char ms[32];
            std::snprintf(ms, sizeof ms, "%.1f", r.milliseconds);
            log(who + "baked " + std::to_string(triangles_) + " triangles (" + std::to_string(polygons_) +
                " polygons) from " + std::to_string(boxes.size() + meshes.size()) + " sources in " + ms + " ms");
        } else {
            log_error(who + "bake failed: " + r.error);
        }
    }
    // Told after a failed bake too: the system shares ownership of the old mesh and would go on
    // using it otherwise. While the surface is disabled system_ is null, and the bake only stores
    // its mesh.
    if (system_) system_->surface_changed(*this);
    return mesh_ != nullptr;
}

void NavMeshSurface::clear() {
    mesh_.reset();
    triangles_ = polygons_ = 0;
    if (system_) system_->surface_changed(*this);
}

void NavMeshSurface::on_enable() { system_ = &NavSystem::enter(*this); }

void NavMeshSurface::on_disable() {
    // This call can delete the system, so the pointer must not be used after it.
    if (system_) system_->leave(*this);
    system_ = nullptr;
}

void NavMeshSurface::start() {
    if (bake_on_start) bake();
}

VARNOK_REGISTER(NavMeshSurface) {
    // The settings are a base, so their members are named with the field type given.
    reg.field<float>("agent_radius", &NavMeshSurface::agent_radius)
        .field<float>("agent_height", &NavMeshSurface::agent_height)
        .field<float>("max_climb", &NavMeshSurface::max_climb)
        .field<float>("max_slope", &NavMeshSurface::max_slope)
        .field<float>("cell_size", &NavMeshSurface::cell_size)
        .field<float>("cell_height", &NavMeshSurface::cell_height)
        .field<float>("detail_sample_distance", &NavMeshSurface::detail_sample_distance)
        .field("bake_on_start", &NavMeshSurface::bake_on_start)
        .field("include_children", &NavMeshSurface::include_children)
        .handler("bake", &NavMeshSurface::bake);
}

}  // namespace engine
