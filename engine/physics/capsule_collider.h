#pragma once
// A capsule about `center` along one of the object's axes (0 = X, 1 = Y, 2 = Z);
// `height` is end to end, caps included, and never less than the diameter.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    ShapeKey shape_key() const override;
    std::unique_ptr<btCollisionShape> make_shape(const vec3& scale) const override;
    vec3 shape_center() const override { return center; }
};

}  // namespace engine
