// A whole headless frame of a level in play, against the 16.67 ms frame budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/assets.h"
#include "engine/core/binding.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/prefs.h"
#include "engine/platform/prefs_system.h"
#include "engine/ui/ui_system.h"
#include "game/menus/profile_keys.h"
#include "game/session/game_manager.h"

namespace {

// A gameplay scene of one level, started and run until its first waves are out.
struct LevelRun {
    engine::World world;
    engine::InputSystem input;
    engine::PrefsFrameSystem prefs;
    engine::AudioMixer audio;
    engine::UiSystem ui{world};

    explicit LevelRun(int level) {
        world.add_system(&input, -100);
        world.add_system(&audio, 50);
        world.add_system(&prefs, 100);
        game::GameManager::level_no = level;
    }
    ~LevelRun() {
        world.remove_system(&input);
        world.remove_system(&audio);
        world.remove_system(&prefs);
    }
    bool start(benchmark::State& state) {
        if (!world.load_scene("1")) {
            state.SkipWithError("scene 1 did not load");
            return false;
        }
        world.step(1.f / 60);
        engine::Binding start;
        start.target = world.find("StartCanvas/StartPanel/StartButton");
        start.method = "press";
        if (!start.invoke()) {
            state.SkipWithError("no start button");
            return false;
        }
        for (int i = 0; i < 120; ++i) world.step(1.f / 60);  // the first waves arrive
        return true;
    }
};

void quiet_profile() {
    engine::set_log_quiet(true);
    engine::set_prefs(engine::make_memory_pref_store());
}

void BM_level_frame(benchmark::State& state) {
    quiet_profile();
    LevelRun run(static_cast<int>(state.range(0)));
    if (!run.start(state)) return;
    for (auto _ : state) run.world.step(1.f / 60);
    state.counters["objects"] = static_cast<double>(run.world.object_count());
}
BENCHMARK(BM_level_frame)->Arg(1)->Arg(15)->Arg(30)->Unit(benchmark::kMicrosecond);

// The same level with an air strike and three barrels going off every four seconds:
// explosions, debris bodies, wrecks and smoke on top of the fight. Each frame is
// timed on its own, so the counters give the slow frames (p99) beside the median,
// and p99 as a share of the 16.67 ms budget.
void BM_level_frame_blasts(benchmark::State& state) {
    quiet_profile();
    game::profile::set(game::profile::air_strike_count, 1 << 20);
    LevelRun run(static_cast<int>(state.range(0)));
    if (!run.start(state)) return;
    std::string err;
    auto barrel = engine::Assets::instance().get_template("explosive_barrel", err);
    if (!barrel) {
        state.SkipWithError(err.c_str());
        return;
    }
    constexpr int kCycle = 240;
    std::vector<double> frames;
    int n = 0;
    for (auto _ : state) {
        if (n++ % kCycle == 0) {
            if (auto* items = run.world.find_with_tag("store_item_controller")) items->send_message("bombard_enemies");
            for (int i = 0; i < 3; ++i) {
                auto* b = run.world.instantiate(*barrel, {-8.f + 8.f * i, 0.f, 60.f}, engine::identity_rotation());
                b->send_message("explode_barrel");
            }
        }
        const auto t0 = std::chrono::steady_clock::now();
        run.world.step(1.f / 60);
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(frames.begin(), frames.end());
    const double p50 = frames[frames.size() / 2];
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["p99_budget_pct"] = 100.0 * p99 / 16667.0;
    state.counters["objects"] = static_cast<double>(run.world.object_count());
}
BENCHMARK(BM_level_frame_blasts)->Arg(15)->Arg(30)->Iterations(2400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
