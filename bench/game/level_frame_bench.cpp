// A whole headless frame of a level in play (logic, physics, navigation, the
// logical mixer and the UI; no drawing), against the 16.67 ms frame budget: the
// level alone, with blasts going off, with the player firing, with none to
// sixty soldiers in the fight, with everything alive at once beside the same
// level empty; and the allocations a frame of a steady fight.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "bench/game/alloc_count.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/assets.h"
#include "engine/core/binding.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/prefs.h"
#include "engine/platform/prefs_system.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/bird/bird_movement_1.h"
#include "game/enemies/infantry/enemy_attacking_1.h"
#include "game/enemies/vehicles/drone_controller.h"
#include "game/enemies/vehicles/heli_controller.h"
#include "game/enemies/vehicles/humvee_controller.h"
#include "game/enemies/waves/enemy_spawner.h"
#include "game/player/player_damage_controller.h"
#include "game/session/array_start_pos.h"
#include "game/session/game_manager.h"
#include "game/shared/level_table.h"
#include "game/shared/profile_keys.h"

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

// The median and slow frames (p99) of frames timed one by one, and both as a
// share of the 16.67 ms budget.
void report_frames(benchmark::State& state, std::vector<double>& frames, const engine::World& world) {
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    const double p50 = frames[frames.size() / 2];
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["max_us"] = frames.back();
    state.counters["p50_budget_pct"] = 100.0 * p50 / 16667.0;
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
// the fight goes on. Another count fills the attack points first the same way.
struct ThirtySoldiers {
    int count = 30;
    std::shared_ptr<const engine::Template> soldier, heavy, para;
    std::vector<engine::GameObject*> spawn_points;
    std::vector<game::enemy_attacking_1*> attackers;
    int attack_points = 0;

    bool set_up(LevelRun& run, benchmark::State& state) {
        auto* env = run.world.find_with_tag("env");
        auto* points = env ? env->get_component<game::array_start_pos>() : nullptr;
        auto* firing = run.world.find_with_tag("dest_pos");
        std::string err;
        soldier = engine::Assets::instance().get_template("soldier", err);
        heavy = engine::Assets::instance().get_template("soldier_heavy", err);
        para = engine::Assets::instance().get_template("paratrooper", err);
        auto* player = run.world.find_with_tag("Player");
        auto* health = player ? player->get_component<game::player_damage_controller>() : nullptr;
        if (!points || points->array_enemy_pos.empty() || !firing || !soldier || !heavy || !para || !health) {
            state.SkipWithError("no spawn or firing points, soldier templates or player health");
            return false;
        }
        for (auto& p : points->array_enemy_pos)
            if (p) spawn_points.push_back(p.get());
        health->overall_damage = -1e9f;
        attack_points = std::min({20, count, firing->transform().child_count()});
        return !spawn_points.empty();
    }
    // Soldier number i of the thirty: an attacker below the number of attack points.
    // The others stay on their spawn points; where more of them than points are
    // wanted, each one more on a point stands 1.5 m beside the last, as soldiers
    // do, instead of inside one another (where every shot leaving one crossed all).
    void spawn(engine::World& world, int i) {
        const std::size_t points = spawn_points.size();
        auto at = spawn_points[static_cast<std::size_t>(i) % points]->transform().position();
        const bool attacker = i < attack_points;
        if (!attacker) at.x += 1.5f * static_cast<float>(static_cast<std::size_t>(i - attack_points) / points);
        auto* s = world.instantiate(attacker ? *soldier : (i % 2 ? *heavy : *para), at, engine::identity_rotation());
        if (!s) return;
        s->send_message("start_shooting", {}, false);
        s->send_message("my_spawn_id", i);
        if (attacker) attackers.push_back(s->get_component<game::enemy_attacking_1>());
    }
    void spawn_all(engine::World& world) {
        for (int i = 0; i < count; ++i) spawn(world, i);
    }
    int in_cover() const {
        int n = 0;
        for (auto* a : attackers) n += a->target_transform && !a->is_running;
        return n;
    }
    void wait_for_cover(engine::World& world) const {
        for (int i = 0; i < 60 * 60 && in_cover() < attack_points; ++i) world.step(1.f / 60);
    }
};

// Timed once every attacker has reached its point.
void BM_level_frame_thirty_soldiers_in_cover(benchmark::State& state) {
    quiet_profile();
    LevelRun run(static_cast<int>(state.range(0)));
    EnemyShotCounter shots;
    run.world.set_event_sink(&shots);
    if (!run.start(state)) return;
    ThirtySoldiers thirty;
    if (!thirty.set_up(run, state)) return;
    thirty.spawn_all(run.world);
    thirty.wait_for_cover(run.world);
    std::vector<double> frames;
    const long long before = shots.shots;
    for (auto _ : state) frames.push_back(timed_step(run.world));
    report_frames(state, frames, run.world);
    state.counters["attackers_in_cover"] = thirty.in_cover();
    state.counters["enemy_shots"] = static_cast<double>(shots.shots - before);
    state.counters["soldiers"] = run.world.count_with_tag("enemy_soldier");
    run.world.set_event_sink(nullptr);
}
BENCHMARK(BM_level_frame_thirty_soldiers_in_cover)->Arg(30)->Iterations(2400)->Unit(benchmark::kMicrosecond);

// Soldiers in the fight from none to sixty (level 30, the player unkillable), each
// frame timed once every attacker has reached its point: the slow frames (p99)
// should grow in step with the soldiers, and stay near the median (p99_over_p50).
void BM_level_frame_soldier_sweep(benchmark::State& state) {
    quiet_profile();
    LevelRun run(30);
    if (!run.start(state)) return;
    if (auto* spawner = run.world.find_with_tag("enemy_spawner")) spawner->set_active(false);
    for (const char* tag : {"enemy_soldier", "Enemy"})
        for (auto* o : run.world.find_all_with_tag(tag)) run.world.destroy(o);
    ThirtySoldiers soldiers;
    soldiers.count = static_cast<int>(state.range(0));
    if (!soldiers.set_up(run, state)) return;
    soldiers.spawn_all(run.world);
    soldiers.wait_for_cover(run.world);
    for (int i = 0; i < 60; ++i) run.world.step(1.f / 60);
    std::vector<double> frames;
    for (auto _ : state) frames.push_back(timed_step(run.world));
    report_frames(state, frames, run.world);
    state.counters["p99_over_p50"] = state.counters["p99_us"] / std::max(1e-9, static_cast<double>(state.counters["p50_us"]));
    state.counters["soldiers"] = run.world.count_with_tag("enemy_soldier");
}
BENCHMARK(BM_level_frame_soldier_sweep)
    ->DenseRange(0, 60, 10)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

// Allocations a frame in a steady level 30 fight (the thirty soldiers in cover and
// firing, nothing recording events, as on a phone): every operator new of the
// program is counted, and the counters give the median frame's count and bytes
// and the most of any frame.
void BM_level_frame_allocations(benchmark::State& state) {
    quiet_profile();
    LevelRun run(30);
    if (!run.start(state)) return;
    ThirtySoldiers thirty;
    if (!thirty.set_up(run, state)) return;
    thirty.spawn_all(run.world);
    thirty.wait_for_cover(run.world);
    for (int i = 0; i < 120; ++i) run.world.step(1.f / 60);
    std::vector<long long> counts, bytes;
    alloc_count::start_sites();
    for (auto _ : state) {
        const long long n0 = alloc_count::calls(), b0 = alloc_count::bytes();
        run.world.step(1.f / 60);
        counts.push_back(alloc_count::calls() - n0);
        bytes.push_back(alloc_count::bytes() - b0);
    }
    alloc_count::print_sites();
    if (counts.empty()) return;
    std::sort(counts.begin(), counts.end());
    std::sort(bytes.begin(), bytes.end());
    state.counters["allocs_p50"] = static_cast<double>(counts[counts.size() / 2]);
    state.counters["allocs_p90"] = static_cast<double>(counts[counts.size() * 9 / 10]);
    state.counters["allocs_max"] = static_cast<double>(counts.back());
    state.counters["bytes_p50"] = static_cast<double>(bytes[bytes.size() / 2]);
    state.counters["soldiers"] = run.world.count_with_tag("enemy_soldier");
}
BENCHMARK(BM_level_frame_allocations)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// The process's peak resident memory so far (VmHWM) in MB; run one case alone
// (--benchmark_filter) for that case's peak.
double peak_resident_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// What is alive of the level's foes, by kind.
struct Alive {
    int soldiers = 0, helis = 0, humvees = 0, drones = 0, birds = 0;
    static Alive in(const engine::World& world) {
        Alive a;
        a.soldiers = world.count_with_tag("enemy_soldier");
        a.helis = static_cast<int>(world.find_objects_of_type<game::heli_controller>().size());
        a.humvees = static_cast<int>(world.find_objects_of_type<game::humvee_controller>().size());
        a.drones = static_cast<int>(world.find_objects_of_type<game::drone_controller>().size());
        a.birds = static_cast<int>(world.find_objects_of_type<game::bird_movement_1>().size());
        return a;
    }
};

// The level as the player found it but with nobody in it: the spawner stopped
// and every foe gone, leaving the terrain, the cover, the player's rig and the HUD.
void BM_level_frame_empty(benchmark::State& state) {
    quiet_profile();
    LevelRun run(static_cast<int>(state.range(0)));
    if (!run.start(state)) return;
    if (auto* spawner = run.world.find_with_tag("enemy_spawner")) spawner->set_active(false);
    for (const char* tag : {"enemy_soldier", "Enemy"})
        for (auto* o : run.world.find_all_with_tag(tag)) run.world.destroy(o);
    for (int i = 0; i < 60; ++i) run.world.step(1.f / 60);
    std::vector<double> frames;
    for (auto _ : state) frames.push_back(timed_step(run.world));
    report_frames(state, frames, run.world);
    const Alive a = Alive::in(run.world);
    state.counters["foes_alive"] = a.soldiers + a.helis + a.humvees + a.drones + a.birds;
    state.counters["peak_rss_mb"] = peak_resident_mb();
}
BENCHMARK(BM_level_frame_empty)->Arg(30)->Iterations(2400)->Unit(benchmark::kMicrosecond);

// Everything alive at once: the thirty soldiers above, every helicopter, humvee
// and drone the level's table sends (all out together rather than one after
// another), the level's birds, and an air strike called every four seconds.
// The foes the strike (or anything else) killed are sent in again, two a frame,
// so the fight stays full; those spawns are timed with their frames. The
// counters give how many of each kind were alive, on average over the frames.
void BM_level_frame_everything_alive(benchmark::State& state) {
    quiet_profile();
    game::profile::set(game::profile::air_strike_count, 1 << 20);
    const int level = static_cast<int>(state.range(0));
    LevelRun run(level);
    EnemyShotCounter shots;
    run.world.set_event_sink(&shots);
    if (!run.start(state)) return;
    auto* spawner_object = run.world.find_with_tag("enemy_spawner");
    auto* spawner = spawner_object ? spawner_object->get_component<game::enemy_spawner>() : nullptr;
    ThirtySoldiers thirty;
    if (!spawner || !thirty.set_up(run, state)) {
        if (!spawner) state.SkipWithError("no enemy spawner");
        return;
    }
    const Alive want{30, game::table_entry(spawner->number_of_helis, level),
                     game::table_entry(spawner->number_of_humvees, level),
                     game::table_entry(spawner->number_of_drone, level), Alive::in(run.world).birds};
    // The level's own waves would add soldiers beyond the thirty.
    spawner->set_enabled(false);
    for (auto* o : run.world.find_all_with_tag("enemy_soldier")) run.world.destroy(o);
    // Sends in up to `most` of the foes missing from `now`, soldiers first; the
    // spawner itself lets foes in a few at a time too.
    auto top_up = [&](const Alive& now, int most) {
        for (int i = now.soldiers; i < want.soldiers && most > 0; ++i, --most) thirty.spawn(run.world, i);
        for (int i = now.helis; i < want.helis && most > 0; ++i, --most) spawner->make_heli();
        for (int i = now.humvees; i < want.humvees && most > 0; ++i, --most) spawner->make_humvee();
        for (int i = now.drones; i < want.drones && most > 0; ++i, --most) spawner->make_drone();
    };
    run.world.step(1.f / 60);
    top_up(Alive::in(run.world), 1000);
    thirty.wait_for_cover(run.world);
    top_up(Alive::in(run.world), 1000);

    std::vector<double> frames;
    Alive now = Alive::in(run.world), sum;
    const long long before = shots.shots;
    int n = 0, strikes = 0;
    for (auto _ : state) {
        if (n % 240 == 120) {
            if (auto* items = run.world.find_with_tag("store_item_controller")) {
                items->send_message("bombard_enemies");
                ++strikes;
            }
        }
        const double t0 = thread_cpu_us();
        top_up(now, 2);
        run.world.step(1.f / 60);
        frames.push_back(thread_cpu_us() - t0);
        now = Alive::in(run.world);
        sum = {sum.soldiers + now.soldiers, sum.helis + now.helis, sum.humvees + now.humvees,
               sum.drones + now.drones, sum.birds + now.birds};
        ++n;
    }
    report_frames(state, frames, run.world);
    const double frames_run = std::max(n, 1);
    state.counters["soldiers_alive"] = sum.soldiers / frames_run;
    state.counters["helis_alive"] = sum.helis / frames_run;
    state.counters["humvees_alive"] = sum.humvees / frames_run;
    state.counters["drones_alive"] = sum.drones / frames_run;
    state.counters["birds_alive"] = sum.birds / frames_run;
    state.counters["air_strikes"] = strikes;
    state.counters["enemy_shots"] = static_cast<double>(shots.shots - before);
    state.counters["peak_rss_mb"] = peak_resident_mb();
    run.world.set_event_sink(nullptr);
}
BENCHMARK(BM_level_frame_everything_alive)->Arg(30)->Iterations(2400)->Unit(benchmark::kMicrosecond);

// The memory baseline: a world with the frame's systems and no scene at all.
void BM_empty_scene_frame(benchmark::State& state) {
    quiet_profile();
    LevelRun run(1);
    std::vector<double> frames;
    for (auto _ : state) frames.push_back(timed_step(run.world));
    report_frames(state, frames, run.world);
    state.counters["peak_rss_mb"] = peak_resident_mb();
}
BENCHMARK(BM_empty_scene_frame)->Iterations(2400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
