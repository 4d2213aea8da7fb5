#include "engine/nav/nav_mesh_source.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

NavBox NavMeshSource::box() const {
    NavBox b;
    b.to_world = glm::scale(glm::translate(transform().local_to_world(), center), size);
    b.walkable = walkable;
    return b;
}

VARNOK_REGISTER(NavMeshSource) {
    reg.field("size", &NavMeshSource::size).field("center", &NavMeshSource::center).field("walkable", &NavMeshSource::walkable);
}

}  // namespace engine
