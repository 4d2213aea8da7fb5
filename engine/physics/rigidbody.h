#pragma once
// A body moved by the simulation (or, when kinematic, by its transform). The solid
// colliders on its object and below it (down to another Rigidbody) are its shape;
// its centre of mass is the middle of their volume (the object's origin without
// any), worked out again when its colliders come or go and when its mass or kind
// changes. Forces without a position act there. Field changes take effect at the next
// physics step, or when the body itself is read or pushed. A disabled Rigidbody
// takes no part: its colliders are static.
#include "engine/core/object.h"

namespace engine {

class PhysicsSystem;
namespace detail {
struct BodyProxy;
}

enum class ForceMode {
    Force,           // mass x distance / s^2, spread over the next step
    Acceleration,    // like Force, whatever the mass
    Impulse,         // mass x distance / s, at once
    VelocityChange,  // distance / s, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    float mass = 1.f;
    float drag = 0.f;            // slows linear motion: v /= 1 + drag x dt each step
    float angular_drag = 0.05f;  // the same for spin
    bool use_gravity = true;
    bool is_kinematic = false;   // follows its transform, pushes dynamic bodies, ignores forces
    bool freeze_rotation = false;

    ~Rigidbody() override;

    vec3 velocity() const;
    void set_velocity(const vec3& v);
    // Radians per second about each world axis.
    vec3 angular_velocity() const;
    void set_angular_velocity(const vec3& w);

    void add_force(const vec3& force, ForceMode mode = ForceMode::Force);
    void add_force_at_position(const vec3& force, const vec3& position, ForceMode mode = ForceMode::Force);
    void add_torque(const vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly to nothing at `radius`
    // (no fall-off when radius <= 0); beyond the radius nothing happens. The push
    // points from `position` lowered by `upwards_modifier` to the body, so a
    // positive modifier lifts the body.
    void add_explosion_force(float force, const vec3& position, float radius, float upwards_modifier = 0.f,
                             ForceMode mode = ForceMode::Force);

    bool is_sleeping() const;
    void sleep();
    void wake_up();

    // The object's pose as the simulation has it (its transform's when not in use).
    vec3 position() const;
    quat rotation() const;

    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsSystem;
    friend class PhysicsScene;
    // The simulation's body, made at once if its creation is still pending; null when not in use.
    detail::BodyProxy* live() const;

    PhysicsSystem* system_ = nullptr;
    detail::BodyProxy* proxy_ = nullptr;
    // Kept for a body that is not in use yet.
    vec3 velocity_{0.f};
    vec3 angular_velocity_{0.f};
};

}  // namespace engine
