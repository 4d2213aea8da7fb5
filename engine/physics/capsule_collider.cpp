/*
 * Builds a Bullet capsule from a radius, an end-to-end height and an axis, fitted to the object's
 * scale.
 */
#include "engine/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

Collider::ShapeKey CapsuleCollider::shape_key() const {
    return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0.f, 0.f};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(const vec3& scale) const {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        log_error("CapsuleCollider on '" + game_object().name() + "': direction must be 0, 1 or 2; using 1 (Y)");
        axis = 1;
    }
    vec3 s = glm::abs(scale);
    float along = s[axis];
    // A capsule's cross-section stays round, so the larger of the two sideways scales is used for
    // both.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(std::abs(radius) * across, 1e-4f);
    // Bullet wants the length between the cap centres. Radius 0.5 and height 2 at scale 1 leave 1;
    // with a sideways scale of 2 the radius is 1, nothing is left, and the shape becomes a sphere.
    float straight = std::max(std::abs(height) * along - 2.f * r, 0.f);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
        default: return std::make_unique<btCapsuleShape>(r, straight);
    }
}

VARNOK_REGISTER(CapsuleCollider) {
    reg.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction)
        .field<bool>("is_trigger", &Collider::is_trigger);
}

}  // namespace engine
