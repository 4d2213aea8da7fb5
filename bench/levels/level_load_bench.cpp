// Loading a level: the gameplay scene with the level's layout, its colliders and
// its navigation bake (the first frame), against loading an empty scene. Peak
// memory is the process's resident peak after the runs so far, so the empty scene
// runs first and gives the baseline.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/scene_data.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/prefs.h"
#include "engine/platform/prefs_system.h"
#include "engine/ui/ui_system.h"
#include "game/session/game_manager.h"

namespace {

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double heap_mb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// A world as the shells make it, loads the scene and runs its first frame.
struct Load {
    engine::World world;
    engine::InputSystem input;
    engine::PrefsFrameSystem prefs;
    engine::AudioMixer audio;
    engine::UiSystem ui{world};
    Load() {
        world.add_system(&input, -100);
        world.add_system(&audio, 50);
        world.add_system(&prefs, 100);
    }
    ~Load() {
        world.remove_system(&input);
        world.remove_system(&audio);
        world.remove_system(&prefs);
    }
};

void run(benchmark::State& state, int level) {
    engine::set_log_quiet(true);
    engine::set_prefs(engine::make_memory_pref_store());
    double heap = 0;
    for (auto _ : state) {
        const double before = heap_mb();
        auto load = std::make_unique<Load>();
        bool ok;
        if (level == 0) {
            ok = load->world.load_scene_desc(engine::SceneDesc{"empty", "", {}});
        } else {
            game::GameManager::level_no = level;
            ok = load->world.load_scene("1");
        }
        if (!ok) {
            state.SkipWithError("the scene did not load");
            return;
        }
        load->world.step(1.f / 60);  // places the level: colliders in, navigation baked
        heap = heap_mb() - before;
        state.PauseTiming();
        load.reset();
        state.ResumeTiming();
    }
    state.counters["heap_mb"] = heap;
    state.counters["peak_rss_mb"] = peak_rss_mb();
}

void BM_load_empty_scene(benchmark::State& state) { run(state, 0); }
void BM_load_level(benchmark::State& state) { run(state, static_cast<int>(state.range(0))); }

// The empty scene first: its peak is the baseline. Level 18 stands for the heaviest
// layouts, the ridge lines (3, 12, 18, 25: the most relief to bake), which are the
// slowest in BM_load_every_level; that one loads each level once, to find the
// heaviest again when the layouts change (its first load also fills the caches).
BENCHMARK(BM_load_empty_scene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load_level)->Arg(18)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load_level)->Name("BM_load_every_level")->DenseRange(1, 30)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
