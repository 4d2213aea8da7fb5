/*
 * Builds a Bullet sphere from a radius and the object's scale.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

Collider::ShapeKey SphereCollider::shape_key() const { return {center.x, center.y, center.z, radius, 0.f, 0.f, 0.f, 0.f}; }

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(const vec3& scale) const {
    vec3 s = glm::abs(scale);
    // Radius 0.5 under scale (1, -3, 2) gives 1.5. A zero radius or scale ends at 1e-4 below,
    // never an empty sphere.
    float r = std::abs(radius) * std::max({s.x, s.y, s.z});
    return std::make_unique<btSphereShape>(std::max(r, 1e-4f));
}

VARNOK_REGISTER(SphereCollider) {
    reg.field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius)
        .field<bool>("is_trigger", &Collider::is_trigger);
}

}  // namespace engine
