/*
 * Turns a box's centre and size into a key for noticing changes and into a Bullet box shape.
 */
#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_math.h"

namespace engine {

Collider::ShapeKey BoxCollider::shape_key() const {
    return {center.x, center.y, center.z, size.x, size.y, size.z, 0.f, 0.f};
}

// Bullet takes half extents, and abs lets a mirrored scale work: size (2, 0, 4) at scale (-1, 1,
// 1) gives (1, 0.0001, 2).
std::unique_ptr<btCollisionShape> BoxCollider::make_shape(const vec3& scale) const {
    // A flat box still needs some thickness for Bullet.
    vec3 half = glm::max(glm::abs(size * scale) * 0.5f, vec3(1e-4f));
    return std::make_unique<btBoxShape>(detail::bt(half));
}

VARNOK_REGISTER(BoxCollider) {
    reg.field("center", &BoxCollider::center).field("size", &BoxCollider::size).field<bool>("is_trigger", &Collider::is_trigger);
}

}  // namespace engine
