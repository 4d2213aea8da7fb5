/*
 * Reads and pushes go to the Bullet body while there is one; without it, reads fall back on kept
 * values or the transform. These methods start with live(), which brings the scene up to date and
 * gives the proxy or null. Velocities set without a Bullet body are kept in the two members, while
 * forces and torques are dropped. Setting a velocity or pushing ends by waking the body, because
 * Bullet does not move a sleeping one.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_system.h"

namespace engine {

using detail::bt;
using detail::gv;

Rigidbody::~Rigidbody() { PhysicsSystem::leave(*this); }
void Rigidbody::on_enable() { PhysicsSystem::join(*this); }

void Rigidbody::on_disable() {
    PhysicsSystem::leave(*this);
    // Without this, a velocity set before the body was in use would still be read back after it is
    // disabled.
    velocity_ = vec3(0.f);
    angular_velocity_ = vec3(0.f);
}

detail::BodyProxy* Rigidbody::live() const {
    if (!system_ || !proxy_) return nullptr;
    // As queries do: pending bodies made and moved transforms taken in; and its own fields.
    system_->scene().sync(false);
    // proxy_ is tested again after each scene call instead of relying on the first test. A proxy
    // with no body, or one outside the Bullet world, counts as not in use, so callers may use
    // b->body without a test.
    if (proxy_) system_->scene().take_fields(*proxy_);
    return proxy_ && proxy_->body && proxy_->in_world ? proxy_ : nullptr;
}

vec3 Rigidbody::velocity() const {
    auto* b = live();
    return b ? gv(b->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::set_velocity(const vec3& v) {
    auto* b = live();
    if (!b) {
        velocity_ = v;
        return;
    }
    b->body->setLinearVelocity(bt(v));
    b->body->activate(true);
}

vec3 Rigidbody::angular_velocity() const {
    auto* b = live();
    return b ? gv(b->body->getAngularVelocity()) : angular_velocity_;
}

void Rigidbody::set_angular_velocity(const vec3& w) {
    auto* b = live();
    if (!b) {
        angular_velocity_ = w;
        return;
    }
    // With rotation frozen, a live body gets zero spin whatever is asked, while the branch above
    // keeps w as given.
    b->body->setAngularVelocity(bt(freeze_rotation ? vec3(0.f) : w));
    b->body->activate(true);
}

void Rigidbody::add_force(const vec3& force, ForceMode mode) {
    auto* b = live();
    if (!b || b->kinematic) return;
    btRigidBody& body = *b->body;
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(bt(force)); break;
        // Bullet divides a force by the mass, so multiplying first cancels it: with mass 2, an
        // acceleration of 3 becomes a force of 6 and still gives 3.
        case ForceMode::Acceleration: body.applyCentralForce(bt(force * b->mass)); break;
        case ForceMode::Impulse: body.applyCentralImpulse(bt(force)); break;
        case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + bt(force)); break;
    }
    body.activate(true);
}

void Rigidbody::add_force_at_position(const vec3& force, const vec3& position, ForceMode mode) {
    auto* b = live();
    if (!b || b->kinematic) return;
    btRigidBody& body = *b->body;
    // Bullet takes the point of a push relative to the centre of mass, which is the origin of the
    // body's own transform, not the object's position.
    btVector3 arm = bt(position) - body.getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force: body.applyForce(bt(force), arm); break;
        case ForceMode::Acceleration: body.applyForce(bt(force * b->mass), arm); break;
        case ForceMode::Impulse: body.applyImpulse(bt(force), arm); break;
        case ForceMode::VelocityChange: body.applyImpulse(bt(force * b->mass), arm); break;
    }
    body.activate(true);
}

void Rigidbody::add_torque(const vec3& torque, ForceMode mode) {
    auto* b = live();
    if (!b || b->kinematic || freeze_rotation) return;
    btRigidBody& body = *b->body;
    switch (mode) {
        case ForceMode::Force: body.applyTorque(bt(torque)); break;
        case ForceMode::Impulse: body.applyTorqueImpulse(bt(torque)); break;
        // Spin changes that ignore the inertia: over one step, or at once.
        case ForceMode::Acceleration:
            // A torque of 10 with a step of 0.02 s adds 0.2 radians per second at once; the
            // inertia plays no part.
            body.setAngularVelocity(body.getAngularVelocity() + bt(torque * game_object().world().time().fixed_delta_time));
            break;
        case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + bt(torque)); break;
    }
    body.activate(true);
}

// Works out one central push and leaves it to add_force, so it adds no spin. With force 100,
// radius 10, modifier 4, the blast at the origin and the body at (3, 0, 0), the fall-off is 0.7,
// the direction (0.6, 0.8, 0) and the push (42, 56, 0).
void Rigidbody::add_explosion_force(float force, const vec3& position, float radius, float upwards_modifier,
                                    ForceMode mode) {
    auto* b = live();
    if (!b || b->kinematic) return;
    vec3 center = gv(b->body->getWorldTransform().getOrigin());
    float distance = glm::length(center - position);
    // Past the radius the fall-off would be negative and pull the body inwards.
    if (radius > 0.f && distance > radius) return;
    float falloff = radius > 0.f ? 1.f - distance / radius : 1.f;
    // Only the direction uses the lowered point; distance and fall-off are measured from the real
    // one.
    vec3 away = center - (position - vec3(0.f, upwards_modifier, 0.f));
    float len = glm::length(away);
    // A body right at the lowered point has no direction, and dividing by its length would give
    // NaN, so it goes straight up.
    vec3 dir = len > 1e-6f ? away / len : kUp;
    add_force(dir * (force * falloff), mode);
}

bool Rigidbody::is_sleeping() const {
    auto* b = live();
    return b && b->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    auto* b = live();
    if (!b || b->kinematic) return;
    // Velocities are cleared first so that the body does not take up its old motion when something
    // wakes it.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wake_up() {
    if (auto* b = live()) system_->scene().wake(*b);
}

vec3 Rigidbody::position() const {
    auto* b = live();
    if (!b) return transform().position();
    const btTransform& t = b->body->getWorldTransform();
    // Bullet's origin is the centre of mass, so its offset, turned with the body, is taken off to
    // get the object's origin. With com (0, 1, 0), no rotation and Bullet's origin at (0, 5, 0),
    // the object is at (0, 4, 0).
    return gv(t.getOrigin()) - detail::gq(t.getRotation()) * b->com;
}

quat Rigidbody::rotation() const {
    auto* b = live();
    return b ? detail::gq(b->body->getWorldTransform().getRotation()) : transform().rotation();
}

VARNOK_REGISTER(Rigidbody) {
    reg.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angular_drag", &Rigidbody::angular_drag)
        .field("use_gravity", &Rigidbody::use_gravity)
        .field("is_kinematic", &Rigidbody::is_kinematic)
        .field("freeze_rotation", &Rigidbody::freeze_rotation);
}

}  // namespace engine
