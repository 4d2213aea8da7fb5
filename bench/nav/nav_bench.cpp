// Navigation costs: a frame of 30 agents through NavSystem beside a bare dtCrowd
// update of 30 agents on the same mesh, and the bake of a small and a level-sized mesh.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_system.h"

using namespace engine;

namespace {

// Both sides use this count. The bare crowd is sized for 64 agents, so a larger value has to stay
// within that or the crowd size must grow with it.
constexpr int kAgents = 30;
constexpr float kDt = 1.f / 60;

// A small repeatable generator, the same for both sides of each comparison.
struct Lcg {
    // Unsigned arithmetic wraps modulo 2^32, so a seed always gives the same sequence.
    std::uint32_t s;
    float next(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        // The low 8 bits are dropped because the remaining 24 fit a float exactly, which gives a
        // fraction from 0 up to but not including 1.
        return lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

struct BoxSpec {
    vec3 center, size;
    float turn;
    bool walkable;
};

// A square floor of `side` units with `obstacles` boxes scattered over it.
std::vector<BoxSpec> level(float side, int obstacles) {
    // The floor is 1 thick and centred at -0.5, so its top lies at y = 0. The obstacles, 2 high
    // and centred at 1, stand exactly on it.
    std::vector<BoxSpec> out{{{0.f, -0.5f, 0.f}, {side, 1.f, side}, 0.f, true}};
    Lcg r{7};
    // Keeps obstacle centres off the rim: for side 120 they fall within 54 of the middle, while
    // the floor reaches 60.
    const float half = side * 0.45f;
    // Each obstacle takes five draws, and braces evaluate them left to right. Reordering or adding
    // a draw changes the whole layout, and with it the figures.
    for (int i = 0; i < obstacles; ++i)
        out.push_back({{r.next(-half, half), 1.f, r.next(-half, half)},
                       {r.next(1.f, 6.f), 2.f, r.next(1.f, 6.f)},
                       r.next(0.f, 90.f),
                       false});
    return out;
}

std::vector<NavBox> boxes(const std::vector<BoxSpec>& specs) {
    std::vector<NavBox> out;
    for (auto& b : specs) {
        // Read right to left: scale, then turn, then move. Scaling after the turn would skew a
        // turned box.
        mat4 m = glm::translate(mat4(1.f), b.center) * glm::mat4_cast(euler(0.f, b.turn, 0.f)) *
                 glm::scale(mat4(1.f), b.size);
        out.push_back({m, b.walkable});
    }
    return out;
}

const std::vector<BoxSpec>& big_level() {
    // Built once on first use, so the bake, the bare crowd and the agent world share the same
    // geometry.
    static const auto l = level(120.f, 60);
    return l;
}

// Per-iteration times, for the 99th percentile beside Google Benchmark's mean.
struct Percentile {
    std::vector<double> us;
    void report(benchmark::State& state) {
        if (us.empty()) return;
        // Sorts in place, so the order of the frames is lost after this call.
        std::sort(us.begin(), us.end());
        // The index is rounded down: 1000 samples give 999 * 0.99 = 989.01, so element 989, and a
        // single sample gives element 0.
        state.counters["p99_us"] = us[static_cast<std::size_t>(static_cast<double>(us.size() - 1) * 0.99)];
        state.counters["max_us"] = us.back();
    }
};

// Measures elapsed time on a monotonic clock, so time the thread spends waiting counts too.
template <class F>
double timed_us(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// ---- bake ----

void BM_bake_small_level(benchmark::State& state) {
    auto b = boxes(level(20.f, 4));
    for (auto _ : state) benchmark::DoNotOptimize(bake_nav_mesh(b, NavBakeSettings{}).mesh);
}
BENCHMARK(BM_bake_small_level)->Unit(benchmark::kMillisecond);

void BM_bake_level_120x120_60_obstacles(benchmark::State& state) {
    auto b = boxes(big_level());
    NavBakeResult r;
    for (auto _ : state) {
        // Assigning over the previous result releases the old mesh inside the timed loop. The last
        // result outlives the loop to supply the counters.
        r = bake_nav_mesh(b, NavBakeSettings{});
        benchmark::DoNotOptimize(r.mesh);
    }
    state.counters["triangles"] = r.triangles;
    state.counters["polygons"] = r.polygons;
}
BENCHMARK(BM_bake_level_120x120_60_obstacles)->Unit(benchmark::kMillisecond);

// ---- a frame of agents ----

// Baseline: Detour's crowd alone, with the parameters NavMeshAgent gives it.
void BM_bare_crowd_30_agents(benchmark::State& state) {
    // The query and the crowd keep raw pointers to this mesh, so it has to outlive both; they are
    // freed by hand at the end of the function.
    auto mesh = bake_nav_mesh(boxes(big_level()), NavBakeSettings{}).mesh;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh.get(), 2048);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(64, 1.f, mesh.get());
    dtCrowdAgentParams p{};
    p.radius = 0.4f;
    p.height = 1.8f;
    p.maxAcceleration = 8.f;
    p.maxSpeed = 3.5f;
    // With radius 0.4 this gives 4.8 units, and the path optimization range below comes to 12.
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Half extents: the search box reaches 2 units sideways and 4 up and down from the wanted
    // point.
    const float ext[3] = {2.f, 4.f, 2.f};
    // The same seed as AgentLevel, so the agents' starting points are drawn from the same
    // sequence.
    Lcg r{11};
    auto nearest = [&](float* out, dtPolyRef& ref) {
        float want[3] = {r.next(-50.f, 50.f), 0.f, r.next(-50.f, 50.f)};
        query->findNearestPoly(want, ext, crowd->getFilter(0), &ref, out);
    };
    for (int i = 0; i < kAgents; ++i) {
        float at[3];
        dtPolyRef ref = 0;
        nearest(at, ref);
        // A fresh crowd fills its slots from 0, which lets the timed loop address agents by i.
        crowd->addAgent(at, &p);
    }
    Percentile pct;
    for (auto _ : state) {
        pct.us.push_back(timed_us([&] {
            for (int i = 0; i < kAgents; ++i) {
                // A new destination for an idle agent or one at the end of its path.
                const dtCrowdAgent* ag = crowd->getAgent(i);
                const bool idle = ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
                                  ag->targetState == DT_CROWDAGENT_TARGET_FAILED;
                // The ncorners test must come first, since it guards the index ncorners - 1. The
                // end flag tells the path's real end from a mere turn, and the distance ignores
                // height. Corners take three floats each, so with 4 corners the last starts at
                // float 9.
                const bool at_end = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
                                    (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) &&
                                    dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]) < 0.1f;
                if (!idle && !at_end) continue;
                float to[3];
                dtPolyRef ref = 0;
                nearest(to, ref);
                // A ref of 0 means no polygon was near the point, for example deep inside an
                // obstacle. The agent then gets no request and tries another point next frame.
                if (ref) crowd->requestMoveTarget(i, ref, to);
            }
            crowd->update(kDt, nullptr);
        }));
    }
    pct.report(state);
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_bare_crowd_30_agents)->Unit(benchmark::kMicrosecond);

// Ours: 30 NavMeshAgents in a world, given a new destination whenever they arrive.
struct AgentLevel {
    World world;
    // Non-owning pointers to components that belong to the objects in world.
    std::vector<NavMeshAgent*> agents;
    Lcg r{11};
    AgentLevel() {
        set_log_quiet(true);
        GameObject* root = world.create_object("Level");
        root->add_component<NavMeshSurface>();
        for (auto& b : big_level()) {
            GameObject* o = world.create_object("Box", root);
            o->transform().set_position(b.center);
            o->transform().set_rotation(euler(0.f, b.turn, 0.f));
            auto* s = o->add_component<NavMeshSource>();
            s->size = b.size;
            s->walkable = b.walkable;
        }
        for (int i = 0; i < kAgents; ++i) {
            GameObject* o = world.create_object("Agent");
            o->transform().set_position({r.next(-50.f, 50.f), 0.f, r.next(-50.f, 50.f)});
            agents.push_back(o->add_component<NavMeshAgent>());
        }
        // Runs after all boxes and agents exist, and in the constructor, so the bake stays out of
        // the timed frames.
        world.step(kDt);  // the bake
    }
    void give_destinations() {
        for (auto* a : agents)
            if (!a->has_path()) a->set_destination({r.next(-50.f, 50.f), 0.f, r.next(-50.f, 50.f)});
    }
};

void BM_nav_system_30_agents(benchmark::State& state) {
    AgentLevel l;
    NavSystem* nav = NavSystem::find(l.world);
    Percentile pct;
    for (auto _ : state) {
        pct.us.push_back(timed_us([&] {
            l.give_destinations();
            // Called directly instead of through world.step, so the time covers navigation and the
            // choice of destinations but no other engine step.
            nav->pre_update(kDt);
        }));
    }
    pct.report(state);
}
BENCHMARK(BM_nav_system_30_agents)->Unit(benchmark::kMicrosecond);

// The same inside whole headless frames (every engine step, with nothing else in the world).
void BM_world_frame_30_agents(benchmark::State& state) {
    AgentLevel l;
    Percentile pct;
    for (auto _ : state) {
        // Takes the same destination step as the benchmark above, so the difference between the
        // two is roughly the rest of the frame.
        pct.us.push_back(timed_us([&] {
            l.give_destinations();
            l.world.step(kDt);
        }));
    }
    pct.report(state);
}
BENCHMARK(BM_world_frame_30_agents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
