#pragma once
// A world with a level of NavMeshSource boxes under a NavMeshSurface, and agents.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/nav_mesh_surface.h"

namespace navtest {

using namespace engine;

constexpr float kDt = 1.f / 60;

inline float flat_distance(const vec3& a, const vec3& b) { return glm::length(vec3(a.x - b.x, 0.f, a.z - b.z)); }

class NavWorld : public ::testing::Test {
protected:
    World world;
    GameObject* level = nullptr;

    // The level root with its surface; its sources are added with box().
    NavMeshSurface* make_level(std::string name = "Level") {
        level = world.create_object(std::move(name));
        return level->add_component<NavMeshSurface>();
    }
    // A box under `parent` (the level unless given), centred at `position`.
    NavMeshSource* box(const vec3& position, const vec3& size, bool walkable = true, GameObject* parent = nullptr,
                       const quat& rotation = identity_rotation()) {
        GameObject* o = world.create_object(walkable ? "Ground" : "Obstacle", parent ? parent : level);
        o->transform().set_local_position(position);
        o->transform().set_local_rotation(rotation);
        auto* s = o->add_component<NavMeshSource>();
        s->size = size;
        s->walkable = walkable;
        return s;
    }
    // A 20 x 20 floor whose top is at y = 0.
    void floor20() { box({0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f}); }

    NavMeshAgent* agent(const vec3& at, std::string name = "Agent") {
        GameObject* o = world.create_object(std::move(name));
        o->transform().set_position(at);
        return o->add_component<NavMeshAgent>();
    }

    // An agent that has walked from `from` toward `to` for `frames` frames.
    NavMeshAgent* under_way(const vec3& from, const vec3& to, int frames, std::string name = "Agent") {
        NavMeshAgent* a = agent(from, std::move(name));
        step();
        EXPECT_TRUE(a->set_destination(to));
        step(frames);
        return a;
    }
    // Steps until the agent is within a unit of `to` (flat distance); false if it never gets there.
    bool arrives(NavMeshAgent* a, const vec3& to, int max_frames = 1200) {
        return step_until([&] { return flat_distance(a->transform().position(), to) < 1.f; }, max_frames);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(kDt);
    }
    // Steps until `done` holds or `max_frames` have run; true if it held.
    bool step_until(const std::function<bool()>& done, int max_frames = 1200) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            world.step(kDt);
        }
        return done();
    }
};

}  // namespace navtest
