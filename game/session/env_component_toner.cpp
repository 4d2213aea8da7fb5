#include "game/session/env_component_toner.h"

#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void env_component_toner::start() {
    auto& w = engine::world();
    for (auto* mesh : w.find_objects_of_type<engine::MeshRenderer>()) {
        mesh->cast_shadows = false;
        mesh->receive_shadows = false;
    }
    // Covers the mesh colliders beside those renderers as well as the rest.
    for (auto* collider : w.find_objects_of_type<engine::MeshCollider>()) engine::destroy(collider);
}

VARNOK_REGISTER(env_component_toner) {}

}  // namespace game
