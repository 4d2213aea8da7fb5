/*
 * Supplies an object's shape to the navigation bake, either as a box or as the triangles of its
 * HeightField, both placed in world space by the object's transform.
 */
#include "engine/nav/nav_mesh_source.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/height_field.h"
#include "engine/core/log.h"

namespace engine {

// Read from right to left: the unit cube is scaled, shifted by `center`, then placed by the
// object. With size 4 and center 1, the face at 0.5 lands at 3 in local space.
NavBox NavMeshSource::box() const {
    NavBox b;
    b.to_world = glm::scale(glm::translate(transform().local_to_world(), center), size);
    b.walkable = walkable;
    return b;
}

// Old contents of `out` are cleared first, so a failure returns no triangles.
bool NavMeshSource::triangles(NavTriangles& out) const {
    out.points.clear();
    out.indices.clear();
    out.walkable = walkable;
    const std::string who = "NavMeshSource on '" + name() + "': ";
    const HeightField* f = get_component<HeightField>();
    if (!f) {
        log_error(who + "no HeightField on the object");
        return false;
    }
    // An empty string means the field is usable.
    if (std::string why = f->problem(); !why.empty()) {
        log_error(who + "the HeightField " + why);
        return false;
    }
    f->triangles(out.points, out.indices);
    const mat4 to_world = transform().local_to_world();
    for (vec3& p : out.points) p = vec3(to_world * vec4(p, 1.f));
    if (glm::determinant(glm::mat3(to_world)) < 0.f) {
        // A mirrored placement turns the faces down; turn them back.
        for (std::size_t i = 0; i + 2 < out.indices.size(); i += 3) std::swap(out.indices[i + 1], out.indices[i + 2]);
    }
    return true;
}

VARNOK_REGISTER(NavMeshSource) {
    reg.field("size", &NavMeshSource::size)
        .field("center", &NavMeshSource::center)
        .field("walkable", &NavMeshSource::walkable)
        .field("height_field", &NavMeshSource::height_field);
}

}  // namespace engine
