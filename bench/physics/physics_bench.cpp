// Ray casts through engine::physics::raycast beside btCollisionWorld::rayTest on the
// very same Bullet world, in a level of 300 static boxes on a ground plane; short
// and 1500-unit rays; a query after a transform moved; and a fixed step of falling
// crates beside Bullet's own stepSimulation.
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

using namespace engine;

namespace {

constexpr int kBoxes = 300;
constexpr int kRays = 64;
constexpr int kNotLayer8 = -257;

struct Ray {
    vec3 from, dir;
};

// 300 boxes scattered over a 300 x 300 ground, some on layer 8, in level-like nesting.
struct Level {
    World world;
    std::vector<Ray> aimed;   // from a post toward the boxes: most hit one
    std::vector<Ray> over;    // 1500 units just above the boxes: nothing to hit
    btDiscreteDynamicsWorld* bullet = nullptr;

    Level() {
        set_log_quiet(true);
        GameObject* env = world.create_object("env");
        GameObject* ground = world.create_object("Ground", env);
        ground->transform().set_local_scale({30.f, 1.f, 30.f});
        ground->add_component<MeshCollider>()->mesh = "plane";
        random::seed(11);
        auto r = [](float lo, float hi) { return random::range(lo, hi); };
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* o = world.create_object("Box", env);
            o->transform().set_local_position({r(-140.f, 140.f), 1.f, r(-140.f, 140.f)});
            o->transform().set_local_euler_angles({0.f, r(0.f, 90.f), 0.f});
            if (i % 10 == 0) o->set_layer(8);
            o->add_component<BoxCollider>()->size = {r(1.f, 6.f), 2.f, r(1.f, 6.f)};
        }
        for (int i = 0; i < kRays; ++i) {
            vec3 target{r(-140.f, 140.f), r(0.2f, 1.8f), r(-140.f, 140.f)};
            vec3 from{0.f, 1.7f, -150.f};
            aimed.push_back({from, glm::normalize(target - from)});
            over.push_back({{r(-140.f, 140.f), 2.5f, -150.f}, glm::normalize(vec3(r(-0.2f, 0.2f), 0.f, 1.f))});
        }
        // Built at the first query; both sides then share this Bullet world.
        physics::raycast(vec3(0.f, 10.f, 0.f), vec3(0.f, -1.f, 0.f), 20.f);
        bullet = PhysicsSystem::find(world)->bullet_world();
    }
};

Level& level() {
    static Level l;
    return l;
}

void ours(benchmark::State& state, const std::vector<Ray>& rays, float length, int mask = kNotLayer8) {
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ % rays.size()];
        auto hit = physics::raycast(r.from, r.dir, length, mask);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void bullets(benchmark::State& state, const std::vector<Ray>& rays, float length) {
    btDiscreteDynamicsWorld* w = level().bullet;
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ % rays.size()];
        btVector3 from(r.from.x, r.from.y, r.from.z);
        vec3 e = r.from + r.dir * length;
        btVector3 to(e.x, e.y, e.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        w->rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_Raycast_Ours_Shot(benchmark::State& state) { ours(state, level().aimed, 1500.f); }
// Every layer, as Bullet's plain callback sees them.
void BM_Raycast_Ours_Shot_AllLayers(benchmark::State& state) { ours(state, level().aimed, 1500.f, kAllLayers); }
void BM_Raycast_BulletRayTest_Shot(benchmark::State& state) { bullets(state, level().aimed, 1500.f); }
void BM_Raycast_Ours_Short(benchmark::State& state) { ours(state, level().over, 50.f); }
void BM_Raycast_BulletRayTest_Short(benchmark::State& state) { bullets(state, level().over, 50.f); }
void BM_Raycast_Ours_Long1500Miss(benchmark::State& state) { ours(state, level().over, 1500.f); }
void BM_Raycast_BulletRayTest_Long1500Miss(benchmark::State& state) { bullets(state, level().over, 1500.f); }

// A query right after some transform moved: every collider's pose is looked at again.
void BM_Raycast_Ours_AfterAMove(benchmark::State& state) {
    Level& l = level();
    GameObject* env = l.world.find("env");
    std::size_t i = 0;
    for (auto _ : state) {
        env->transform().set_local_position(vec3(0.f));  // a write, even of the same value, counts as a move
        const Ray& r = l.aimed[i++ % l.aimed.size()];
        benchmark::DoNotOptimize(physics::raycast(r.from, r.dir, 1500.f, kNotLayer8));
    }
}

// A fixed step with 30 crates at rest on the level beside Bullet's bare step of the same world.
struct Crates {
    Crates() {
        Level& l = level();
        auto r = [](float lo, float hi) { return random::range(lo, hi); };
        for (int i = 0; i < 30; ++i) {
            GameObject* o = l.world.create_object("Crate");
            o->transform().set_position({r(-10.f, 10.f), 0.5f + static_cast<float>(i % 3), r(-130.f, -110.f)});
            o->add_component<BoxCollider>();
            o->add_component<Rigidbody>();
        }
        for (int i = 0; i < 100; ++i) l.world.step(0.02f);
    }
};

void BM_FixedStep_Ours(benchmark::State& state) {
    static Crates crates;
    Level& l = level();
    PhysicsSystem* s = PhysicsSystem::find(l.world);
    for (auto _ : state) s->fixed_step(0.02f);
}

void BM_FixedStep_BulletStepSimulation(benchmark::State& state) {
    static Crates crates;
    btDiscreteDynamicsWorld* w = level().bullet;
    for (auto _ : state) w->stepSimulation(0.02f, 0, 0.02f);
}

}  // namespace

BENCHMARK(BM_Raycast_Ours_Shot);
BENCHMARK(BM_Raycast_Ours_Shot_AllLayers);
BENCHMARK(BM_Raycast_BulletRayTest_Shot);
BENCHMARK(BM_Raycast_Ours_Short);
BENCHMARK(BM_Raycast_BulletRayTest_Short);
BENCHMARK(BM_Raycast_Ours_Long1500Miss);
BENCHMARK(BM_Raycast_BulletRayTest_Long1500Miss);
BENCHMARK(BM_Raycast_Ours_AfterAMove);
BENCHMARK(BM_FixedStep_Ours);
BENCHMARK(BM_FixedStep_BulletStepSimulation);

BENCHMARK_MAIN();
