// A whole headless frame of a level in play, against the 16.67 ms frame budget.
#include <benchmark/benchmark.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/binding.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/prefs.h"
#include "engine/platform/prefs_system.h"
#include "engine/ui/ui_system.h"
#include "game/session/game_manager.h"

namespace {

void BM_level_frame(benchmark::State& state) {
    engine::set_log_quiet(true);
    engine::set_prefs(engine::make_memory_pref_store());
    engine::World world;
    engine::InputSystem input;
    engine::PrefsFrameSystem prefs;
    engine::AudioMixer audio;
    engine::UiSystem ui(world);
    world.add_system(&input, -100);
    world.add_system(&audio, 50);
    world.add_system(&prefs, 100);
    game::GameManager::level_no = static_cast<int>(state.range(0));
    if (!world.load_scene("1")) {
        state.SkipWithError("scene 1 did not load");
        return;
    }
    world.step(1.f / 60);
    engine::Binding start;
    start.target = world.find("StartCanvas/StartPanel/StartButton");
    start.method = "press";
    if (!start.invoke()) {
        state.SkipWithError("no start button");
        return;
    }
    for (int i = 0; i < 120; ++i) world.step(1.f / 60);  // the first waves arrive
    for (auto _ : state) world.step(1.f / 60);
    state.counters["objects"] = static_cast<double>(world.object_count());
    world.remove_system(&input);
    world.remove_system(&audio);
    world.remove_system(&prefs);
}
BENCHMARK(BM_level_frame)->Arg(1)->Arg(15)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
