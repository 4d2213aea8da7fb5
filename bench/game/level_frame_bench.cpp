// A whole headless frame of a level in play, against the 16.67 ms frame budget:
// the level alone, with blasts going off, and with the player firing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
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
#include "game/enemies/enemy_attacking_1.h"
#include "game/menus/profile_keys.h"
#include "game/player/player_damage_controller.h"
#include "game/session/array_start_pos.h"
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

// Counts the shots the gun reports, and those that struck something (each sends a bullet).
class ShotCounter : public engine::EventSink {
public:
    long long shots = 0, hits = 0;
    void emit(std::string_view kind, nlohmann::json fields) override {
        if (kind != "shot") return;
        ++shots;
        if (!fields.value("hit", nlohmann::json()).is_null()) ++hits;
    }
};

// The median and slow frames (p99) of frames timed one by one, and p99 as a
// share of the 16.67 ms budget.
void report_frames(benchmark::State& state, std::vector<double>& frames, const engine::World& world) {
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    const double p50 = frames[frames.size() / 2];
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["p99_budget_pct"] = 100.0 * p99 / 16667.0;
    state.counters["objects"] = static_cast<double>(world.object_count());
}

// The frame's own work in microseconds: the game thread's CPU time, so that a
// loaded machine's scheduling (other programs running) does not pass for slow frames.
double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double timed_step(engine::World& world) {
    const double t0 = thread_cpu_us();
    world.step(1.f / 60);
    return thread_cpu_us() - t0;
}

void quiet_profile() {
    engine::set_log_quiet(true);
    engine::set_log_errors_to_stderr(false);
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
        frames.push_back(timed_step(run.world));
    }
    report_frames(state, frames, run.world);
}
BENCHMARK(BM_level_frame_blasts)->Arg(15)->Arg(30)->Iterations(2400)->Unit(benchmark::kMicrosecond);

// The same levels with the fire button held and the fastest semi-automatic
// rifle in hand: a shot, its bullet, its case and its flash every 0.15 s. The
// view is tipped toward the ground ahead so every shot strikes something even
// with its kick (a shot into the sky spawns nothing).
void BM_level_frame_firing(benchmark::State& state) {
    quiet_profile();
    game::profile::set(game::profile::weapon_sel_1, 4);
    LevelRun run(static_cast<int>(state.range(0)));
    ShotCounter shots;
    run.world.set_event_sink(&shots);
    if (!run.start(state)) return;
    auto* player = run.world.find_with_tag("Player");
    engine::Binding fire;
    fire.target = run.world.find("HudCanvas/FireButton");
    fire.method = "hold";
    if (!player || !fire.invoke()) {
        state.SkipWithError("no player or fire button");
        return;
    }
    const engine::vec3 e = player->transform().euler_angles();
    player->transform().set_euler_angles({25.f, e.y, 0.f});
    std::vector<double> frames;
    const long long before = shots.shots, hits_before = shots.hits;
    for (auto _ : state) frames.push_back(timed_step(run.world));
    report_frames(state, frames, run.world);
    state.counters["shots"] = static_cast<double>(shots.shots - before);
    state.counters["bullets"] = static_cast<double>(shots.hits - hits_before);
    run.world.set_event_sink(nullptr);
}
BENCHMARK(BM_level_frame_firing)->Arg(1)->Arg(15)->Arg(30)->Iterations(2400)->Unit(benchmark::kMicrosecond);

// Counts enemy shots (each a projectile copied from the infantry bullet template).
class EnemyShotCounter : public engine::EventSink {
public:
    long long shots = 0;
    void emit(std::string_view kind, nlohmann::json fields) override {
        if (kind == "spawn" && fields.value("template", "") == "enemy_bullet") ++shots;
    }
};

// Thirty soldiers alive in cover and firing: twenty alerted attacking soldiers,
// one at each attack point of the level, and ten clip soldiers (heavies and
// paratroopers) standing on the spawn points, with the player made unkillable so
// the fight goes on. Timed once every attacker has reached its point.
void BM_level_frame_thirty_soldiers_in_cover(benchmark::State& state) {
    quiet_profile();
    LevelRun run(static_cast<int>(state.range(0)));
    EnemyShotCounter shots;
    run.world.set_event_sink(&shots);
    if (!run.start(state)) return;
    auto* env = run.world.find_with_tag("env");
    auto* points = env ? env->get_component<game::array_start_pos>() : nullptr;
    auto* firing = run.world.find_with_tag("dest_pos");
    std::string err;
    auto soldier = engine::Assets::instance().get_template("soldier", err);
    auto heavy = engine::Assets::instance().get_template("soldier_heavy", err);
    auto para = engine::Assets::instance().get_template("paratrooper", err);
    auto* player = run.world.find_with_tag("Player");
    auto* health = player ? player->get_component<game::player_damage_controller>() : nullptr;
    if (!points || points->array_enemy_pos.empty() || !firing || !soldier || !heavy || !para || !health) {
        state.SkipWithError("no spawn or firing points, soldier templates or player health");
        return;
    }
    health->overall_damage = -1e9f;
    const int attack_points = std::min(20, firing->transform().child_count());
    const int spawns = static_cast<int>(points->array_enemy_pos.size());
    std::vector<game::enemy_attacking_1*> attackers;
    for (int i = 0; i < 30; ++i) {
        const auto at = points->array_enemy_pos[static_cast<std::size_t>(i % spawns)]->transform().position();
        const bool attacker = i < attack_points;
        auto* s = run.world.instantiate(attacker ? *soldier : (i % 2 ? *heavy : *para), at, engine::identity_rotation());
        s->send_message("start_shooting", {}, false);
        s->send_message("my_spawn_id", i);
        if (attacker) attackers.push_back(s->get_component<game::enemy_attacking_1>());
    }
    auto in_cover = [&] {
        int n = 0;
        for (auto* a : attackers) n += a->target_transform && !a->is_running;
        return n;
    };
    for (int i = 0; i < 60 * 60 && in_cover() < attack_points; ++i) run.world.step(1.f / 60);
    std::vector<double> frames;
    const long long before = shots.shots;
    for (auto _ : state) frames.push_back(timed_step(run.world));
    report_frames(state, frames, run.world);
    state.counters["attackers_in_cover"] = in_cover();
    state.counters["enemy_shots"] = static_cast<double>(shots.shots - before);
    state.counters["soldiers"] = run.world.count_with_tag("enemy_soldier");
    run.world.set_event_sink(nullptr);
}
BENCHMARK(BM_level_frame_thirty_soldiers_in_cover)->Arg(30)->Iterations(2400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
