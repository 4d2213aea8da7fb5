// Engine core costs, each beside its baseline in the same run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>

#include "engine/core/assets.h"
#include "engine/core/world.h"

// GCC pairs the replaced global new/delete below with malloc/free and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts heap allocations so the message benchmark can report them per message.
static std::atomic<long long> g_allocations{0};
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

// The baseline's way in: a virtual handler on every component.
struct Handles : Component {
    virtual void handle(const Value&) {}
};

struct Target : Handles {
    float health = 100;
    int hits = 0;
    void damage_is(float d) {
        health -= d;
        ++hits;
    }
    void handle(const Value& v) override {
        float d = 0;
        if (v.get(d)) damage_is(d);
    }
    void update() override { ++hits; }
};

struct Bystander : Handles {
    int seen = 0;
    void other(int v) { seen += v; }
};

struct Looper : Component {
    long long resumes = 0;
    Routine loop() {
        for (;;) {
            ++resumes;
            co_await next_frame();
        }
    }
};

}  // namespace

VARNOK_REGISTER(Target) { reg.handler("damage_is", &Target::damage_is); }
VARNOK_REGISTER(Bystander) { reg.handler("other", &Bystander::other); }

// An object like a soldier: a few components, one of which takes the message.
static GameObject* soldier(World& w) {
    GameObject* o = w.create_object("soldier");
    o->add_component<Bystander>();
    o->add_component<Target>();
    o->add_component<Bystander>();
    return o;
}

static void BM_message_dispatch(benchmark::State& state) {
    World w;
    GameObject* o = soldier(w);
    Value v(1.f);
    long long before = g_allocations.load();
    for (auto _ : state) {
        o->send_message("damage_is", v);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_msg"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_message_dispatch);

// The same message by a name interned once, as game code names its messages.
static void BM_message_dispatch_interned(benchmark::State& state) {
    World w;
    GameObject* o = soldier(w);
    Value v(1.f);
    static const Message kDamage("damage_is");
    long long before = g_allocations.load();
    for (auto _ : state) {
        o->send_message(kDamage, v);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_msg"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_message_dispatch_interned);

// Baseline: a direct virtual call on each of the object's components.
static void BM_direct_calls(benchmark::State& state) {
    World w;
    GameObject* o = soldier(w);
    std::vector<Handles*> handlers;
    for (auto& c : o->components()) handlers.push_back(static_cast<Handles*>(c.get()));
    Value v(1.f);
    for (auto _ : state) {
        for (auto* h : handlers) h->handle(v);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_direct_calls);

static void BM_find_with_tag(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) w.create_object("o")->set_tag(i % 10 == 0 ? "enemy_soldier" : "Untagged");
    w.create_object("player")->set_tag("Player");
    for (auto _ : state) benchmark::DoNotOptimize(w.find_with_tag("enemy_soldier"));
}
BENCHMARK(BM_find_with_tag)->Arg(1000)->Arg(10000);

// The first nine tenths of the tag's objects inactive or dying: the look-up
// must not walk past them.
static void BM_find_with_tag_inactive_leaders(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> tagged;
    for (int i = 0; i < n; ++i) {
        auto* o = w.create_object("o");
        o->set_tag("enemy_soldier");
        tagged.push_back(o);
    }
    for (int i = 0; i < n * 9 / 10; ++i) {
        if (i % 2) tagged[static_cast<std::size_t>(i)]->set_active(false);
        else w.destroy(tagged[static_cast<std::size_t>(i)], 1000.f);  // dying later: still listed
    }
    for (int i = 0; i < n * 9 / 10; i += 2) tagged[static_cast<std::size_t>(i)]->set_active(false);
    for (auto _ : state) benchmark::DoNotOptimize(w.find_with_tag("enemy_soldier"));
}
BENCHMARK(BM_find_with_tag_inactive_leaders)->Arg(1000)->Arg(10000);

// Baseline: one probe of a hash map from tag to its first object.
static void BM_hash_map_probe(benchmark::State& state) {
    std::unordered_map<std::string, int> m;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n / 10; ++i) m.emplace("tag" + std::to_string(i), i);
    m.emplace("enemy_soldier", 1);
    const std::string key = "enemy_soldier";
    for (auto _ : state) benchmark::DoNotOptimize(m.find(key));
}
BENCHMARK(BM_hash_map_probe)->Arg(1000)->Arg(10000);

static void BM_routine_resume(benchmark::State& state) {
    World w;
    auto* l = w.create_object("l")->add_component<Looper>();
    l->start_routine(l->loop());
    // A frame with nothing else to do: the cost is the routine step.
    for (auto _ : state) w.step(1.f / 60);
    state.counters["resumes"] = static_cast<double>(l->resumes);
}
BENCHMARK(BM_routine_resume);

// Baseline: a frame whose only work is one update call.
static void BM_update_call(benchmark::State& state) {
    World w;
    w.create_object("t")->add_component<Target>();
    for (auto _ : state) w.step(1.f / 60);
}
BENCHMARK(BM_update_call);

// 1000 routines each resumed once a frame, beside 1000 update calls a frame;
// per item so the two read as the cost of one resume and one update.
static void BM_routine_resume_1000(benchmark::State& state) {
    World w;
    for (int i = 0; i < 1000; ++i) {
        auto* l = w.create_object("l")->add_component<Looper>();
        l->start_routine(l->loop());
    }
    for (auto _ : state) w.step(1.f / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_routine_resume_1000);
static void BM_routine_resume_10(benchmark::State& state) {
    World w;
    for (int i = 0; i < 10; ++i) {
        auto* l = w.create_object("l")->add_component<Looper>();
        l->start_routine(l->loop());
    }
    for (auto _ : state) w.step(1.f / 60);
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_routine_resume_10);

static void BM_update_call_1000(benchmark::State& state) {
    World w;
    for (int i = 0; i < 1000; ++i) w.create_object("t")->add_component<Target>();
    for (auto _ : state) w.step(1.f / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_update_call_1000);

// 1000 routines waiting on a long clock cost nothing per frame until due.
static void BM_routine_waiting_1000(benchmark::State& state) {
    World w;
    struct Sleeper : Component {
        Routine sleep() { co_await wait_seconds(1e6f); }
    };
    for (int i = 0; i < 1000; ++i) {
        auto* l = w.create_object("l")->add_component<Sleeper>();
        l->start_routine(l->sleep());
    }
    for (auto _ : state) w.step(1.f / 60);
}
BENCHMARK(BM_routine_waiting_1000);

static void BM_template_copy(benchmark::State& state) {
    World w;
    std::string err;
    auto t = Assets::instance().add_template_text("bench_soldier", R"({"name": "Soldier", "tag": "enemy_soldier",
        "components": [{"type": "Target"}, {"type": "Bystander"}],
        "children": [{"name": "Head", "tag": "head", "position": [0, 1.7, 0]},
                     {"name": "Gun", "position": [0.3, 1.2, 0.4], "children": [{"name": "Muzzle"}]}]})",
                                                      err);
    if (!t) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (auto _ : state) {
        GameObject* o = w.instantiate(*t, vec3(1, 0, 2), identity_rotation());
        state.PauseTiming();
        w.destroy_immediate(o);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_template_copy);

BENCHMARK_MAIN();
