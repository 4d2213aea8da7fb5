#pragma once
// Solid ground from the HeightField on the same object: the same triangles the
// field gives the renderer and the navigation bake. Static geometry like a concave
// mesh: it follows its object, never moves a body, and is never a trigger.
#include "engine/physics/collider.h"

namespace engine {

class HeightFieldCollider : public Collider {
public:
    ShapeKey shape_key() const override;
    std::unique_ptr<btCollisionShape> make_shape(const vec3& scale) const override;
    vec3 shape_center() const override;
    bool is_concave() const override { return true; }
};

}  // namespace engine
