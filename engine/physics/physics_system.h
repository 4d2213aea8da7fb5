#pragma once
// The physics of one world. It is taken in use by the first collider or body
// enabled there (or explicitly, with acquire) and lets its Bullet state go when
// the last one is released. Each fixed step: colliders without a body and
// kinematic bodies follow their transforms, Bullet steps, dynamic bodies write
// their poses back, then on_trigger_enter / on_trigger_exit / on_collision_enter
// go to every component (disabled ones too) of both objects, and of each side's
// body object when that is another object: once when a contact begins, and for
// triggers once when it ends. Which pairs meet: two solids when one has a dynamic
// body; a trigger and any collider, with or without a body (so projectiles moved
// by their transforms need none); two triggers when one has a body.
// A collider that is disabled, deactivated or destroyed leaves at once, and its
// contacts end without callbacks.
#include <memory>
#include <vector>

#include "engine/core/world.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;
class PhysicsScene;
struct ContactEvent;

class PhysicsSystem : public System {
public:
    // The world's system, in use until the paired release.
    static PhysicsSystem& acquire(World& world);
    void release();
    // The world's system while it is in use; null otherwise.
    static PhysicsSystem* find(const World& world);
    // Colliders and bodies take part while enabled: they join in on_enable and
    // leave in on_disable (or when destroyed without it).
    static void join(Collider& c);
    static void join(Rigidbody& rb);
    static void leave(Collider& c);
    static void leave(Rigidbody& rb);

    PhysicsScene& scene() { return *scene_; }
    // The Bullet world (for measuring against Bullet itself).
    btDiscreteDynamicsWorld* bullet_world() const;

    void fixed_step(float dt) override;

    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;
    ~PhysicsSystem() override;

private:
    PhysicsSystem() = default;
    template <class T>
    static void join_part(T& part);
    template <class T>
    static void leave_part(T& part);
    void deliver(const ContactEvent& e);

    int users_ = 0;
    bool stepping_ = false;
    std::unique_ptr<PhysicsScene> scene_;
    std::vector<ContactEvent> events_;
};

}  // namespace engine
