#pragma once
// The base of every collider: a shape on its object, solid or a trigger, static
// or a part of the nearest Rigidbody at or above its object. The world's physics
// system takes it in while it is enabled on an active object.
#include <array>
#include <memory>

#include "engine/core/object.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsSystem;
namespace detail {
struct ColliderProxy;
}

// An axis-aligned box in world space.
struct Aabb {
    vec3 min{0.f};
    vec3 max{0.f};
    vec3 center() const { return (min + max) * 0.5f; }
    vec3 size() const { return max - min; }
    vec3 extents() const { return (max - min) * 0.5f; }
    bool contains(const vec3& p) const { return glm::all(glm::lessThanEqual(min, p)) && glm::all(glm::lessThanEqual(p, max)); }
};

class Collider : public Component {
public:
    // A trigger reports contacts (on_trigger_enter / on_trigger_exit) and pushes nothing.
    bool is_trigger = false;

    ~Collider() override;

    // The Rigidbody this collider moves with (on its object or an ancestor); null when static.
    Rigidbody* attached_rigidbody() const;
    // World bounds of the shape; empty at the object's position while the collider is not in use.
    Aabb bounds() const;
    // Takes in field changes at once (the next physics step does it anyway).
    void refresh();

    void on_enable() override;
    void on_disable() override;

    // The numbers that shape the collider; a change rebuilds its shape.
    using ShapeKey = std::array<float, 8>;
    virtual ShapeKey shape_key() const = 0;
    // The shape for the object's world scale, about the collider's centre.
    virtual std::unique_ptr<btCollisionShape> make_shape(const vec3& scale) const = 0;
    // Offset of the shape's centre in the object's own axes (before scale).
    virtual vec3 shape_center() const { return vec3(0.f); }
    // A triangle mesh: static only (it follows its object but never joins a body's shape).
    virtual bool is_concave() const { return false; }

private:
    friend class PhysicsSystem;
    friend class PhysicsScene;
    PhysicsSystem* system_ = nullptr;
    detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace engine
