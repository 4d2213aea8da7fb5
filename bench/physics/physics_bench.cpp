// Ray casts through engine::physics::raycast beside btCollisionWorld::rayTest on the
// very same Bullet world, in a level of 300 static boxes on a ground plane with 30
// crates at rest among them (every level has bodies); short and 1500-unit rays, a
// 5000-unit ray across a height field (the crosshair's), queries after transforms
// moved; and a fixed step beside Bullet's own stepSimulation, with and without the
// levels' height field. Each benchmark builds the world it measures, so the figures
// do not depend on the order they run in (--benchmark_enable_random_interleaving).
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/height_field.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/height_field_collider.h"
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

enum Extras { kNone = 0, kTerrain = 1 };

// 300 boxes scattered over a 300 x 300 ground, some on layer 8, in level-like
// nesting, and 30 crates at rest on it; with kTerrain a level's height field
// (57 x 89 samples over 600 x 900 m) under it all.
struct Level {
    World world;
    GameObject* env = nullptr;
    GameObject* box = nullptr;  // one of the boxes
    std::vector<Ray> aimed;     // from a post toward the boxes: most hit one
    std::vector<Ray> over;      // 1500 units just above the boxes: nothing to hit
    std::vector<Ray> across;    // 5000 units from a post over the height field, a little down
    btDiscreteDynamicsWorld* bullet = nullptr;

    explicit Level(int extras = kNone) {
        set_log_quiet(true);
        env = world.create_object("env");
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
            if (!box) box = o;
        }
        for (int i = 0; i < kRays; ++i) {
            vec3 target{r(-140.f, 140.f), r(0.2f, 1.8f), r(-140.f, 140.f)};
            vec3 from{0.f, 1.7f, -150.f};
            aimed.push_back({from, glm::normalize(target - from)});
            over.push_back({{r(-140.f, 140.f), 2.5f, -150.f}, glm::normalize(vec3(r(-0.2f, 0.2f), 0.f, 1.f))});
            across.push_back({{0.f, 6.f, -440.f}, glm::normalize(vec3(r(-0.3f, 0.3f), r(-0.04f, -0.002f), 1.f))});
        }
        if (extras & kTerrain) {
            GameObject* t = world.create_object("Terrain", env);
            t->transform().set_local_position({0.f, -8.f, 0.f});
            auto* f = t->add_component<HeightField>();
            f->size = {600.f, 900.f};
            f->columns = 57;
            f->rows = 89;
            for (int row = 0; row < f->rows; ++row)
                for (int c = 0; c < f->columns; ++c)
                    f->heights.push_back(6.f * std::sin(0.3f * static_cast<float>(c)) *
                                         std::cos(0.2f * static_cast<float>(row)));
            t->add_component<HeightFieldCollider>();
        }
        for (int i = 0; i < 30; ++i) {
            GameObject* o = world.create_object("Crate");
            o->transform().set_position({r(-10.f, 10.f), 0.5f + static_cast<float>(i % 3), r(-130.f, -110.f)});
            o->add_component<BoxCollider>();
            o->add_component<Rigidbody>();
        }
        for (int i = 0; i < 100; ++i) world.step(0.02f);
        // Both sides then share this Bullet world.
        physics::raycast(vec3(0.f, 10.f, 0.f), vec3(0.f, -1.f, 0.f), 20.f);
        bullet = PhysicsSystem::find(world)->bullet_world();
    }
};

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

bool bullet_ray(btDiscreteDynamicsWorld& w, const Ray& r, float length) {
    btVector3 from(r.from.x, r.from.y, r.from.z);
    vec3 e = r.from + r.dir * length;
    btVector3 to(e.x, e.y, e.z);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    w.rayTest(from, to, cb);
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
    return cb.hasHit();
}

void bullets(benchmark::State& state, Level& l, const std::vector<Ray>& rays, float length) {
    std::size_t i = 0, hits = 0;
    for (auto _ : state) hits += bullet_ray(*l.bullet, rays[i++ % rays.size()], length);
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// One ray set of the level, as it is cast.
using Rays = std::vector<Ray> Level::*;
void BM_Raycast_Ours(benchmark::State& state, Rays rays, float length, int mask, int extras) {
    Level l(extras);
    ours(state, l.*rays, length, mask);
}
void BM_Raycast_BulletRayTest(benchmark::State& state, Rays rays, float length, int extras) {
    Level l(extras);
    bullets(state, l, l.*rays, length);
}

// A query right after the level's root was written: every collider below it is looked at again.
void BM_Raycast_Ours_AfterAMove(benchmark::State& state) {
    Level l;
    std::size_t i = 0;
    for (auto _ : state) {
        l.env->transform().set_local_position(vec3(0.f));  // a write, even of the same value, counts as a move
        const Ray& r = l.aimed[i++ % l.aimed.size()];
        benchmark::DoNotOptimize(physics::raycast(r.from, r.dir, 1500.f, kNotLayer8));
    }
}
// Bullet told of the same move: every static object given its pose and bounds again.
void BM_Raycast_BulletRayTest_AfterAMove(benchmark::State& state) {
    Level l;
    btCollisionObjectArray& objects = l.bullet->getCollisionObjectArray();
    std::size_t i = 0;
    for (auto _ : state) {
        for (int k = 0; k < objects.size(); ++k) {
            btCollisionObject* o = objects[k];
            if (!o->isStaticObject()) continue;
            o->setWorldTransform(o->getWorldTransform());
            l.bullet->updateSingleAabb(o);
        }
        bullet_ray(*l.bullet, l.aimed[i++ % l.aimed.size()], 1500.f);
    }
}
// A miss right after one box moved (as a frame's few moving things do).
void BM_Raycast_Ours_MissAfterOneMove(benchmark::State& state) {
    Level l;
    std::size_t i = 0;
    const vec3 at = l.box->transform().local_position();
    for (auto _ : state) {
        l.box->transform().set_local_position(at + vec3(0.f, 0.f, (i & 1) ? 0.01f : 0.f));
        const Ray& r = l.over[i++ % l.over.size()];
        benchmark::DoNotOptimize(physics::raycast(r.from, r.dir, 1500.f, kNotLayer8));
    }
}
void BM_Raycast_BulletRayTest_MissAfterOneMove(benchmark::State& state) {
    Level l;
    btCollisionObjectArray& objects = l.bullet->getCollisionObjectArray();
    btCollisionObject* moved = nullptr;
    for (int k = 0; k < objects.size() && !moved; ++k)
        if (objects[k]->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE && objects[k]->isStaticObject())
            moved = objects[k];
    const btVector3 at = moved->getWorldTransform().getOrigin();
    std::size_t i = 0;
    for (auto _ : state) {
        moved->getWorldTransform().setOrigin(at + btVector3(0.f, 0.f, (i & 1) ? 0.01f : 0.f));
        l.bullet->updateSingleAabb(moved);
        bullet_ray(*l.bullet, l.over[i++ % l.over.size()], 1500.f);
    }
}

// A fixed step with the 30 crates at rest beside Bullet's bare step of the same world.
void BM_FixedStep_Ours(benchmark::State& state) {
    Level l(static_cast<int>(state.range(0)));
    PhysicsSystem* s = PhysicsSystem::find(l.world);
    for (auto _ : state) s->fixed_step(0.02f);
}
void BM_FixedStep_BulletStepSimulation(benchmark::State& state) {
    Level l(static_cast<int>(state.range(0)));
    for (auto _ : state) l.bullet->stepSimulation(0.02f, 0, 0.02f);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Raycast_Ours, Shot, &Level::aimed, 1500.f, kNotLayer8, kNone);
// Every layer, as Bullet's plain callback sees them.
BENCHMARK_CAPTURE(BM_Raycast_Ours, Shot_AllLayers, &Level::aimed, 1500.f, kAllLayers, kNone);
BENCHMARK_CAPTURE(BM_Raycast_BulletRayTest, Shot, &Level::aimed, 1500.f, kNone);
BENCHMARK_CAPTURE(BM_Raycast_Ours, Short, &Level::over, 50.f, kNotLayer8, kNone);
BENCHMARK_CAPTURE(BM_Raycast_BulletRayTest, Short, &Level::over, 50.f, kNone);
BENCHMARK_CAPTURE(BM_Raycast_Ours, Long1500Miss, &Level::over, 1500.f, kNotLayer8, kNone);
BENCHMARK_CAPTURE(BM_Raycast_BulletRayTest, Long1500Miss, &Level::over, 1500.f, kNone);
// The crosshair's ray: 5000 units over the height field, meeting it far off.
BENCHMARK_CAPTURE(BM_Raycast_Ours, Terrain5000, &Level::across, 5000.f, kAllLayers, kTerrain);
BENCHMARK_CAPTURE(BM_Raycast_BulletRayTest, Terrain5000, &Level::across, 5000.f, kTerrain);
BENCHMARK(BM_Raycast_Ours_AfterAMove);
BENCHMARK(BM_Raycast_BulletRayTest_AfterAMove);
BENCHMARK(BM_Raycast_Ours_MissAfterOneMove);
BENCHMARK(BM_Raycast_BulletRayTest_MissAfterOneMove);
// 0: the boxes and crates; 1: on the levels' height field as well.
BENCHMARK(BM_FixedStep_Ours)->Arg(kNone)->Arg(kTerrain);
BENCHMARK(BM_FixedStep_BulletStepSimulation)->Arg(kNone)->Arg(kTerrain);

BENCHMARK_MAIN();
