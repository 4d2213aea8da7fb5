#pragma once
// A box about `center`, `size` in the object's own axes (scaled with the object).
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    vec3 center{0.f};
    vec3 size{1.f};

    ShapeKey shape_key() const override;
    std::unique_ptr<btCollisionShape> make_shape(const vec3& scale) const override;
    vec3 shape_center() const override { return center; }
};

}  // namespace engine
