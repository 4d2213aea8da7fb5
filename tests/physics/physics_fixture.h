/*
 * Gives physics tests a world of their own, helpers that build objects with colliders and bodies,
 * and a component that records contacts. A test builds its scene, advances it with fixed() or
 * frames(), then checks poses, velocities or the log. The world owns what the helpers return, so
 * tests remove objects through it.
 */
#pragma once
// Small scenes of colliders and bodies built in code, stepped one physics step at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace phystest {

using namespace engine;

// Writes down every contact its object is told about, as "enter Other", "exit Other"
// and "collision Other".
struct ContactLog : Component {
    std::vector<std::string> entries;
    // Filled by collisions alone, so its indexes part from those of entries once a trigger is
    // logged.
    std::vector<Collision> collisions;
    void on_trigger_enter(Collider& other) override { entries.push_back("enter " + other.name()); }
    void on_trigger_exit(Collider& other) override { entries.push_back("exit " + other.name()); }
    void on_collision_enter(const Collision& c) override {
        entries.push_back("collision " + c.game_object->name());
        collisions.push_back(c);
    }
    // Matches whole entries: "enter Box" does not count "enter Box2".
    int count(const std::string& entry) const { return static_cast<int>(std::count(entries.begin(), entries.end(), entry)); }
};

class PhysicsWorld : public ::testing::Test {
protected:
    World world;

    // Gravity and the layer pairs are not part of the world member, so a test's changes would leak
    // into the next one without this reset.
    void TearDown() override {
        physics::set_gravity({0.f, -9.81f, 0.f});
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) physics::ignore_layer_collision(a, b, false);
    }

    // The position is local: under a parent it is an offset from that parent.
    GameObject* object(const std::string& name, const vec3& at, GameObject* parent = nullptr) {
        GameObject* o = world.create_object(name, parent);
        o->transform().set_local_position(at);
        return o;
    }
    BoxCollider* box(const std::string& name, const vec3& at, const vec3& size = vec3(1.f), GameObject* parent = nullptr) {
        auto* c = object(name, at, parent)->add_component<BoxCollider>();
        c->size = size;
        return c;
    }
    SphereCollider* sphere(const std::string& name, const vec3& at, float radius = 0.5f, GameObject* parent = nullptr) {
        auto* c = object(name, at, parent)->add_component<SphereCollider>();
        c->radius = radius;
        return c;
    }
    Rigidbody* body(GameObject* o, bool kinematic = false, bool gravity = true) {
        auto* rb = o->add_component<Rigidbody>();
        rb->is_kinematic = kinematic;
        rb->use_gravity = gravity;
        return rb;
    }
    ContactLog* log_on(GameObject* o) { return o->add_component<ContactLog>(); }

    // Exactly one physics step per call.
    void fixed(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.step(world.time().fixed_delta_time);
    }
    // A frame of 1/60 s is shorter than a 0.02 s physics step, so the two do not pair up: 120
    // frames cover the time of 100 steps.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.f / 60);
    }
};

// The tolerance holds for each axis alone, not for the distance between the points.
inline void expect_near(const vec3& got, const vec3& want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance) << "x";
    EXPECT_NEAR(got.y, want.y, tolerance) << "y";
    EXPECT_NEAR(got.z, want.z, tolerance) << "z";
}

}  // namespace phystest
