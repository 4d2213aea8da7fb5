#pragma once
// A sphere about `center`; the object's largest scale axis scales the radius.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    vec3 center{0.f};
    float radius = 0.5f;

    ShapeKey shape_key() const override;
    std::unique_ptr<btCollisionShape> make_shape(const vec3& scale) const override;
    vec3 shape_center() const override { return center; }
};

}  // namespace engine
