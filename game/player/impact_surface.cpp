#include "game/player/impact_surface.h"

#include <cmath>

#include "engine/core/world.h"

namespace game {

const impact_surface* impact_surface::of(const engine::GameObject& obj) { return obj.get_component_in_parent<impact_surface>(); }

const impact_surface* impact_surface::water_over(const engine::vec3& point, float& height) {
    const impact_surface* found = nullptr;
    // Water planes are few (a river, a harbour basin), so a walk over the surfaces is cheap.
    for (auto* s : engine::world().find_objects_of_type<impact_surface>()) {
        if (!s->water_plane) continue;
        const engine::Transform& t = s->transform();
        const engine::vec3 at = t.position(), half = t.lossy_scale() * 5.f;
        if (std::abs(point.x - at.x) <= half.x && std::abs(point.z - at.z) <= half.z && point.y <= at.y + 0.05f) {
            height = at.y;
            found = s;
        }
    }
    return found;
}

VARNOK_REGISTER(impact_surface) {
    reg.field("surface", &impact_surface::surface).field("water_plane", &impact_surface::water_plane);
}

}  // namespace game
