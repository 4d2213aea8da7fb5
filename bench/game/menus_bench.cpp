// Cold start to an interactive main menu (the boot scene, its five-second bar
// and the held main menu coming in), and a level's load from the loading
// screen to its start panel; each beside the load of an empty scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/ads_mediation.h"
#include "engine/platform/prefs.h"
#include "engine/platform/prefs_system.h"
#include "engine/platform/purchases.h"
#include "engine/platform/settings.h"
#include "engine/ui/ui_system.h"
#include "game/session/game_manager.h"
#include "game/shared/game_data.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The systems a headless run has, on a fresh profile; scenes parse in step
// with the frames, as headless runs do.
struct MenuRun {
    engine::World world;
    engine::InputSystem input;
    engine::PrefsFrameSystem prefs;
    engine::PurchaseFrameSystem purchases;
    engine::AudioMixer audio;
    engine::UiSystem ui{world};

    MenuRun() {
        engine::set_log_quiet(true);
        engine::settings().set_override("network_reachable", "false");
        engine::set_prefs(engine::make_memory_pref_store());
        engine::ads().reset();
        game::game_data::Instance(nullptr);
        world.set_background_loading(false);
        world.add_system(&input, -100);
        world.add_system(&audio, 50);
        world.add_system(&purchases, 90);
        world.add_system(&prefs, 100);
    }
    ~MenuRun() {
        world.remove_system(&input);
        world.remove_system(&audio);
        world.remove_system(&purchases);
        world.remove_system(&prefs);
    }
    // Steps until `scene` is on and one more frame has run its components' start.
    bool step_into(const char* scene, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            world.step(kFrame);
            if (world.active_scene() == scene) {
                world.step(kFrame);
                return true;
            }
        }
        return false;
    }
};

// Baseline: a scene of one empty object, loaded in a fresh world.
void BM_empty_scene_load(benchmark::State& state) {
    std::string err;
    auto desc = engine::Assets::instance().parse_scene_text("empty", R"({"objects": [{"name": "nothing"}]})", err);
    for (auto _ : state) {
        MenuRun run;
        run.world.load_scene_desc(*desc);
        run.world.step(kFrame);
    }
}
BENCHMARK(BM_empty_scene_load)->Unit(benchmark::kMillisecond);

// From the boot scene's load to the main menu's first frame: every scene and
// template parsed afresh, 301 frames of the boot bar, the menu built and started.
void BM_cold_start_to_main_menu(benchmark::State& state) {
    for (auto _ : state) {
        engine::Assets::instance().clear();
        MenuRun run;
        if (!run.world.load_scene("boot") || !run.step_into("main_menu", 400)) {
            state.SkipWithError("the main menu did not come in");
            return;
        }
    }
}
BENCHMARK(BM_cold_start_to_main_menu)->Unit(benchmark::kMillisecond);

// From the weapon panel's play (loading screen on, "start_loading" "1") to
// the level's start panel: the 15 frames held at 99 %, the gameplay scene
// parsed and built, its level placed and baked, its start run.
void BM_level_load_from_loading_screen(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<MenuRun>();
        game::GameManager::level_no = static_cast<int>(state.range(0));
        run->world.load_scene("main_menu");
        run->world.step(kFrame);
        auto* panel = run->world.find("LoadingCanvas");
        engine::GameObject* loading = panel ? panel->transform().find("LoadingPanel") : nullptr;
        if (!loading) {
            state.SkipWithError("no loading screen");
            return;
        }
        state.ResumeTiming();
        loading->set_active(true);
        loading->send_message("start_loading", std::string("1"));
        if (!run->step_into("1", 120) || !run->world.find("StartCanvas/StartPanel")) {
            state.SkipWithError("the level's start panel did not come up");
            return;
        }
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_level_load_from_loading_screen)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
